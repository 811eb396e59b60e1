#include "AngleText.h"
#include "Gbk.h"
#include "IndependentLs.h"
#include "Numbers.h"
#include "NetFixture.h"
#include "Profile.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr double kDeg = kPi / 180;

using bresk::Format;
using netfix::Obs;
using netfix::Point;

}  // namespace

TEST(Geometry, DmsToRad) {
    struct Case {
        double dms, degrees, tol;
    } cases[] = {
        {30.1520, 30 + 15 / 60.0 + 20 / 3600.0, 1e-12}, {-10.3000, -10.5, 1e-12}, {0, 0, 1e-12},
        {359.5959, 359 + 59 / 60.0 + 59 / 3600.0, 1e-12}, {30.15205, 30 + 15 / 60.0 + 20.5 / 3600.0, 1e-12},
        {90, 90, 1e-12},
    };
    for (const Case& c : cases) EXPECT_NEAR(CBreskDoc::DmsToRad(c.dms), c.degrees * kDeg, c.tol) << c.dms;
    // The nudge away from zero: 0 is not exactly 0.
    EXPECT_GT(CBreskDoc::DmsToRad(0), 4e-13);
    EXPECT_LT(CBreskDoc::DmsToRad(0), 6e-13);
}

// Without the push the angle is the typed one to the last bits, whether the push carried the number over
// a minute (45.3 is stored as 45.29999…) or not, on both sides of zero.
TEST(Geometry, DmsToRadUnpushed) {
    struct Case {
        double dms, degrees;
    } cases[] = {{0, 0},           {117, 117},      {-117, -117},         {45.3, 45.5},  {-45.3, -45.5},
                 {30.1520, 30 + 15 / 60.0 + 20 / 3600.0}, {359.5959, 359 + 59 / 60.0 + 59 / 3600.0}, {90, 90}};
    // A few units of the last bit of 2π; the push itself is 4.8e-13.
    for (const Case& c : cases) EXPECT_NEAR(CBreskDoc::DmsToRadUnpushed(c.dms), c.degrees * kDeg, 4e-15) << c.dms;
    EXPECT_LT(std::fabs(CBreskDoc::DmsToRadUnpushed(0)), 1e-20);
}

TEST(Geometry, RadToDms) {
    EXPECT_EQ(CBreskDoc::RadToDms(0), 360);
    EXPECT_GT(CBreskDoc::RadToDms(-1e-9), 359.5959);
    EXPECT_LT(CBreskDoc::RadToDms(-1e-9), 360);
    for (double dms : {30.1600, 359.5959, 0.0001, 123.4556789, 180.0})
        EXPECT_NEAR(CBreskDoc::RadToDms(CBreskDoc::DmsToRad(dms)), dms, 1e-9) << dms;
    EXPECT_NEAR(CBreskDoc::RadToDms(-kPi / 2), 270, 1e-9);
}

// RadToDms leaves 30° and 60° a hair below the whole minute (29.596, 59.596); what is shown, and the
// rounded values the shape figures and the gross-error page keep, carry them, and whole values come out
// exactly whole.
TEST(Geometry, ShownAnglesCarryAtSixtySeconds) {
    ASSERT_LT(CBreskDoc::RadToDms(kPi / 6), 30 - 0.003);
    EXPECT_EQ(FormatDms(CBreskDoc::RadToDms(kPi / 6), 6), "30.000000");
    EXPECT_EQ(FormatDms(CBreskDoc::RadToDms(kPi / 3), 4), "60.0000");
    struct Case {
        double dms;
        int decimals;
        double rounded;
    } cases[] = {
        {CBreskDoc::RadToDms(kPi / 6), 10, 30},  {CBreskDoc::RadToDms(kPi / 3), 4, 60},
        {360, 10, 360},                           {CBreskDoc::RadToDms(0), 4, 360},
        {-30.5959999999, 6, -31},                 {0, 10, 0},
        {12.3459999, 4, 12.35},                   {59.59595, 10, 59.59595},
    };
    for (const Case& c : cases) {
        if (c.rounded == std::trunc(c.rounded)) EXPECT_EQ(RoundDms(c.dms, c.decimals), c.rounded) << c.dms;
        else EXPECT_NEAR(RoundDms(c.dms, c.decimals), c.rounded, 1e-12) << c.dms;
    }
    EXPECT_TRUE(std::isnan(RoundDms(std::nan(""), 4)));
    // The carry at every place a shown angle is cut: 12°55′59″ to tens of minutes, 59.95″ to whole
    // seconds, 59′59.96″ to a tenth of a second, and their negatives.
    struct Shown {
        double dms;
        int decimals;
        const char* text;
    } shown[] = {
        {12.5559, 1, "13.0"},          {12.5459, 1, "12.5"},         {12.2959, 2, "12.30"},
        {10.205995, 4, "10.2100"},     {10.205949, 4, "10.2059"},    {10.595996, 5, "11.00000"},
        {359.5959996, 6, "360.000000"}, {-10.595996, 5, "-11.00000"}, {-12.5559, 1, "-13.0"},
    };
    for (const Shown& c : shown) EXPECT_EQ(FormatDms(c.dms, c.decimals), c.text) << c.dms << " " << c.decimals;
}

// Angles as the program computes them, at every carry: RadToDms leaves 93° computed as 93·π/180 at
// 92.596000000000004 (92°59'60" read as digits), and an angle 0.00004″ short of 46° at 45.59599999600.
// Shown to 4, 6, 8 and 10 decimals and with signs (to 0.01″), each is the angle rounded to the digits shown, and
// DmsToRad of the stored number gives the angle back to within a micro-second (the push of 1e-7″).
TEST(Geometry, ComputedAnglesShowCarriedAndReadBackAsThemselves) {
    const double sec = kDeg / 3600;
    struct Case {
        const char* what;
        double rad;
        const char *four, *six, *eight, *ten, *signs;  // nullptr: a tie at that digit, not asserted
    } cases[] = {
        {"93°", 93 * kPi / 180, "93.0000", "93.000000", "93.00000000", "93.0000000000", "93°00′00.00″"},
        {"0 (RadToDms gives 360)", 0, "360.0000", "360.000000", "360.00000000", "360.0000000000", "360°00′00.00″"},
        {"359°59′59.99995″", 2 * kPi - 0.00005 * sec, "360.0000", "360.000000", nullptr, "359.5959999950",
         "360°00′00.00″"},
        {"360° − ε", std::nextafter(2 * kPi, 0.0), "360.0000", "360.000000", "360.00000000", "360.0000000000",
         "360°00′00.00″"},
        {"45°59′59.99996″", 46 * kDeg - 0.00004 * sec, "46.0000", "46.000000", "46.00000000", "45.5959999960",
         "46°00′00.00″"},
        {"1e-12 rad", 1e-12, "0.0000", "0.000000", "0.00000000", "0.0000000000", "0°00′00.00″"},
        {"−1e-12 rad (a full turn less it)", -1e-12, "360.0000", "360.000000", "360.00000000", "360.0000000000",
         "360°00′00.00″"},
        // Just below a carry: 92°59′59.9999″ carries at whole seconds and at hundredths, not at 0.0001″.
        {"92°59′59.9999″", 93 * kDeg - 0.0001 * sec, "93.0000", "93.000000", "92.59599999", "92.5959999900",
         "93°00′00.00″"},
        {"92°59′59.994″", 93 * kDeg - 0.006 * sec, "93.0000", "92.595999", "92.59599940", "92.5959994000",
         "92°59′59.99″"},
    };
    ASSERT_LT(CBreskDoc::RadToDms(93 * kPi / 180), 93);
    EXPECT_EQ(Format("%.6f", CBreskDoc::RadToDms(93 * kPi / 180)), "92.596000");  // what printf would show
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double dms = CBreskDoc::RadToDms(c.rad);
        EXPECT_EQ(FormatDms(dms, 4), c.four);
        EXPECT_EQ(FormatDms(dms, 6), c.six);
        if (c.eight) {
            EXPECT_EQ(FormatDms(dms, 8), c.eight);
        }
        EXPECT_EQ(FormatDms(dms, 10), c.ten);
        EXPECT_EQ(DmsWithSigns(dms, 2), c.signs);
        // Used again in a computation: the same angle, a full turn apart at most.
        const double back = std::remainder(CBreskDoc::DmsToRad(dms) - c.rad, 2 * kPi) / sec;
        EXPECT_NEAR(back, 0, 1e-6);
    }
}

// A negative ddd.mmss angle (a vertical angle below the horizon, a western longitude) carries the same
// way, and one that rounds to zero shows no sign.
TEST(Geometry, NegativeAnglesCarryAndRoundToAnUnsignedZero) {
    struct Case {
        double dms;
        int decimals;
        const char* text;
    } cases[] = {
        {-92.5959999, 6, "-93.000000"}, {-1.5959996, 4, "-2.0000"}, {-1.5959994, 6, "-1.595999"},
        {-0.0000001, 6, "0.000000"},    {-0.0000004, 4, "0.0000"},  {-0.000001, 6, "-0.000001"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDms(c.dms, c.decimals), c.text) << c.dms;
}

// A stored angle as a list cell shows it: carried where its digits are an angle, as it stands where the
// data check refuses it, so that the user sees what is named.
TEST(Geometry, StoredAnglesShownInCells) {
    struct Case {
        double dms;
        const char* text;
    } cases[] = {
        {92.5959999, "93.000000"},   {92.5959994, "92.595999"}, {-1.5959996, "-2.000000"},
        {359.59599999, "360.000000"}, {30.152, "30.152000"},    {-0.0000001, "0.000000"},
        {92.596, "92.596000"},       // 92°59'60": refused by the check, not shown as 93°
        {123.7, "123.700000"},       // 70 minutes: not 124.100000
    };
    for (const Case& c : cases) EXPECT_EQ(FormatStoredDms(c.dms, 6), c.text) << c.dms;
    EXPECT_EQ(FormatStoredDms(std::nan(""), 6), "nan");
}

// The messages' angles with their signs, carried the same way.
TEST(Geometry, AnglesWithDegreeMinuteAndSecondSigns) {
    struct Case {
        double dms;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5559, 0, "12°55′59″"},      {12.555995, 0, "12°56′00″"},  {10.595996, 1, "11°00′00.0″"},
        {10.5959994, 2, "10°59′59.99″"}, {0, 0, "0°00′00″"},          {-1.0001, 0, "-1°00′01″"},
        {-0.0000001, 0, "0°00′00″"},    {179.5959996, 1, "180°00′00.0″"},
    };
    for (const Case& c : cases) EXPECT_EQ(DmsWithSigns(c.dms, c.decimals), c.text) << c.dms;
    EXPECT_EQ(NotDmsText(" 123.7000 "), "“123.7000”不是有效的角度（度.分秒，分和秒都须小于60）");
}

// A typed ddd.mmss angle is judged by its digits: minutes and whole seconds must stay below 60.
TEST(Geometry, TypedAnglesHoldMinutesAndSecondsBelowSixty) {
    struct Case {
        const char* text;
        bool angle;
    } cases[] = {
        {"123.4530", true},  {"123.5959", true},   {"123.6", false},   {"123.7000", false},
        {"10.0575", false},  {"10.05599", true},   // 5'59.9"
        {"0", true},         {"359.5959", true},   {"-12.3000", true}, {"360", true},
        {"123.5", true},     {"59.59599999", true}, // digits as typed: never rounded up to 60
        {"-12.60", false},   {"10.0060", false},   {"10.00595", true}, {"123.", true},
        {".5959", true},     {"-.7", false},       {" 30.1520 ", true}, {"", true},
        {"1e2", false},      {"1.2.3", false},     {"-", false},       {".", false},
        {"12a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDmsText(c.text), c.angle) << "\"" << c.text << "\"";
}

// A stored value is judged on the shortest text that reads back as it, as a file or a cell held it.
TEST(Geometry, StoredAnglesAreJudgedOnTheTextTheyWereReadFrom) {
    struct Case {
        double value;
        const char* text;
        bool angle;
    } cases[] = {
        {118.751829, "118.751829", false},  // 75 minutes
        {118.591829, "118.591829", true},
        {30.5959, "30.5959", true},         {30.596, "30.596", false},  // 59' 60"
        {30.0059999, "30.0059999", true},   {30.006, "30.006", false},
        {1e-5, "0.00001", true},            {-2.3015, "-2.3015", true},
        {0, "0", true},                     {360.0001, "360.0001", true},
        {423333333330, "423333333330", true},  // no turn of 60 minutes, only a slip (the data check's)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DmsValueText(c.value), c.text);
        EXPECT_EQ(IsDmsValue(c.value), c.angle) << c.text;
    }
    EXPECT_FALSE(IsDmsValue(std::nan("")));
    EXPECT_FALSE(IsDmsValue(HUGE_VAL));
}

TEST(Geometry, AzimuthInAllQuadrantsAndOnTheAxes) {
    struct Case {
        double dY, dX, azimuth;
    } cases[] = {
        {0, 1, 0},          {1, 1, 45},   {1, 0, 90},   {1, -1, 135}, {0, -1, 180},
        {-1, -1, 225},      {-1, 0, 270}, {-1, 1, 315}, {0, 0, 0},    {3, 4, std::atan2(3.0, 4.0) / kDeg},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CBreskDoc::Azimuth(c.dY, c.dX), c.azimuth * kDeg, 1e-15) << c.dY << "," << c.dX;
}

TEST(Geometry, TargetIndexAndAngleAtStation) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("S", 0), Point("A", 0), Point("B", 0), Point("K1", 10, 0, 0), Point("K2", 10, 100, 0),
                      Point("K3", 10, 0, 100)};
    doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("A", 45.0000), Obs("X", 1)};
    doc.m_Stations[1].m_Obs = {Obs("S", 0, 10), Obs("B", 0, 20)};
    doc.m_PointCount = 6;
    EXPECT_EQ(doc.TargetIndex(0, 1), 1);
    EXPECT_EQ(doc.TargetIndex(0, 2), -999);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "测站：S的照准点：X名输入有误！平差不能继续。");

    doc.m_Stations[0].m_Obs.pop_back();
    EXPECT_NEAR(doc.AngleAtStation(0, 1, 2), kPi / 4, 1e-12);
    EXPECT_NEAR(doc.AngleAtStation(0, 2, 1), 2 * kPi - kPi / 4, 1e-12);
    EXPECT_EQ(doc.AngleAtStation(1, 0, 2), -1);   // two distance-only observations
    EXPECT_EQ(doc.AngleAtStation(-1, 0, 2), -1);
    EXPECT_EQ(doc.AngleAtStation(2, 0, 1), -1);   // no observations at the station
    // All three known: from the coordinates (K2 east of K1, K3 north of K1).
    EXPECT_NEAR(doc.AngleAtStation(3, 4, 5), kPi / 2, 1e-15);
    EXPECT_NEAR(doc.AngleAtStation(3, 5, 4), 3 * kPi / 2, 1e-15);
    doc.m_PointCount = 0;  // a station beyond the counted points is not looked at
    EXPECT_EQ(doc.AngleAtStation(0, 1, 2), -1);
}

// Points are found by name through a table that follows the points appended at the end, and starts afresh
// after points were removed, after every edit of the points (a rename) and at every data check; a name it
// does not hold names no point.
TEST(Geometry, PointsFoundByName) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 0), Point("B", 0), Point("A", 0)};
    EXPECT_EQ(doc.PointIndex("A"), 0);  // the first of a name
    EXPECT_EQ(doc.PointIndex("B"), 1);
    EXPECT_EQ(doc.PointIndex("X"), -1);
    doc.m_Stations.push_back(Point("C", 0));
    EXPECT_EQ(doc.PointIndex("C"), 3);

    // A rename and a removal followed by an appended point, each committed as the panes commit an edit.
    doc.m_Stations[1].m_Name = "X";
    doc.NoteDataEdited();
    EXPECT_EQ(doc.PointIndex("X"), 1);
    EXPECT_EQ(doc.PointIndex("B"), -1);
    doc.m_Stations.erase(doc.m_Stations.begin());
    doc.m_Stations.push_back(Point("D", 0));
    doc.NoteDataEdited();
    EXPECT_EQ(doc.PointIndex("A"), 1);
    EXPECT_EQ(doc.PointIndex("D"), 3);

    // An entry whose point was renamed since is not trusted; the data check starts afresh too.
    doc.m_Stations[1].m_Name = "E";
    EXPECT_EQ(doc.PointIndex("A"), -1);
    EXPECT_EQ(doc.PointIndex("E"), 1);
    doc.m_Stations[2].m_Name = "F";
    doc.CheckData();
    EXPECT_EQ(doc.PointIndex("F"), 2);
    EXPECT_EQ(doc.PointIndex("C"), -1);
    doc.m_Stations.clear();
    EXPECT_EQ(doc.PointIndex("F"), -1);
}

TEST(Geometry, DistancesFromPoint) {
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 0), Point("B", 10), Point("C", 10)};
    doc.m_Stations[0].m_Obs = {Obs("B", 0, 72.111)};
    doc.m_Stations[2].m_Obs = {Obs("A", 0, 84.853), Obs("B", 0, 100)};
    doc.m_PointCount = 3;
    doc.BuildConnection();
    double ab = 1, ac = 2;
    doc.DistancesFromPoint(0, 1, 2, &ab, &ac);  // B does not observe C: nothing done
    EXPECT_EQ(ab, 1);
    EXPECT_EQ(ac, 2);
    doc.m_Connection.Symmetrise();
    doc.DistancesFromPoint(0, 1, 2, &ab, &ac);
    EXPECT_EQ(ab, 72.111);  // from A's own observation
    EXPECT_EQ(ac, 84.853);  // the reverse observation from C
}

TEST(Geometry, ConnectionKnownFlagsAndOrderOfUnknowns) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("P1", 10), Point("P2", 1), Point("P3", 11), Point("P4", 0)};
    doc.m_Stations[0].m_Obs = {Obs("P2", 0), Obs("P4", 10)};
    doc.m_Stations[3].m_Obs = {Obs("P3", 0)};
    doc.m_PointCount = 4;
    doc.BuildConnection();
    ASSERT_EQ(doc.m_Connection.Size(), 4);
    EXPECT_EQ(doc.m_Connection.Neighbours(0), (std::vector<int>{1, 3}));
    EXPECT_TRUE(doc.m_Connection.Neighbours(1).empty());
    EXPECT_TRUE(doc.m_Connection.Neighbours(2).empty());
    EXPECT_EQ(doc.m_Connection.Neighbours(3), (std::vector<int>{2}));
    EXPECT_TRUE(doc.m_Connection.Linked(0, 3));
    EXPECT_FALSE(doc.m_Connection.Linked(3, 0));

    doc.BuildKnownFlags(1);
    EXPECT_EQ(doc.m_Known[0] + doc.m_Known[2], 2);
    EXPECT_EQ(doc.m_Known[1] + doc.m_Known[3], 0);
    doc.BuildKnownFlags(2);
    EXPECT_EQ(doc.m_Known[1] + doc.m_Known[2], 2);

    // Known P1 and P3, new P2 and P4: P3, P1, P2, P4; P2 at position 2 takes columns 0 and 1.
    doc.BuildUnknownOrder(1);
    EXPECT_EQ(doc.m_UnknownOrder, (std::vector<std::string>{"P3", "P1", "P2", "P4"}));
    EXPECT_EQ(doc.UnknownIndex("P2") - 2, 0);
    EXPECT_EQ(doc.UnknownIndex("P4") - 2, 1);
    EXPECT_EQ(doc.UnknownIndex("nobody"), -1);
    doc.BuildUnknownOrder(2);
    EXPECT_EQ(doc.m_UnknownOrder, (std::vector<std::string>{"P3", "P2", "P1", "P4"}));
    EXPECT_EQ(doc.UnknownIndex("P1"), 2);
    doc.m_PointCount = 3;  // only the counted points' positions are answered
    EXPECT_EQ(doc.UnknownIndex("P4"), -1);
    doc.m_PointCount = 4;
    doc.m_UnknownOrder = {"P4", "P3"};  // an order set by hand is answered as it stands
    EXPECT_EQ(doc.UnknownIndex("P4"), 0);
    EXPECT_EQ(doc.UnknownIndex("P1"), -1);
    doc.BuildUnknownOrder(3);
    EXPECT_TRUE(doc.m_UnknownOrder.empty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(Validation, MessagesAndSelectedRows) {
    CRecordingUi ui;
    CBreskDoc doc;
    EXPECT_TRUE(doc.CheckData());  // an empty project passes
    doc.CountPoints();
    EXPECT_EQ(doc.m_PointCount + doc.m_KnownPlane + doc.m_KnownHeight, 0);

    doc.m_Stations = {Point("A", 0), Point("B", 0), Point("A", 10), Point("", 5), Point("A", 1)};
    doc.m_Stations[1].m_Obs = {Obs("B", 0), Obs("C", 1), Obs("A", 0, 0, 1.5), Obs("A", 0, -2, 0.5),
                               Obs("A", 0, 1000, 0.5)};
    // A negative distance without a height difference is refused too; 0 (no distance) and a positive one
    // pass.
    doc.m_Stations[2].m_Obs = {Obs("B", 0, -0.001), Obs("B", 0, 0), Obs("B", 0, 12.5)};
    EXPECT_FALSE(doc.CheckData());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "数据错误");
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
    EXPECT_EQ(ui.boxes[0].text,
              "第1、3、5个测站点点名相同：\"A\"，共3个！\n"
              "第2个测站点：\"B\"的第1个观测值照准点是自己！\n"
              "第2个测站点：\"B\"的第2个观测值照准点:\"C\"不存在！\n"
              "第2个测站点：\"B\"的第3个观测值有高差但距离(或测站数)不大于0！\n"
              "第2个测站点：\"B\"的第4个观测值有高差但距离(或测站数)不大于0！\n"
              "第3个测站点：\"A\"的第1个观测值距离为负！\n"
              "第4个测站点的点名为空！\n"
              "第4个测站点：\"\"的点类型05有误，只能为00、01、10或11！\n");
    // Every point of a shared name but the last is selected, as with one line per pair.
    EXPECT_EQ(ui.selectedRows, (std::vector<int>{0, 2, 1, 1, 1, 1, 2, 3, 3}));
}

// A name shared by many points is one line with its count and first positions; unnamed points are not
// reported as sharing a name; a message lists at most 30 lines and then how many there are.
TEST(Validation, SharedNamesAndLongListsStayShort) {
    CRecordingUi ui;
    auto check = [&](std::vector<CStation> points) {
        CBreskDoc doc;
        doc.m_Stations = std::move(points);
        ui.boxes.clear();
        ui.selectedRows.clear();
        EXPECT_FALSE(doc.CheckData());
        return ui.boxes.size() == 1 ? ui.boxes[0].text : std::string("no one box");
    };
    EXPECT_EQ(check({Point("A", 0), Point("B", 0), Point("A", 0)}), "第1个测站点和第3个点名相同：\"A\"！\n");
    EXPECT_EQ(ui.selectedRows, std::vector<int>{0});

    EXPECT_EQ(check(std::vector<CStation>(12, Point("测1", 0))),
              "第1、2、3、4、5、6、7、8、9、10……个测站点点名相同：\"测1\"，共12个！\n");
    EXPECT_EQ(ui.selectedRows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // 100,000 points of one name and 6,000 without a name (a spreadsheet that lost its name column).
    std::vector<CStation> points(100000, Point("A", 0));
    points.insert(points.end(), 6000, Point("", 0));
    const std::string text = check(std::move(points));
    EXPECT_EQ(text.rfind("第1、2、3、4、5、6、7、8、9、10……个测站点点名相同：\"A\"，共100000个！\n第100001个测站点的点名为空！\n", 0),
              0u);
    EXPECT_NE(text.find("第100029个测站点的点名为空！\n……共 6001 处。\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 31);
    EXPECT_EQ(ui.selectedRows.size(), 99999u + 6000u);
    // Names of megabytes, shared or naming no point, are quoted short.
    const std::string huge(1 << 20, 'x'), shown = std::string(40, 'x') + "…（共 1048576 个字符）";
    CStation station = Point(huge.c_str(), 0);
    station.m_Obs.resize(1);
    station.m_Obs[0].m_Target = huge + "y";
    EXPECT_EQ(check({station, Point(huge.c_str(), 0)}),
              "第1个测站点和第2个点名相同：\"" + shown + "\"！\n第1个测站点：\"" + shown + "\"的第1个观测值照准点:\"" +
                  std::string(40, 'x') + "…（共 1048577 个字符）\"不存在！\n");
}

// Every line of the data check names its own point, quoted short with its control characters visible,
// whichever problem it reports: points at fault between points without one, each with several problems.
// The note on levelling sections that take no part quotes its point so too.
TEST(Validation, EachLineQuotesItsOwnPoint) {
    const std::string first = "甲\t" + std::string(50, 'x'), second = "乙\r" + std::string(45, 'y');
    const std::string firstShown = "甲□" + std::string(38, 'x') + "…（共 52 个字符）";
    const std::string secondShown = "乙\\r" + std::string(38, 'y') + "…（共 47 个字符）";
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 0), Point(first, 5), Point("B", 0), Point(second, 10, 0, 1e308)};
    doc.m_Stations[1].m_InstHeight = 1e308;
    doc.m_Stations[1].m_Obs = {Obs(first, 0), Obs("无此点", 0), Obs("A", 0, 0, 1.5), Obs("A", 118.751829)};
    doc.m_Stations[2].m_Obs = {Obs("A", 0, 100)};
    doc.m_Stations[3].m_Obs = {Obs("B", 0, -0.5)};
    EXPECT_FALSE(doc.CheckData());
    const std::string p1 = "第2个测站点：\"" + firstShown + "\"的", p3 = "第4个测站点：\"" + secondShown + "\"的";
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              p1 + "点类型05有误，只能为00、01、10或11！\n" +
                              p1 + "仪器高“1e+308”超出了±10000米！\n" +
                              p1 + "第1个观测值照准点是自己！\n" +
                              p1 + "第2个观测值照准点:\"无此点\"不存在！\n" +
                              p1 + "第3个观测值有高差但距离(或测站数)不大于0！\n" +
                              p1 + "第4个观测值（照准点\"A\"）的方向值“118.751829”不是有效的角度（度.分秒，分和秒都须小于60）！\n" +
                              p3 + "X坐标“1e+308”超出了±1000000公里！\n" +
                              p3 + "第1个观测值距离为负！\n"});
    EXPECT_EQ(ui.selectedRows, (std::vector<int>{1, 1, 1, 1, 1, 1, 3, 3}));

    // A levelling section without a height difference, heights by levelling and the height part alone.
    ui.boxes.clear();
    doc.m_LevelorAngle = 0;
    doc.m_Stations = {Point("H1", 1, 0, 0, 50), Point("B", 0), Point(first, 0)};
    doc.m_Stations[1].m_Obs = {Obs("H1", 0, 100, 1.25)};
    doc.m_Stations[2].m_Obs = {Obs("H1", 0, 100, 0.5), Obs("B", 0, 100)};
    EXPECT_TRUE(doc.CheckData());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"第3个测站点：\"" + firstShown +
                                                   "\"的第2个观测值（照准点\"B\"）有距离(或测站数)但高差为空或为0，不参加平差！\n"});
}

// The computations' messages that name a point quote its name short, as the data check does: a name of a
// megabyte gives a message of a line, and a list of many points names thirty and counts the rest.
TEST(Messages, NamesOfMegabytesAreQuotedShort) {
    const std::string huge = "H" + std::string(1 << 20, 'x'), other = "G" + std::string(1 << 20, 'y');
    const std::string shown = "H" + std::string(39, 'x') + "…（共 1048577 个字符）";
    const std::string otherShown = "G" + std::string(39, 'y') + "…（共 1048577 个字符）";
    const std::string outside = "下列点的坐标超出高斯投影的范围（距中央子午线1000公里、经差9°以内），不能计算大地坐标，概算未进行：\n";
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += shown + "：X=3500000.000，Y=39600000.000\n";
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> run;
        std::string message;
    } cases[] = {
        {"a target that is no point",
         [&](CBreskDoc& d) {
             d.m_Stations = {Point(huge, 0)};
             d.m_Stations[0].m_Obs = {Obs(other, 0)};
             d.TargetIndex(0, 0);
         },
         "测站：" + shown + "的照准点：" + otherShown + "名输入有误！平差不能继续。"},
        {"the chain's first known point sees known points only",
         [&](CBreskDoc& d) {
             d.m_Stations = {Point(huge, 10, 0, 0), Point("K2", 10, 1000, 0), Point("K3", 10, 0, 1000), Point("A", 0)};
             d.m_Stations[0].m_Obs = {Obs("K2", 0), Obs("K3", 90)};
             d.m_Stations[1].m_Obs = {Obs(huge, 0), Obs("A", 30)};
             d.OnCalcTriangleChain();
         },
         "已知点" + shown + "的照准点均为已知点，无法推算三角锁！"},
        {"coordinates outside the projection, one point",
         [&](CBreskDoc& d) {
             d.m_Stations = {Point(huge, 10, 39600000, 3500000)};
             d.ComputeGeodeticCoords(0, 0);
         },
         outside + shown + "：X=3500000.000，Y=39600000.000\n请检查坐标值以及“Y含500公里”的选择。"},
        {"coordinates outside the projection, 31 points",
         [&](CBreskDoc& d) {
             d.m_Stations.assign(31, Point(huge, 10, 39600000, 3500000));
             d.ComputeGeodeticCoords(0, 0);
         },
         outside + thirty + "……共 31 个点。\n请检查坐标值以及“Y含500公里”的选择。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        c.run(doc);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, c.message);
    }
}

// A ddd.mmss field whose minutes or seconds reach 60, beyond a full turn, or (but for a vertical angle)
// below 0, and a vertical angle 90° or more from the horizon (a depression may be given as a full turn
// less the angle), is refused naming the point, the line, its
// target and the value; 59 passes, and so do 0 and 360. Every angle field of a point and of an observation.
TEST(Validation, AnglesThatAreNoReadingAreRefused) {
    const char* const sixty = "不是有效的角度（度.分秒，分和秒都须小于60）！\n";
    const char* const turn = "超过了360度！\n";
    const char* const below = "小于0度！\n";
    const char* const vertical = "偏离水平方向不小于90度！\n";
    struct Case {
        const char* field;
        double value;
        const char* problem;  // nullptr when the value passes
        const char* shown = nullptr;  // the value as named, when not as DmsValueText gives it
    } cases[] = {
        {"方向值", 118.751829, sixty}, {"方向值", 118.591829, nullptr}, {"方向值", 118.601829, sixty},
        {"方向值", 118.155999, nullptr}, {"方向值", 118.156, sixty},    {"方向值", 359.595999, nullptr},
        {"方向值", 360, nullptr},      {"方向值", 360.0001, turn},      {"方向值", -423333333330.0, below},
        {"方向值", -196.475940, below}, {"方向值", -0.000001, below},   {"方向值", 0.000001, nullptr},
        {"方向值", -0.0, nullptr},     {"垂直角", -2.5959, nullptr},    {"垂直角", -2.6, sixty},
        {"垂直角", -89.5959, nullptr}, {"垂直角", -360.0001, turn},     {"垂直角", 89.5959, nullptr},
        {"垂直角", 90, vertical},      {"垂直角", -90, vertical},       {"垂直角", 91.3015, vertical},
        {"垂直角", 180, vertical},     {"垂直角", 270, vertical},       {"垂直角", -270, vertical},
        {"垂直角", 270.0001, nullptr}, {"垂直角", 358.3, nullptr},      {"偏心角", 45.0060, sixty},
        {"偏心角", -45.0000, below},   {"零方向角", 0.7, sixty},        {"零方向角", 0.5959, nullptr},
        {"零方向角", -0.5959, below},  {"测站偏心角", 200.7, sixty},    {"测站偏心角", 200.5959, nullptr},
        {"测站偏心角", -200.5959, below},
        // In its short form, not in 309 digits.
        {"方向值", -1e308, below, "-1e+308"},  {"垂直角", 1e300, turn, "1e+300"},
        {"零方向角", 4.5e15, turn, "4.5e+15"}, {"测站偏心角", 1e308, turn, "1e+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        CRecordingUi ui;
        CBreskDoc doc;
        doc.m_Stations = {Point("A", 0), Point("B", 0), Point("C", 0)};
        doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("C", 12.3456)};
        CObservation& o = doc.m_Stations[0].m_Obs[1];
        const std::string f = c.field;
        if (f == "方向值") o.m_Direction = c.value;
        else if (f == "垂直角") o.m_VertAngle = c.value;
        else if (f == "偏心角") o.m_TargetEccAngle = c.value;
        else if (f == "零方向角") o.m_ZeroDirAngle = c.value;
        else doc.m_Stations[0].m_EccAngle = c.value;
        const bool refused = c.problem != nullptr;
        EXPECT_EQ(doc.CheckData(), !refused);
        if (!refused) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].caption, "数据错误");
        const std::string where = f == "测站偏心角" ? "第1个测站点：\"A\"的偏心角"
                                                   : "第1个测站点：\"A\"的第2个观测值（照准点\"C\"）的" + f;
        EXPECT_EQ(ui.boxes[0].text, where + "“" + (c.shown ? c.shown : DmsValueText(c.value)) + "”" + c.problem);
        EXPECT_EQ(ui.selectedRows, std::vector<int>{0});
    }
}

// Lengths over 1000 km, heights, instrument and signal heights beyond ±10 km, height differences beyond
// ±20 km and known coordinates beyond ±1e9 m are refused naming the line and the value in its short form;
// the bounds themselves pass, and so do zone-numbered Gauss coordinates and the values of new points,
// which the approximations overwrite.
TEST(Validation, ValuesBeyondPhysicalBoundsAreRefused) {
    const std::string point = "第1个测站点：\"A\"的", obs = "第1个测站点：\"A\"的第2个观测值（照准点\"C\"）的";
    struct Case {
        const char* field;
        double value;
        const char* problem;  // the line's end after the field name; nullptr when the value passes
    } cases[] = {
        {"距离", 1000000, nullptr},
        {"距离", 1000000.001, "“1000000.001”超过了1000公里！"},
        {"距离", 1e308, "“1e+308”超过了1000公里！"},
        {"斜距", 999999.5, nullptr},
        {"斜距", 1000000.5, "“1000000.5”超过了1000公里！"},
        {"高差", -20000, nullptr},
        {"高差", 20000.01, "“20000.01”超出了±20000米！"},
        {"觇标高", -10000, nullptr},
        {"觇标高", -10001, "“-10001”超出了±10000米！"},
        {"照准偏心距", 1e6, nullptr},
        {"照准偏心距", -2e6, "“-2000000”超过了1000公里！"},
        {"X坐标", -1e9, nullptr},
        {"X坐标", 1e308, "“1e+308”超出了±1000000公里！"},
        {"Y坐标", 39600000, nullptr},   // zone 39 before the false easting
        {"Y坐标", 240600000, nullptr},  // a 1.5° zone's number
        {"Y坐标", -1.5e9, "“-1500000000”超出了±1000000公里！"},
        {"新点X坐标", 1e308, nullptr},
        {"高程", 8848.86, nullptr},
        {"高程", -10000, nullptr},
        {"高程", 10000.5, "“10000.5”超出了±10000米！"},
        {"新点高程", 1e308, nullptr},
        {"仪器高", 1.55, nullptr},
        {"仪器高", 1e308, "“1e+308”超出了±10000米！"},
        {"测站偏心距", 0.123, nullptr},
        {"测站偏心距", 1e7, "“10000000”超过了1000公里！"},
    };
    for (const Case& c : cases) {
        const std::string f = c.field;
        SCOPED_TRACE(f + " " + std::to_string(c.value));
        CRecordingUi ui;
        CBreskDoc doc;
        doc.m_Stations = {Point("A", f.rfind("新点", 0) == 0 ? 0 : 11), Point("B", 0), Point("C", 0)};
        doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("C", 12.3456)};
        CStation& a = doc.m_Stations[0];
        CObservation& o = a.m_Obs[1];
        if (f == "距离") o.m_Distance = c.value;
        else if (f == "斜距") o.m_SlopeDist = c.value;
        else if (f == "高差") o.m_HeightDiff = c.value, o.m_Distance = 100;
        else if (f == "觇标高") o.m_TargetHeight = c.value;
        else if (f == "照准偏心距") o.m_TargetEccDistance = c.value;
        else if (f == "X坐标" || f == "新点X坐标") a.m_X = c.value;
        else if (f == "Y坐标") a.m_Y = c.value;
        else if (f == "高程" || f == "新点高程") a.m_H = c.value;
        else if (f == "仪器高") a.m_InstHeight = c.value;
        else a.m_EccDistance = c.value;
        EXPECT_EQ(doc.CheckData(), c.problem == nullptr);
        if (!c.problem) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        const std::string label = f == "照准偏心距" ? "偏心距" : f == "测站偏心距" ? "偏心距" : f;
        const bool ofPoint = f.find("坐标") != std::string::npos || f == "高程" || f == "仪器高" || f == "测站偏心距";
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{(ofPoint ? point : obs) + label + c.problem + "\n"});
        EXPECT_EQ(ui.selectedRows, std::vector<int>{0});
    }
}

// The sample traverse with a direction typed with a minus sign, and with a distance and an instrument
// height of 1e308: opening names each line, and the adjustment stops at them rather than giving an m0 of
// thousands of seconds or messages full of "inf".
TEST(Validation, NegativeDirectionAndAbsurdValuesInAFileStopTheCommands) {
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteExampleChanged("traverse", "导1,导2,196.475940,", "导1,导2,-196.475940,", dir.File("net.txt")));
    CRecordingUi ui;
    CBreskDoc doc;
    ASSERT_TRUE(doc.OpenDataFile(dir.File("net.txt")));
    const int station = doc.PointIndex("导1") + 1;
    const std::string box = Format("第%d个测站点：\"导1\"的第2个观测值（照准点\"导2\"）的方向值“-196.47594”小于0度！\n", station);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{box});
    doc.OnCalcLsq();
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{box, box}));
    EXPECT_EQ(doc.m_PlaneM0, -1);

    // A distance and an instrument height of 1e308.
    doc.m_Stations[station - 1].m_Obs[1].m_Direction = 196.475940;
    doc.m_Stations[station - 1].m_Obs[1].m_Distance = 1e308;
    doc.m_Stations[0].m_InstHeight = 1e308;
    ui.boxes.clear();
    doc.OnCalcLsq();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              Format("第1个测站点：\"%s\"的仪器高“1e+308”超出了±10000米！\n", doc.m_Stations[0].m_Name.c_str()) +
                              Format("第%d个测站点：\"导1\"的第2个观测值（照准点\"导2\"）的距离“1e+308”超过了1000公里！\n", station)});
    EXPECT_EQ(doc.m_PlaneM0, -1);
}

// The scheme's a-priori errors and tolerance multiple as the settings bring them (a project file's line
// of such a value is not taken): a negative error, one no instrument has, or a multiple 计算方案 refuses
// stops the commands with a line naming the field and its bounds; the bounds themselves and an a-priori
// unit-weight error of 0 pass (the adjustment asks for one where it weights distances).
TEST(Validation, SchemeErrorsBeyondTheirBoundsStopTheCommands) {
    testutil::TempDir dir;
    const std::string text = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath("examples/traverse.txt")));
    struct Case {
        const char* fileKey;   // the key's line is taken out of [PARA]
        const char* settingsKey;
        const char* value;
        const char* refused;  // the data check's line, or null
    } cases[] = {
        {"MO", "MO", "-1", "计算方案中的验前单位权中误差“-1”不在0到60(s)之间，请在计算方案中改正！"},
        {"MO", "MO", "60.5", "计算方案中的验前单位权中误差“60.5”不在0到60(s)之间，请在计算方案中改正！"},
        {"MO", "MO", "60", nullptr},
        {"MO", "MO", "0", nullptr},
        {"MS", "MS", "-0.5", "计算方案中的测距仪固定误差“-0.5”不在0到100(mm)之间，请在计算方案中改正！"},
        {"MS", "MS", "100", nullptr},
        {"MR", "MR", "1e308", "计算方案中的测距仪比例误差“1e+308”不在0到100(mm/km)之间，请在计算方案中改正！"},
        {"MR", "MR", "100.001", "计算方案中的测距仪比例误差“100.001”不在0到100(mm/km)之间，请在计算方案中改正！"},
        {"DistanceError", "DisError", "1000.5", "计算方案中的边长中误差“1000.5”不在0到1000(mm)之间，请在计算方案中改正！"},
        {"DistanceError", "DisError", "1000", nullptr},
        {"Limit", "Limit", "99", "计算方案中的角度闭合差限差倍数“99”不在1到5之间，请在计算方案中改正！"},
        {"Limit", "Limit", "0", "计算方案中的角度闭合差限差倍数“0”不在1到5之间，请在计算方案中改正！"},
        {"Limit", "Limit", "5", nullptr},
        {"Limit", "Limit", "1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settingsKey) + "=" + c.value);
        std::string changed = text;
        const size_t at = changed.find(std::string("\n") + c.fileKey + ":");
        ASSERT_NE(at, std::string::npos);
        changed.erase(at + 1, changed.find('\n', at + 1) - at);
        testutil::WriteBytes(dir.File("net.txt"), bresk::Utf8ToGbk(changed));
        bresk::CMemoryProfile profile;
        bresk::CProfile* const old = bresk::SetProfile(&profile);
        bresk::WriteProfileString("obser", c.settingsKey, c.value);
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(dir.File("net.txt")));
        bresk::SetProfile(old);
        if (!c.refused) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
            continue;
        }
        const std::string box = std::string(c.refused) + "\n";
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{box});
        doc.OnCalcLsq();
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{box, box}));
        EXPECT_EQ(doc.m_PlaneM0, -1);
    }
}

// The sample triangulation with one direction read as 118°75'18.29": opening names the line, and the
// misclosure and adjustment commands stop at it as at any bad data, changing nothing. With 59 minutes
// the project opens and adjusts.
TEST(Validation, AngleWithSixtyOrMoreMinutesInAFileStopsTheCommands) {
    testutil::TempDir dir;
    const std::string text = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath("examples/triangulation.txt")));
    const std::string line = "梅岭,枫桥,125.351670,";
    ASSERT_NE(text.find(line), std::string::npos);
    for (const char* value : {"118.751829", "118.591829"}) {
        SCOPED_TRACE(value);
        std::string changed = text;
        changed.replace(changed.find(line), line.size(), std::string("梅岭,枫桥,") + value + ",");
        testutil::WriteBytes(dir.File("net.txt"), bresk::Utf8ToGbk(changed));
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(dir.File("net.txt")));
        const bool bad = std::string(value) == "118.751829";
        const std::string box = std::string("第7个测站点：\"梅岭\"的第4个观测值（照准点\"枫桥\"）的方向值“") + value +
                                "”不是有效的角度（度.分秒，分和秒都须小于60）！\n";
        if (!bad) {
            EXPECT_TRUE(ui.boxes.empty());
            doc.OnCalcMisclosure();
            doc.OnCalcLsq();
            EXPECT_TRUE(ui.boxes.empty());
            EXPECT_GT(doc.m_PlaneM0, 0);
            continue;
        }
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{box});
        const std::vector<CStation> before = doc.m_Stations;
        ui.boxes.clear();
        doc.OnCalcMisclosure();
        EXPECT_TRUE(doc.m_Conditions.empty());
        doc.OnCalcLsq();
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{box, box}));
        EXPECT_EQ(doc.m_PlaneM0, -1);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(doc.m_Stations[i].m_X, before[i].m_X);
            EXPECT_EQ(doc.m_Stations[i].m_Y, before[i].m_Y);
        }
    }
}

// A levelling section with a length and no height difference (0.0000, which the file holds as an empty
// field, or empty) takes no part in the adjustment: the data check names it in a note that lets the
// commands go on, once, not before every command; a project opened again names it again, and data
// that change what the note says bring it back. Under trigonometric heighting, or where a plane part
// runs (a distance is a plane observation there), nothing is named.
TEST(Validation, LevellingSectionsWithoutHeightDifferenceAreNamed) {
    testutil::TempDir dir;
    const std::string sample = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath("examples/levelling.txt")));
    const std::string section = "\n李庄,赵屯,,2040.400000,3.831800,";
    ASSERT_NE(sample.find(section), std::string::npos);
    auto project = [&](const std::string& heightDiff, const std::vector<std::pair<std::string, std::string>>& more = {}) {
        std::string text = sample;
        text.replace(text.find(section), section.size(), "\n李庄,赵屯,,2040.400000," + heightDiff + ",");
        for (const auto& [from, to] : more) {
            EXPECT_NE(text.find(from), std::string::npos) << from;
            text.replace(text.find(from), from.size(), to);
        }
        const std::string path = dir.File("levelling.txt");
        testutil::WriteGbkText(path, text);
        return path;
    };
    const std::string note = "第5个测站点：\"李庄\"的第2个观测值（照准点\"赵屯\"）有距离(或测站数)但高差为空或为0，不参加平差！\n";
    for (const char* zero : {"0.0000", ""}) {
        SCOPED_TRACE(std::string("李庄→赵屯 \"") + zero + "\"");
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(project(zero)));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, note);
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Information);
        EXPECT_EQ(doc.m_ApproxReady, 1);
        // The misclosures and the adjustment go on without a word; the two loops through the section
        // cannot close, and the adjustment takes the twelve other sections (against an independent solve).
        doc.OnCalcMisclosure();
        EXPECT_EQ(std::count_if(doc.m_MisclosureRows.begin(), doc.m_MisclosureRows.end(),
                                [](const CMisclosureRow& r) { return r.m_Text[0] == "error"; }),
                  2);
        const indep::HeightCheck ref = indep::IndependentHeights(doc);
        doc.OnCalcLsq();
        EXPECT_EQ(ui.boxes.size(), 1u);
        ASSERT_TRUE(doc.HasHeightResult());
        EXPECT_EQ(doc.m_DisCount, 12);
        for (int i = 3, k = 0; i < 11; ++i, ++k) EXPECT_NEAR(doc.m_Stations[i].m_H, ref.H[k], 1e-6) << i;
        EXPECT_NEAR(doc.m_HeightM0, ref.m0, 1e-9);

        // Opened again, the note comes again.
        ASSERT_TRUE(doc.OpenDataFile(project(zero)));
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[1].text, note);
        // A second section without its height difference changes the note: it comes again, naming both;
        // with both mended there is nothing to say.
        doc.m_Stations[6].m_Obs[1].m_HeightDiff = 0;  // 赵屯→陈湾
        doc.OnCalcLsq();
        ASSERT_EQ(ui.boxes.size(), 3u);
        EXPECT_EQ(ui.boxes[2].text, note + "第7个测站点：\"赵屯\"的第2个观测值（照准点\"陈湾\"）有距离(或测站数)但高差为空或为0，不参加平差！\n");
        doc.m_Stations[6].m_Obs[1].m_HeightDiff = -14.6141;
        doc.m_Stations[4].m_Obs[1].m_HeightDiff = 3.8318;
        doc.OnCalcLsq();
        EXPECT_EQ(ui.boxes.size(), 3u);
    }

    // Nothing is named where the section takes a part or the heights do not come from levelling.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> changes;
    } silent[] = {
        {"trigonometric heighting", {{"LevelTrigon:0", "LevelTrigon:1"}}},
        // 张村's coordinates unknown: the plane part runs, and the section's length is a distance in it.
        {"a plane part", {{"张村,10,3546104.600000,497318.200000,", "张村,00,,,"}}},
    };
    for (const auto& c : silent) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(project("0.0000", c.changes)));
        for (const std::string& t : ui.Texts()) EXPECT_EQ(t.find("不参加平差"), std::string::npos) << t;
    }

    // Forty sections without height differences: thirty named, all counted, as the check's lists are.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("K", 1, 0, 0, 10)};
    for (int i = 1; i <= 40; ++i) {
        doc.m_Stations.push_back(Point(Format("P%d", i), 0));
        doc.m_Stations[0].m_Obs.push_back(Obs(Format("P%d", i), 0, 100));
    }
    EXPECT_TRUE(doc.CheckData());
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& text = ui.boxes[0].text;
    EXPECT_EQ(text.rfind("第1个测站点：\"K\"的第1个观测值（照准点\"P1\"）有距离(或测站数)但高差为空或为0，不参加平差！\n", 0), 0u);
    EXPECT_NE(text.find("（照准点\"P30\"）"), std::string::npos);
    EXPECT_EQ(text.find("（照准点\"P31\"）"), std::string::npos);
    EXPECT_NE(text.find("\n……共 40 处。\n"), std::string::npos) << text;
    EXPECT_TRUE(ui.selectedRows.empty());
}

TEST(Validation, CountPoints) {
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 11), Point("B", 10), Point("C", 1), Point("D", 0), Point("", 11)};
    doc.CountPoints();
    EXPECT_EQ(doc.m_PointCount, 4);
    EXPECT_EQ(doc.m_StationCount, 4);
    EXPECT_EQ(doc.m_KnownPlane, 3);   // the unnamed point is counted as known, as before
    EXPECT_EQ(doc.m_KnownHeight, 3);
    EXPECT_EQ(doc.m_UnknownPlane, 1);
    EXPECT_EQ(doc.m_UnknownHeight, 1);
}
