// Approximate coordinates and heights, and trigonometric heighting: hand-computed intersections, the
// failure messages with their pass limits, degenerate geometry, the two-way checks, and whole networks
// (the example projects and networks generated here from known truth) against their truth.
#include "Gbk.h"
#include "IndependentLs.h"
#include "NetFixture.h"
#include "Numbers.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

constexpr double kDeg = kPi / 180;

using netfix::Obs;
using netfix::Point;
using netfix::VertFor;

CStation& At(CBreskDoc& doc, const std::string& name) {
    for (CStation& s : doc.m_Stations)
        if (s.m_Name == name) return s;
    throw std::runtime_error("no point " + name);
}

// Counts, connection and the approximation case, as the open command runs them on loaded data.
void Approximate(CBreskDoc& doc) {
    doc.CountPoints();
    doc.BuildConnection();
    doc.RunApproximationCase();
}

// Known p (Y 0, X 0) and a (Y 0, X 100) observe each other and w; w observes both. alpha is the
// clockwise angle at p from a to w, beta the clockwise angle at a from w to p (ddd.mmss).
void ForwardNet(CBreskDoc& doc, double alpha, double beta) {
    doc.m_Stations = {Point("p", 10, 0, 0), Point("a", 10, 0, 100), Point("w", 0)};
    doc.m_Stations[0].m_Obs = {Obs("a", 0), Obs("w", alpha)};
    doc.m_Stations[1].m_Obs = {Obs("w", 0), Obs("p", beta)};
    doc.m_Stations[2].m_Obs = {Obs("p", 0), Obs("a", 10)};
}

// Known B (Y 0, X 0) and C (Y 0, X 100), linked by a measured side; A measures its distances to both.
void DistanceNet(CBreskDoc& doc, double sAB, double sAC) {
    doc.m_Stations = {Point("B", 10, 0, 0), Point("C", 10, 0, 100), Point("A", 0)};
    doc.m_Stations[0].m_Obs = {Obs("C", 0, 100)};
    doc.m_Stations[2].m_Obs = {Obs("B", 0, sAB), Obs("C", 0, sAC)};
}

// Known p (Y 0, X 0) oriented on known a (Y 0, X 1000) sees A at 90° and 500 m; A measures back to p.
void PolarNet(CBreskDoc& doc) {
    doc.m_Stations = {Point("p", 10, 0, 0), Point("a", 10, 0, 1000), Point("A", 0)};
    doc.m_Stations[0].m_Obs = {Obs("a", 0), Obs("A", 90, 500)};
    doc.m_Stations[2].m_Obs = {Obs("p", 0, 500)};
}

}  // namespace

TEST(ApproxCoords, EachMethodPlacesTheHandComputedPoint) {
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> build;
        double y, x, tol;
    } cases[] = {
        {"forward, 45° and 45°", [](CBreskDoc& d) { ForwardNet(d, 45, 45); }, 50, 50, 1e-9},
        {"forward, 30° and 60°", [](CBreskDoc& d) { ForwardNet(d, 30, 60); }, 50 * std::sqrt(3.0) / 2, 75, 1e-9},
        {"forward, point left of p-a", [](CBreskDoc& d) { ForwardNet(d, 315, 315); }, -50, 50, 1e-9},
        {"two distances", [](CBreskDoc& d) { DistanceNet(d, 72.1110, 84.8528); }, 60, 40, 1e-3},
        // 7.5 mm off the line through B and C, 50 m beyond C: the angle at A has the sine 100·h / (sAB·sAC),
        // 1e-4 (20"), flat but above the bound of 1e-6.
        {"two distances, a flat triangle",
         [](CBreskDoc& d) { DistanceNet(d, std::hypot(0.0075, 150.0), std::hypot(0.0075, 50.0)); }, 0.0075, 150, 1e-6},
        {"polar", PolarNet, 500, 0, 1e-9},
        // Neither known point observes the other usefully (a sees only p), but the angles at p (45°) and
        // at w (10°) fix the triangle: |pw| = 100·sin 125° / sin 10°, at 45° from north. A local solution
        // from w places a and p and is fitted onto them.
        {"directions, angles at p and at the new point",
         [](CBreskDoc& d) {
             ForwardNet(d, 45, 45);
             d.m_Stations[1].m_Obs = {Obs("p", 10)};
         },
         100 * std::sin(125 * kDeg) / std::sin(10 * kDeg) * std::sin(45 * kDeg),
         100 * std::sin(125 * kDeg) / std::sin(10 * kDeg) * std::cos(45 * kDeg), 1e-9},
        // Only sighted, by direction and distance from p, which is oriented on a.
        {"polar from the station's side",
         [](CBreskDoc& d) {
             PolarNet(d);
             d.m_Stations[2].m_Obs.clear();
         },
         500, 0, 1e-9},
        // w is computed by the pair (p, a1) first and again by (a1, a2): the later pair stands. The
        // directions at a1 and a2 point at (Y 60, X 50), those at p at (Y 50, X 50).
        {"forward, last pair stands",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("p", 10, 0, 0), Point("a1", 10, 0, 100), Point("a2", 10, 100, 100), Point("w", 0)};
             auto dir = [](double fromY, double fromX, double toY, double toX) {
                 return CBreskDoc::Azimuth(toY - fromY, toX - fromX);
             };
             auto dms = [](double rad) { return CBreskDoc::RadToDms(std::fmod(rad + 4 * kPi, 2 * kPi)); };
             const double a1w = dir(0, 100, 60, 50), a1p = dir(0, 100, 0, 0), a1a2 = dir(0, 100, 100, 100);
             const double a2w = dir(100, 100, 60, 50), a2a1 = dir(100, 100, 0, 100);
             d.m_Stations[0].m_Obs = {Obs("a1", 0), Obs("w", 45)};
             d.m_Stations[1].m_Obs = {Obs("w", 0), Obs("p", dms(a1p - a1w)), Obs("a2", dms(a1a2 - a1w))};
             d.m_Stations[2].m_Obs = {Obs("w", 0), Obs("a1", dms(a2a1 - a2w))};
             d.m_Stations[3].m_Obs = {Obs("p", 0), Obs("a1", 10), Obs("a2", 20)};
         },
         60, 50, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        c.build(doc);
        Approximate(doc);
        const CStation& w = doc.m_Stations.back();
        EXPECT_NEAR(w.m_Y, c.y, c.tol);
        EXPECT_NEAR(w.m_X, c.x, c.tol);
        EXPECT_EQ(doc.m_ApproxReady, 1);
        EXPECT_TRUE(ui.boxes.empty());
    }
}

namespace {

// The message when the observations leave points undetermined, naming them.
std::string Unplaced(const std::string& message, const std::string& names) {
    return message + "\n下列点无法由已知点和观测值推算出坐标：\n" + names;
}

}  // namespace

// Each way the plane approximation can fail shows its own message once, disables the adjustment and
// leaves the unplaced point where it was (0, 0) rather than at a non-finite or far-off place. In the
// networks of directions the new point's own direction toward a is taken away: with it the angles at w and
// at p fix the triangle p-a-w, whatever the angle at a says.
TEST(ApproxCoords, FailuresShowTheirMessageAndLeaveThePointUnplaced) {
    const std::string directions = Unplaced("已知条件不够，近似坐标至少有一个点无法推算！", "w\n");
    const std::string tooShort = "边长太短,交会不上,推算近似坐标失败!";
    const std::string notEnough = Unplaced("数据不够，至少有一个点无法推算出坐标！", "A\n");
    auto forward = [](double alpha, double beta) {
        return [=](CBreskDoc& d) {
            ForwardNet(d, alpha, beta);
            d.m_Stations[2].m_Obs[1].m_RedDirection = 0;  // no angle at w
        };
    };
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> build;
        std::string message;
    } cases[] = {
        {"directions, new point seen from one known point only",
         [&](CBreskDoc& d) {
             forward(45, 45)(d);
             d.m_Stations[1].m_Obs = {Obs("p", 10)};
         },
         directions},
        {"directions, parallel rays (90° and 90°)", forward(90, 90), directions},
        {"directions, point on the base line (0° at p)",
         [&](CBreskDoc& d) {
             forward(45, 45)(d);
             d.m_Stations[0].m_Obs = {Obs("a", 10), Obs("w", 10)};
         },
         directions},
        {"directions, rays parallel the other way (120° and 60°)", forward(120, 60), directions},
        {"distances 10 and 10 over 100 m", [](CBreskDoc& d) { DistanceNet(d, 10, 10); }, tooShort},
        {"distances collinear beyond C (150 and 50)", [](CBreskDoc& d) { DistanceNet(d, 150, 50); }, notEnough},
        {"distances collinear between B and C (60 and 40)", [](CBreskDoc& d) { DistanceNet(d, 60, 40); }, notEnough},
        // 0.0375 mm off the line: the sine 5e-7 lies below the bound.
        {"distances meeting at 0.1\"",
         [](CBreskDoc& d) { DistanceNet(d, std::hypot(3.75e-5, 150.0), std::hypot(3.75e-5, 50.0)); }, notEnough},
        // Sighted by one direction and measured from nowhere: any point of the ray fits.
        {"directions, new point only sighted, from one station",
         [](CBreskDoc& d) {
             PolarNet(d);
             d.m_Stations[2].m_Obs.clear();
             d.m_Stations[0].m_Obs[1].m_RedDistance = 0;
         },
         Unplaced("已知条件不够，近似坐标至少有一个点无法推算！", "A\n")},
        {"no directions and no distances, one new point",
         [](CBreskDoc& d) {
             ForwardNet(d, 45, 45);
             for (CStation& s : d.m_Stations)
                 for (CObservation& o : s.m_Obs) o.m_RedDirection = 0;
         },
         Unplaced("数据不够，至少有一个点无法推算出坐标！", "w\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_ApproxReady = 1;
        c.build(doc);
        Approximate(doc);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(doc.m_ApproxReady, 0);
        const CStation& w = doc.m_Stations.back();
        EXPECT_EQ(w.m_Y, 0);
        EXPECT_EQ(w.m_X, 0);
    }
}

TEST(ApproxCoords, OnlyKnownPointsNeedNothingAndEndReady) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    ForwardNet(doc, 45, 45);
    doc.m_Stations[2].m_Type = 10;
    doc.m_Stations[2].m_Y = 7;
    doc.m_Stations[2].m_X = 8;
    Approximate(doc);
    EXPECT_EQ(doc.m_ApproxReady, 1);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(doc.m_Stations[2].m_Y, 7);
    EXPECT_EQ(doc.m_DirCount, 3);  // the zero directions are not counted
    EXPECT_EQ(doc.m_DisCount, 0);
}

// The new point N comes first in the array and stands at 0,0 until it is placed (its side to K1 has no
// length, so K1 and K2 cannot place it). Taking N as the base point of a two-distance intersection for
// A would use a triangle with a corner at 0,0: here a false "sides too short" that ends the whole
// computation. A is placed from the two known points, and N from K2 and A afterwards.
TEST(ApproxCoords, TwoDistanceIntersectionOnlyFromPlacedPoints) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    // Truth: K1 (Y 0, X 0), K2 (Y 0, X 100), A (Y 60, X 40), N (Y 20, X -30).
    auto dist = [](double y1, double x1, double y2, double x2) { return std::hypot(y2 - y1, x2 - x1); };
    doc.m_Stations = {Point("N", 0), Point("K1", 10, 0, 0), Point("K2", 10, 0, 100), Point("A", 0)};
    doc.m_Stations[0].m_Obs = {Obs("K1", 0), Obs("K2", 0, dist(20, -30, 0, 100))};
    doc.m_Stations[1].m_Obs = {Obs("K2", 0, 100)};
    doc.m_Stations[3].m_Obs = {Obs("N", 0, dist(60, 40, 20, -30)), Obs("K1", 0, dist(60, 40, 0, 0)),
                               Obs("K2", 0, dist(60, 40, 0, 100))};
    Approximate(doc);
    EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    EXPECT_EQ(doc.m_ApproxReady, 1);
    EXPECT_NEAR(At(doc, "A").m_Y, 60, 1e-9);
    EXPECT_NEAR(At(doc, "A").m_X, 40, 1e-9);
    EXPECT_NEAR(At(doc, "N").m_Y, 20, 1e-9);
    EXPECT_NEAR(At(doc, "N").m_X, -30, 1e-9);
}

// A chain of new points placed one from the other over several passes (array order against the
// direction of propagation), and a pass limit that is reached quickly where a pass places nothing.
TEST(ApproxCoords, PolarChainNeedsSeveralPasses) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    // Known p (0,0), a (0,1000); P1 due east of p at 100 m, P2 100 m east of P1, P3 100 m east of P2.
    doc.m_Stations = {Point("P3", 0), Point("P2", 0), Point("P1", 0), Point("p", 10, 0, 0), Point("a", 10, 0, 1000)};
    doc.m_Stations[3].m_Obs = {Obs("a", 0), Obs("P1", 90, 100)};
    doc.m_Stations[2].m_Obs = {Obs("p", 0, 100), Obs("P2", 180, 100)};
    doc.m_Stations[1].m_Obs = {Obs("P1", 0, 100), Obs("P3", 180, 100)};
    doc.m_Stations[0].m_Obs = {Obs("P2", 0, 100)};
    Approximate(doc);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(doc.m_ApproxReady, 1);
    for (auto [name, y] : {std::pair{"P1", 100.0}, {"P2", 200.0}, {"P3", 300.0}}) {
        EXPECT_NEAR(At(doc, name).m_Y, y, 1e-9) << name;
        EXPECT_NEAR(At(doc, name).m_X, 0, 1e-9) << name;
    }
}

TEST(ApproxCommand, ComputesAndWritesTheList) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    PolarNet(doc);
    // p and a know their heights, A gets its height from p's height difference.
    doc.m_Stations[0].m_Type = doc.m_Stations[1].m_Type = 11;
    doc.m_Stations[0].m_H = 12.5;
    doc.m_Stations[0].m_Obs[1].m_HeightDiff = 2;
    doc.m_NonOriented = 1;
    ui.events.clear();
    doc.OnCalcApproxCoord();
    EXPECT_EQ(ui.events, std::vector<DocEvent>{DocEvent::FocusView});
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(doc.m_ApproxReady, 1);
    EXPECT_EQ(doc.m_NonOriented, 0);
    EXPECT_GE(ui.repaints, 1);
    // A's X is 500·cos(90°), a few 1e-14 m either side of 0.
    EXPECT_NEAR(bresk::AtoF(ui.cells.at({2, 3})), 0, 1e-12);
    ui.cells.erase({2, 3});
    const std::map<std::pair<int, int>, std::string> cells = {
        {{0, 3}, "0.0000"}, {{0, 4}, "0.0000"}, {{0, 5}, "12.5000"},  {{1, 3}, "1000.0000"},
        {{1, 4}, "0.0000"}, {{1, 5}, "0.0000"}, {{2, 4}, "500.0000"}, {{2, 5}, "14.5000"},
    };
    EXPECT_EQ(ui.cells, cells);
}

// Values left by an earlier approximation never survive: a new point that cannot be placed now shows 0.
TEST(ApproxCommand, ZeroesOldApproximateValues) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    PolarNet(doc);
    doc.m_Stations.push_back(Point("Z", 0, 999, 999, 999));  // observed by nobody, observing nothing
    doc.m_Stations.push_back(Point("K", 11, 5, 5, 5));
    doc.OnCalcApproxCoord();
    EXPECT_EQ(ui.Texts().front(), Unplaced("数据不够，至少有一个点无法推算出坐标！", "Z\n"));
    EXPECT_EQ(doc.m_ApproxReady, 0);
    const CStation& z = doc.m_Stations[3];
    EXPECT_EQ(z.m_Y, 0);
    EXPECT_EQ(z.m_X, 0);
    EXPECT_EQ(z.m_H, 0);
    EXPECT_EQ(ui.cells.at({3, 3}), "0.0000");
    EXPECT_EQ(ui.cells.at({4, 5}), "5.0000");
}

TEST(ApproxCommand, StopsAtValidation) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    PolarNet(doc);
    doc.m_Stations[2].m_Obs.push_back(Obs("nowhere", 0, 5));
    doc.m_Stations[2].m_Y = 7;
    doc.OnCalcApproxCoord();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "数据错误");
    EXPECT_EQ(doc.m_Stations[2].m_Y, 7);
    EXPECT_TRUE(ui.cells.empty());
}

// ---- heights ----

namespace {

// Known A (H 100) and new B, with the given observations of A and of B; plane coordinates all unknown,
// so the height part runs alone.
void LevelPair(CBreskDoc& doc, std::vector<CObservation> fromA, std::vector<CObservation> fromB) {
    doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("B", 0)};
    doc.m_Stations[0].m_Obs = std::move(fromA);
    doc.m_Stations[1].m_Obs = std::move(fromB);
}

}  // namespace

TEST(ApproxHeights, PropagationOneWayAndTwoWay) {
    const std::string tolerance = "水准点A到B的往返高差较差超出其容许值！是否继续？";
    const std::string missing = "您选择的是往返观测，在测站:B到照准点:A无高差数据，计算不能继续进行！";
    const std::string unreachable = "数据不够，至少有一个点无法推算出高程！\n下列点无法由已知点和观测值推算出高程：\nB\n";
    struct Case {
        const char* what;
        int twoWay, grade;
        std::vector<CObservation> fromA, fromB;
        std::deque<MsgResult> answers;
        double hB;  // NAN: B keeps its height 0
        int ready;
        std::vector<std::string> texts;
    } cases[] = {
        {"one-way forward", 0, 2, {Obs("B", 0, 1000, 1.234)}, {}, {}, 101.234, 1, {}},
        {"one-way, only the reverse", 0, 2, {}, {Obs("A", 0, 1000, -1.234)}, {}, 101.234, 1, {}},
        {"two-way within 20 mm", 1, 2, {Obs("B", 0, 1000, 1.234)}, {Obs("A", 0, 1000, -1.230)}, {}, 101.232, 1, {}},
        // Over the tolerance from either end: the pair is asked about once.
        {"two-way over 4 mm, Yes", 1, 0, {Obs("B", 0, 1000, 1.234)}, {Obs("A", 0, 1000, -1.230)}, {MsgResult::Yes},
         101.232, 1, {tolerance}},
        {"two-way over 4 mm, No", 1, 0, {Obs("B", 0, 1000, 1.234)}, {Obs("A", 0, 1000, -1.230)}, {MsgResult::No},
         NAN, 0, {tolerance}},
        // Grades 1 and 2 on either side of their limits: 12 mm over √4 km is 24 mm, 20 mm over √2.25 km
        // is 30 mm.
        {"two-way, grade 1 within 24 mm", 1, 1, {Obs("B", 0, 4000, 1.234)}, {Obs("A", 0, 4000, -1.211)}, {},
         101.2225, 1, {}},
        {"two-way, grade 1 over 24 mm", 1, 1, {Obs("B", 0, 4000, 1.234)}, {Obs("A", 0, 4000, -1.209)},
         {MsgResult::No}, NAN, 0, {tolerance}},
        {"two-way, grade 2 within 30 mm", 1, 2, {Obs("B", 0, 2250, 1.234)}, {Obs("A", 0, 2250, -1.205)}, {},
         101.2195, 1, {}},
        {"two-way, grade 2 over 30 mm", 1, 2, {Obs("B", 0, 2250, 1.234)}, {Obs("A", 0, 2250, -1.203)},
         {MsgResult::No}, NAN, 0, {tolerance}},
        {"two-way, grade 3 tolerance is 24 mm", 1, 3, {Obs("B", 0, 1000, 1.234)}, {Obs("A", 0, 1000, -1.211)}, {},
         101.2225, 1, {}},
        {"two-way, grade 3 over 24 mm", 1, 3, {Obs("B", 0, 1000, 1.234)}, {Obs("A", 0, 1000, -1.209)},
         {MsgResult::No}, NAN, 0, {tolerance}},
        {"two-way, reverse missing", 1, 2, {Obs("B", 0, 1000, 1.234)}, {}, {}, NAN, 0, {missing}},
        {"two-way, reverse without height difference", 1, 2, {Obs("B", 0, 1000, 1.234)}, {Obs("A", 10, 1000)}, {},
         NAN, 0, {missing}},
        {"no height difference reaches B", 0, 2, {Obs("B", 10, 1000)}, {}, {}, NAN, 0, {unreachable}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        ui.answers = c.answers;
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_MothedLevel = c.twoWay;
        doc.m_Level1 = c.grade;
        LevelPair(doc, c.fromA, c.fromB);
        Approximate(doc);
        EXPECT_EQ(ui.Texts(), c.texts);
        EXPECT_EQ(doc.m_ApproxReady, c.ready);
        if (std::isnan(c.hB)) EXPECT_EQ(doc.m_Stations[1].m_H, 0);
        else EXPECT_NEAR(doc.m_Stations[1].m_H, c.hB, 1e-9);
    }
}

// Two height-known points without a reverse difference between them are not compared (nothing to
// compare with) and do not stop the check.
TEST(ApproxHeights, TwoWayPairOfKnownHeightsWithoutReverseIsSkipped) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_MothedLevel = 1;
    doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("K", 1, 0, 0, 105), Point("B", 0)};
    doc.m_Stations[0].m_Obs = {Obs("K", 0, 1000, 4.9), Obs("B", 0, 1000, 1)};
    doc.m_Stations[2].m_Obs = {Obs("A", 0, 1000, -1)};
    Approximate(doc);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_NEAR(doc.m_Stations[2].m_H, 101, 1e-12);
}

// Whether the adjustment may run after the approximations, by which parts ran and how they ended.
TEST(ApproxHeights, ReadyFlagByPartsThatRan) {
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> build;
        int ready;
    } cases[] = {
        {"heights only, no plane coordinates", [](CBreskDoc& d) { LevelPair(d, {Obs("B", 0, 500, 1)}, {}); }, 1},
        {"heights only, every plane coordinate known",
         [](CBreskDoc& d) {
             LevelPair(d, {Obs("B", 0, 500, 1)}, {});
             d.m_Stations[0].m_Type = 11;
             d.m_Stations[1].m_Type = 10;
             d.m_Stations[1].m_X = 500;
         },
         1},
        {"both parts, plane placed",
         [](CBreskDoc& d) {
             PolarNet(d);
             d.m_Stations[0].m_Type = d.m_Stations[1].m_Type = 11;
             d.m_Stations[0].m_H = 10;
             d.m_Stations[0].m_Obs[1].m_HeightDiff = 2;
         },
         1},
        {"both parts, plane failed",
         [](CBreskDoc& d) {
             PolarNet(d);
             d.m_Stations[2].m_Obs.clear();
             d.m_Stations[0].m_Obs[1].m_RedDistance = 0;
             d.m_Stations[0].m_Type = d.m_Stations[1].m_Type = 11;
             d.m_Stations[0].m_H = 10;
             d.m_Stations[0].m_Obs[1].m_HeightDiff = 2;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        c.build(doc);
        Approximate(doc);
        EXPECT_EQ(doc.m_ApproxReady, c.ready);
    }
}

// ---- trigonometric heighting ----

namespace {

CObservation Sight(const char* target, double vert, double dist, double targetHeight) {
    CObservation o = Obs(target, 0, dist);
    o.m_VertAngle = vert;
    o.m_TargetHeight = targetHeight;
    return o;
}

// Stations A and B (instrument heights 1.5) see each other over 1000 m with target heights 1.5, with
// the height differences dhAB from A and dhBA from B.
void TrigPair(CBreskDoc& doc, double dhAB, double dhBA, short typeA = 1, short typeB = 0) {
    doc.m_Stations = {Point("A", typeA, 0, 0, 100), Point("B", typeB)};
    doc.m_Stations[0].m_InstHeight = doc.m_Stations[1].m_InstHeight = 1.5;
    doc.m_Stations[0].m_Obs = {Sight("B", VertFor(dhAB, 1000, 1.5, 1.5), 1000, 1.5)};
    doc.m_Stations[1].m_Obs = {Sight("A", VertFor(dhBA, 1000, 1.5, 1.5), 1000, 1.5)};
    doc.m_PointCount = 2;
}

}  // namespace

TEST(TrigHeighting, OneWayHeightDifferences) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("S", 0), Point("T", 0), Point("U", 0), Point("Q", 0)};
    doc.m_Stations[0].m_InstHeight = 1.5;
    doc.m_Stations[0].m_Obs = {Sight("T", 0, 1000, 1.5), Sight("U", 1.0, 1000, 1.2), Sight("Q", 1.0, 0, 1.2)};
    doc.m_Stations[0].m_Obs[2].m_HeightDiff = 7;  // no distance: keeps what it has
    // No vertical angle at the sight to T: a level sight, the curvature term and i − v alone.
    // No instrument height at T: its sight keeps the typed value.
    doc.m_Stations[1].m_Obs = {Sight("S", 2.0, 1000, 1.2)};
    doc.m_Stations[1].m_Obs[0].m_HeightDiff = 3;
    // Q lies beyond the counted points: not visited as a station.
    doc.m_Stations[3].m_InstHeight = 1.5;
    doc.m_Stations[3].m_Obs = {Sight("S", 1.0, 1000, 1.2)};
    doc.m_PointCount = 3;
    EXPECT_TRUE(doc.ComputeTrigHeightDiffs());
    const double curvature = 0.42 * 1e6 / 6370000;  // 0.0659341 m
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), curvature, 1e-9);
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), 0.0659, 1e-4);
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[1].WorkingHeightDiff(), std::tan(kDeg) * 1000 + curvature + 0.3, 1e-9);
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[1].WorkingHeightDiff(), 17.8210, 1e-4);
    EXPECT_EQ(doc.m_Stations[0].m_Obs[2].WorkingHeightDiff(), 7);
    EXPECT_EQ(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), 3);
    EXPECT_EQ(doc.m_Stations[3].m_Obs[0].WorkingHeightDiff(), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

// The two-way tolerance of trigonometric heighting, 40 mm per √km, on either side of it: over 2.25 km it is
// 60 mm, so a pair 59 mm apart passes and one 61 mm apart is asked about (once, though both ends see it).
TEST(TrigHeighting, TwoWayToleranceOnEitherSideOfItsLimit) {
    for (const double apart : {0.059, 0.061}) {
        SCOPED_TRACE(apart);
        CRecordingUi ui;
        ui.answers = {MsgResult::Yes};
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_MothedLevel = 1;
        doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("B", 0)};
        doc.m_Stations[0].m_InstHeight = doc.m_Stations[1].m_InstHeight = 1.5;
        doc.m_Stations[0].m_Obs = {Sight("B", VertFor(10 + apart, 2250, 1.5, 1.5), 2250, 1.5)};
        doc.m_Stations[1].m_Obs = {Sight("A", VertFor(-10, 2250, 1.5, 1.5), 2250, 1.5)};
        doc.m_PointCount = 2;
        EXPECT_TRUE(doc.ComputeTrigHeightDiffs());
        if (apart < 0.060) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                                  "三角高程点A到B的往返高差较差为:61.000(mm)超出其容许值60.000(mm)！是否继续？"});
    }
}

TEST(TrigHeighting, TwoWayPairsTakeTheirRoundedMean) {
    const std::string over =
        "三角高程点A到B的往返高差较差为:50.000(mm)超出其容许值40.000(mm)！是否继续？";
    struct Case {
        const char* what;
        double ab, ba;
        std::deque<MsgResult> answers;
        double mean;
        std::vector<std::string> texts;
    } cases[] = {
        {"2 mm within 40 mm", 10.0030, -10.0010, {}, 10.0020, {}},
        {"mean rounded to 0.1 mm", 1.23450, -1.23462, {}, 1.2346, {}},
        {"50 mm, Yes", 10.025, -9.975, {MsgResult::Yes}, 10.0000, {over}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        ui.answers = c.answers;
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_MothedLevel = 1;
        TrigPair(doc, c.ab, c.ba);
        EXPECT_TRUE(doc.ComputeTrigHeightDiffs());
        EXPECT_EQ(ui.Texts(), c.texts);
        EXPECT_EQ(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), c.mean);
        EXPECT_EQ(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), -c.mean);
    }
}

// Answering No at an over-tolerance pair stops the heighting with every height difference as it was
// before, and no height is approximated from half-averaged values.
TEST(TrigHeighting, NoLeavesEveryHeightDifferenceAsBefore) {
    CRecordingUi ui;
    ui.answers = {MsgResult::No};
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_LevelorAngle = 1;
    doc.m_MothedLevel = 1;
    // A good pair A-C first (averaged before the bad pair is met), then the bad pair A-B.
    TrigPair(doc, 10.025, -9.975);
    doc.m_Stations.push_back(Point("C", 0));
    doc.m_Stations[2].m_InstHeight = 1.5;
    doc.m_Stations[0].m_Obs.insert(doc.m_Stations[0].m_Obs.begin(), Sight("C", VertFor(2.0030, 1000, 1.5, 1.5), 1000, 1.5));
    doc.m_Stations[2].m_Obs = {Sight("A", VertFor(-2.0010, 1000, 1.5, 1.5), 1000, 1.5)};
    doc.m_Stations[0].m_Obs[0].m_HeightDiff = 2.5;  // values typed or filed before
    doc.m_Stations[0].m_Obs[1].m_HeightDiff = 9.5;
    doc.m_Stations[1].m_Obs[0].m_HeightDiff = -9.5;
    doc.m_Stations[2].m_Obs[0].m_HeightDiff = -2.5;
    Approximate(doc);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), 2.5);
    EXPECT_EQ(doc.m_Stations[0].m_Obs[1].WorkingHeightDiff(), 9.5);
    EXPECT_EQ(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), -9.5);
    EXPECT_EQ(doc.m_Stations[2].m_Obs[0].WorkingHeightDiff(), -2.5);
    EXPECT_EQ(doc.m_Stations[1].m_H, 0);
    EXPECT_EQ(doc.m_Stations[2].m_H, 0);
    EXPECT_EQ(doc.m_ApproxReady, 0);

    // Answering Yes instead goes on: both pairs averaged, both heights approximated.
    CRecordingUi yes;
    Approximate(doc);
    EXPECT_EQ(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), 2.0020);
    EXPECT_NEAR(doc.m_Stations[1].m_H, 110, 1e-9);
    EXPECT_NEAR(doc.m_Stations[2].m_H, 102.002, 1e-9);
    EXPECT_EQ(doc.m_ApproxReady, 1);

    for (const CStation& st : doc.m_Stations)
        for (const CObservation& o : st.m_Obs) EXPECT_TRUE(o.IsAveragedLeg()) << st.m_Name << "→" << o.m_Target;

    // Legs computed one way, then No under the two-way scheme: each leg as computed, none averaged.
    CRecordingUi no;
    no.answers = {MsgResult::No};
    doc.m_MothedLevel = 0;
    EXPECT_TRUE(doc.ComputeTrigHeightDiffs());
    doc.m_MothedLevel = 1;
    EXPECT_FALSE(doc.ComputeTrigHeightDiffs());
    EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), 2.0030, 1e-9);
    EXPECT_NEAR(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), -9.975, 1e-9);
    for (const CStation& st : doc.m_Stations)
        for (const CObservation& o : st.m_Obs) EXPECT_FALSE(o.IsAveragedLeg()) << st.m_Name << "→" << o.m_Target;
}

// A pair neither of whose legs can be computed, between two points without known height, ends the
// heighting with the message naming it, and leaves every height difference as it was.
TEST(TrigHeighting, PairWithNeitherLegComputableStops) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_LevelorAngle = 1;
    doc.m_MothedLevel = 1;
    doc.m_Stations = {Point("K", 1, 0, 0, 50), Point("A", 0), Point("B", 0)};
    for (CStation& s : doc.m_Stations) s.m_InstHeight = 1.5;
    doc.m_Stations[0].m_Obs = {Sight("A", VertFor(5, 1000, 1.5, 1.5), 1000, 1.5)};
    doc.m_Stations[1].m_Obs = {Sight("K", VertFor(-5, 1000, 1.5, 1.5), 1000, 1.5), Sight("B", 0.3, 0, 1.5)};
    doc.m_Stations[2].m_Obs = {Sight("A", 0, 0, 0)};  // no distance and no target height
    Approximate(doc);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"三角高程往返观测，B照准A无观测数据，计算终止！"});
    EXPECT_EQ(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), 0);
    EXPECT_EQ(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), 0);
    EXPECT_EQ(doc.m_ApproxReady, 0);
    EXPECT_EQ(doc.m_Stations[1].m_H, 0);
}

// A leg that cannot be computed (its station has no instrument height or it has no distance) is no
// measurement: the pair was observed one way, the other leg stands for it as computed, and
// nothing is compared or asked, from either end. The legs lie 100 mm apart (the tolerance is 40 mm), so
// a comparison would show. A leg that cannot be computed but holds an observed value is a measurement:
// it is checked against the other with the tolerance of the side's measured length.
TEST(TrigHeighting, ALegThatCannotBeComputedLeavesThePairOneWay) {
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> spoil;
        double hAB, hBA;  // working values after the heighting (0: none)
        double HB;
    } cases[] = {
        {"B without instrument height", [](CBreskDoc& d) { d.m_Stations[1].m_InstHeight = 0; }, 10.050, 0, 110.050},
        {"A without instrument height", [](CBreskDoc& d) { d.m_Stations[0].m_InstHeight = 0; }, 0, -9.950, 109.950},
        {"B to A without distance", [](CBreskDoc& d) { d.m_Stations[1].m_Obs[0].m_Distance = 0; }, 10.050, 0, 110.050},
        {"A to B without distance", [](CBreskDoc& d) { d.m_Stations[0].m_Obs[0].m_Distance = 0; }, 0, -9.950, 109.950},
        {"B does not sight A", [](CBreskDoc& d) { d.m_Stations[1].m_Obs.clear(); }, 10.050, 0, 110.050},
        {"B to A without distance, observed -10.040",
         [](CBreskDoc& d) {
             d.m_Stations[1].m_Obs[0].m_Distance = 0;
             d.m_Stations[1].m_Obs[0].m_HeightDiff = -10.040;
         },
         10.045, -10.045, 110.045},
        {"A to B without distance, observed 9.960",
         [](CBreskDoc& d) {
             d.m_Stations[0].m_Obs[0].m_Distance = 0;
             d.m_Stations[0].m_Obs[0].m_HeightDiff = 9.960;
         },
         9.955, -9.955, 109.955},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_LevelorAngle = 1;
        doc.m_MothedLevel = 1;
        TrigPair(doc, 10.050, -9.950);
        c.spoil(doc);
        Approximate(doc);
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), c.hAB, 1e-9);
        if (!doc.m_Stations[1].m_Obs.empty()) {
            EXPECT_NEAR(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), c.hBA, 1e-9);
        }
        EXPECT_EQ(doc.m_ApproxReady, 1);
        EXPECT_NEAR(doc.m_Stations[1].m_H, c.HB, 1e-9);
    }
}

namespace {

// A project of points T1 (height known, 100 m) and T2 (height unknown), both plane-known, whose
// observation lines follow; the heights come by levelling or trigonometric heighting, one way or two.
std::string LevelSightProject(bool trig, bool twoWay, const std::string& more) {
    return bresk::Format("[PARA]\nLevelTrigon:%d\nTrigonObser:%d\nLevel1:2\n[STATION]\n", trig, twoWay) +
           "T1,11,1000.000000,1000.000000,100.000000,1.500000,,\n"
           "T2,10,1000.000000,1500.000000,,1.500000,,\n" +
           more;
}

}  // namespace

// A vertical angle of 0, which the file holds as an empty field, is a level sight: over 500 m its height
// difference is the curvature and refraction term 0.42·500²/6370000 = 0.016484 m plus i − v. It counts
// as any other sight, from opening to the adjustment, one way and two; under levelling the same lines
// give what was levelled.
TEST(TrigHeighting, ALevelSightIsASightLikeAnyOther) {
    const double c500 = 0.42 * 500 * 500 / 6370000, c400 = 0.42 * 400 * 400 / 6370000;
    const std::string level = "[OBSER]\nT1,T2,,500.000000,,,0,1.500000,,,\n";
    const std::string over = "三角高程点T1到T2的往返高差较差为:39.755(mm)超出其容许值28.284(mm)！是否继续？";
    const struct Case {
        const char* what;
        std::string file;
        std::deque<MsgResult> answers;
        std::vector<std::string> texts;  // at opening
        double H2;                       // after the adjustment; 0 when it cannot run
    } cases[] = {
        {"one way, T2 reached by the level sight alone", LevelSightProject(true, false, level), {}, {}, 100 + c500},
        {"one way, the level sight written as 0.000000",
         LevelSightProject(true, false, "[OBSER]\nT1,T2,,500.000000,,,0.000000,1.500000,,,\n"), {}, {}, 100 + c500},
        {"one way, a target height of 1.6, the angle left empty",
         LevelSightProject(true, false, "[OBSER]\nT1,T2,,500.000000,,,,1.600000,,,\n"), {}, {}, 99.9 + c500},
        // Two-way: T2 sights T1 under −14", h = tan(−14")·500 + 0.016484 = −0.017453, 0.970 mm from
        // the level leg (28.284 mm allowed): the mean (0.016484 + 0.017453) / 2 to 0.1 mm.
        {"two ways, one leg level", LevelSightProject(true, true, level + "T2,T1,,500.000000,,,359.594600,1.500000,,,\n"),
         {}, {}, 100.0170},
        {"two ways, the level leg the reverse one",
         LevelSightProject(true, true, "[OBSER]\nT1,T2,,500.000000,,,359.594600,1.500000,,,\nT2,T1,,500.000000,,,,1.500000,,,\n"),
         {}, {}, 100 - 0.0170},
        // −30": h = −0.056239, 39.755 mm from the level leg; Yes takes the mean 0.036361.
        {"two ways, the reverse of a level leg over the tolerance, Yes",
         LevelSightProject(true, true, level + "T2,T1,,500.000000,,,359.593000,1.500000,,,\n"), {MsgResult::Yes}, {over},
         100.0364},
        {"two ways, the reverse of a level leg over the tolerance, No",
         LevelSightProject(true, true, level + "T2,T1,,500.000000,,,359.593000,1.500000,,,\n"), {MsgResult::No}, {over}, 0},
        {"levelling: the height difference levelled", LevelSightProject(false, false, "[OBSER]\nT1,T2,,500.000000,0.020000,,0,1.500000,,,\n"),
         {}, {}, 100.02},
        {"levelling: nothing levelled", LevelSightProject(false, false, level), {},
         {"第1个测站点：\"T1\"的第1个观测值（照准点\"T2\"）有距离(或测站数)但高差为空或为0，不参加平差！\n",
          "数据不够，至少有一个点无法推算出高程！\n下列点无法由已知点和观测值推算出高程：\nT2\n"},
         0},
    };
    testutil::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        ui.answers = c.answers;
        const std::string path = dir.File("level.txt");
        testutil::WriteGbkText(path, c.file);
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(path));
        EXPECT_EQ(ui.Texts(), c.texts);
        EXPECT_EQ(doc.m_ApproxReady, c.H2 != 0 ? 1 : 0);
        if (c.H2 == 0) continue;
        ui.boxes.clear();
        doc.OnCalcLsq();
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        EXPECT_NEAR(doc.m_Stations[1].m_H, c.H2, 1e-9);
        EXPECT_EQ(doc.m_HeightM0, CBreskDoc::kM0NotAvailable);  // one height, one observation
    }

    // A second level sight to T2, from T3 (100.0100 m) over 400 m: two observations of one height, a
    // redundancy of one. Weights 1/0.5 and 1/0.4: H2 = (2·100.016484 + 2.5·100.020549) / 4.5.
    CRecordingUi ui;
    const std::string path = dir.File("second.txt");
    testutil::WriteGbkText(path, LevelSightProject(true, false,
                                                   "T3,11,1400.000000,1500.000000,100.010000,1.500000,,\n" + level +
                                                       "T3,T2,,400.000000,,,,1.500000,,,\n"));
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(path));
    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    const double h1 = 100 + c500, h3 = 100.01 + c400, H2 = (2 * h1 + 2.5 * h3) / 4.5;
    EXPECT_NEAR(doc.m_Stations[1].m_H, H2, 1e-9);
    EXPECT_NEAR(doc.m_Stations[1].m_H, 100.018742, 1e-6);
    EXPECT_NEAR(doc.m_HeightM0, std::sqrt(2 * (H2 - h1) * (H2 - h1) + 2.5 * (H2 - h3) * (H2 - h3)), 1e-9);
}

// A pair one of whose legs is empty (P→Q without a distance, nothing typed) and whose other leg cannot
// be computed either (Q has no instrument height) but holds a typed value, between two points of
// unknown height, neither leg with a target height: the typed leg stands for the pair, whichever of the
// two stations comes first. Only when it holds nothing too does the heighting stop, naming the pair as
// met from the station that comes first.
TEST(TrigHeighting, AnEmptyLegLeavesThePairToATypedReverse) {
    for (const bool emptyFirst : {true, false}) {
        for (const double typed : {-3.0, 0.0}) {
            SCOPED_TRACE(std::string(emptyFirst ? "P, with the empty leg, first" : "Q, with the typed leg, first") +
                         (typed != 0 ? ", Q→P typed" : ", Q→P empty"));
            CRecordingUi ui;
            CBreskDoc doc;
            doc.DeleteContents();
            doc.m_LevelorAngle = 1;
            doc.m_MothedLevel = 1;
            // K (100 m) and P sight each other 4 mm apart over 1 km: P at 105.
            CStation K = Point("K", 11, 0, 0, 100), P = Point("P", 10, 0, 1000), Q = Point("Q", 10, 1000, 1000);
            K.m_InstHeight = P.m_InstHeight = 1.5;
            K.m_Obs = {Sight("P", VertFor(5.002, 1000, 1.5, 1.5), 1000, 1.5)};
            P.m_Obs = {Sight("K", VertFor(-4.998, 1000, 1.5, 1.5), 1000, 1.5), Obs("Q", 0)};
            Q.m_Obs = {Obs("P", 0, 1000, typed)};
            doc.m_Stations = emptyFirst ? std::vector<CStation>{K, P, Q} : std::vector<CStation>{K, Q, P};
            Approximate(doc);
            if (typed == 0) {
                EXPECT_EQ(ui.Texts(), std::vector<std::string>{emptyFirst ? "三角高程往返观测，Q照准P无观测数据，计算终止！"
                                                                          : "三角高程往返观测，P照准Q无观测数据，计算终止！"});
                EXPECT_EQ(doc.m_ApproxReady, 0);
                continue;
            }
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
            EXPECT_EQ(doc.m_ApproxReady, 1);
            EXPECT_NEAR(At(doc, "P").m_H, 105, 1e-9);
            EXPECT_NEAR(At(doc, "Q").m_H, 108, 1e-9);
        }
    }
}

// A sight that computes to exactly 0 (level, its target height the instrument height plus the curvature
// term) is a height difference of 0, not a missing one. P (105 m, from K both ways) sights Q so; Q has no
// instrument height and holds nothing toward P, and neither P nor Q has a known height: the pair was
// observed one way, from P, whichever comes first in the list, and Q lies level with P. Under one-way
// heighting the same sight reaches Q alone, and under levelling a 0 typed in its place is none.
TEST(TrigHeighting, ALegComputedAsZeroIsASight) {
    // The target height that cancels the rest of the formula to the last bit (a level sight's angle, as
    // the heighting converts it, is 1e-7" above the horizon).
    const double v = std::tan(CBreskDoc::DmsToRad(0)) * 1000 + 0.42 * 1000.0 * 1000.0 / 6370000 + 1.5;
    const std::string none = "数据不够，至少有一个点无法推算出高程！\n下列点无法由已知点和观测值推算出高程：\nQ\n";
    const struct {
        const char* what;
        bool trig, twoWay, levelFirst;
        std::vector<std::string> texts;
        double HP, m0;  // P's approximate height; the height unit-weight error
    } cases[] = {
        // K–P averaged and P→Q: two observations for two unknowns.
        {"two-way, P first", true, true, true, {}, 105, CBreskDoc::kM0NotAvailable},
        {"two-way, Q first", true, true, false, {}, 105, CBreskDoc::kM0NotAvailable},
        // K→P and P→K each, 2 mm either side of 5 m over 1 km, and P→Q: a redundancy of one.
        {"one-way", true, false, true, {}, 104.998, std::sqrt(2 * 0.002 * 0.002)},
        {"levelling, 0 typed", false, false, true, {none}, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_LevelorAngle = k.trig;
        doc.m_MothedLevel = k.twoWay;
        CStation K = Point("K", 11, 0, 0, 100), P = Point("P", 10, 0, 1000), Q = Point("Q", 10, 1000, 1000);
        K.m_InstHeight = P.m_InstHeight = 1.5;
        K.m_Obs = {Sight("P", VertFor(5.002, 1000, 1.5, 1.5), 1000, 1.5)};
        P.m_Obs = {Sight("K", VertFor(-4.998, 1000, 1.5, 1.5), 1000, 1.5), Sight("Q", 0, 1000, v)};
        if (!k.trig) P.m_Obs = {Obs("K", 0, 1000, -5), Obs("Q", 0, 1000, 0)};
        Q.m_Obs = {Obs("P", 0, 1000)};
        doc.m_Stations = k.levelFirst ? std::vector<CStation>{K, P, Q} : std::vector<CStation>{K, Q, P};
        Approximate(doc);
        EXPECT_EQ(ui.Texts(), k.texts);
        if (!k.texts.empty()) {
            EXPECT_EQ(doc.m_ApproxReady, 0);
            continue;
        }
        const CObservation& pq = At(doc, "P").m_Obs[1];
        ASSERT_TRUE(pq.m_TrigHeightDiff.has_value());
        EXPECT_EQ(*pq.m_TrigHeightDiff, 0.0);
        EXPECT_FALSE(pq.IsAveragedLeg());
        ASSERT_EQ(doc.m_ApproxReady, 1);
        EXPECT_NEAR(At(doc, "P").m_H, k.HP, 1e-9);
        EXPECT_NEAR(At(doc, "Q").m_H, At(doc, "P").m_H, 1e-12);
        doc.OnCalcLsq();
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        EXPECT_NEAR(At(doc, "P").m_H, 105, 1e-9);
        EXPECT_NEAR(At(doc, "Q").m_H, 105, 1e-9);
        EXPECT_NEAR(doc.m_HeightM0, k.m0, 1e-8);  // the angles VertFor gives hold 5.002 and -4.998 to 1e-9
    }
}

// The two-way tolerance comes from the side's length as measured at the end visited first, and from the
// other end's when that one has none: legs 38 mm apart pass over 1,000 m (40 mm allowed) and are asked
// about over 810 m (36 mm).
TEST(TrigHeighting, TwoWayToleranceFromTheDistanceOfTheFirstLeg) {
    const std::string over = "三角高程点A到B的往返高差较差为:38.000(mm)超出其容许值36.000(mm)！是否继续？";
    const struct {
        const char* what;
        double DA, DB;  // A→B and B→A; A→B typed when it has no distance
        std::vector<std::string> texts;
    } cases[] = {
        {"A→B 1,000 m, B→A 810 m", 1000, 810, {}},
        {"A→B 810 m, B→A 1,000 m", 810, 1000, {over}},
        {"A→B typed without distance, B→A 1,000 m", 0, 1000, {}},
        {"A→B typed without distance, B→A 810 m", 0, 810, {over}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_MothedLevel = 1;
        doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("B", 0)};
        doc.m_Stations[0].m_InstHeight = doc.m_Stations[1].m_InstHeight = 1.5;
        doc.m_Stations[0].m_Obs = {c.DA > 0 ? Sight("B", VertFor(10.038, c.DA, 1.5, 1.5), c.DA, 1.5) : Obs("B", 0, 0, 10.038)};
        doc.m_Stations[1].m_Obs = {Sight("A", VertFor(-10, c.DB, 1.5, 1.5), c.DB, 1.5)};
        doc.m_PointCount = 2;
        EXPECT_TRUE(doc.ComputeTrigHeightDiffs());
        EXPECT_EQ(ui.Texts(), c.texts);
        EXPECT_EQ(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), 10.019);
        EXPECT_EQ(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), -10.019);
    }
}

// The sample with a trigonometric two-way network as a surveyor would spoil it: 新村's instrument height
// left out (six pairs observed one way), the distance 西岭→南塔 left out, or both legs of 南塔–新村. The
// pairs with a leg that cannot be computed ask nothing, and the adjustment agrees with an independent
// solve of the legs that were computed (one row each) and the averaged pairs, within a few millimetres of
// the heights the whole sample gives. With neither leg of a pair, the message names it. With 新村's six
// legs typed instead (the true height differences to 0.1 mm), each of its pairs is one typed and one
// computed leg, averaged into one observation: 15 observations, 6 unknowns, m0 11.653 mm/√km (counted as
// two observations each, the pairs would make it 9.026).
TEST(TrigHeighting, CombinedSampleWithLegsThatCannotBeComputed) {
    auto edited = [](const std::vector<std::pair<std::string, std::string>>& changes) {
        std::string text = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath("examples/combined.txt")));
        for (const auto& [from, to] : changes) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    };
    const std::string noInstrument = "\n新村,00,,,,1.483000,,", noInstrumentTo = "\n新村,00,,,,,,";
    const std::string westSouth = "\n西岭,南塔,,895.042500,", westSouthTo = "\n西岭,南塔,,,";
    const std::string southNew = "\n南塔,新村,47.434620,901.444600,", southNewTo = "\n南塔,新村,47.434620,,";
    std::vector<std::pair<std::string, std::string>> typedLegs = {{noInstrument, noInstrumentTo}};
    for (const auto& [leg, typed] : std::vector<std::pair<std::string, std::string>>{
             {"\n新村,南塔,,901.439300,", "-72.2087"},
             {"\n新村,西岭,65.402800,726.865100,", "-25.7483"},
             {"\n新村,岔口,110.575310,630.788600,", "12.4728"},
             {"\n新村,北塔,183.141480,781.483000,", "54.9632"},
             {"\n新村,果园,233.102330,745.864300,", "28.8405"},
             {"\n新村,石桥,315.310740,637.703600,", "-54.2686"}})
        typedLegs.emplace_back(leg, leg + typed);
    testutil::TempDir dir;
    CBreskDoc whole;
    {
        CRecordingUi ui;
        whole.DeleteContents();
        ASSERT_TRUE(whole.OpenDataFile(testutil::SourcePath("examples/combined.txt")));
        whole.OnCalcLsq();
        ASSERT_TRUE(ui.boxes.empty());
    }
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> changes;
        std::string message;  // "" when it adjusts
        double m0;            // the height unit-weight error (m) when it is stated, else 0
    } cases[] = {
        {"新村 without instrument height", {{noInstrument, noInstrumentTo}}, "", 0},
        {"西岭→南塔 without distance", {{westSouth, westSouthTo}}, "", 0},
        {"南塔–新村 without either leg",
         {{noInstrument, noInstrumentTo}, {southNew, southNewTo}},
         "您选择的是往返观测，在测站:新村到照准点:南塔无高差数据，计算不能继续进行！", 0},
        {"新村 without instrument height, its six legs typed", typedLegs, "", 0.011653},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        const std::string path = dir.File("combined.txt");
        testutil::WriteGbkText(path, edited(c.changes));
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(path));
        if (!c.message.empty()) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(doc.m_ApproxReady, 0);
            continue;
        }
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        ASSERT_EQ(doc.m_ApproxReady, 1);
        const indep::HeightCheck ref = indep::IndependentHeights(doc);
        doc.OnCalcLsq();
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        int k = 0;
        for (size_t i = 0; i < doc.m_Stations.size(); ++i) {
            const CStation& st = doc.m_Stations[i];
            if (st.HeightKnown()) continue;
            EXPECT_NEAR(st.m_H, ref.H[k++], 1e-6) << st.m_Name;
            EXPECT_NEAR(st.m_H, whole.m_Stations[i].m_H, 0.005) << st.m_Name;
        }
        EXPECT_NEAR(doc.m_HeightM0, ref.m0, 1e-7);
        if (c.m0 > 0) {
            EXPECT_NEAR(doc.m_HeightM0, c.m0, 5e-7);
            for (const CStation& st : doc.m_Stations)
                for (const CObservation& o : st.m_Obs)
                    if (st.m_Name == "新村" || o.m_Target == "新村") {
                        EXPECT_TRUE(o.IsAveragedLeg()) << st.m_Name << "→" << o.m_Target;
                    }
        }
    }
}

// A thousand pairs over the two-way tolerance, levelled or by trigonometric heighting, are one question:
// the first thirty pairs listed (each pair once, though both of its ends see it), the count of all, and
// "是否继续？". No leaves no height approximated from them; Yes goes on with every pair.
TEST(TwoWayChecks, ManyPairsOverTheToleranceAreAskedAboutOnce) {
    const int pairs = 1000;
    for (const bool trig : {false, true}) {
        for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
            SCOPED_TRACE(std::string(trig ? "trigonometric" : "levelled") + (answer == MsgResult::Yes ? ", Yes" : ", No"));
            CRecordingUi ui;
            ui.answers = {answer};
            CBreskDoc doc;
            doc.DeleteContents();
            doc.m_MothedLevel = 1;
            doc.m_LevelorAngle = trig;
            doc.m_Level1 = 0;  // 4 mm per √km: 4 mm over 1 km
            doc.m_Stations = {Point("A", 1, 0, 0, 100)};
            doc.m_Stations[0].m_InstHeight = 1.5;
            for (int i = 1; i <= pairs; ++i) {
                const std::string name = bresk::Format("P%d", i);
                doc.m_Stations.push_back(Point(name, 0));
                doc.m_Stations.back().m_InstHeight = 1.5;
                // 10 mm apart over 1 km: over the levelling tolerance of 4 mm; over 2.25 km by
                // trigonometric heighting, 61 mm against 60.
                if (trig) {
                    doc.m_Stations[0].m_Obs.push_back(Sight(name.c_str(), VertFor(2.061, 2250, 1.5, 1.5), 2250, 1.5));
                    doc.m_Stations.back().m_Obs.push_back(Sight("A", VertFor(-2, 2250, 1.5, 1.5), 2250, 1.5));
                } else {
                    doc.m_Stations[0].m_Obs.push_back(Obs(name, 0, 1000, 2.010));
                    doc.m_Stations.back().m_Obs.push_back(Obs("A", 0, 1000, -2.000));
                }
            }
            Approximate(doc);
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
            std::vector<std::string> lines;
            std::istringstream in(ui.boxes[0].text);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            ASSERT_EQ(lines.size(), 32u);
            for (int i = 1; i <= 30; ++i)
                EXPECT_EQ(lines[i - 1],
                          trig ? bresk::Format("三角高程点A到P%d的往返高差较差为:61.000(mm)超出其容许值60.000(mm)！", i)
                               : bresk::Format("水准点A到P%d的往返高差较差超出其容许值！", i));
            EXPECT_EQ(lines[30], "……共 1000 处。");
            EXPECT_EQ(lines[31], "是否继续？");
            EXPECT_EQ(doc.m_ApproxReady, answer == MsgResult::Yes ? 1 : 0);
            EXPECT_NEAR(doc.m_Stations[pairs].m_H, answer == MsgResult::Yes ? (trig ? 102.0305 : 102.005) : 0, 1e-9);
        }
    }
}

// The two-way checks name their pairs quoted at most forty characters long, with the length of the
// whole name: a name of 50 characters gives a line of one, not of the whole name.
TEST(TwoWayChecks, LongNamesAreQuotedShort) {
    std::string a, b;
    for (int i = 0; i < 50; ++i) a += "甲";
    for (int i = 0; i < 45; ++i) b += "乙";
    std::string qa, qb;
    for (int i = 0; i < 40; ++i) qa += "甲", qb += "乙";
    qa += "…（共 50 个字符）";
    qb += "…（共 45 个字符）";
    const struct {
        const char* what;
        bool trig;
        std::function<void(CBreskDoc&)> build;  // points K (known), a and b
        std::string text;
    } cases[] = {
        {"trigonometric pair over the tolerance", true,
         [&](CBreskDoc& d) {
             d.m_Stations[1].m_Obs = {Sight(b.c_str(), VertFor(10.025, 1000, 1.5, 1.5), 1000, 1.5)};
             d.m_Stations[2].m_Obs = {Sight(a.c_str(), VertFor(-9.975, 1000, 1.5, 1.5), 1000, 1.5)};
         },
         "三角高程点" + qa + "到" + qb + "的往返高差较差为:50.000(mm)超出其容许值40.000(mm)！是否继续？"},
        {"trigonometric pair with neither leg", true,
         [&](CBreskDoc& d) {
             d.m_Stations[1].m_Obs = {Sight(b.c_str(), 0.3, 0, 1.5)};
             d.m_Stations[2].m_Obs = {Sight(a.c_str(), 0, 0, 0)};
         },
         "三角高程往返观测，" + qb + "照准" + qa + "无观测数据，计算终止！"},
        {"levelled pair over the tolerance", false,
         [&](CBreskDoc& d) {
             d.m_Stations[1].m_Obs = {Obs(b, 0, 1000, 10.025)};
             d.m_Stations[2].m_Obs = {Obs(a, 0, 1000, -9.975)};
         },
         "水准点" + qa + "到" + qb + "的往返高差较差超出其容许值！是否继续？"},
        {"levelled pair without its reverse", false,
         [&](CBreskDoc& d) { d.m_Stations[1].m_Obs = {Obs(b, 0, 1000, 10.025)}; },
         "您选择的是往返观测，在测站:" + qb + "到照准点:" + qa + "无高差数据，计算不能继续进行！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        ui.answers = {MsgResult::No};
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_LevelorAngle = c.trig;
        doc.m_MothedLevel = 1;
        doc.m_Stations = {Point("K", 1, 0, 0, 100), Point(a, 0), Point(b, 0)};
        for (CStation& st : doc.m_Stations) st.m_InstHeight = 1.5;
        // K and a, 1 mm apart both ways.
        doc.m_Stations[0].m_Obs = {c.trig ? Sight(a.c_str(), VertFor(5.001, 1000, 1.5, 1.5), 1000, 1.5) : Obs(a, 0, 1000, 5.001)};
        c.build(doc);
        doc.m_Stations[1].m_Obs.insert(doc.m_Stations[1].m_Obs.begin(), c.trig ? Sight("K", VertFor(-5, 1000, 1.5, 1.5), 1000, 1.5)
                                                                               : Obs("K", 0, 1000, -5));
        Approximate(doc);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(doc.m_ApproxReady, 0);
    }
}

// ---- whole networks against their truth ----

namespace {

struct TruthRow {
    std::string name;
    bool hasX = false, hasY = false, hasH = false;
    double X = 0, Y = 0, H = 0;
};

bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += len;
    }
    return true;
}

// Rows of a truth file "name,X,Y,H" (a header line first; an empty field is not given).
std::vector<TruthRow> ReadTruth(const std::string& path) {
    std::string bytes = testutil::ReadBytes(path);
    if (!IsUtf8(bytes)) bytes = bresk::GbkToUtf8(bytes);
    std::vector<TruthRow> rows;
    std::istringstream in(bytes);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        line = bresk::Trim(line);
        if (line.empty()) continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> f;
        std::stringstream ls(line);
        for (std::string field; std::getline(ls, field, ',');) f.push_back(bresk::Trim(field));
        f.resize(4);
        TruthRow r;
        r.name = f[0];
        r.hasX = bresk::ParseDouble(f[1], r.X);
        r.hasY = bresk::ParseDouble(f[2], r.Y);
        r.hasH = bresk::ParseDouble(f[3], r.H);
        rows.push_back(r);
    }
    return rows;
}

// Opens a project file as the open command does up to the approximations.
void OpenAndApproximate(CBreskDoc& doc, const std::string& path) {
    doc.DeleteContents();
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_TRUE(doc.CheckData());
    doc.CountPoints();
    doc.ResetReducedValues();
    doc.BuildConnection();
    doc.RunApproximationCase();
}

// Every point matches its truth within tol (metres): plane coordinates where the network has known
// plane coordinates to start from, heights where it has known heights.
void ExpectMatchesTruth(CBreskDoc& doc, const std::vector<TruthRow>& truth, double tol) {
    int compared = 0;
    for (const TruthRow& r : truth) {
        SCOPED_TRACE(r.name);
        const CStation* st = nullptr;
        for (const CStation& s : doc.m_Stations)
            if (s.m_Name == r.name) st = &s;
        ASSERT_NE(st, nullptr);
        if (doc.m_KnownPlane > 0 && r.hasX && r.hasY) {
            EXPECT_NEAR(st->m_X, r.X, tol);
            EXPECT_NEAR(st->m_Y, r.Y, tol);
            ++compared;
        }
        if (doc.m_KnownHeight > 0 && r.hasH) {
            EXPECT_NEAR(st->m_H, r.H, tol);
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

struct TruthPoint {
    const char* name;
    short type;
    double X, Y, H;
};

enum : unsigned { kDir = 1, kDist = 2, kDh = 4, kVert = 8 };

// A project generated from truth: the points (known values by their type only) and, per station, its
// observations of the targets: directions (zero direction to the first target), horizontal distances,
// levelling height differences, or vertical angles for trigonometric heighting (instrument and target
// heights 1.5 m and 1.2 m).
class CTruthNet {
public:
    explicit CTruthNet(std::vector<TruthPoint> pts) : pts_(std::move(pts)) {
        doc_.DeleteContents();
        for (const TruthPoint& p : pts_) {
            CStation s = Point(p.name, p.type);
            if (s.PlaneKnown()) {
                s.m_X = p.X;
                s.m_Y = p.Y;
            }
            if (s.HeightKnown()) s.m_H = p.H;
            s.m_InstHeight = 1.5;
            doc_.m_Stations.push_back(s);
        }
    }
    void Observe(const char* station, std::vector<const char*> targets, unsigned what) {
        const TruthPoint& s = Find(station);
        const TruthPoint& first = Find(targets.front());
        const double zero = CBreskDoc::Azimuth(first.Y - s.Y, first.X - s.X);
        for (const char* t : targets) {
            const TruthPoint& p = Find(t);
            double D = std::hypot(p.Y - s.Y, p.X - s.X);
            if (D == 0) D = 1000;  // a levelling section between points without coordinates
            CObservation o;
            o.m_Target = t;
            if (what & kDir) {
                double a = CBreskDoc::Azimuth(p.Y - s.Y, p.X - s.X) - zero;
                if (a < 0) a += 2 * kPi;
                o.m_Direction = t == targets.front() ? 0 : CBreskDoc::RadToDms(a);
            }
            if (what & (kDist | kDh | kVert)) o.m_Distance = D;
            if (what & kDh) o.m_HeightDiff = p.H - s.H;
            if (what & kVert) {
                o.m_VertAngle = VertFor(p.H - s.H, D, 1.5, 1.2);
                o.m_TargetHeight = 1.2;
            }
            At(doc_, station).m_Obs.push_back(o);
        }
    }
    // Writes the project, opens it again and approximates; compares with the truth.
    void Check(double tol, int levelorAngle = 0, int twoWay = 0) {
        doc_.m_LevelorAngle = levelorAngle;
        doc_.m_MothedLevel = twoWay;
        testutil::TempDir dir;
        ASSERT_TRUE(doc_.WriteDataFile(dir.File("net.txt")));
        CRecordingUi ui;
        CBreskDoc doc;
        OpenAndApproximate(doc, dir.File("net.txt"));
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
        EXPECT_EQ(doc.m_ApproxReady, 1);
        std::vector<TruthRow> truth;
        for (const TruthPoint& p : pts_) {
            TruthRow r;
            r.name = p.name;
            r.X = p.X;
            r.Y = p.Y;
            r.H = p.H;
            r.hasX = r.hasY = p.X != 0 || p.Y != 0;
            r.hasH = true;
            truth.push_back(r);
        }
        ExpectMatchesTruth(doc, truth, tol);
    }

private:
    const TruthPoint& Find(const char* name) const {
        for (const TruthPoint& p : pts_)
            if (std::string(p.name) == name) return p;
        throw std::runtime_error(std::string("no truth for ") + name);
    }
    std::vector<TruthPoint> pts_;
    CBreskDoc doc_;
};

}  // namespace

// Every example project has its truth file; a missing one is a failure, not a reason to check less.
TEST(ApproxNetworks, ExampleProjectsLandOnTheirTruth) {
    const std::filesystem::path examples = testutil::SourcePath("examples");
    ASSERT_TRUE(std::filesystem::is_directory(examples)) << examples;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string truthFile =
            testutil::SourcePath("tests/data/truth/" + entry.path().stem().string() + ".csv");
        if (!std::filesystem::exists(truthFile)) {
            ADD_FAILURE() << "no truth file " << truthFile << " for " << entry.path();
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        CRecordingUi ui;
        CBreskDoc doc;
        OpenAndApproximate(doc, entry.path().string());
        if (::testing::Test::HasFatalFailure()) return;
        // Questions (an over-tolerance pair, answered Yes) may come; failure messages may not.
        for (const CRecordingUi::Box& b : ui.boxes) EXPECT_NE(b.buttons, MsgButtons::Ok) << b.text;
        EXPECT_EQ(doc.m_ApproxReady, 1);
        ExpectMatchesTruth(doc, ReadTruth(truthFile), 0.05);
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

TEST(ApproxNetworks, ConnectingTraverseWithLevelling) {
    CTruthNet net({{"K1", 11, 5000, 3000, 50.0},
                   {"K2", 11, 5100, 3200, 52.3},
                   {"P1", 0, 5050, 3450, 51.1},
                   {"P2", 0, 5180, 3690, 53.4},
                   {"P3", 0, 5110, 3950, 49.9},
                   {"K3", 11, 5230, 4180, 48.2},
                   {"K4", 11, 5400, 4100, 55.0}});
    net.Observe("K2", {"K1", "P1"}, kDir | kDist | kDh);
    net.Observe("P1", {"K2", "P2"}, kDir | kDist | kDh);
    net.Observe("P2", {"P1", "P3"}, kDir | kDist | kDh);
    net.Observe("P3", {"P2", "K3"}, kDir | kDist | kDh);
    net.Observe("K3", {"P3", "K4"}, kDir | kDist);
    net.Check(1e-3);
}

TEST(ApproxNetworks, TriangulationByDirections) {
    CTruthNet net({{"K1", 10, 1000, 1000, 0},
                   {"K2", 10, 1000, 2000, 0},
                   {"P1", 0, 1800, 1300, 0},
                   {"P2", 0, 1700, 2200, 0},
                   {"P3", 0, 2500, 1800, 0}});
    net.Observe("K1", {"K2", "P1", "P2"}, kDir);
    net.Observe("K2", {"K1", "P1", "P2"}, kDir);
    net.Observe("P1", {"K1", "K2", "P2", "P3"}, kDir);
    net.Observe("P2", {"K1", "K2", "P1", "P3"}, kDir);
    net.Observe("P3", {"P1", "P2"}, kDir);
    net.Check(1e-3);
}

TEST(ApproxNetworks, TrilaterationByDistances) {
    // Every new point to the right of the line between the two points it is placed from.
    CTruthNet net({{"K1", 10, 1000, 1000, 0},
                   {"K2", 10, 2000, 1000, 0},
                   {"P1", 0, 1300, 1700, 0},
                   {"P2", 0, 1800, 1600, 0}});
    net.Observe("K1", {"K2", "P1"}, kDist);
    net.Observe("P1", {"K1", "K2", "P2"}, kDist);
    net.Observe("P2", {"K1", "K2"}, kDist);
    net.Check(1e-3);
}

TEST(ApproxNetworks, LevellingNetWithoutPlaneCoordinates) {
    CTruthNet net({{"BM1", 1, 0, 0, 100.000},
                   {"L1", 0, 0, 0, 101.234},
                   {"L2", 0, 0, 0, 99.876},
                   {"BM2", 1, 0, 0, 103.512},
                   {"L3", 0, 0, 0, 102.450}});
    net.Observe("BM1", {"L1", "L3"}, kDh);
    net.Observe("L1", {"L2"}, kDh);
    net.Observe("L2", {"BM2"}, kDh);
    net.Observe("BM2", {"L3"}, kDh);
    net.Check(1e-9);
}

// A levelling net whose points all have known plane coordinates: only heights are approximated, and
// the adjustment is enabled once they are.
TEST(ApproxNetworks, LevellingNetWithKnownPlaneCoordinatesEnablesTheAdjustment) {
    CTruthNet net({{"BM1", 11, 100, 100, 100.000},
                   {"L1", 10, 900, 300, 101.234},
                   {"L2", 10, 1500, 800, 99.876},
                   {"BM2", 11, 2100, 400, 103.512}});
    net.Observe("BM1", {"L1"}, kDh);
    net.Observe("L1", {"L2"}, kDh);
    net.Observe("BM2", {"L2"}, kDh);
    net.Check(1e-9);
}

TEST(ApproxNetworks, TrigonometricHeightingOneWayAndTwoWay) {
    for (int twoWay : {0, 1}) {
        SCOPED_TRACE(twoWay);
        CTruthNet truth({{"A", 11, 1000, 1000, 120.0},
                         {"B", 10, 1000, 2200, 135.25},
                         {"C", 10, 2100, 1600, 98.6},
                         {"D", 11, 2300, 2500, 180.0}});
        truth.Observe("A", {"B", "C"}, kDist | kVert);
        truth.Observe("B", {"A", "C", "D"}, kDist | kVert);
        truth.Observe("C", {"A", "B"}, kDist | kVert);
        truth.Observe("D", {"B"}, kDist | kVert);
        truth.Check(2e-4, 1, twoWay);
    }
}
