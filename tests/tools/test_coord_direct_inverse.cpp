// Coordinate direct and inverse computation, and writing a computed point into the project.
#include "CalcCells.h"
#include "CoordDirectInverseCalc.h"
#include "NetFixture.h"
#include "RecordingUi.h"
#include "breskDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
// Degrees, minutes and seconds in radians.
double Deg(int d, int m, double s) { return (d + m / 60.0 + s / 3600) * 3.141592653589793 / 180; }
}  // namespace

TEST(CoordDirectInverse, ComputationsAsTheFieldsShowThem) {
    struct Direct {
        double xA, yA, az, dist;
        const char *x, *y;
    } direct[] = {
        {1000, 2000, 90.0000, 100, "1000.0000", "2100.0000"},
        {0, 0, 0, 100, "100.0000", "0.0000"},                      // due north
        {0, 0, 225.0000, 141.42136, "-100.0000", "-100.0000"},     // south-west
        {3412345.6789, 39512345.4321, 30.1520, 1234.567, "3413412.0814", "39512967.4782"},
    };
    for (const Direct& c : direct) {
        const auto r = coordcalc::ComputeCoordinates(c.xA, c.yA, c.az, c.dist);
        EXPECT_EQ(r.x, c.x) << c.az;
        EXPECT_EQ(r.y, c.y) << c.az;
    }
    struct Inverse {
        double xA, yA, xB, yB;
        const char *az, *dist;
    } inverse[] = {
        {0, 0, 0, 100, "90.000000", "100.0000"},
        {0, 0, -100, 0, "180.000000", "100.0000"},
        {0, 0, 100, 0, "360.000000", "100.0000"},   // due north shows 360, as everywhere in the program
        {5, 5, 5, 5, "360.000000", "0.0000"},       // coincident points
        {0, 0, -100, -100, "225.000000", "141.4214"},
        {0, 0, 100, -100, "315.000000", "141.4214"},
        {0, 0, 100, 173.20508075688772, "60.000000", "200.0000"},  // 60°, never 59°59'60"
        // Shown to 0.01″, 59.996″ carries into the minute, and 59′59.996″ into the degree.
        {0, 0, 1000 * std::cos(Deg(12, 34, 59.996)), 1000 * std::sin(Deg(12, 34, 59.996)), "12.350000", "1000.0000"},
        {0, 0, 1000 * std::cos(Deg(30, 59, 59.996)), 1000 * std::sin(Deg(30, 59, 59.996)), "31.000000", "1000.0000"},
        {0, 0, 1000 * std::cos(Deg(359, 59, 59.996)), 1000 * std::sin(Deg(359, 59, 59.996)), "360.000000", "1000.0000"},
        {0, 0, 1000 * std::cos(Deg(30, 59, 59.994)), 1000 * std::sin(Deg(30, 59, 59.994)), "30.595999", "1000.0000"},
    };
    for (const Inverse& c : inverse) {
        const auto r = coordcalc::ComputeAzimuthDistance(c.xA, c.yA, c.xB, c.yB);
        EXPECT_EQ(r.azimuth, c.az) << c.xB << " " << c.yB;
        EXPECT_EQ(r.distance, c.dist) << c.xB << " " << c.yB;
    }
    EXPECT_EQ(coordcalc::EchoName("K1", "T9"), "K1->T9");
}

TEST(CoordDirectInverse, FetchTakesTheLastPointOfTheName) {
    CBreskDoc doc;
    doc.m_Stations = {netfix::Point("K1", 10, 200, 100), netfix::Point("K2", 10, 400, 300),
                      netfix::Point("K1", 10, 600, 500)};
    ASSERT_NE(coordcalc::LastPointNamed(doc, "K1", 3), nullptr);
    EXPECT_EQ(coordcalc::LastPointNamed(doc, "K1", 3)->m_X, 500);
    // Only the points the station list shows count.
    EXPECT_EQ(coordcalc::LastPointNamed(doc, "K1", 2)->m_X, 100);
    EXPECT_EQ(coordcalc::LastPointNamed(doc, "K1", 99)->m_X, 500);
    EXPECT_EQ(coordcalc::LastPointNamed(doc, "K9", 3), nullptr);
}

// 提取坐标 of the intersection and transformation tables: the first point of the name, by row.
TEST(CoordDirectInverse, FetchIntoTableRows) {
    CBreskDoc doc;
    doc.m_Stations = {netfix::Point("K1", 10, 200.00004, 100.12345), netfix::Point("K2", 10, 400, 300),
                      netfix::Point("K1", 10, 9, 9)};
    std::vector<calc::Row> rows = {{"A", "K1"}, {"B", "X9", "1", "2", "60.0000"}, {"C", "K2", "", "", "45"}, {"P", ""}, {"", "K2"}};
    EXPECT_EQ(calc::FetchCoordinates(doc, rows, 4), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(rows[0], (calc::Row{"A", "K1", "100.1235", "200.0000"}));
    EXPECT_EQ(rows[1], (calc::Row{"B", "X9", "1", "2", "60.0000"}));
    EXPECT_EQ(rows[2], (calc::Row{"C", "K2", "300.0000", "400.0000", "45"}));
    EXPECT_EQ(rows[3], (calc::Row{"P", ""}));
    EXPECT_EQ(rows[4], (calc::Row{"", "K2"}));  // beyond the rows asked for (an entry row)
}

TEST(CoordDirectInverse, WritingAPointIsAnEditOfTheProject) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {netfix::Point("K1", 11, 200, 100, 50), netfix::Point("K2", 1, 0, 0, 60),
                      netfix::Point("K2", 0, 1, 1, 70)};
    doc.m_ApproxReady = 1;
    doc.m_PlaneM0 = 1.2;  // an adjustment result that the new coordinates make stale
    doc.SetModifiedFlag(false);

    ASSERT_TRUE(coordcalc::WriteTargetPoint(doc, "K2", 1234.56789, 2345.67891));
    const CStation& k2 = doc.m_Stations[1];
    EXPECT_EQ(k2.m_X, 1234.5679);  // the value the result field shows
    EXPECT_EQ(k2.m_Y, 2345.6789);
    EXPECT_EQ(k2.m_Type, 1);        // type and height stay
    EXPECT_EQ(k2.m_H, 60);
    EXPECT_EQ(doc.m_Stations[2].m_X, 1);  // only the first point of the name
    EXPECT_EQ(ui.cells.at({1, 3}), "1234.5679");
    EXPECT_EQ(ui.cells.at({1, 4}), "2345.6789");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_ApproxReady, 0);
    EXPECT_NE(std::find(ui.events.begin(), ui.events.end(), DocEvent::ResultsStale), ui.events.end());
    EXPECT_FALSE(doc.HasPlaneResult());
    EXPECT_TRUE(ui.boxes.empty());

    // An unknown name: the message, and nothing changes.
    CBreskDoc other;
    other.m_Stations = {netfix::Point("K1", 10, 200, 100)};
    ui.cells.clear();
    EXPECT_FALSE(coordcalc::WriteTargetPoint(other, "K9", 1, 2));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"找不到点K9，写入坐标失败"});
    EXPECT_TRUE(ui.cells.empty());
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(other.m_Stations[0].m_X, 100);
}
