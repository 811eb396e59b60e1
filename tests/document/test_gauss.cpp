// The ellipsoid table and the Gauss-Krüger projection, checked against PROJ's exact transverse Mercator
// (`proj` from Debian's proj-bin, run live).
#include "Gauss.h"
#include "../tools/ProjRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// The ellipsoids as PROJ knows them: the table's three by their published a and 1/f, and the custom entry
// of the reductions given the axes of the CGCS2000 ellipsoid (1/f 298.257222101).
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
            {"WGS84", "+a=6378137 +rf=298.257223563", Table(2)},
            {"自定义", "+a=6378137 +rf=298.257222101", custom}};
}

// Metres on the ground between two latitudes and longitudes (radians) close to each other.
double Ground(const EllipsoidParams& e, double B1, double L1, double B2, double L2) {
    const double w2 = 1 - e.m_E2 * std::sin(B1) * std::sin(B1);
    const double N = e.m_SemiMajor / std::sqrt(w2), M = N * (1 - e.m_E2) / w2;
    return std::hypot((B2 - B1) * M, (L2 - L1) * N * std::cos(B1));
}

}  // namespace

TEST(Gauss, TableHoldsThePublishedEllipsoids) {
    const double rf[] = {298.3, 298.257, 298.257223563};
    const double a[] = {6378245, 6378140, 6378137};
    for (int i = 0; i < gauss::kTableSize; ++i) {
        const EllipsoidParams t = Table(i);
        EXPECT_EQ(t.m_SemiMajor, a[i]) << i;
        EXPECT_NEAR(t.m_SemiMajor / (t.m_SemiMajor - t.m_SemiMinor), rf[i], 1e-8) << i;
        EllipsoidParams fromAxes;
        ASSERT_TRUE(gauss::EllipsoidFromAxes(t.m_SemiMajor, t.m_SemiMinor, &fromAxes));
        EXPECT_NEAR(fromAxes.m_PolarRadius, t.m_PolarRadius, 1e-8) << i;
        EXPECT_NEAR(fromAxes.m_E2, t.m_E2, 1e-16) << i;
        EXPECT_NEAR(fromAxes.m_E2Prime, t.m_E2Prime, 1e-16) << i;
    }
    // The published semi-minor axes (WGS84's is 16 mm longer than with 1/f = 298.257).
    EXPECT_NEAR(Table(0).m_SemiMinor, 6356863.0188, 1e-4);
    EXPECT_NEAR(Table(1).m_SemiMinor, 6356755.2882, 1e-4);
    EXPECT_NEAR(Table(2).m_SemiMinor, 6356752.3142, 1e-4);
    EllipsoidParams e;
    EXPECT_FALSE(gauss::TableEllipsoid(-1, &e));
    EXPECT_FALSE(gauss::TableEllipsoid(3, &e));
}

TEST(Gauss, AxesThatAreNoEarthEllipsoidAreRefused) {
    EllipsoidParams e;
    e.m_SemiMajor = 42;
    for (auto [a, b] : std::vector<std::pair<double, double>>{{6378140, 0},
                                                              {6378140, -1},
                                                              {6378140, 6378141},
                                                              {NAN, 6356755},
                                                              {6378140, INFINITY},
                                                              {1e300, 1e300},
                                                              {6378137, 6378137 * 0.985},  // flattening 1/67
                                                              {6378137, 1000}})
        EXPECT_FALSE(gauss::EllipsoidFromAxes(a, b, &e)) << a << " " << b;
    EXPECT_EQ(e.m_SemiMajor, 42);  // untouched
    // A sphere is an ellipsoid, and so is a flattening of 1/200.
    ASSERT_TRUE(gauss::EllipsoidFromAxes(6371000, 6371000, &e));
    EXPECT_EQ(e.m_E2, 0);
    EXPECT_TRUE(gauss::EllipsoidFromAxes(6378137, 6378137 * 0.995, &e));
}

TEST(Gauss, MeridianArcAndFootpoint) {
    const EllipsoidParams e = Table(0);
    // The meridian arc at 45° on the 北京54 ellipsoid, from
    //   echo "0 45" | proj -f %.6f +proj=tmerc +lat_0=0 +lon_0=0 +k=1 +x_0=0 +y_0=0 +a=6378245 +rf=298.3
    // which prints the northing 4985032.290477.
    EXPECT_NEAR(gauss::MeridianArc(45 * kDeg, e), 4985032.290477, 1e-6);
    EXPECT_EQ(gauss::MeridianArc(0, e), 0);
    EXPECT_EQ(gauss::MeridianArc(-30 * kDeg, e), -gauss::MeridianArc(30 * kDeg, e));
    for (double deg : {0.001, 1.0, 23.5, 45.0, 67.0, 89.9})
        EXPECT_NEAR(gauss::FootpointLatitude(gauss::MeridianArc(deg * kDeg, e), e), deg * kDeg, 1e-15) << deg;
}

// On the central meridian the inverse is the footpoint latitude and the forward the meridian arc, with
// y and the longitude difference exactly 0.
TEST(Gauss, OnTheCentralMeridian) {
    const EllipsoidParams e = Table(1);
    for (double x : {3500000.0, -3500000.0, 0.0}) {
        double B = 7, l = 7;
        ASSERT_EQ(gauss::GaussInverse(x, 0, e, &B, &l), gauss::Fit::Ok);
        EXPECT_EQ(B, gauss::FootpointLatitude(x, e));
        EXPECT_EQ(l, 0);
        double x2 = 7, y2 = 7;
        ASSERT_EQ(gauss::GaussForward(B, 0, e, &x2, &y2), gauss::Fit::Ok);
        EXPECT_EQ(y2, 0);
        EXPECT_NEAR(x2, x, 1e-9);
    }
}

// Coordinates and angles outside the projection's bounds are refused with the bound they break, finite
// or not, and none of them may leave an iteration running.
TEST(Gauss, BoundsOfTheProjection) {
    const EllipsoidParams e = Table(1);
    using gauss::Fit;
    struct Inv {
        double x, y;
        Fit fit;
    } inverse[] = {
        {3500000, 0, Fit::Ok},
        {-3500000, 0, Fit::Ok},
        {1e10, 0, Fit::XOutOfRange},
        {-1e10, 0, Fit::XOutOfRange},
        {10000000.001, 0, Fit::XOutOfRange},
        {-10000000.001, 0, Fit::XOutOfRange},  // short of the south pole (10001965.7 m), past the bound
        {-10000000.001, 100, Fit::XOutOfRange},
        {10000000, 0, Fit::Ok},
        {-10000000, 0, Fit::Ok},
        {-10000000, 100, Fit::Ok},
        {3500000, 1000000.001, Fit::YOutOfRange},
        {3500000, -39500000, Fit::YOutOfRange},  // Y still carrying its zone number
        {NAN, 0, Fit::XOutOfRange},
        {0, INFINITY, Fit::YOutOfRange},
        {3500000, 950000, Fit::FarFromMeridian},  // about 9.6° east at 31° north
        {3500000, -950000, Fit::FarFromMeridian},
        {7000000, 500000, Fit::FarFromMeridian},  // about 10° at 63° north
    };
    for (const Inv& c : inverse) {
        double B = 7, l = 7;
        EXPECT_EQ(gauss::GaussInverse(c.x, c.y, e, &B, &l), c.fit) << c.x << " " << c.y;
        if (c.fit != Fit::Ok) {
            EXPECT_EQ(B, 7);
        }
    }
    // A small custom ellipsoid: northings past its pole are refused even below 10000 km.
    EllipsoidParams tiny;
    ASSERT_TRUE(gauss::EllipsoidFromAxes(1000, 999, &tiny));
    double B = 0, l = 0;
    EXPECT_EQ(gauss::GaussInverse(1500, 10, tiny, &B, &l), Fit::Ok);
    EXPECT_EQ(gauss::GaussInverse(1600, 10, tiny, &B, &l), Fit::XOutOfRange);

    struct Fwd {
        double B, l;  // degrees
        Fit fit;
    } forward[] = {
        {30, 9, Fit::Ok},
        {-30, -9, Fit::Ok},
        {30, 9 + 1e-7, Fit::FarFromMeridian},
        {-30, -9 - 1e-7, Fit::FarFromMeridian},
        {30, 90, Fit::FarFromMeridian},
        {2, 9, Fit::YOutOfRange},  // 9° at the equator is 1000.8 km
        {89.99, 1, Fit::XOutOfRange},  // beyond 10000 km north
        {90.001, 0, Fit::XOutOfRange},
        {NAN, 0, Fit::XOutOfRange},
        {30, NAN, Fit::FarFromMeridian},
    };
    for (const Fwd& c : forward) {
        double x = 7, y = 7;
        EXPECT_EQ(gauss::GaussForward(c.B * kDeg, c.l * kDeg, e, &x, &y), c.fit) << c.B << " " << c.l;
        if (c.fit != Fit::Ok) {
            EXPECT_EQ(x, 7);
        }
    }
}

// The northings at the bound, 10000 km from the equator both ways and 1965.7 m short of the poles, on
// and off the meridian: latitude and longitude within 1e-8 m on the ground of PROJ's inverse.
TEST(Gauss, InverseAtTheBoundOfTheNorthingAgreesWithProj) {
    ASSERT_TRUE(projrun::HaveProj()) << "proj (Debian package proj-bin) is needed";
    const ProjEllipsoid pe = ProjEllipsoids()[1];
    const std::vector<std::pair<double, double>> plane = {{0, 10000000}, {0, -10000000}, {100, -10000000}, {-100, 10000000}};
    const auto geo = projrun::Run("-I " + projrun::Tmerc(0, pe.proj), plane);
    ASSERT_EQ(geo.size(), plane.size());
    for (size_t i = 0; i < plane.size(); ++i) {
        SCOPED_TRACE(plane[i].second);
        double B = 0, l = 0;
        ASSERT_EQ(gauss::GaussInverse(plane[i].second, plane[i].first, pe.e, &B, &l), gauss::Fit::Ok);
        if (plane[i].first == 0) {
            EXPECT_NEAR(std::fabs(geo[i].second), 89.982358760042, 1e-11);  // as `invproj` gives it
        }
        EXPECT_LT(Ground(pe.e, geo[i].second * kDeg, geo[i].first * kDeg, B, l), 1e-8);
    }
}

// Forward and inverse on every ellipsoid, the custom one included, from 0.5° to 80° north and south and
// up to 9° east and west of the central meridian: within 10 nm of PROJ, as Gauss.h states (measured: 4 nm).
TEST(Gauss, ProjectionAgreesWithProj) {
    ASSERT_TRUE(projrun::HaveProj()) << "proj (Debian package proj-bin) is needed";
    for (const ProjEllipsoid& pe : ProjEllipsoids()) {
        const std::string tmerc = projrun::Tmerc(0, pe.proj);
        std::vector<std::pair<double, double>> geo;
        for (double lat : {0.5, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0})
            for (double l : {0.0, 1.5, 3.0, 4.5, 6.0, 7.5, 9.0})
                for (double s : {1.0, -1.0}) geo.emplace_back(s * l, s * lat);
        const auto plane = projrun::Run(tmerc, geo);
        ASSERT_EQ(plane.size(), geo.size());
        double forward = 0, inverse = 0;
        int beyond = 0;
        for (size_t i = 0; i < geo.size(); ++i) {
            const double B = geo[i].second * kDeg, l = geo[i].first * kDeg;
            const double y = plane[i].first, x = plane[i].second;
            double px = 0, py = 0, b = 0, pl = 0;
            const gauss::Fit fit = gauss::GaussForward(B, l, pe.e, &px, &py);
            if (std::fabs(y) > gauss::kMaxEasting) {  // 9° near the equator
                EXPECT_EQ(fit, gauss::Fit::YOutOfRange) << geo[i].second << " " << geo[i].first;
                ++beyond;
                continue;
            }
            ASSERT_EQ(fit, gauss::Fit::Ok) << geo[i].second << " " << geo[i].first;
            forward = std::max(forward, std::hypot(px - x, py - y));
            ASSERT_EQ(gauss::GaussInverse(x, y, pe.e, &b, &pl), gauss::Fit::Ok);
            inverse = std::max(inverse, Ground(pe.e, B, l, b, pl));
        }
        std::printf("%s: forward %.3g m, inverse %.3g m\n", pe.name, forward, inverse);
        EXPECT_EQ(beyond, 2) << pe.name;
        EXPECT_LT(forward, 1e-8) << pe.name;
        EXPECT_LT(inverse, 1e-8) << pe.name;
    }
}
