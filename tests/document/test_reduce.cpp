// The preliminary reductions and their command, each against a hand computation.
#include "Gbk.h"
#include "Numbers.h"
#include "Profile.h"
#include "RecordingUi.h"
#include "Reduction.h"
#include "TestUtil.h"
#include "breskDoc.h"
#include "../tools/ProjRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <tuple>

using bresk::Format;

namespace {

constexpr double kDeg = kPi / 180;
const char* const kEllipsoidError = "椭球参数错误,可能是你在选择椭球时输错了参数";

CStation Point(const char* name, short type, double x, double y, double h = 0) {
    CStation s;
    s.m_Name = name;
    s.m_Type = type;
    s.m_X = x;
    s.m_Y = y;
    s.m_H = h;
    return s;
}

CObservation Obs(const char* target, double dir, double dist = 0) {
    CObservation o;
    o.m_Target = target;
    o.m_Direction = dir;
    o.m_Distance = dist;
    return o;
}

// The Gaussian mean radius √(M·N) = c/(1 + e′²·cos²B) of the 北京54 ellipsoid, metres; the reductions'
// mean radius series is this within 4 mm (a relative 6e-10).
double HandRadius(double Bm) {
    const double c = 6399698.901782711, ep2 = 0.006738525414683495;
    return c / (1 + ep2 * std::cos(Bm) * std::cos(Bm));
}

// Latitude of plane coordinates on the 北京54 ellipsoid (y without false easting).
double Latitude(double x, double y) {
    EllipsoidParams e;
    gauss::TableEllipsoid(0, &e);
    double B = 0, l = 0;
    EXPECT_EQ(gauss::GaussInverse(x, y, e, &B, &l), gauss::Fit::Ok);
    return B;
}

std::string Row(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                 const std::string& e) {
    return bresk::GbkPad(a, 15) + bresk::GbkPad(b, 15) + bresk::GbkPad(c, 15) + bresk::GbkPad(d, 15) +
           bresk::GbkPad(e, 15) + "\n";
}

const std::string kRule(73, '-');
const std::string kDirHeader = "测站           照准           角度(dms)      改正数(s)      改正后角度(m)\n" + kRule + "\n";
const std::string kDisHeader = "测站           照准           边长(m)        改正数(m)      改正后边长(m)\n" + kRule + "\n";

// Every test runs on an empty in-memory profile with the settings at their start-up defaults, and puts
// back what it found.
class Reduce : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = CurrentPrelimReductionOptions();
        oldProfile_ = bresk::SetProfile(&profile_);
        CPrelimReductionOptions d;
        d.m_CenterCure = d.m_GaoSiCure = d.m_DisCure = d.m_HeightDisDie = d.m_IncludeY = 1;
        d.m_HeightDie = 0;
        d.m_LR = 6378140.0;
        d.m_SR = 6356755.28815;
        d.m_CoorSys = 0;
        d.m_WeatherDie = 0;
        SetPrelimReductionGlobals(d);
    }
    void TearDown() override {
        SetPrelimReductionGlobals(saved_);
        bresk::SetProfile(oldProfile_);
    }

    // Three points 100 km east of the central meridian (Y with the false easting): S observes A (north)
    // and B (east), A observes S.
    void Network() {
        doc.m_Stations = {Point("S", 10, 3500000, 600000, 100), Point("A", 10, 3510000, 600000, 120),
                          Point("B", 0, 3500000, 610000, 90)};
        doc.m_Stations[0].m_Obs = {Obs("A", 0, 10000), Obs("B", 90.0000, 10000)};
        doc.m_Stations[1].m_Obs = {Obs("S", 0, 10000)};
        doc.ResetReducedValues();
    }
    // The next openings of the reduction dialog answer OK with the options given (or Cancel).
    void Dialog(const CPrelimReductionOptions& answer, bool ok = true, int times = 1) {
        ui.prelimReduction.answers.assign(times, ok ? std::optional(answer) : std::nullopt);
    }
    size_t DialogRuns() const { return ui.prelimReduction.shown.size(); }
    static CPrelimReductionOptions Options(int centre, int gauss, int dist, int weather, int coorSys = 0) {
        CPrelimReductionOptions o = CurrentPrelimReductionOptions();
        o.m_CenterCure = centre;
        o.m_GaoSiCure = gauss;
        o.m_DisCure = dist;
        o.m_WeatherDie = weather;
        o.m_CoorSys = coorSys;
        return o;
    }
    std::vector<double> Reduced() const {
        std::vector<double> v;
        for (const CStation& s : doc.m_Stations)
            for (const CObservation& o : s.m_Obs) {
                v.push_back(o.m_RedDirection);
                v.push_back(o.m_RedDistance);
            }
        return v;
    }
    // Every reduced direction and distance equals v.
    bool AllReduced(double v) const {
        for (const CStation& s : doc.m_Stations)
            for (const CObservation& o : s.m_Obs)
                if (o.m_RedDirection != v || o.m_RedDistance != v) return false;
        return true;
    }
    void SetAllReduced(double v) {
        for (CStation& s : doc.m_Stations)
            for (CObservation& o : s.m_Obs) o.m_RedDirection = o.m_RedDistance = v;
    }
    // The ten reduction settings.
    static auto Globals() {
        return std::make_tuple(g_CenterCure, g_GaoSiCure, g_DisCure, g_HeightDisDie, g_IncludeY, g_HeightDie, g_LR,
                               g_SR, g_CoorSys, g_WeatherDie);
    }
    bool AllRaw() const {
        for (const CStation& s : doc.m_Stations)
            for (const CObservation& o : s.m_Obs)
                if (o.m_RedDirection != o.m_Direction || o.m_RedDistance != o.m_Distance) return false;
        return true;
    }

    CRecordingUi ui;
    bresk::CMemoryProfile profile_;
    CBreskDoc doc;

private:
    CPrelimReductionOptions saved_;
    bresk::CProfile* oldProfile_ = nullptr;
};

}  // namespace

TEST_F(Reduce, EllipsoidChoice) {
    EllipsoidParams e;
    ASSERT_TRUE(doc.GetEllipsoid(1, &e));
    EXPECT_EQ(e.m_SemiMajor, 6378140.0);
    EXPECT_EQ(e.m_E2Prime, 0.006739501819473023);
    g_LR = 6378245.0;
    g_SR = 6356863.018773047;
    ASSERT_TRUE(doc.GetEllipsoid(3, &e));
    EXPECT_NEAR(e.m_PolarRadius, 6399698.901782711, 1e-8);
    EXPECT_NEAR(e.m_E2, 0.006693421622965948, 1e-16);
    EXPECT_TRUE(ui.boxes.empty());

    // An index outside the table, no choice at all, and custom axes that are no Earth ellipsoid (the last
    // two: the axes typed in kilometres, the semi-minor axis shortened by a digit).
    struct Case {
        int index;
        double a, b;
    } bad[] = {{-1, 6378140, 6356755}, {4, 6378140, 6356755}, {3, 6378140, 0},         {3, 6378140, -5},
               {3, 6356755, 6378140}, {3, 6378140, 6356.755}, {3, 6378140, 635675.5}};
    for (const Case& c : bad) {
        g_LR = c.a;
        g_SR = c.b;
        e.m_SemiMajor = 7;
        ui.boxes.clear();
        EXPECT_FALSE(doc.GetEllipsoid(c.index, &e)) << c.index << " " << c.b;
        EXPECT_EQ(e.m_SemiMajor, 7);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{kEllipsoidError});
    }
}

// The document's inverse against PROJ's exact transverse Mercator about whole-degree central meridians,
// north and south of the equator, east and west of the meridian out to 6°, on every ellipsoid: directly
// (absolute longitude L0 + l), and for the points' latitudes and longitudes with Y with and without the
// 500 km false easting. On the meridian the longitude is L0 itself.
TEST_F(Reduce, GeodeticCoordinatesAgreeWithProjOffTheMeridian) {
    ASSERT_TRUE(projrun::HaveProj()) << "proj (Debian package proj-bin) is needed";
    double B = 0, L = 0;
    ASSERT_TRUE(doc.GaussInverse(3500000, 0, 117, &B, &L, 0));
    EXPECT_EQ(L, 117 * kPi / 180);

    // The custom entry given the axes of the CGCS2000 ellipsoid.
    g_LR = 6378137.0;
    g_SR = 6356752.314140356;
    const std::pair<int, const char*> ellipsoids[] = {{0, "+a=6378245 +rf=298.3"},
                                                      {1, "+a=6378140 +rf=298.257"},
                                                      {2, "+a=6378137 +rf=298.257223563"},
                                                      {3, "+a=6378137 +rf=298.257222101"}};
    double worst = 0;
    for (const auto& [ellipsoid, proj] : ellipsoids)
        for (int L0 : {75, 117, 135}) {
            SCOPED_TRACE(std::to_string(ellipsoid) + " " + std::to_string(L0));
            std::vector<std::pair<double, double>> geo;  // longitude, latitude in degrees
            for (double lat : {-62.5, -31.25, -1.5, 1.5, 31.25, 47.75, 80.0})
                for (double dl : {-6.0, -3.0, -1.25, 0.5, 1.5, 3.0, 6.0}) geo.emplace_back(L0 + dl, lat);
            const auto plane = projrun::Run(projrun::Tmerc(L0, proj), geo);
            ASSERT_EQ(plane.size(), geo.size());
            doc.m_Stations.clear();
            for (size_t i = 0; i < geo.size(); ++i) {
                const double y = plane[i].first, x = plane[i].second;
                const double lat = geo[i].second * kDeg, lon = geo[i].first * kDeg;
                ASSERT_TRUE(doc.GaussInverse(x, y, L0, &B, &L, ellipsoid)) << geo[i].second << " " << geo[i].first;
                worst = std::max({worst, std::fabs(B - lat), std::fabs(L - lon)});
                doc.m_Stations.push_back(Point("P", 10, x, y + 500000));
            }
            // Any value of the setting but 1 leaves Y as it stands.
            for (int includeY : {1, 0, 2}) {
                g_IncludeY = includeY;
                if (includeY == 0)
                    for (CStation& st : doc.m_Stations) st.m_Y -= 500000;
                ASSERT_TRUE(doc.ComputeGeodeticCoords(ellipsoid, L0));
                for (size_t i = 0; i < geo.size(); ++i) {
                    SCOPED_TRACE(std::to_string(geo[i].second) + " " + std::to_string(geo[i].first));
                    EXPECT_NEAR(doc.m_Stations[i].m_B, geo[i].second * kDeg, 1e-14);
                    EXPECT_NEAR(doc.m_Stations[i].m_L, geo[i].first * kDeg, 1e-14);
                }
            }
        }
    // 1e-14 rad is 64 nm on the ground.
    std::printf("largest difference from PROJ: %.3g rad\n", worst);
    EXPECT_LT(worst, 1e-14);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Reduce, CoordinatesOutsideTheProjectionAreRefused) {
    // Y still carrying its zone number 39, a northing typed in millimetres, and a point 950 km east of
    // the meridian at 63° north, which is within 1000 km but about 19° of longitude away.
    doc.m_Stations = {Point("P1", 10, 3500000, 39600000), Point("P2", 10, 3500000, 600000),
                      Point("P3", 10, 3.5e9, 600000), Point("P4", 10, 7000000, 1450000)};
    for (CStation& s : doc.m_Stations) s.m_B = s.m_L = -5;
    EXPECT_FALSE(doc.ComputeGeodeticCoords(0, 0));
    for (const CStation& s : doc.m_Stations) EXPECT_EQ(s.m_B, -5);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "下列点的坐标超出高斯投影的范围（距中央子午线1000公里、经差9°以内），不能计算大地坐标，概算未进行：\n"
              "P1：X=3500000.000，Y=39600000.000\n"
              "P3：X=3500000000.000，Y=600000.000\n"
              "P4：X=7000000.000，Y=1450000.000\n"
              "请检查坐标值以及“Y含500公里”的选择。");
}

// Station S with eccentric distance 0.1 m at 90°: c = e·sin(M + θ)/S + e1·sin(θ0 + θ1)/S per direction,
// applied as c_j − c_0.
TEST_F(Reduce, CentringCorrection) {
    doc.m_Stations = {Point("S", 10, 0, 0), Point("A", 10, 1000, 0), Point("B", 10, 0, 1000), Point("C", 10, 500, 500),
                      Point("D", 10, 0, -500), Point("T", 10, 1000, 0)};
    CStation& s = doc.m_Stations[0];
    s.m_EccDistance = 0.1;
    s.m_EccAngle = 90.0000;
    s.m_Obs = {Obs("A", 0), Obs("B", 90.0000), Obs("C", 0, 707.1), Obs("D", 270.0000)};
    s.m_Obs[3].m_TargetEccDistance = 0.1;
    s.m_Obs[3].m_TargetEccAngle = 30.0000;
    s.m_Obs[3].m_ZeroDirAngle = 60.0000;
    // T coincides with A: its side to A has length 0.
    doc.m_Stations[5].m_Obs = {Obs("S", 0), Obs("A", 10.0000)};
    doc.m_Stations[5].m_EccDistance = 0.2;
    doc.ResetReducedValues();
    doc.ApplyCentringCorrection();

    // c_A = 0.1·sin(90°)/1000 = 1e-4 rad (20.626″); c_B = 0.1·sin(180°)/1000 = 0;
    // c_D = 0.1·sin(360°)/500 + 0.1·sin(90°)/500 = 2e-4 rad.
    const double c0 = 1e-4 * kRho;  // seconds
    EXPECT_NEAR(s.m_Obs[1].m_RedDirection, 89 + 59 / 100.0 + (60 - c0) / 10000, 1e-9);
    EXPECT_NEAR(s.m_Obs[3].m_RedDirection, 270 + (2 * c0 - c0) / 10000, 1e-9);
    EXPECT_EQ(s.m_Obs[0].m_RedDirection, 0);  // the zero direction keeps its value
    EXPECT_EQ(s.m_Obs[2].m_RedDirection, 0);  // a distance-only observation stays unobserved
    EXPECT_EQ(doc.m_Stations[5].m_Obs[1].m_RedDirection, 10.0000);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"坐标值有重复值！"});

    // With no eccentricity every direction stays as observed (up to the angle conversions).
    s.m_EccDistance = 0;
    s.m_Obs[3].m_TargetEccDistance = 0;
    doc.ResetReducedValues();
    doc.ApplyCentringCorrection();
    EXPECT_NEAR(s.m_Obs[1].m_RedDirection, 90, 1e-9);
    EXPECT_NEAR(s.m_Obs[3].m_RedDirection, 270, 1e-9);
}

// A direction the centring correction brings a hair short of 93° (92°59'59.99999", which printed as it
// is stored reads 92.596000, 59'60") stands in the Gauss reduction's table as 93.000000, before and after,
// and is read back as that angle.
TEST_F(Reduce, ADirectionReducedToAWholeDegreeShowsCarried) {
    // S and both targets on one northing: the arc-to-chord corrections are 0.
    doc.m_Stations = {Point("S", 10, 3500000, 600000), Point("Z", 10, 3500000, 601000),
                      Point("T", 10, 3500000, 599000)};
    CStation& s = doc.m_Stations[0];
    s.m_Obs = {Obs("Z", 0), Obs("T", 92.5959)};
    // c = e·sin(M + θ)/S with θ = 0: 0 for the zero direction, 0.99999″ for T (M = 92°59′59″, S = 1 km).
    s.m_EccDistance = 0.99999 / kRho * 1000 / std::sin(CBreskDoc::DmsToRadUnpushed(92.5959));
    doc.ResetReducedValues();
    doc.ApplyCentringCorrection();
    ASSERT_EQ(Format("%.6f", s.m_Obs[1].m_RedDirection), "92.596000");
    ASSERT_TRUE(doc.ComputeGeodeticCoords(0, 0));
    EXPECT_EQ(doc.ReduceDirections(1), kDirHeader + Row("S", "Z", "0.000000", "0.00", "0.000000") +
                                           Row("S", "T", "93.000000", "0.00", "93.000000"));
    // 93° less 0.00001″, to the push of the two readings (1e-7″ each).
    EXPECT_NEAR((CBreskDoc::DmsToRadUnpushed(s.m_Obs[1].m_RedDirection) - 93 * kDeg) * kRho, -0.00001, 3e-7);
}

// δ″ = ρ″/(2R²)·(Xs − Xt)·(2ys + yt)/3 for each direction, applied as δ_j − δ_0.
TEST_F(Reduce, GaussDirectionReduction) {
    Network();
    // A distance-only observation at S (no direction): no row, no change.
    doc.m_Stations[0].m_Obs.push_back(Obs("B", 0, 10000));
    doc.ResetReducedValues();
    ASSERT_TRUE(doc.ComputeGeodeticCoords(0, 0));
    const std::string table = doc.ReduceDirections(1);

    const double Bs = Latitude(3500000, 100000), Ba = Latitude(3510000, 100000);
    const double Rsa = HandRadius((Bs + Ba) / 2);
    const double dA = kRho / (2 * Rsa * Rsa) * (3500000.0 - 3510000) * (2 * 100000 + 100000) / 3;  // seconds
    const double dB = 0;  // S and B have the same X
    const double corr = dB - dA;  // about +2.5″
    ASSERT_GT(corr, 2);
    ASSERT_LT(corr, 3);
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[1].m_RedDirection, 90 + corr / 10000, 1e-9);
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].m_RedDirection, 0, 1e-9);
    EXPECT_EQ(doc.m_Stations[0].m_Obs[2].m_RedDirection, 0);

    EXPECT_EQ(table, kDirHeader + Row("S", "A", "0.000000", "0.00", "0.000000") +
                         Row("S", "B", "90.000000", Format("%.2f", corr), Format("%.6f", 90 + corr / 10000)) +
                         Row("A", "S", "0.000000", "0.00", "0.000000"));
    EXPECT_EQ(doc.ReduceDirections(0), "");
}

// The same reduction for targets off both axes of the station, east and west of the central meridian:
// the station's own y counts twice, the target's once.
TEST_F(Reduce, GaussDirectionReductionWithTargetsOffBothAxes) {
    // S 100 km east: zero direction to E (same X, δ = 0), then T 6 km north and 8 km further east.
    // W 80 km west: zero direction to F (same X), then U 6 km south and 7 km further west.
    doc.m_Stations = {Point("S", 10, 3500000, 600000), Point("E", 10, 3500000, 610000),
                      Point("T", 10, 3506000, 608000), Point("W", 10, 3500000, 420000),
                      Point("F", 10, 3500000, 410000), Point("U", 10, 3494000, 413000)};
    doc.m_Stations[0].m_Obs = {Obs("E", 0), Obs("T", 12.3456)};
    doc.m_Stations[3].m_Obs = {Obs("F", 0), Obs("U", 301.0203)};
    doc.ResetReducedValues();
    ASSERT_TRUE(doc.ComputeGeodeticCoords(0, 0));
    doc.ReduceDirections(0);
    struct Case {
        int station;
        double xs, ys, xt, yt, direction;
    } cases[] = {
        {0, 3500000, 100000, 3506000, 108000, 12.3456},
        {3, 3500000, -80000, 3494000, -87000, 301.0203},
    };
    for (const Case& c : cases) {
        const double R = HandRadius((Latitude(c.xs, c.ys) + Latitude(c.xt, c.yt)) / 2);
        const double seconds = kRho / (2 * R * R) * (c.xs - c.xt) * (2 * c.ys + c.yt) / 3;
        // About -1.57" east (-1.61" if the two y were swapped) and +1.26" west (+1.30").
        EXPECT_GT(std::fabs(seconds), 1.2);
        const double expected = CBreskDoc::RadToDms(CBreskDoc::DmsToRad(c.direction) + seconds / kRho);
        EXPECT_NEAR(doc.m_Stations[c.station].m_Obs[1].m_RedDirection, expected, 1e-9) << c.station;
        EXPECT_NEAR(doc.m_Stations[c.station].m_Obs[0].m_RedDirection, 0, 1e-9);
    }
}

// A side's height h is the mean height of its ends where both have one (known, or approximated when the
// project was opened), else 归算高程 H0: D1 = D·(1 − h/R + h²/R²). Opened, then reduced by the command,
// S and A on the central meridian (no Gauss scale term), 1000 m measured both ways.
TEST_F(Reduce, DistanceReductionTakesTheSidesHeight) {
    struct Case {
        const char* what;
        const char* points;   // the [STATION] lines of S and A
        bool heightDiffs;     // levelled S→A +20 and A→S −20
        double H0, h;         // 归算高程 and the height both legs are reduced from
        const char* message;  // what opening says after the note on the sections, if anything
    } cases[] = {
        {"both known", "S,11,3500000,0,2000\nA,11,3501000,0,2020\n", true, 0, 2010, nullptr},
        {"both known, H0 given", "S,11,3500000,0,2000\nA,11,3501000,0,2020\n", true, 2000, 2010, nullptr},
        {"A approximated", "S,11,3500000,0,2000\nA,10,3501000,0\n", true, 0, 2010, nullptr},
        {"A out of reach", "S,11,3500000,0,2000\nA,10,3501000,0,2020\n", false, 0, 0, "数据不够，至少有一个点无法推算出高程！\n下列点无法由已知点和观测值推算出高程：\nA\n"},
        {"A out of reach, H0 given", "S,11,3500000,0,2000\nA,10,3501000,0,2020\n", false, 2000, 2000,
         "数据不够，至少有一个点无法推算出高程！\n下列点无法由已知点和观测值推算出高程：\nA\n"},
        {"plane only", "S,10,3500000,0,2000\nA,10,3501000,0,2020\n", true, 0, 0, nullptr},
        {"plane only, H0 given", "S,10,3500000,0,2000\nA,10,3501000,0,2020\n", true, 2000, 2000, nullptr},
    };
    testutil::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("net.txt");
        testutil::WriteGbkText(path, std::string("[PARA]\nTrigonObser:0\nLevelTrigon:0\n[STATION]\n") + c.points +
                                         "[OBSER]\n" + (c.heightDiffs ? "S,A,0,1000,20\nA,S,0,1000,-20\n"
                                                                       : "S,A,0,1000\nA,S,0,1000\n"));
        ui.boxes.clear();
        ASSERT_TRUE(doc.OpenDataFile(path));
        // Without height differences the sides of a net of known coordinates serve no adjustment.
        const std::string idle = "第1个测站点：\"S\"的第1个观测值（照准点\"A\"）有距离(或测站数)但高差为空或为0，不参加平差！\n"
                                 "第2个测站点：\"A\"的第1个观测值（照准点\"S\"）有距离(或测站数)但高差为空或为0，不参加平差！\n";
        EXPECT_EQ(ui.Texts(), (c.message ? std::vector<std::string>{idle, c.message} : std::vector<std::string>{}));

        CPrelimReductionOptions o = Options(0, 0, 1, 0);
        o.m_IncludeY = 0;
        o.m_HeightDie = c.H0;
        Dialog(o);
        ui.boxes.clear();
        ui.answers = {MsgResult::No};
        doc.OnCalcPrelimReduction();
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"是否保存概算结果？"});

        const double R = HandRadius((Latitude(3500000, 0) + Latitude(3501000, 0)) / 2);
        auto expected = [R](double h) { return 1000 * (1 - h / R + h * h / (R * R)); };
        EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].m_RedDistance, expected(c.h), 1e-7);
        EXPECT_NEAR(doc.m_Stations[1].m_Obs[0].m_RedDistance, expected(c.h), 1e-7);
        // 2010 m up: 31.5 cm off a kilometre, on both legs alike (the side's height difference once made
        // them 999.9984 and 1000.0016).
        if (c.h == 2010) {
            for (const CStation& st : doc.m_Stations) EXPECT_EQ(Format("%.4f", st.m_Obs[0].m_RedDistance), "999.6845");
        }
        if (std::string(c.what) != "A approximated") continue;
        // The height differences deleted and the approximations run again (F5): A's height is gone with
        // them, and H0 stands for the side.
        for (CStation& st : doc.m_Stations) st.m_Obs[0].m_HeightDiff = 0;
        ui.boxes.clear();
        doc.OnCalcApproxCoord();
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                  idle, "数据不够，至少有一个点无法推算出高程！\n下列点无法由已知点和观测值推算出高程：\nA\n"}));
        Dialog(o);
        ui.answers = {MsgResult::No};
        doc.OnCalcPrelimReduction();
        EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].m_RedDistance, expected(c.H0), 1e-7);
        EXPECT_NEAR(doc.m_Stations[1].m_Obs[0].m_RedDistance, expected(c.H0), 1e-7);
    }
}

// D2 = D1·(1 + ym²/(2R²)) onto the projection plane.
TEST_F(Reduce, DistanceReduction) {
    // The Gauss scale term alone: H0 = 0 and no heights, 100 km and 110 km east.
    Network();
    doc.m_Stations[0].m_Obs.push_back(Obs("A", 0, 9999));
    doc.m_Stations[2].m_Obs = {Obs("S", 0, 0)};
    for (CStation& s : doc.m_Stations) s.m_H = 50;
    g_IncludeY = 1;
    g_HeightDie = 0;
    doc.ResetReducedValues();
    ASSERT_TRUE(doc.ComputeGeodeticCoords(0, 0));
    const std::string table = doc.ReduceDistances(1);
    const double Bs = Latitude(3500000, 100000), Ba = Latitude(3510000, 100000), Bb = Latitude(3500000, 110000);
    const double Rsa = HandRadius((Bs + Ba) / 2), Rsb = HandRadius((Bs + Bb) / 2);
    const double dSA = 10000 * (1 + 100000.0 * 100000 / (2 * Rsa * Rsa));
    const double dSB = 10000 * (1 + 105000.0 * 105000 / (2 * Rsb * Rsb));
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].m_RedDistance, dSA, 1e-7);
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[1].m_RedDistance, dSB, 1e-7);
    EXPECT_EQ(doc.m_Stations[0].m_Obs[2].m_RedDistance, 9999);  // the second observation to A
    EXPECT_EQ(doc.m_Stations[2].m_Obs[0].m_RedDistance, 0);
    EXPECT_EQ(table, kDisHeader + Row("S", "A", "10000.0000", Format("%.4f", dSA - 10000), Format("%.4f", dSA)) +
                         Row("S", "B", "10000.0000", Format("%.4f", dSB - 10000), Format("%.4f", dSB)) +
                         Row("A", "S", "10000.0000", Format("%.4f", dSA - 10000), Format("%.4f", dSA)));
}

TEST_F(Reduce, DistanceRowsFollowThePointOrderOfTheTargetsAndPadInGbkBytes) {
    // Names of 4 and 16 GBK bytes: the longer one stays whole without a blank.
    doc.m_Stations = {Point("甲点", 10, 3500000, 500000), Point("一二三四五六七八", 10, 3501000, 500000),
                      Point("丙", 10, 3500000, 501000)};
    doc.m_Stations[0].m_Obs = {Obs("丙", 0, 1000), Obs("一二三四五六七八", 90, 1000)};
    doc.ResetReducedValues();
    ASSERT_TRUE(doc.ComputeGeodeticCoords(0, 0));
    const std::string table = doc.ReduceDistances(1);
    const size_t first = table.find("甲点           一二三四五六七八1000.0000");
    const size_t second = table.find("甲点           丙             1000.0000");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

// n = 1 + (ng − 1)/(1 + αT)·P/760 − 0.55·e/(1 + αT)·1e-7 with α = 1/273.16; D += D·(n′ − n).
TEST_F(Reduce, MeteorologicalCorrection) {
    Network();
    doc.m_Stations[2].m_Obs = {Obs("S", 0, 0)};
    doc.ResetReducedValues();
    // λ = 0.91 µm: ng − 1 = (2876.04 + 48.864/0.8281 + 0.68/0.68574961)·1e-7 = 2.93603898e-4.
    const double ng1 = 2.936038977e-4;
    EXPECT_TRUE(doc.ApplyMeteoCorrection(760, 30, 0, 0.91, 760, 20, 0));
    // 30 °C observed, 20 °C reference: (ng − 1)·(1/(1 + 20/273.16) − 1/(1 + 30/273.16)) = +9.024 mm per km.
    const double ppm = ng1 * (1 / (1 + 20 / 273.16) - 1 / (1 + 30 / 273.16));
    EXPECT_NEAR(ppm, 9.024e-6, 1e-9);
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].m_RedDistance, 10000 * (1 + ppm), 1e-8);
    EXPECT_EQ(doc.m_Stations[2].m_Obs[0].m_RedDistance, 0);

    // Pressure and vapour pressure: 740 mmHg and 10 mmHg observed against 760 and 0.
    doc.ResetReducedValues();
    EXPECT_TRUE(doc.ApplyMeteoCorrection(740, 20, 10, 0.91, 760, 20, 0));
    const double k = 1 + 20 / 273.16;
    const double dn = ng1 / k * (760 - 740) / 760 + 0.55 * 10 / k * 1e-7;
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].m_RedDistance, 10000 * (1 + dn), 1e-8);

    // Equal conditions change nothing.
    doc.ResetReducedValues();
    EXPECT_TRUE(doc.ApplyMeteoCorrection(700, 12, 5, 0.85, 700, 12, 5));
    EXPECT_TRUE(AllRaw());
    EXPECT_TRUE(ui.boxes.empty());

    // A wavelength of 0 or a temperature at absolute zero gives no correction: a message, nothing changed.
    EXPECT_FALSE(doc.ApplyMeteoCorrection(760, 20, 0, 0, 760, 20, 0));
    EXPECT_FALSE(doc.ApplyMeteoCorrection(760, -273.16, 0, 0.91, 760, 20, 0));
    EXPECT_TRUE(AllRaw());
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "气象参数有误：测距仪波长必须大于0，气温必须高于-273.16℃，不能进行气象改正！");
}

// A seam that shows no reduction dialog answers Cancel, and the command then changes nothing.
TEST(ReduceSeam, ADialogNotShownIsCancelled) {
    struct CNoDialogs : CQuietDocUi {
        MsgResult MessageBox(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
            ++boxes;
            return MsgResult::Ok;
        }
        int boxes = 0;
    } ui;
    CDocUi* old = SetDocUi(&ui);
    CPrelimReductionOptions o;
    o.m_CoorSys = 2;
    EXPECT_FALSE(ui.PrelimReductionDialog(o));
    EXPECT_EQ(o.m_CoorSys, 2);

    CBreskDoc doc;
    doc.m_Stations = {Point("S", 10, 3500000, 600000), Point("A", 10, 3510000, 600000)};
    doc.m_Stations[0].m_Obs = {Obs("A", 0, 10000)};
    const int coorSys = g_CoorSys;
    doc.OnCalcPrelimReduction();
    EXPECT_EQ(doc.m_Stations[0].m_Obs[0].m_RedDistance, 0);  // not even reset
    EXPECT_EQ(g_CoorSys, coorSys);
    EXPECT_EQ(ui.boxes, 0);
    SetDocUi(old);
}

TEST_F(Reduce, CommandCancelAndValidation) {
    Network();
    doc.m_Stations[0].m_Obs[1].m_RedDistance = 123;
    doc.m_PlaneM0 = 0.8;  // an adjustment from before
    Dialog(Options(1, 1, 1, 0), false);
    doc.OnCalcPrelimReduction();
    ASSERT_EQ(DialogRuns(), 1u);
    EXPECT_EQ(doc.m_Stations[0].m_Obs[1].m_RedDistance, 123);
    EXPECT_TRUE(doc.HasPlaneResult());  // cancelled: the observations and the result stand
    EXPECT_FALSE(profile_.Has("BudgetarySetting", "CenterCure"));

    // The dialog was preset from the settings: the globals and the weather keys' defaults.
    const CPrelimReductionOptions& shown = ui.prelimReduction.shown[0];
    EXPECT_EQ(shown.m_CoorSys, 0);
    EXPECT_EQ(shown.m_IncludeY, 1);
    EXPECT_EQ(shown.m_SR, 6356755.28815);
    EXPECT_EQ(shown.m_Weather.m_AriPressure, 1013.2);
    EXPECT_EQ(shown.m_Weather.m_Humidity, 3332);
    EXPECT_EQ(shown.m_Weather.m_Temperature, 25);
    EXPECT_EQ(shown.m_Weather.m_WaveR, 0.91);
    EXPECT_EQ(shown.m_Weather.m_Temperature0, 20);
    EXPECT_EQ(shown.m_Weather.m_Humidity0, 0);

    // Data that fails validation ends the command before the dialog.
    doc.m_Stations[0].m_Obs.push_back(Obs("Nowhere", 1));
    doc.OnCalcPrelimReduction();
    EXPECT_EQ(DialogRuns(), 1u);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "数据错误");
}

TEST_F(Reduce, CommandResetsBeforeEveryRunAndStoresTheSettings) {
    Network();
    CPrelimReductionOptions o = Options(1, 1, 1, 1);
    o.m_HeightDie = 12.5;
    o.m_Weather.m_Temperature = 30;
    o.m_Weather.m_AriPressure = 1000;
    o.m_Weather.m_Humidity = 1500;
    o.m_HeightDisDie = 0;
    Dialog(o, true, 2);
    ui.answers = {MsgResult::No, MsgResult::No};
    // Reduced values left from somewhere else must not survive into the result.
    for (CStation& s : doc.m_Stations)
        for (CObservation& ob : s.m_Obs) ob.m_RedDistance = ob.m_RedDirection = 77;
    doc.m_PlaneM0 = 0.8;  // an adjustment from before
    doc.OnCalcPrelimReduction();
    const std::vector<double> first = Reduced();
    EXPECT_FALSE(doc.HasPlaneResult());  // the observations changed: the result is gone

    // A second run from the same raw values gives the same reduced values: nothing accumulates.
    doc.OnCalcPrelimReduction();
    EXPECT_EQ(Reduced(), first);
    EXPECT_NE(first[3], 10000);  // S to B was reduced

    // The same result step by step: distance reduction, then the meteorological correction with the
    // pressures and humidities converted from hPa and Pa by 1.3328 and 133.28.
    CBreskDoc hand;
    hand.m_Stations = doc.m_Stations;
    hand.ResetReducedValues();
    ASSERT_TRUE(hand.ComputeGeodeticCoords(0, 0));
    hand.ApplyCentringCorrection();
    hand.ReduceDirections(0);
    hand.ReduceDistances(0);
    hand.ApplyMeteoCorrection(1000 / 1.3328, 30, 1500 / 133.28, 0.91, 1013.2 / 1.3328, 20, 0);
    std::vector<double> expected;
    for (const CStation& s : hand.m_Stations)
        for (const CObservation& ob : s.m_Obs) {
            expected.push_back(ob.m_RedDirection);
            expected.push_back(ob.m_RedDistance);
        }
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(ui.boxes.size() == 2 && ui.boxes[0].text == "是否保存概算结果？") << ui.boxes.size();
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Question);

    // The globals took the dialog's values; the section holds them, and the weather values unconverted.
    EXPECT_EQ(g_HeightDie, 12.5);
    EXPECT_EQ(g_HeightDisDie, 0);
    const std::pair<const char*, const char*> texts[] = {
        {"AriPressure", "1000.000"}, {"Temperature", "30.000"},   {"Humidity", "1500.000"}, {"WaveR", "0.910"},
        {"AriPressure0", "1013.200"}, {"Temperature0", "20.000"}, {"Humidity0", "0.000"},   {"m_HeightDie", "12.500"},
        {"LR", "6378140.00000"},      {"SR", "6356755.28815"},
    };
    for (auto [key, text] : texts) EXPECT_EQ(profile_.GetString("BudgetarySetting", key, "?"), text) << key;
    const std::pair<const char*, int> ints[] = {{"CenterCure", 1}, {"GaoSiCure", 1}, {"DisCure", 1}, {"HeightDisDie", 0},
                                                {"IncludeY", 1},   {"CoorSys", 0},   {"WeatherDie", 1}};
    for (auto [key, value] : ints) EXPECT_EQ(profile_.GetInt("BudgetarySetting", key, -99), value) << key;
}

TEST_F(Reduce, CommandWritesTheTables) {
    Network();
    testutil::TempDir dir;
    const std::string path = dir.File("概算.txt");
    Dialog(Options(0, 1, 1, 0));
    ui.answers = {MsgResult::Yes};
    ui.files = {path};
    doc.OnCalcPrelimReduction();
    EXPECT_TRUE(ui.boxes.size() == 1) << ui.boxes.back().text;

    CBreskDoc hand;
    hand.m_Stations = doc.m_Stations;
    hand.ResetReducedValues();
    ASSERT_TRUE(hand.ComputeGeodeticCoords(0, 0));
    const std::string text = "方向改化概算成果表\n" + hand.ReduceDirections(1) + "\n" + "边长改化概算成果表\n" +
                             hand.ReduceDistances(1);
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(testutil::ReadBytes(path), bresk::Utf8ToGbk(crlf));
    // The direction table is the one checked by hand above.
    EXPECT_NE(text.find(kDirHeader + Row("S", "A", "0.000000", "0.00", "0.000000")), std::string::npos);
}

TEST_F(Reduce, CommandRefusesWhatCannotBeUsedAndChangesNothing) {
    struct Case {
        const char* what;
        int coorSys;
        double a, b, waveR, y;
        const char* message;
    } cases[] = {
        {"no choice made", -1, 6378140, 6356755, 0.91, 600000, kEllipsoidError},
        {"index outside the table", 7, 6378140, 6356755, 0.91, 600000, kEllipsoidError},
        {"custom b > a", 3, 6356755, 6378140, 0.91, 600000, kEllipsoidError},
        {"custom b = 0", 3, 6378140, 0, 0.91, 600000, kEllipsoidError},
        {"wavelength 0", 0, 6378140, 6356755, 0, 600000,
         "气象参数有误：测距仪波长必须大于0，气温必须高于-273.16℃，不能进行气象改正！"},
        {"Y with its zone number", 0, 6378140, 6356755, 0.91, 39600000, nullptr},
    };
    for (const Case& c : cases) {
        Network();
        doc.m_Stations[0].m_Y = c.y;
        // Reduced values of an earlier run, and latitudes from it.
        SetAllReduced(5);
        for (CStation& s : doc.m_Stations) s.m_B = -5;
        const auto before = Globals();
        CPrelimReductionOptions o = Options(1, 1, 1, 1, c.coorSys);
        o.m_LR = c.a;
        o.m_SR = c.b;
        o.m_Weather.m_WaveR = c.waveR;
        Dialog(o);
        ui.boxes.clear();
        ui.answers = {MsgResult::Yes};
        ui.files = {"/nonexistent/never.txt"};
        doc.OnCalcPrelimReduction();
        EXPECT_TRUE(AllReduced(5)) << c.what;
        for (const CStation& s : doc.m_Stations) EXPECT_EQ(s.m_B, -5) << c.what;
        EXPECT_TRUE(Globals() == before) << c.what;
        ASSERT_EQ(ui.boxes.size(), 1u) << c.what;
        if (c.message) EXPECT_EQ(ui.boxes[0].text, c.message) << c.what;
        else EXPECT_NE(ui.boxes[0].text.find("S：X=3500000.000，Y=39600000.000"), std::string::npos);
        EXPECT_FALSE(profile_.Has("BudgetarySetting", "CoorSys")) << c.what;
    }
}

// Y still carrying its zone number 38: the Gauss reductions cannot use such coordinates, while the
// centring and meteorological corrections need no latitudes and run.
TEST_F(Reduce, OnlyTheGaussReductionsNeedLatitudes) {
    struct Case {
        const char* what;
        int centre, gauss, dist, weather;
        bool runs;
    } cases[] = {
        {"centring", 1, 0, 0, 0, true},   {"meteorological", 0, 0, 0, 1, true}, {"both", 1, 0, 0, 1, true},
        {"directions", 1, 1, 0, 0, false}, {"distances", 0, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        Network();
        for (CStation& s : doc.m_Stations) {
            s.m_Y += 38000000;
            s.m_B = -5;
        }
        doc.m_Stations[0].m_EccDistance = 0.1;
        doc.m_Stations[0].m_EccAngle = 90.0000;
        SetAllReduced(7);
        const auto before = Globals();
        profile_.WriteInt("BudgetarySetting", "CoorSys", -7);  // a section written before
        CPrelimReductionOptions o = Options(c.centre, c.gauss, c.dist, c.weather);
        o.m_Weather.m_Temperature = 30;  // against 20 at reference: +9 mm per km
        o.m_Weather.m_AriPressure = o.m_Weather.m_AriPressure0;
        o.m_Weather.m_Humidity = o.m_Weather.m_Humidity0;
        Dialog(o);
        ui.boxes.clear();
        ui.answers = {MsgResult::No};
        doc.OnCalcPrelimReduction();
        for (const CStation& s : doc.m_Stations) EXPECT_EQ(s.m_B, -5) << c.what;
        const CObservation &sa = doc.m_Stations[0].m_Obs[0], &sb = doc.m_Stations[0].m_Obs[1];
        if (c.runs) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{"是否保存概算结果？"}) << c.what;
            // S to B: 0.1 m at 90° over 10 km is sin(180°) = 0 for B and 2.06″ for A: B gets −2.06″.
            if (c.centre) EXPECT_NEAR(sb.m_RedDirection, 89.5957 + (3 - 0.1 / 10000 * kRho) / 10000, 1e-9);
            else EXPECT_EQ(sb.m_RedDirection, 90);
            if (c.weather) EXPECT_NEAR(sa.m_RedDistance, 10000 * (1 + 9.024e-6), 1e-4) << c.what;
            else EXPECT_EQ(sa.m_RedDistance, 10000) << c.what;
            EXPECT_EQ(g_CenterCure, c.centre);
            EXPECT_EQ(profile_.GetInt("BudgetarySetting", "CoorSys", 9), 0) << c.what;
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u) << c.what;
            EXPECT_NE(ui.boxes[0].text.find("S：X=3500000.000，Y=38600000.000"), std::string::npos);
            EXPECT_TRUE(AllReduced(7)) << c.what;
            EXPECT_TRUE(Globals() == before) << c.what;
            EXPECT_EQ(profile_.GetInt("BudgetarySetting", "CoorSys", 9), -7) << c.what;
        }
    }
}

TEST_F(Reduce, TableFileThatCannotBeWritten) {
    Network();
    Dialog(Options(0, 1, 1, 0));
    ui.answers = {MsgResult::Yes};
    const std::string path = "/nonexistent-folder/概算.txt";
    ui.files = {path};
    doc.OnCalcPrelimReduction();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "无法写入概算结果文件：" + path + "\n文件夹“/nonexistent-folder”不存在。");
    // The reductions and the settings still took place.
    EXPECT_NE(doc.m_Stations[0].m_Obs[1].m_RedDistance, 10000);
    EXPECT_TRUE(profile_.Has("BudgetarySetting", "CoorSys"));

    // Neither table chosen: the chosen file is not replaced by an empty one.
    testutil::TempDir dir;
    const std::string kept = dir.File("old.txt");
    testutil::WriteBytes(kept, "old");
    Dialog(Options(1, 0, 0, 0));
    ui.boxes.clear();
    ui.answers = {MsgResult::Yes};
    ui.files = {kept};
    doc.OnCalcPrelimReduction();
    EXPECT_EQ(testutil::ReadBytes(kept), "old");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "没有选择方向改化或距离改化，没有概算成果表可保存。");
    // Nothing else is left in the folder (no temporary file either).
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"old.txt"});
}
