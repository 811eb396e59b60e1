// The Gauss projection calculator: the forward and inverse series against PROJ's exact transverse
// Mercator, the zone rules, the range checks, and 计算 over a table of points.
#include "GaussCalc.h"
#include "Numbers.h"
#include "ProjRunner.h"
#include "breskDoc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>

using gausscalc::Mode;
using gausscalc::Status;
using gausscalc::ZoneWidth;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

// The three systems of the calculator and the same ellipsoids as PROJ takes them (the "84" entry has
// the flattening of 国家80, not of WGS84).
struct System {
    int number;
    const char* proj;
};
constexpr System kSystems[] = {{54, "+a=6378245 +rf=298.3"}, {80, "+a=6378140 +rf=298.257"}, {84, "+a=6378137 +rf=298.257"}};

constexpr double kLatitudes[] = {0, 0.5, 10, 20, 30, 40, 50, 60, 70, 80};

// Largest difference in x or y (metres) between the calculator's forward and PROJ's, over the
// latitudes above and the longitude differences given (both signs), central meridian 117°.
double ForwardError(const System& s, std::initializer_list<double> lonDiffs) {
    const double L0 = 117;
    std::vector<std::pair<double, double>> geo;
    for (double B : kLatitudes)
        for (double l : lonDiffs) {
            geo.emplace_back(L0 + l, B);
            geo.emplace_back(L0 - l, B);
        }
    const auto ref = projrun::Run(projrun::Tmerc(L0, s.proj), geo);
    EXPECT_EQ(ref.size(), geo.size());
    const EllipsoidParams e = gausscalc::SetEllipsoid(s.number);
    double worst = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        double x = 0, y = 0;
        EXPECT_EQ(gausscalc::Forward(geo[i].second * kDeg, geo[i].first * kDeg, L0 * kDeg, e, &x, &y), Status::Ok);
        worst = std::max({worst, std::fabs(x - ref[i].second), std::fabs(y - ref[i].first)});
    }
    return worst;
}

// Largest ground distance (metres) between the calculator's inverse and PROJ's inverse of the same plane
// coordinates.
double InverseError(const System& s, std::initializer_list<double> lonDiffs) {
    const double L0 = 117;
    const std::string tmerc = projrun::Tmerc(L0, s.proj);
    std::vector<std::pair<double, double>> geo;
    for (double B : kLatitudes)
        for (double l : lonDiffs) {
            geo.emplace_back(L0 + l, B);
            geo.emplace_back(L0 - l, B);
        }
    const auto plane = projrun::Run(tmerc, geo);
    const auto ref = projrun::Run("-I " + tmerc, plane);
    EXPECT_EQ(ref.size(), geo.size());
    const EllipsoidParams e = gausscalc::SetEllipsoid(s.number);
    double worst = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        double B = 0, L = 0;
        EXPECT_EQ(gausscalc::Inverse(plane[i].second, plane[i].first, L0 * kDeg, e, &B, &L), Status::Ok);
        const double refB = ref[i].second * kDeg, refL = ref[i].first * kDeg;
        const double N = e.m_SemiMajor / std::sqrt(1 - e.m_E2 * std::sin(refB) * std::sin(refB));
        worst = std::max(worst, std::hypot((B - refB) * gauss::MeridianRadius(refB, e), (L - refL) * N * std::cos(refB)));
    }
    return worst;
}

calc::Row KnownRow(const char* number, const char* name, const char* first, const char* second) {
    return {number, name, first, second};
}

double DmsText(const std::string& text) { return CBreskDoc::DmsToRad(bresk::AtoF(text)); }

}  // namespace

// The accuracy stated in Gauss.h: within a 3° zone (|l| ≤ 1.5°) 0.01 mm both ways; up to the edge of a
// 6° zone (|l| ≤ 3°) 0.2 mm forward and 0.5 mm inverse; beyond the edge, where a zone change can take a
// point, 2 mm forward and 7 mm inverse at 4.5°.
TEST(GaussCalc, ForwardAndInverseAgreeWithProj) {
    if (!projrun::HaveProj()) GTEST_SKIP() << "proj (Debian package proj-bin) is not on PATH";
    for (const System& s : kSystems) {
        const double f3 = ForwardError(s, {0, 0.25, 0.5, 1.0, 1.5});
        const double f6 = ForwardError(s, {2.0, 2.5, 3.0});
        const double f45 = ForwardError(s, {4.5});
        const double i3 = InverseError(s, {0, 0.25, 0.5, 1.0, 1.5});
        const double i6 = InverseError(s, {2.0, 2.5, 3.0});
        const double i45 = InverseError(s, {4.5});
        std::printf("%d: forward %.3g / %.3g / %.3g m, inverse %.3g / %.3g / %.3g m (1.5°, 3°, 4.5°)\n", s.number, f3,
                    f6, f45, i3, i6, i45);
        EXPECT_LT(f3, 1e-5) << s.number;
        EXPECT_LT(f6, 2e-4) << s.number;
        EXPECT_LT(f45, 2e-3) << s.number;
        EXPECT_LT(i3, 1e-5) << s.number;
        EXPECT_LT(i6, 5e-4) << s.number;
        EXPECT_LT(i45, 7e-3) << s.number;
    }
}

TEST(GaussCalc, ZoneRules) {
    EXPECT_EQ(gausscalc::RoundHalfUp(39.5), 39);
    EXPECT_EQ(gausscalc::RoundHalfUp(39.5000001), 40);
    EXPECT_EQ(gausscalc::RoundHalfUp(39.4999999), 39);
    EXPECT_EQ(gausscalc::RoundHalfUp(40), 40);
    EXPECT_EQ(gausscalc::RoundHalfUp(1e300), INT_MAX);  // clamped, no undefined conversion
    EXPECT_EQ(gausscalc::RoundHalfUp(NAN), 0);
    // West of Greenwich the rule mirrors: the nearest zone, not the one toward zero.
    EXPECT_EQ(gausscalc::RoundHalfUp(-1.667), -2);
    EXPECT_EQ(gausscalc::RoundHalfUp(-1.4), -1);
    EXPECT_EQ(gausscalc::RoundHalfUp(-39.5), -39);
    EXPECT_EQ(gausscalc::RoundHalfUp(-39.5000001), -40);
    EXPECT_EQ(gausscalc::RoundHalfUp(-1e300), INT_MIN);

    struct Case {
        double dms;
        ZoneWidth width;
        int zone;
        double meridian;
    } cases[] = {
        {118.3000, ZoneWidth::Three, 40, 120},  // halfway: the conversion's push takes the upper zone
        {118.2959, ZoneWidth::Three, 39, 117},
        {116.3000, ZoneWidth::Three, 39, 117},  // a meridian typed as 116°30′ snaps to 117
        {114.0000, ZoneWidth::Six, 20, 117},    // halfway again
        {117.0000, ZoneWidth::Six, 20, 117},
        {120.0000, ZoneWidth::Six, 21, 123},    // 120 is a 6° zone's edge, not a meridian
        {117.4500, ZoneWidth::OneAndHalf, 77, 118.5},
        {117.0000, ZoneWidth::OneAndHalf, 76, 117},
        {-13.0000, ZoneWidth::Six, -2, -15},    // western longitudes: the nearest meridian, as in the east
        {-10.0000, ZoneWidth::Six, -1, -9},
        {-77.0000, ZoneWidth::Three, -26, -78},
        {-76.0000, ZoneWidth::Three, -25, -75},
    };
    for (const Case& c : cases) {
        const double L = CBreskDoc::DmsToRad(c.dms);
        EXPECT_EQ(gausscalc::ZoneNumber(L, c.width), c.zone) << c.dms;
        EXPECT_EQ(gausscalc::ZoneMeridianDegrees(c.zone, c.width), c.meridian) << c.dms;
        EXPECT_NEAR(gausscalc::CentralMeridian(L, c.width), c.meridian * kDeg, 1e-15) << c.dms;
    }

    // The system numbers and the list the calculator starts with (北京54, the sorted list's second entry).
    EXPECT_EQ(gausscalc::SetEllipsoid(54).m_SemiMajor, 6378245.0);
    EXPECT_EQ(gausscalc::SetEllipsoid(80).m_SemiMajor, 6378140.0);
    EXPECT_EQ(gausscalc::SetEllipsoid(84).m_SemiMajor, 6378137.0);
    EXPECT_EQ(gausscalc::SetEllipsoid(0).m_SemiMajor, 6378140.0);
    EXPECT_EQ(gausscalc::kCoordSystems[gausscalc::kDefaultCoordSystem].system, 54);
}

// 计算 on a table: the modes with their column rules, meridians in ddd.mmss (反算) or decimal degrees
// (换带计算), and the 500 km option, against PROJ's numbers.
TEST(GaussCalc, TableInEachMode) {
    gausscalc::Settings s;
    s.system = 80;
    s.zone = ZoneWidth::Six;
    s.yWithFalseEasting = true;
    // 国家80, 30°15′20.5″ 118°30′ about 117° (PROJ: E 144365.200484, N 3349412.162902).
    auto run = gausscalc::Compute(s, {KnownRow("001", "P1", "30.152050", "118.3000")});
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.message, "");
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0][0], "P1");
    EXPECT_NEAR(bresk::AtoF(run.results[0][1]), 3349412.162902, 2e-5);
    EXPECT_NEAR(bresk::AtoF(run.results[0][2]), 644365.200484, 2e-5);

    // On the central meridian y is 0 up to the conversion's push (a few micrometres), x the meridian arc.
    s.yWithFalseEasting = false;
    s.zone = ZoneWidth::Three;
    run = gausscalc::Compute(s, {KnownRow("001", "P2", "30.0000", "117.0000")});
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_NEAR(bresk::AtoF(run.results[0][2]), 0, 1e-5);
    EXPECT_NEAR(bresk::AtoF(run.results[0][1]), gauss::MeridianArc(30 * kDeg, 1e-6, gausscalc::SetEllipsoid(80)), 1e-4);

    // 反算 with the meridian typed as 116.3 in 3° zones: 117°.
    s.mode = Mode::Inverse;
    s.meridianFrom = "116.3";
    s.yWithFalseEasting = true;
    run = gausscalc::Compute(s, {KnownRow("001", "P1", "3349412.162902", "644365.200484"),
                                 KnownRow("002", "E", "0", "500000"), KnownRow("003", "S", "-3349412.162902", "500000")});
    ASSERT_EQ(run.results.size(), 3u) << run.message;
    EXPECT_NEAR(DmsText(run.results[0][1]), CBreskDoc::DmsToRad(30.152050), 5e-10);
    EXPECT_NEAR(DmsText(run.results[0][2]), 118.5 * kDeg, 5e-10);
    // The equator shows latitude 0, a southern point a negative one.
    EXPECT_EQ(run.results[1][1], "0.00000000");
    EXPECT_NEAR(DmsText(run.results[1][2]), 117 * kDeg, 5e-10);
    EXPECT_LT(bresk::AtoF(run.results[2][1]), 0);
    EXPECT_NEAR(DmsText(run.results[2][1]), -gauss::FootpointLatitude(3349412.162902, 1e-6, gausscalc::SetEllipsoid(80)), 5e-10);

    if (!projrun::HaveProj()) return;
    // 换带计算 117 -> 120 (decimal degrees, not snapped), with the false easting on both sides.
    s.mode = Mode::ZoneChange;
    s.meridianFrom = "117";
    s.meridianTo = "120";
    const std::vector<std::pair<double, double>> geo = {{118.2, 31.5}, {118.9, 44.0}, {119.4, 23.25}};
    const auto from = projrun::Run(projrun::Tmerc(117, "+a=6378140 +rf=298.257"), geo);
    const auto to = projrun::Run(projrun::Tmerc(120, "+a=6378140 +rf=298.257"), geo);
    std::vector<calc::Row> rows;
    for (const auto& p : from)
        rows.push_back(KnownRow("", "Z", bresk::Format("%.6f", p.second).c_str(), bresk::Format("%.6f", p.first + 500000).c_str()));
    run = gausscalc::Compute(s, rows);
    ASSERT_EQ(run.results.size(), geo.size()) << run.message;
    for (size_t i = 0; i < geo.size(); ++i) {
        EXPECT_NEAR(bresk::AtoF(run.results[i][1]), to[i].second, 1e-4) << i;
        EXPECT_NEAR(bresk::AtoF(run.results[i][2]), to[i].first + 500000, 1e-4) << i;
    }
}

// Values no projection can take end 计算 at their row with the message; the rows before stand. None of
// them may leave the series iterating (x = −1e10 used to keep the meridian arc refining for ever).
TEST(GaussCalc, RangeErrorsEndTheRunAtTheirRow) {
    const std::string kLat = "大地纬度不能超过90度", kLon = "大地经度不能超过360度";
    const std::string kX = "X值超出其范围，不能进行计算！", kY = "Y值超出其范围，不能进行计算！";
    struct Case {
        Mode mode;
        const char *first, *second;
        std::string message;
    } cases[] = {
        {Mode::Forward, "90.0000", "117", kLat},
        {Mode::Forward, "-90.0000", "117", kLat},
        {Mode::Forward, "-1000000", "117", kLat},
        {Mode::Forward, "30", "360.0000", kLon},
        {Mode::Forward, "30", "-360.0001", kLon},
        {Mode::Inverse, "10000000.001", "0", kX},
        {Mode::Inverse, "-10000000.001", "0", kX},
        {Mode::Inverse, "-1e10", "0", kX},
        {Mode::Inverse, "1e300", "0", kX},
        {Mode::Inverse, "3000000", "39500000", kY},  // the zone number still in front of Y
        {Mode::ZoneChange, "-1e10", "0", kX},
        {Mode::ZoneChange, "3000000", "-999999", kY},  // 10° west of 117°, then 13° from 120°
    };
    for (const Case& c : cases) {
        gausscalc::Settings s;
        s.mode = c.mode;
        s.meridianFrom = "117";
        s.meridianTo = "120";
        const auto run = gausscalc::Compute(s, {KnownRow("001", "G1", c.mode == Mode::Forward ? "30" : "3000000", c.mode == Mode::Forward ? "117" : "0"),
                                                KnownRow("002", "BAD", c.first, c.second),
                                                KnownRow("003", "G3", "30", "117")});
        EXPECT_EQ(run.message, c.message) << c.first << " " << c.second;
        ASSERT_EQ(run.results.size(), 1u) << c.first << " " << c.second;
        EXPECT_EQ(run.results[0][0], "G1");
    }
}

TEST(GaussCalc, FieldsAndCellsThatAreNotNumbers) {
    gausscalc::Settings s;
    EXPECT_FALSE(gausscalc::Compute(s, {}).ran);  // only the entry row: nothing happens

    auto run = gausscalc::Compute(s, {KnownRow("001", "A", "30", "117"), KnownRow("002", "B", "30", "117.3O")});
    EXPECT_EQ(run.message, "002行“经度L(dms)”列的内容“117.3O”不是一个数，请改正后再计算。");
    EXPECT_EQ(run.results.size(), 1u);
    // An empty cell reads 0: the equator at the zone's meridian.
    run = gausscalc::Compute(s, {KnownRow("001", "A", "", "117")});
    EXPECT_EQ(run.message, "");
    EXPECT_NEAR(bresk::AtoF(run.results.at(0)[1]), 0, 1e-5);

    s.mode = Mode::Inverse;
    s.meridianFrom = "11O";
    run = gausscalc::Compute(s, {KnownRow("001", "A", "3000000", "0")});
    EXPECT_TRUE(run.ran);
    EXPECT_TRUE(run.results.empty());
    EXPECT_EQ(run.message, "中央子午线经度“11O”不是一个数，请改正后再计算。");
    s.meridianFrom = "400";
    EXPECT_EQ(gausscalc::Compute(s, {KnownRow("001", "A", "3000000", "0")}).message, "大地经度不能超过360度");
    s.mode = Mode::ZoneChange;
    s.meridianFrom = "117";
    s.meridianTo = "";
    EXPECT_EQ(gausscalc::Compute(s, {KnownRow("001", "A", "3000000", "0")}).message,
              "换带后中央子午线经度“”不是一个数，请改正后再计算。");
    // A field the mode does not use is not read.
    s.mode = Mode::Forward;
    s.meridianFrom = "x";
    EXPECT_EQ(gausscalc::Compute(s, {KnownRow("001", "A", "30", "117")}).message, "");
}

// The ddd.mmss fields refuse minutes or seconds of 60 (30.6000 is not 31°): B and L in 正算, ending the run
// at their row, and the central meridian of 反算. The meridians of 换带计算 are decimal degrees: 117.6
// there is 117°36′.
TEST(GaussCalc, DdmmssFieldsRefuseSixtyMinutesOrSeconds) {
    const std::string kReason = "不是有效的角度（度.分秒，分和秒都须小于60），请改正后再计算。";
    gausscalc::Settings s;
    auto run = gausscalc::Compute(s, {KnownRow("001", "A", "30", "117"), KnownRow("002", "B", "30.6000", "117")});
    EXPECT_EQ(run.message, "002行“纬度B(dms)”列的内容“30.6000”" + kReason);
    EXPECT_EQ(run.results.size(), 1u);
    run = gausscalc::Compute(s, {KnownRow("001", "A", "30.5959", "117.006000")});
    EXPECT_EQ(run.message, "001行“经度L(dms)”列的内容“117.006000”" + kReason);
    EXPECT_TRUE(run.results.empty());
    run = gausscalc::Compute(s, {KnownRow("001", "A", "-30.5959", "117.00595999")});
    EXPECT_EQ(run.message, "");

    s.mode = Mode::Inverse;
    s.meridianFrom = "117.6000";
    run = gausscalc::Compute(s, {KnownRow("001", "A", "3000000", "0")});
    EXPECT_TRUE(run.results.empty());
    EXPECT_EQ(run.message, "中央子午线经度“117.6000”" + kReason);
    s.meridianFrom = "116.5959";
    EXPECT_EQ(gausscalc::Compute(s, {KnownRow("001", "A", "3000000", "0")}).message, "");

    // 换带计算: 117.6 and 120.6 are decimal degrees, and a point on the first meridian lands 3° west of
    // the second.
    s.mode = Mode::ZoneChange;
    s.meridianFrom = "117.6";
    s.meridianTo = "120.6";
    run = gausscalc::Compute(s, {KnownRow("001", "A", "3000000", "0")});
    EXPECT_EQ(run.message, "");
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_LT(bresk::AtoF(run.results[0][2]), -280000);
}

// The inverse shows B and L to 0.0001″ (8 decimals): a latitude 0.00004″ short of a whole minute or
// degree carries into it, never showing 60.
TEST(GaussCalc, InverseResultsCarryAtSixtySeconds) {
    const EllipsoidParams e = gausscalc::SetEllipsoid(80);
    gausscalc::Settings s;
    s.mode = Mode::Inverse;
    s.system = 80;
    s.meridianFrom = "117";
    struct Case {
        double B;  // seconds short of the value shown
        const char* shown;
    } cases[] = {
        {(30 + 12 / 60.0) * kDeg - 0.00004 / 206264.80624709636, "30.12000000"},
        {31 * kDeg - 0.00004 / 206264.80624709636, "31.00000000"},
        {31 * kDeg - 0.00006 / 206264.80624709636, "30.59599999"},
    };
    for (const Case& c : cases) {
        double x = 0, y = 0;
        ASSERT_EQ(gausscalc::Forward(c.B, 117 * kDeg, 117 * kDeg, e, &x, &y), Status::Ok);
        const auto run = gausscalc::Compute(s, {KnownRow("001", "A", bresk::Format("%.6f", x).c_str(), "0")});
        ASSERT_EQ(run.results.size(), 1u) << run.message;
        EXPECT_EQ(run.results[0][1], c.shown);
    }
}
