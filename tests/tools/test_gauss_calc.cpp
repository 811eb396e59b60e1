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
#include <tuple>

using gausscalc::Mode;
using gausscalc::Status;
using gausscalc::ZoneWidth;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

// The three systems of the calculator and their ellipsoids by their published constants.
struct System {
    int number;
    const char* proj;
};
constexpr System kSystems[] = {
    {54, "+a=6378245 +rf=298.3"}, {80, "+a=6378140 +rf=298.257"}, {84, "+a=6378137 +rf=298.257223563"}};

// Distance from the central meridian (degrees) of the points of each band, and the band's bound.
struct Band {
    double upTo;
    std::vector<double> lonDiffs;
};
const Band kBands[] = {{1.5, {0, 0.5, 1.0, 1.5}}, {3, {2.0, 2.5, 3.0}}, {4.5, {3.5, 4.0, 4.5}},
                       {6, {5.0, 5.5, 6.0}},      {9, {7.0, 8.0, 9.0}}};
constexpr double kLatitudes[] = {15, 25, 35, 45, 55};

// Worst ground distances (metres) against PROJ in one band: forward (x, y), inverse (B, L as metres on
// the ground) and zone change (x, y about the new meridian, the band counting from the new meridian).
struct BandError {
    double forward = 0, inverse = 0, zoneChange = 0;
};

// The bands' points east and west of the central meridian 117°, north and south of the equator. A zone
// change brings each point from a meridian 1.5° beyond the band's bound (the edge of a 3° zone) to 117°.
std::vector<BandError> MeasureBands(const System& s) {
    const double L0 = 117;
    struct Point {
        size_t band;
        double B, L, from;  // degrees
    };
    std::vector<Point> points;
    std::vector<std::pair<double, double>> geo, shifted;
    for (size_t band = 0; band < std::size(kBands); ++band)
        for (double B : kLatitudes)
            for (double l : kBands[band].lonDiffs)
                for (double sb : {1, -1})
                    for (double sl : {1, -1}) {
                        const Point p{band, sb * B, L0 + sl * l, L0 + sl * (kBands[band].upTo + 1.5)};
                        points.push_back(p);
                        geo.emplace_back(p.L, p.B);
                        // About the meridian 0 the longitude less the old meridian: the point's
                        // coordinates about the old meridian.
                        shifted.emplace_back(p.L - p.from, p.B);
                    }
    const auto plane = projrun::Run(projrun::Tmerc(L0, s.proj), geo);
    const auto old = projrun::Run(projrun::Tmerc(0, s.proj), shifted);
    EXPECT_EQ(plane.size(), points.size());
    EXPECT_EQ(old.size(), points.size());
    const EllipsoidParams e = gausscalc::SetEllipsoid(s.number);
    std::vector<BandError> worst(std::size(kBands));
    for (size_t i = 0; i < plane.size() && i < old.size(); ++i) {
        const Point& p = points[i];
        BandError& w = worst[p.band];
        const double B = p.B * kDeg, L = p.L * kDeg;
        const double refX = plane[i].second, refY = plane[i].first;
        double x = 0, y = 0, b = 0, l = 0;
        EXPECT_EQ(gausscalc::Forward(B, L, L0 * kDeg, e, &x, &y), Status::Ok) << p.B << " " << p.L;
        w.forward = std::max(w.forward, std::hypot(x - refX, y - refY));
        // The inverse of PROJ's plane coordinates against the point they came from, on the ground.
        EXPECT_EQ(gausscalc::Inverse(refX, refY, L0 * kDeg, e, &b, &l), Status::Ok) << p.B << " " << p.L;
        const double w2 = 1 - e.m_E2 * std::sin(B) * std::sin(B);
        const double N = e.m_SemiMajor / std::sqrt(w2), M = N * (1 - e.m_E2) / w2;
        w.inverse = std::max(w.inverse, std::hypot((b - B) * M, (l - L) * N * std::cos(B)));
        EXPECT_EQ(gausscalc::ZoneChange(old[i].second, old[i].first, p.from * kDeg, L0 * kDeg, e, &x, &y), Status::Ok)
            << p.B << " " << p.L;
        w.zoneChange = std::max(w.zoneChange, std::hypot(x - refX, y - refY));
    }
    return worst;
}

calc::Row KnownRow(const char* number, const char* name, const char* first, const char* second) {
    return {number, name, first, second};
}

double DmsText(const std::string& text) { return CBreskDoc::DmsToRad(bresk::AtoF(text)); }

}  // namespace

// Forward, inverse and zone change against PROJ's exact transverse Mercator, for each system, east and
// west of the meridian, north and south: 0.001 mm within 6° of the central meridian, 0.01 mm within 9°.
TEST(GaussCalc, AgreesWithExactTransverseMercator) {
    ASSERT_TRUE(projrun::HaveProj()) << "proj (Debian package proj-bin) is needed";
    for (const System& s : kSystems) {
        const std::vector<BandError> errors = MeasureBands(s);
        for (size_t i = 0; i < errors.size(); ++i) {
            const Band& band = kBands[i];
            const BandError& err = errors[i];
            std::printf("%d  <=%.1f°  forward %.6f mm  inverse %.6f mm  zone change %.6f mm\n", s.number, band.upTo,
                        err.forward * 1e3, err.inverse * 1e3, err.zoneChange * 1e3);
            const double limit = band.upTo <= 6 ? 1e-6 : 1e-5;
            EXPECT_LT(err.forward, limit) << s.number << " " << band.upTo;
            EXPECT_LT(err.inverse, limit) << s.number << " " << band.upTo;
            EXPECT_LT(err.zoneChange, limit) << s.number << " " << band.upTo;
        }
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
    // 国家80, 30°15′20.5″ 118°30′ about 117° (PROJ: E 144365.200481, N 3349412.162899).
    auto run = gausscalc::Compute(s, {KnownRow("001", "P1", "30.152050", "118.3000")});
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.message, "");
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0][0], "P1");
    EXPECT_EQ(run.results[0][1], "3349412.162899");
    EXPECT_EQ(run.results[0][2], "644365.200481");

    // On the central meridian y is 0 and x the meridian arc.
    s.yWithFalseEasting = false;
    s.zone = ZoneWidth::Three;
    run = gausscalc::Compute(s, {KnownRow("001", "P2", "30.0000", "117.0000")});
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0][2], "0.000000");
    EXPECT_EQ(run.results[0][1], bresk::Format("%.6f", gauss::MeridianArc(30 * kDeg, gausscalc::SetEllipsoid(80))));

    // 反算 with the meridian typed as 116.3 in 3° zones: 117°.
    s.mode = Mode::Inverse;
    s.meridianFrom = "116.3";
    s.yWithFalseEasting = true;
    run = gausscalc::Compute(s, {KnownRow("001", "P1", "3349412.162899", "644365.200481"),
                                 KnownRow("002", "E", "0", "500000"), KnownRow("003", "S", "-3349412.162899", "500000")});
    ASSERT_EQ(run.results.size(), 3u) << run.message;
    EXPECT_NEAR(DmsText(run.results[0][1]), CBreskDoc::DmsToRad(30.152050), 5e-10);
    EXPECT_NEAR(DmsText(run.results[0][2]), 118.5 * kDeg, 5e-10);
    // The equator shows latitude 0, a southern point a negative one.
    EXPECT_EQ(run.results[1][1], "0.00000000");
    EXPECT_NEAR(DmsText(run.results[1][2]), 117 * kDeg, 5e-10);
    EXPECT_LT(bresk::AtoF(run.results[2][1]), 0);
    EXPECT_NEAR(DmsText(run.results[2][1]), -gauss::FootpointLatitude(3349412.162899, gausscalc::SetEllipsoid(80)), 5e-10);

    ASSERT_TRUE(projrun::HaveProj());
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

// Zero shows as zero in every mode, never as "-0.000000" nor as the few micrometres the angle reading's
// push would give: on the central meridian, on the equator, on the prime meridian, east and west, north
// and south, with and without the false easting.
TEST(GaussCalc, ZeroShowsAsZero) {
    struct Case {
        Mode mode;
        bool falseEasting;
        const char *meridianFrom, *meridianTo, *first, *second;
        std::string x, y;  // expected result cells
    } cases[] = {
        {Mode::Forward, false, "", "", "30.0000", "117.0000", "", "0.000000"},
        {Mode::Forward, true, "", "", "-30.0000", "117.0000", "", "500000.000000"},
        {Mode::Forward, false, "", "", "30.0000", "-75.0000", "", "0.000000"},
        {Mode::Forward, false, "", "", "0", "117", "0.000000", "0.000000"},
        {Mode::Forward, false, "", "", "-0.0000", "-0.0000", "0.000000", "0.000000"},
        {Mode::Inverse, false, "117", "", "0", "0", "0.00000000", "117.00000000"},
        {Mode::Inverse, false, "117", "", "-0.0000001", "-0.0000001", "0.00000000", "117.00000000"},
        {Mode::Inverse, false, "0", "", "3000000", "-0.0000001", "", "0.00000000"},
        {Mode::Inverse, true, "-75", "", "-3000000", "500000", "", "-75.00000000"},
        {Mode::ZoneChange, false, "117", "117", "3000000", "0", "3000000.000000", "0.000000"},
        {Mode::ZoneChange, true, "-75", "-75", "-0.0000001", "500000", "0.000000", "500000.000000"},
    };
    for (const Case& c : cases) {
        gausscalc::Settings s;
        s.mode = c.mode;
        s.yWithFalseEasting = c.falseEasting;
        s.meridianFrom = c.meridianFrom;
        s.meridianTo = c.meridianTo;
        const auto run = gausscalc::Compute(s, {KnownRow("001", "P", c.first, c.second)});
        ASSERT_EQ(run.results.size(), 1u) << run.message;
        if (!c.x.empty()) {
            EXPECT_EQ(run.results[0][1], c.x) << c.first << " " << c.second;
        }
        EXPECT_EQ(run.results[0][2], c.y) << c.first << " " << c.second;
    }

    // A zone change that puts a point onto the new meridian: west and east of the old one, north and
    // south, from PROJ's coordinates about the old meridian to nine decimals.
    ASSERT_TRUE(projrun::HaveProj());
    for (const auto& [L, B, to] : std::vector<std::tuple<double, double, const char*>>{
             {120, 35, "120"}, {114, 35, "114"}, {120, -35, "120"}, {114, -35, "114"}}) {
        const auto from = projrun::Run(projrun::Tmerc(117, "+a=6378245 +rf=298.3"), {{L, B}});
        ASSERT_EQ(from.size(), 1u);
        for (bool falseEasting : {false, true}) {
            gausscalc::Settings s;
            s.mode = Mode::ZoneChange;
            s.yWithFalseEasting = falseEasting;
            s.meridianFrom = "117";
            s.meridianTo = to;
            const double offset = falseEasting ? 500000 : 0;
            const auto run = gausscalc::Compute(s, {KnownRow("001", "P", bresk::Format("%.9f", from[0].second).c_str(),
                                                             bresk::Format("%.9f", from[0].first + offset).c_str())});
            ASSERT_EQ(run.results.size(), 1u) << run.message;
            EXPECT_EQ(run.results[0][2], falseEasting ? "500000.000000" : "0.000000") << L << " " << B;
        }
    }
}

// Values no projection can take end 计算 at their row with the message; the rows before stand. None of
// them may leave the series iterating (x = −1e10 used to keep the meridian arc refining for ever).
TEST(GaussCalc, RangeErrorsEndTheRunAtTheirRow) {
    const std::string kLat = "大地纬度不能超过90度", kLon = "大地经度不能超过360度";
    const std::string kX = "X值超出其范围，不能进行计算！", kY = "Y值超出其范围（距中央子午线不能超过1000公里），不能进行计算！";
    const std::string kFar = "经差超过9°，离中央子午线太远，不能进行计算！";
    struct Case {
        Mode mode;
        const char *first, *second;
        std::string message;
        const char* meridianTo = "120";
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
        {Mode::Inverse, "7000000", "500000", kFar},     // 10° east at 63° north
        {Mode::Inverse, "-7000000", "-500000", kFar},   // 10° west at 63° south
        {Mode::ZoneChange, "3000000", "-999999", kFar},  // 10° west of 117°
        // About 9.1° from the new meridian, the point west of it in the north and east of it in the south
        // (the first point, on 117°, is 8.6° from it).
        {Mode::ZoneChange, "3000000", "-50000", kFar, "125.6"},
        {Mode::ZoneChange, "-3000000", "50000", kFar, "108.4"},
    };
    for (const Case& c : cases) {
        gausscalc::Settings s;
        s.mode = c.mode;
        s.meridianFrom = "117";
        s.meridianTo = c.meridianTo;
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
    // A cell of blanks only is an empty cell, in either column of every mode.
    for (const Mode mode : {Mode::Forward, Mode::Inverse, Mode::ZoneChange}) {
        gausscalc::Settings m;
        m.mode = mode;
        m.meridianFrom = "117";
        m.meridianTo = "120";
        for (const int column : {2, 3}) {
            SCOPED_TRACE(static_cast<int>(mode) * 10 + column);
            calc::Row empty = mode == Mode::Forward ? KnownRow("001", "A", "30.3000", "117.3000")
                                                    : KnownRow("001", "A", "3300000", "20000");
            calc::Row blanks = empty;
            empty[column] = "";
            blanks[column] = " \t ";
            const gausscalc::Run fromEmpty = gausscalc::Compute(m, {empty}), fromBlanks = gausscalc::Compute(m, {blanks});
            EXPECT_EQ(fromEmpty.message, "");
            ASSERT_EQ(fromEmpty.results.size(), 1u);
            EXPECT_EQ(fromBlanks.message, fromEmpty.message);
            EXPECT_EQ(fromBlanks.results, fromEmpty.results);
        }
    }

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
