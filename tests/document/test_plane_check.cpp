// The gross-error check of traverses: which entries a traverse gets and in what order, that a planted
// angle or distance blunder is named, the sort of long traverses, exact closure and the failures.
#include "RecordingUi.h"
#include "TraverseFixture.h"
#include "breskDoc.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using travfix::AddTraverse;
using travfix::Blunders;
using travfix::TruePoint;

using Names = std::vector<std::string>;

bool Ascending(const std::vector<double>& v, size_t count) {
    for (size_t i = 1; i < count; ++i)
        if (v[i] < v[i - 1]) return false;
    return true;
}

TEST(PlaneErrorCheck, ConnectingTraverseOfSevenNamesGivesFiveAnglesFromTheEndAndFourSides) {
    CBreskDoc doc;
    const int loop = AddTraverse(doc, travfix::ConnectingSeven(), false, {{{"P3", 20}}, {}});
    CPlaneErrorCheck c;
    ASSERT_TRUE(doc.PlaneErrorCheck(loop - 1, &c));
    EXPECT_EQ(c.m_Rows, 5);
    EXPECT_EQ(c.m_AngleNames, (Names{"P5", "P4", "P3", "P2", "P1"}));  // computation order, not sorted
    EXPECT_EQ(c.m_SideNames, (Names{"P1-P2", "P2-P3", "P3-P4", "P4-P5", ""}));
    for (int i = 0; i < 5; ++i) EXPECT_GE(c.m_AngleCoef[i], 0) << i;
    for (int i = 0; i < 4; ++i) EXPECT_GE(c.m_SideCoef[i], 0) << i;
    EXPECT_LT(c.m_SideCoef[4], 0);  // the fifth side cell stays empty
    EXPECT_EQ(c.m_WorstAngle, "P3");
    // The check computed the condition's coordinate misclosure again.
    EXPECT_GT(doc.m_Fd, 0);
}

TEST(PlaneErrorCheck, ClosedTraverseOfSixPointsGivesSixSidesAndFiveAnglesEndingWithP1) {
    CBreskDoc doc;
    const int loop = AddTraverse(doc, travfix::ClosedSix(), true, {{{"P2", 20}}, {}});
    CPlaneErrorCheck c;
    ASSERT_TRUE(doc.PlaneErrorCheck(loop - 1, &c));
    EXPECT_EQ(c.m_Rows, 6);
    EXPECT_EQ(c.m_SideNames, (Names{"P0-P1", "P1-P2", "P2-P3", "P3-P4", "P4-P5", "P5-P0"}));
    EXPECT_EQ(c.m_AngleNames, (Names{"P5", "P4", "P3", "P2", "P1", ""}));
    for (int i = 0; i < 5; ++i) EXPECT_GE(c.m_AngleCoef[i], 0) << i;
    EXPECT_LT(c.m_AngleCoef[5], 0);  // the sixth angle cell stays empty
    for (int i = 0; i < 6; ++i) EXPECT_GE(c.m_SideCoef[i], 0) << i;
}

// A wrong angle leaves the two computations agreeing at its own station only: every station of the loop
// in turn, P1 (compared where the backward computation arrives at it) included.
TEST(PlaneErrorCheck, AnAngleBlunderOfSixtySecondsIsNamedAtEveryStationOfTheLoop) {
    for (const char* station : {"P1", "P2", "P3", "P4", "P5"}) {
        CBreskDoc doc;
        const int loop = AddTraverse(doc, travfix::ClosedSix(), true, {{{station, 60}}, {}});
        CPlaneErrorCheck c;
        ASSERT_TRUE(doc.PlaneErrorCheck(loop - 1, &c)) << station;
        EXPECT_EQ(c.m_WorstAngle, station);
        const auto at = std::find(c.m_AngleNames.begin(), c.m_AngleNames.end(), station) - c.m_AngleNames.begin();
        EXPECT_LT(c.m_AngleCoef[at], 0.001) << station;
        for (int i = 0; i < 5; ++i)
            if (i != at) {
                EXPECT_GT(c.m_AngleCoef[i], 0.02) << station << " vs " << c.m_AngleNames[i];
            }
    }
}

// A side near north whose misclosure falls on the other side of north: the angle between the two lines
// is small, and that side is named, whichever way round (the traverse mirrored east for west).
TEST(PlaneErrorCheck, ADistanceBlunderOnASideStraddlingNorthIsNamed) {
    for (const bool mirrored : {false, true}) {
        // P2-P3 runs 0°17' east of north (west when mirrored); -0.02 m on P4-P5 takes the misclosure of
        // the +0.30 m on P2-P3 about 3° to the other side of north.
        std::vector<TruePoint> pts = {{"P0", -300, 100, true}, {"P1", 0, 0, true},       {"P2", 250, 120},
                                      {"P3", 252, 520},        {"P4", 500, 600},          {"P5", 800, 450, true},
                                      {"P6", 1100, 600, true}};
        if (mirrored)
            for (TruePoint& p : pts) p.y = -p.y;
        CBreskDoc doc;
        const int loop = AddTraverse(doc, pts, false, {{}, {{"P2-P3", 0.30}, {"P4-P5", -0.02}}});
        CPlaneErrorCheck c;
        ASSERT_TRUE(doc.PlaneErrorCheck(loop - 1, &c));
        EXPECT_GT(doc.m_Fx, 0.25);
        EXPECT_LT(doc.m_Fy * (mirrored ? -1 : 1), 0);  // the misclosure lies across north from the side
        EXPECT_EQ(c.m_WorstSide, "P2-P3") << mirrored;
        // 0°17' + about 3°: a few degrees, as ddd.mmss.
        EXPECT_GT(c.m_SideCoef[1], 2.0);
        EXPECT_LT(c.m_SideCoef[1], 4.0);
        for (int i : {0, 2, 3}) EXPECT_GT(c.m_SideCoef[i], 30.0) << i;
    }
}

// In a closed traverse the closing leg runs due north in the computations' frame; a blunder on it, with
// the misclosure pushed a little east or west of north by a small error elsewhere, names that leg.
TEST(PlaneErrorCheck, ADistanceBlunderOnTheClosingLegIsNamed) {
    for (const char* nudged : {"P3-P4", "P0-P1"}) {
        CBreskDoc doc;
        const int loop = AddTraverse(doc, travfix::ClosedSix(), true, {{}, {{"P5-P0", 0.30}, {nudged, 0.02}}});
        CPlaneErrorCheck c;
        ASSERT_TRUE(doc.PlaneErrorCheck(loop - 1, &c));
        EXPECT_EQ(c.m_WorstSide, "P5-P0") << nudged;
        EXPECT_LT(c.m_SideCoef[5], 3.0) << nudged;  // the angle between the leg and the misclosure, ddd.mmss
        for (int i = 0; i < 5; ++i) EXPECT_GT(c.m_SideCoef[i], 15.0) << nudged << " " << i;
    }
}

// Twelve stations: every entry takes part in the sort, so the angle at P1 (computed last) comes first
// when it carries the blunder, and the sides without a coefficient go last.
TEST(PlaneErrorCheck, TwelveEntriesAreSortedWithTheLastIncluded) {
    std::vector<TruePoint> pts;
    for (int k = 0; k <= 13; ++k) {
        const bool known = k <= 1 || k >= 12;
        pts.push_back({"P" + std::to_string(k), 200.0 * k + (k % 3) * 30, ((k * 37) % 5) * 80.0 - 160, known});
    }
    CBreskDoc doc;
    const int loop = AddTraverse(doc, pts, false, {{{"P1", 60}}, {}});
    CPlaneErrorCheck c;
    ASSERT_TRUE(doc.PlaneErrorCheck(loop - 1, &c));
    ASSERT_EQ(c.m_AngleCoef.size(), 12u);
    EXPECT_EQ(c.m_Rows, 9);
    EXPECT_TRUE(Ascending(c.m_AngleCoef, 12));
    EXPECT_EQ(c.m_AngleNames.front(), "P1");
    EXPECT_EQ(c.m_WorstAngle, "P1");
    Names stations = c.m_AngleNames;
    std::sort(stations.begin(), stations.end());
    EXPECT_EQ(stations, (Names{"P1", "P10", "P11", "P12", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
    EXPECT_TRUE(Ascending(c.m_SideCoef, 11));
    EXPECT_LT(c.m_SideCoef[11], 0);
    EXPECT_EQ(c.m_SideNames[11], "");
}

TEST(PlaneErrorCheck, OrderSortsOnlyMoreThanNineEntriesKeepingEqualOnesAndEmptyOnesLast) {
    struct Case {
        std::vector<double> in;
        std::vector<double> out;
        Names names;
    };
    const Case cases[] = {
        // Nine entries stay in the order computed.
        {{5, 4, 3, 2, 1, 0, -1, 7, 6}, {5, 4, 3, 2, 1, 0, -1, 7, 6}, {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
        // Ten and more: ascending, the last entry included, equal values in their order, -1 last.
        {{5, 4, 3, 2, 1, 9, -1, 7, 6, 0.5}, {0.5, 1, 2, 3, 4, 5, 6, 7, 9, -1},
         {"j", "e", "d", "c", "b", "a", "i", "h", "f", "g"}},
        {{2, 1, 2, 1, 3, 3, 3, 3, 3, 3, 3, 0}, {0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3},
         {"l", "b", "d", "a", "c", "e", "f", "g", "h", "i", "j", "k"}},
    };
    for (const Case& k : cases) {
        std::vector<double> coefs = k.in;
        Names names;
        for (size_t i = 0; i < coefs.size(); ++i) names.push_back(std::string(1, static_cast<char>('a' + i)));
        CBreskDoc::OrderPlaneErrorEntries(names, coefs);
        EXPECT_EQ(coefs, k.out);
        EXPECT_EQ(names, k.names);
    }
}

// A traverse between known points on one north-south line closes exactly: no side coefficient, no side
// named.
TEST(PlaneErrorCheck, ExactClosureShowsNoSideCoefficient) {
    std::vector<TruePoint> pts;
    for (int k = 0; k < 6; ++k) pts.push_back({"K" + std::to_string(k), 500, 100.0 * k, true});
    CBreskDoc doc;
    const int loop = AddTraverse(doc, pts, false);
    CPlaneErrorCheck c;
    ASSERT_TRUE(doc.PlaneErrorCheck(loop - 1, &c));
    ASSERT_EQ(doc.m_Fx, 0);
    ASSERT_EQ(doc.m_Fy, 0);
    for (double s : c.m_SideCoef) EXPECT_LT(s, 0);
    EXPECT_EQ(c.m_WorstSide, "");
    EXPECT_EQ(c.m_WorstAngle, "K4");  // all agree exactly: the upper entry
    EXPECT_EQ(c.m_AngleCoef, (std::vector<double>{0, 0, 0, 0}));
}

TEST(PlaneErrorCheck, FailsForOtherKindsAMissingAngleOrDistanceAndLeavesTheSelectionAlone) {
    CBreskDoc doc;
    const int closed = AddTraverse(doc, travfix::ClosedSix("P"), true);
    const int connecting = AddTraverse(doc, travfix::ConnectingSeven("Q"), false);
    doc.m_Conditions.push_back({2, {"P0", "P1", "P2", "P3"}});
    doc.m_MisclosureRows.resize(doc.m_Conditions.size());
    CPlaneErrorCheck c;
    g_SelectedLoop = 7;
    EXPECT_FALSE(doc.PlaneErrorCheck(2, &c));  // a quadrilateral
    EXPECT_FALSE(doc.PlaneErrorCheck(3, &c));  // no such condition
    EXPECT_FALSE(doc.PlaneErrorCheck(-1, &c));
    EXPECT_EQ(g_SelectedLoop, 7);

    ASSERT_TRUE(doc.PlaneErrorCheck(closed - 1, &c));
    ASSERT_TRUE(doc.PlaneErrorCheck(connecting - 1, &c));
    EXPECT_EQ(g_SelectedLoop, 7);
    // P3 of the closed traverse loses its distance to P4, Q3 of the connecting one its back direction.
    for (CStation& s : doc.m_Stations) {
        if (s.m_Name == "P3") s.m_Obs[1].m_RedDistance = 0;
        if (s.m_Name == "Q3") s.m_Obs.erase(s.m_Obs.begin());
    }
    EXPECT_FALSE(doc.PlaneErrorCheck(closed - 1, &c));
    EXPECT_TRUE(c.m_AngleNames.empty());
    EXPECT_FALSE(doc.PlaneErrorCheck(connecting - 1, &c));
    g_SelectedLoop = 0;

    // A point of the path renamed since the search: no traverse is checked through the gap.
    CBreskDoc renamed;
    const int loop = AddTraverse(renamed, travfix::ClosedSix(), true);
    ASSERT_TRUE(renamed.PlaneErrorCheck(loop - 1, &c));
    for (CStation& s : renamed.m_Stations)
        if (s.m_Name == "P3") s.m_Name = "P3a";
    EXPECT_FALSE(renamed.PlaneErrorCheck(loop - 1, &c));
    EXPECT_TRUE(c.m_AngleNames.empty());
}

// The check runs for a page on the screen: a target that names no point raises no message there.
TEST(PlaneErrorCheck, UnknownTargetRaisesNoMessage) {
    CRecordingUi ui;
    CBreskDoc doc;
    const int loop = AddTraverse(doc, travfix::ConnectingSeven(), false);
    doc.m_Stations[3].m_Obs.push_back(netfix::Obs("无此点", 10.0));
    CPlaneErrorCheck c;
    EXPECT_TRUE(doc.PlaneErrorCheck(loop - 1, &c));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(doc.IsQuiet());
    // Outside the check the message still comes.
    EXPECT_LT(doc.TargetIndex(3, 2), 0);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace
