// The ellipsoid table, the meridian arc, the footpoint latitude and the Gauss-Krüger inverse, checked
// against PROJ's exact transverse Mercator (`proj` from Debian's proj-bin, run live).
#include "Gauss.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

EllipsoidParams Table(int i) {
    EllipsoidParams e;
    EXPECT_TRUE(gauss::TableEllipsoid(i, &e));
    return e;
}

// The ellipsoids as PROJ knows them: the table's three by their nominal a and 1/f, and one given by axes
// that no table entry has (the custom entry).
struct ProjEllipsoid {
    const char* name;
    const char* proj;
    EllipsoidParams e;
};

std::vector<ProjEllipsoid> ProjEllipsoids() {
    EllipsoidParams custom;
    EXPECT_TRUE(gauss::EllipsoidFromAxes(6378137.0, 6356752.314140356, &custom));
    return {{"北京54", "+a=6378245 +rf=298.3", Table(0)},
            {"国家80", "+a=6378140 +rf=298.257", Table(1)},
            {"WGS84系", "+a=6378137 +rf=298.257", Table(2)},
            {"自定义", "+a=6378137 +b=6356752.314140356", custom}};
}

bool HaveProj() { return std::system("command -v proj >/dev/null 2>&1") == 0; }

// Runs proj on the lines given (two numbers each) and returns its output lines as number pairs.
std::vector<std::pair<double, double>> RunProj(const std::string& args, const std::vector<std::pair<double, double>>& in) {
    testutil::TempDir dir;
    const std::string input = dir.File("in.txt");
    {
        std::ofstream f(input);
        f.precision(17);
        for (auto& p : in) f << p.first << ' ' << p.second << '\n';
    }
    const std::string cmd = "proj -f %.12f " + args + " < " + input;
    std::vector<std::pair<double, double>> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream s(line);
        double a = 0, b = 0;
        if (s >> a >> b) out.emplace_back(a, b);
    }
    pclose(p);
    return out;
}

// Largest ground distance (metres) between the inverse of the plane coordinates and PROJ's, over points at
// the latitudes 0.5°..80° and the longitude differences given (both signs).
double MaxInverseError(const ProjEllipsoid& pe, const std::vector<double>& lonDiffsDeg) {
    const std::string tmerc = std::string("+proj=tmerc +lat_0=0 +lon_0=0 +k=1 +x_0=0 +y_0=0 ") + pe.proj;
    std::vector<std::pair<double, double>> geo;
    for (double lat : {0.5, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0})
        for (double l : lonDiffsDeg) {
            geo.emplace_back(l, lat);
            if (l != 0) geo.emplace_back(-l, lat);
        }
    // Plane coordinates from PROJ's forward, then PROJ's inverse of exactly those plane coordinates.
    const auto plane = RunProj(tmerc, geo);
    const auto ref = RunProj("-I " + tmerc, plane);
    EXPECT_EQ(plane.size(), geo.size());
    EXPECT_EQ(ref.size(), geo.size());
    double worst = 0;
    for (size_t i = 0; i < ref.size() && i < plane.size(); ++i) {
        const double y = plane[i].first, x = plane[i].second;  // proj prints easting, northing
        double B = 0, l = 0;
        EXPECT_TRUE(gauss::GaussInverse(x, y, 1e-6, pe.e, &B, &l)) << x << " " << y;
        const double refB = ref[i].second * kDeg, refL = ref[i].first * kDeg;
        // Metres on the ground: latitude along the meridian, longitude along the parallel.
        const double N = pe.e.m_SemiMajor / std::sqrt(1 - pe.e.m_E2 * std::sin(refB) * std::sin(refB));
        const double dN = (B - refB) * gauss::MeridianRadius(refB, pe.e);
        const double dE = (l - refL) * N * std::cos(refB);
        worst = std::max(worst, std::hypot(dN, dE));
    }
    return worst;
}

}  // namespace

TEST(Gauss, TableConstantsFollowFromTheAxes) {
    for (int i = 0; i < gauss::kTableSize; ++i) {
        const EllipsoidParams t = Table(i);
        EllipsoidParams a;
        ASSERT_TRUE(gauss::EllipsoidFromAxes(t.m_SemiMajor, t.m_SemiMinor, &a));
        EXPECT_NEAR(a.m_PolarRadius, t.m_PolarRadius, 1e-8) << i;
        EXPECT_NEAR(a.m_E2, t.m_E2, 1e-16) << i;
        EXPECT_NEAR(a.m_E2Prime, t.m_E2Prime, 1e-16) << i;
    }
    // The nominal flattenings: 1/298.3 for index 0, 1/298.257 for indexes 1 and 2.
    const double rf[] = {298.3, 298.257, 298.257};
    for (int i = 0; i < gauss::kTableSize; ++i) {
        const EllipsoidParams t = Table(i);
        EXPECT_NEAR(t.m_SemiMajor / (t.m_SemiMajor - t.m_SemiMinor), rf[i], 1e-9) << i;
    }
    EllipsoidParams e;
    EXPECT_FALSE(gauss::TableEllipsoid(-1, &e));
    EXPECT_FALSE(gauss::TableEllipsoid(3, &e));
}

TEST(Gauss, AxesThatAreNoEllipsoidAreRefused) {
    EllipsoidParams e;
    e.m_SemiMajor = 42;
    for (auto [a, b] : std::vector<std::pair<double, double>>{
             {6378140, 0}, {6378140, -1}, {6378140, 6378141}, {NAN, 6356755}, {6378140, INFINITY}, {1e300, 1e300}})
        EXPECT_FALSE(gauss::EllipsoidFromAxes(a, b, &e)) << a << " " << b;
    EXPECT_EQ(e.m_SemiMajor, 42);  // untouched
    // A sphere is an ellipsoid.
    ASSERT_TRUE(gauss::EllipsoidFromAxes(6371000, 6371000, &e));
    EXPECT_EQ(e.m_E2, 0);
}

TEST(Gauss, MeridianArcAndFootpoint) {
    const EllipsoidParams e = Table(0);
    // The meridian arc at 45° on the 北京54 ellipsoid, from
    //   echo "0 45" | proj -f %.6f +proj=tmerc +lat_0=0 +lon_0=0 +k=1 +x_0=0 +y_0=0 +a=6378245 +rf=298.3
    // which prints the northing 4985032.290477.
    EXPECT_NEAR(gauss::MeridianArc(45 * kDeg, 1e-6, e), 4985032.2905, 1e-3);
    EXPECT_EQ(gauss::MeridianArc(0, 1e-6, e), 0);
    EXPECT_NEAR(gauss::MeridianArc(-30 * kDeg, 1e-6, e), -gauss::MeridianArc(30 * kDeg, 1e-6, e), 1e-9);
    for (double deg : {0.001, 1.0, 23.5, 45.0, 67.0, 89.9})
        EXPECT_NEAR(gauss::FootpointLatitude(gauss::MeridianArc(deg * kDeg, 1e-6, e), 1e-6, e), deg * kDeg, 1e-12)
            << deg;
}

TEST(Gauss, NoInputMakesTheIterationsRunOn) {
    const EllipsoidParams e = Table(1);
    // Far beyond any meridian: the arc refinement stops at its cap with a finite value.
    EXPECT_TRUE(std::isfinite(gauss::MeridianArc(1e4, 1e-6, e)));
    // A tolerance below the rounding noise of the sum.
    EXPECT_NEAR(gauss::MeridianArc(40 * kDeg, 1e-15, e), gauss::MeridianArc(40 * kDeg, 1e-6, e), 1e-6);
    EXPECT_TRUE(std::isfinite(gauss::FootpointLatitude(1e10, 1e-6, e)));
    EXPECT_TRUE(std::isnan(gauss::FootpointLatitude(NAN, 1e-6, e)));
    EXPECT_TRUE(std::isnan(gauss::MeridianArc(NAN, 1e-6, e)));
    EXPECT_TRUE(std::isnan(gauss::MeridianArc(INFINITY, 1e-6, e)));

    double B = 7, l = 7;
    struct Case {
        double x, y;
        bool ok;
    } cases[] = {
        {3500000, 0, true},          {-3500000, 0, true},       {9990000, 999999, true},
        {1e10, 0, false},            {-1e10, 0, false},         {10000000.001, 0, false},
        {3500000, 1000000.001, false}, {3500000, 39500000, false}, {NAN, 0, false},
        {0, INFINITY, false},
    };
    for (const Case& c : cases) EXPECT_EQ(gauss::GaussInverse(c.x, c.y, 1e-6, e, &B, &l), c.ok) << c.x << " " << c.y;
    // A small custom ellipsoid: northings past its pole are refused even below 10000 km.
    EllipsoidParams tiny;
    ASSERT_TRUE(gauss::EllipsoidFromAxes(1000, 999, &tiny));
    EXPECT_TRUE(gauss::GaussInverse(1500, 10, 1e-6, tiny, &B, &l));
    EXPECT_FALSE(gauss::GaussInverse(1600, 10, 1e-6, tiny, &B, &l));
}

TEST(Gauss, OnTheCentralMeridianTheLatitudeIsTheFootpoint) {
    const EllipsoidParams e = Table(0);
    double B = 0, l = 1;
    ASSERT_TRUE(gauss::GaussInverse(3500000, 0, 1e-6, e, &B, &l));
    EXPECT_EQ(B, gauss::FootpointLatitude(3500000, 1e-6, e));
    EXPECT_EQ(l, 0);
}

// Accuracy of the inverse on every ellipsoid of the table and a custom one, as stated in Gauss.h: within
// 1.5° of the central meridian (a 3° zone) 0.01 mm, within 3° (a 6° zone up to its edge) 0.5 mm, well
// inside the 1 mm a survey needs; beyond the zone edge the series' own accuracy, 7 mm at 4.5° and 5 cm
// at 6°. (Measured: 0.005 mm, 0.36 mm, 6.2 mm and 4.7 cm on each of the four ellipsoids.)
TEST(Gauss, InverseAgreesWithProj) {
    if (!HaveProj()) GTEST_SKIP() << "proj (Debian package proj-bin) is not on PATH: the inverse is not checked against PROJ";
    for (const ProjEllipsoid& pe : ProjEllipsoids()) {
        const double in3 = MaxInverseError(pe, {0, 0.25, 0.5, 1.0, 1.5});
        const double in6 = MaxInverseError(pe, {2.0, 2.5, 3.0});
        const double at45 = MaxInverseError(pe, {4.5});
        const double at6 = MaxInverseError(pe, {6.0});
        std::printf("%s: 1.5° %.3g m, 3° %.3g m, 4.5° %.3g m, 6° %.3g m\n", pe.name, in3, in6, at45, at6);
        EXPECT_LT(in3, 1e-5) << pe.name;
        EXPECT_LT(in6, 5e-4) << pe.name;
        EXPECT_LT(at45, 7e-3) << pe.name;
        EXPECT_LT(at6, 5e-2) << pe.name;
    }
}
