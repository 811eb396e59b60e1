// Approximate coordinates of a triangulation chain and of a non-oriented traverse: networks built from
// exact coordinates must come back to those coordinates, and every way the commands cannot compute must
// leave the points exactly as they were.
#include "NetFixture.h"
#include "Numbers.h"
#include "RecordingUi.h"
#include "breskDoc.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

using netfix::Obs;
using netfix::Point;

struct Truth {
    const char* name;
    double y, x;
};

// The direction (ddd.mmss) from one true point to another, counted from the direction to zeroTarget.
double Direction(const Truth& from, const Truth& to, const Truth& zeroTarget) {
    double a = CBreskDoc::Azimuth(to.y - from.y, to.x - from.x) -
               CBreskDoc::Azimuth(zeroTarget.y - from.y, zeroTarget.x - from.x);
    if (a < 0) a += 2 * kPi;
    return CBreskDoc::RadToDms(a);
}

// Each station observes its targets with directions counted from the first one.
std::vector<CObservation> Sightings(const std::map<std::string, Truth>& t, const char* station,
                                    std::initializer_list<const char*> targets) {
    std::vector<CObservation> obs;
    const Truth& s = t.at(station);
    const Truth& zero = t.at(*targets.begin());
    for (const char* target : targets) obs.push_back(Obs(target, Direction(s, t.at(target), zero)));
    return obs;
}

using Snapshot = std::vector<std::tuple<std::string, short, double, double>>;

Snapshot Take(const CBreskDoc& doc) {
    Snapshot s;
    for (const CStation& st : doc.m_Stations) s.emplace_back(st.m_Name, st.m_Type, st.m_Y, st.m_X);
    return s;
}

const std::map<std::string, Truth> kChainTruth = {
    {"P1", {"P1", 1000, 2000}}, {"A", {"A", 1400, 2600}}, {"B", {"B", 1900, 2050}},
    {"C", {"C", 2350, 2700}},   {"D", {"D", 2800, 2100}}, {"P2", {"P2", 3300, 2650}},
    {"E", {"E", 1600, 2900}},
};

// Four triangles P1-A-B, A-B-C, B-C-D, C-D-P2 with every side observed from both ends by directions. P1
// is known in plane and height, B in height only, P2 in plane; the new points hold stale values. E, fixed
// by B and C, lies on the line from P1 through A, so that its later pair (P1, A) meets under an angle of
// 0 at P1 and fixes no point.
void Chain(CBreskDoc& doc) {
    const auto& t = kChainTruth;
    doc.m_Stations = {Point("P1", 11, 1000, 2000, 10), Point("A", 0, 11, 22), Point("B", 1, 33, 44, 50),
                      Point("C", 0, 55, 66), Point("D", 0, 77, 88), Point("P2", 10, 3300, 2650), Point("E", 0, 99, 111)};
    doc.m_Stations[0].m_Obs = Sightings(t, "P1", {"A", "B"});
    doc.m_Stations[0].m_Obs.push_back(Obs("E", doc.m_Stations[0].m_Obs[0].m_Direction));
    doc.m_Stations[1].m_Obs = Sightings(t, "A", {"P1", "B", "C", "E"});
    doc.m_Stations[2].m_Obs = Sightings(t, "B", {"P1", "A", "C", "D", "E"});
    doc.m_Stations[3].m_Obs = Sightings(t, "C", {"A", "B", "D", "P2", "E"});
    doc.m_Stations[4].m_Obs = Sightings(t, "D", {"B", "C", "P2"});
    doc.m_Stations[5].m_Obs = Sightings(t, "P2", {"C", "D"});
    doc.m_Stations[6].m_Obs = Sightings(t, "E", {"B", "C", "P1", "A"});
}

const char* const kChainFailed = "已知条件不够，近似坐标至少有一个点无法推算！";
const char* const kTraverseFailed = "数据不够，推算近似坐标失败！";

}  // namespace

// The chain is computed in a provisional frame and fitted onto P1 and P2: with exact directions every new
// point comes back to its true place, P2 keeps its coordinates exactly and every type code is as before.
TEST(TriangleChain, ExactChainComesBackToItsCoordinates) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    Chain(doc);
    doc.m_PlaneM0 = 0.8;  // an adjustment of the points before the command
    doc.OnCalcTriangleChain();
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    EXPECT_EQ(doc.m_ApproxReady, 1);
    EXPECT_FALSE(doc.HasPlaneResult());  // the points moved: the result is gone
    for (const CStation& st : doc.m_Stations) {
        SCOPED_TRACE(st.m_Name);
        EXPECT_NEAR(st.m_Y, kChainTruth.at(st.m_Name).y, 1e-6);
        EXPECT_NEAR(st.m_X, kChainTruth.at(st.m_Name).x, 1e-6);
    }
    const CStation& p2 = doc.m_Stations[5];
    EXPECT_EQ(p2.m_Y, 3300);
    EXPECT_EQ(p2.m_X, 2650);
    std::vector<short> types;
    for (const CStation& st : doc.m_Stations) types.push_back(st.m_Type);
    EXPECT_EQ(types, (std::vector<short>{11, 0, 1, 0, 0, 10, 0}));
    EXPECT_EQ(doc.m_Stations[2].m_H, 50);
    // The station list shows X and Y of every point without known plane coordinates, and only those.
    std::map<std::pair<int, int>, std::string> cells;
    for (int i : {1, 2, 3, 4, 6}) {
        cells[{i, 3}] = bresk::Format("%.4f", kChainTruth.at(doc.m_Stations[i].m_Name).x);
        cells[{i, 4}] = bresk::Format("%.4f", kChainTruth.at(doc.m_Stations[i].m_Name).y);
    }
    EXPECT_EQ(ui.cells, cells);
}

// Whatever stops the chain, every coordinate and type code is as it was before the command (the
// provisional point included), no coordinate is left non-finite, and the station list shows the points'
// own values.
TEST(TriangleChain, ChainThatCannotBeComputedChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> build;
        std::vector<std::string> messages;
        int ready;  // m_ApproxReady afterwards (1 before the command)
    } cases[] = {
        {"D and P2 out of reach",
         [](CBreskDoc& d) {
             Chain(d);
             d.m_Stations[3].m_Obs = Sightings(kChainTruth, "C", {"A", "B"});
             d.m_Stations[4].m_Obs = Sightings(kChainTruth, "D", {"B", "P2"});
         },
         {kChainFailed},
         0},
        // S is seen from P1 in the direction of Q (0°), or under angles at P1 and Q that add up to 180°
        // (parallel rays): neither pair fixes a point.
        {"rays along the base",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("P1", 10, 0, 0), Point("Q", 0, 5, 6), Point("S", 0, 7, 8), Point("P2", 10, 100, 100)};
             d.m_Stations[0].m_Obs = {Obs("Q", 10), Obs("S", 10)};
             d.m_Stations[1].m_Obs = {Obs("P1", 0), Obs("S", 30)};
             d.m_Stations[2].m_Obs = {Obs("P1", 0), Obs("Q", 30)};
             d.m_Stations[3].m_Obs = {Obs("Q", 0), Obs("S", 20)};
         },
         {kChainFailed},
         0},
        {"parallel rays",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("P1", 10, 0, 0), Point("Q", 0, 5, 6), Point("S", 0, 7, 8), Point("P2", 10, 100, 100)};
             d.m_Stations[0].m_Obs = {Obs("Q", 0), Obs("S", 60)};
             d.m_Stations[1].m_Obs = {Obs("S", 0), Obs("P1", 120)};
             d.m_Stations[2].m_Obs = {Obs("P1", 0), Obs("Q", 30)};
             d.m_Stations[3].m_Obs = {Obs("Q", 0), Obs("S", 20)};
         },
         {kChainFailed},
         0},
        {"every target of P1 known",
         [](CBreskDoc& d) {
             Chain(d);
             d.m_Stations.push_back(Point("K3", 10, 900, 1500));
             d.m_Stations[0].m_Obs = {Obs("P2", 0), Obs("K3", 40)};
         },
         {"已知点P1的照准点均为已知点，无法推算三角锁！"},
         1},
        {"no second known point with two observations",
         [](CBreskDoc& d) {
             Chain(d);
             d.m_Stations[5].m_Obs.pop_back();
         },
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        c.build(doc);
        doc.m_ApproxReady = 1;
        const Snapshot before = Take(doc);
        doc.m_PlaneM0 = 0.8;
        doc.OnCalcTriangleChain();
        EXPECT_EQ(ui.Texts(), c.messages);
        EXPECT_EQ(doc.m_ApproxReady, c.ready);
        EXPECT_EQ(Take(doc), before);
        EXPECT_TRUE(doc.HasPlaneResult());  // nothing moved, the result stands
        for (const auto& [cell, text] : ui.cells) {
            const CStation& st = doc.m_Stations[cell.first];
            EXPECT_EQ(text, bresk::Format("%.4f", cell.second == 3 ? st.m_X : st.m_Y));
        }
    }
}

namespace {

// A traverse from known A to known E through B, C and D. Each station's zero direction points back, the
// other direction forward; sides are measured forward, the last one only from E back to D.
void Traverse(CBreskDoc& doc, const std::vector<Truth>& t) {
    doc.m_Stations.clear();
    for (size_t k = 0; k < t.size(); ++k) {
        const bool end = k == 0 || k + 1 == t.size();
        doc.m_Stations.push_back(Point(t[k].name, end ? 10 : 0, end ? t[k].y : 0, end ? t[k].x : 0));
    }
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        const double side = std::hypot(t[k + 1].y - t[k].y, t[k + 1].x - t[k].x);
        if (k + 2 == t.size()) {
            doc.m_Stations[k].m_Obs.push_back(Obs(t[k - 1].name, 0));
            doc.m_Stations[k].m_Obs.push_back(Obs(t[k + 1].name, Direction(t[k], t[k + 1], t[k - 1])));
            doc.m_Stations[k + 1].m_Obs = {Obs(t[k].name, 0, side)};
        } else if (k == 0) {
            doc.m_Stations[k].m_Obs = {Obs(t[k + 1].name, 0, side)};
        } else {
            doc.m_Stations[k].m_Obs = {Obs(t[k - 1].name, 0),
                                       Obs(t[k + 1].name, Direction(t[k], t[k + 1], t[k - 1]), side)};
        }
    }
}

const std::vector<Truth> kBent = {
    {"A", 500, 1000}, {"B", 620, 1180}, {"C", 800, 1210}, {"D", 930, 1100}, {"E", 1100, 1150}};

}  // namespace

// Exact angles and sides: the traverse turned onto its closing chord puts every point in its true place;
// a straight traverse lies on the chord.
TEST(NonorientedTraverse, ExactTraverseLandsOnItsPoints) {
    auto along = [](double s) { return Truth{"", 100 + s * std::sin(kPi / 6), 200 + s * std::cos(kPi / 6)}; };
    std::vector<Truth> straight = {along(0), along(100), along(250), along(370), along(500)};
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int k = 0; k < 5; ++k) straight[k].name = names[k];

    for (const auto& truth : {kBent, straight}) {
        SCOPED_TRACE(truth[1].y);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        Traverse(doc, truth);
        doc.m_PlaneM0 = 0.8;
        doc.OnCalcNonorientedTraverse();
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(doc.m_ApproxReady, 1);
        EXPECT_FALSE(doc.HasPlaneResult());
        EXPECT_EQ(doc.m_NonOriented, 1);
        for (size_t k = 0; k < truth.size(); ++k) {
            EXPECT_NEAR(doc.m_Stations[k].m_Y, truth[k].y, 1e-6) << truth[k].name;
            EXPECT_NEAR(doc.m_Stations[k].m_X, truth[k].x, 1e-6) << truth[k].name;
        }
        EXPECT_EQ(doc.m_Stations[4].m_Y, truth[4].y);  // known points are not moved
        EXPECT_EQ(ui.cells.size(), 6u);
        EXPECT_EQ(ui.cells[std::make_pair(2, 4)], bresk::Format("%.4f", doc.m_Stations[2].m_Y));
    }
}

// Anything the traverse lacks stops it before a point is moved.
TEST(NonorientedTraverse, MissingDataChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> spoil;
    } cases[] = {
        {"a side without distance", [](CBreskDoc& d) { d.m_Stations[2].m_Obs[1].m_RedDistance = 0; }},
        {"an angle without directions", [](CBreskDoc& d) { d.m_Stations[2].m_Obs[1].m_RedDirection = 0; }},
        {"a side only measured back, as 0", [](CBreskDoc& d) { d.m_Stations[4].m_Obs[0].m_RedDistance = 0; }},
        {"end point without known coordinates", [](CBreskDoc& d) { d.m_Stations[4].m_Type = 0; }},
        {"traverse closing on its start",
         [](CBreskDoc& d) {
             d.m_Stations[4].m_Y = d.m_Stations[0].m_Y;
             d.m_Stations[4].m_X = d.m_Stations[0].m_X;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        Traverse(doc, kBent);
        c.spoil(doc);
        doc.m_ApproxReady = 1;
        doc.m_PlaneM0 = 0.8;
        const Snapshot before = Take(doc);
        doc.OnCalcNonorientedTraverse();
        EXPECT_TRUE(doc.HasPlaneResult());
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{kTraverseFailed});
        EXPECT_EQ(doc.m_ApproxReady, 0);
        EXPECT_EQ(doc.m_NonOriented, 0);
        EXPECT_EQ(Take(doc), before);
        EXPECT_TRUE(ui.cells.empty());
    }
}

TEST(NonorientedTraverse, SinglePointChangesNothing) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 10, 5, 6)};
    doc.m_PlaneM0 = 0.8;
    doc.OnCalcNonorientedTraverse();
    EXPECT_TRUE(doc.HasPlaneResult());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(doc.m_ApproxReady, 1);
    EXPECT_EQ(Take(doc), (Snapshot{{"A", 10, 5, 6}}));
}
