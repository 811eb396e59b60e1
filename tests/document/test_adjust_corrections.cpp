// The adjustment command on the networks that used to defeat it: stations whose first reading lies near
// 180°, passes that are refused or run away after earlier passes moved the points, two-way trigonometric
// heighting, distance weights that cannot be formed, and projects beyond 32767 points.
#include "Gbk.h"
#include "IndependentLs.h"
#include "RecordingUi.h"
#include "Numbers.h"
#include "TestUtil.h"
#include "NetFixture.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace indep;

namespace {

constexpr double kSec = kPi / 648000;
const char* const kBadData = "数据输入有误或数据不完整！";

using netfix::Obs;
using netfix::Point;

// Known A, B, C and new P (Y east, X north); every point observes the three others by direction, the
// first reading of each station being `first` (radians), the others carrying ±1" of noise. P starts 5 cm
// off its true place.
void HalfTurnNet(CBreskDoc& doc, double first) {
    doc.DeleteContents();
    const double y[] = {0, 0, 1000, 400}, x[] = {0, 1000, 0, 600};
    const char* names[] = {"A", "B", "C", "P"};
    for (int i = 0; i < 4; ++i)
        doc.m_Stations.push_back(Point(names[i], i < 3 ? 10 : 0, y[i] + (i == 3 ? 0.03 : 0), x[i] + (i == 3 ? -0.04 : 0)));
    const double noise[] = {0, 1, -1, 0, -1, 1, 0, 1, 1, 0, -1, -1};
    int k = 0;
    for (int s = 0; s < 4; ++s) {
        double zero = 0;
        bool firstObs = true;
        for (int t = 0; t < 4; ++t) {
            if (t == s) continue;
            const double az = CBreskDoc::Azimuth(y[t] - y[s], x[t] - x[s]);
            if (firstObs) zero = az;
            double r = az - zero + first + noise[k++] * kSec;
            while (r < 0) r += 2 * kPi;
            while (r >= 2 * kPi) r -= 2 * kPi;
            doc.m_Stations[s].m_Obs.push_back(Obs(names[t], CBreskDoc::RadToDms(r)));
            if (firstObs) doc.m_Stations[s].m_Obs.back().m_Direction = first == 0 ? 0 : CBreskDoc::RadToDms(first);
            firstObs = false;
        }
    }
    doc.ResetReducedValues();
}

// Opens the sample (examples/<file>.txt) with the first "line" changed to "changed", written to path:
// read, checked, with its approximations computed.
testing::AssertionResult OpenChangedSample(CBreskDoc& doc, const char* file, const char* line, const char* changed,
                                           const std::string& path) {
    if (!testutil::WriteExampleChanged(file, line, changed, path))
        return testing::AssertionFailure() << file << " has no " << line;
    if (!doc.OpenDataFile(path)) return testing::AssertionFailure() << "the changed " << file << " does not open";
    if (doc.m_ApproxReady != 1) return testing::AssertionFailure() << "the changed " << file << " has no approximations";
    return testing::AssertionSuccess();
}

}  // namespace

TEST(AdjustCorrections, FirstReadingAnywhereGivesTheSameAdjustment) {
    // The equations' constants of a station are its orientation offset plus small misclosures; with the
    // first reading near 180° the offset is near ±π, and each constant must stay on the same side.
    struct Case {
        const char* reading;
        double dms;
    } cases[] = {{"0°", 0},           {"90°", 90},           {"179°59'59\"", 179.5959}, {"180°", 180},
                 {"180°00'03\"", 180.0003}, {"270°", 270}, {"359°59'59\"", 359.5959}};
    // Per scheme (repeated passes, one pass) the coordinates and m0 of the first reading 0°.
    std::map<int, std::vector<double>> ref;
    for (const Case& c : cases) {
        for (int mothed : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.reading << " Mothed " << mothed);
            CRecordingUi ui;
            CBreskDoc doc;
            HalfTurnNet(doc, c.dms == 0 ? 0 : CBreskDoc::DmsToRad(c.dms));
            doc.m_Mothed = mothed;
            const PlaneCheck check = IndependentPlane(doc);
            doc.OnCalcLsq();
            EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
            const CStation& p = doc.m_Stations[3];
            if (mothed == 1) {
                EXPECT_NEAR(p.m_Y, check.Y[0], 1e-7);
                EXPECT_NEAR(p.m_X, check.X[0], 1e-7);
                EXPECT_NEAR(doc.m_PlaneM0, check.m0, 1e-6);
            }
            EXPECT_NEAR(p.m_Y, 400, 0.01);
            EXPECT_NEAR(p.m_X, 600, 0.01);
            if (!ref.count(mothed)) ref[mothed] = {p.m_Y, p.m_X, doc.m_PlaneM0};
            EXPECT_NEAR(p.m_Y, ref[mothed][0], 1e-7);
            EXPECT_NEAR(p.m_X, ref[mothed][1], 1e-7);
            EXPECT_NEAR(doc.m_PlaneM0, ref[mothed][2], 1e-6);
        }
    }
    const double refM0 = ref[1][2];
    EXPECT_GT(refM0, 0.3);
    EXPECT_LT(refM0, 2);
}

namespace {

// A distance network whose new points N3, N4 and N5 start kilometres from their places: its passes
// wander off, the unit-weight error growing pass after pass, and a later pass meets a singular system.
void RunawayNet(CBreskDoc& doc) {
    doc.DeleteContents();
    doc.m_Stations = {Point("N0", 10, 814.1939, 1300.9064), Point("N1", 10, 919.8341, 165.4214),
                      Point("N2", 10, 134.5104, 426.1328),  Point("N3", 0, -1003.6449, 2031.5452),
                      Point("N4", 0, 1201.2949, 1731.4244), Point("N5", 0, 1790.1734, -594.9298)};
    doc.m_Stations[0].m_Obs = {Obs("N3", 0, 738.9855), Obs("N4", 0, 846.4840)};
    doc.m_Stations[1].m_Obs = {Obs("N4", 0, 1900.2770)};
    doc.m_Stations[2].m_Obs = {Obs("N3", 0, 1303.9199), Obs("N4", 0, 1532.7818)};
    doc.m_Stations[3].m_Obs = {Obs("N5", 0, 425.9531)};
    doc.m_Stations[4].m_Obs = {Obs("N5", 0, 1986.0887)};
    doc.ResetReducedValues();
}

// Known A, B, C around new P and Q, distances only, placed 3400 km north of the origin while P and Q
// were left at 0,0 by an approximation that could not place them.
void FarOffNet(CBreskDoc& doc) {
    doc.DeleteContents();
    const double oy = 500000, ox = 3400000;
    const double ty[] = {1000, 2000, 1500, 1500, 1800}, tx[] = {1000, 1000, 2000, 1400, 1700};
    const char* names[] = {"A", "B", "C", "P", "Q"};
    for (int i = 0; i < 5; ++i) doc.m_Stations.push_back(Point(names[i], i < 3 ? 10 : 0, i < 3 ? oy + ty[i] : 0, i < 3 ? ox + tx[i] : 0));
    auto d = [&](int a, int b) { return std::hypot(ty[a] - ty[b], tx[a] - tx[b]); };
    doc.m_Stations[0].m_Obs = {Obs("P", 0, d(0, 3) + 0.002)};
    doc.m_Stations[1].m_Obs = {Obs("P", 0, d(1, 3) - 0.003), Obs("Q", 0, d(1, 4) + 0.001)};
    doc.m_Stations[2].m_Obs = {Obs("P", 0, d(2, 3) + 0.001), Obs("Q", 0, d(2, 4) - 0.002)};
    doc.m_Stations[3].m_Obs = {Obs("Q", 0, d(3, 4) + 0.003)};
    doc.ResetReducedValues();
}

// Four known points all "measure" 1 m to a point hundreds of metres away: a gross blunder whose passes
// drift, the unit-weight error growing by several per cent a pass.
void BlunderNet(CBreskDoc& doc) {
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("C", 10, 0, 1000),
                      Point("D", 10, 1000, 1300), Point("N", 0, 500, 600)};
    for (int i = 0; i < 4; ++i) doc.m_Stations[i].m_Obs = {Obs("N", 0, 1.0)};
    doc.ResetReducedValues();
}

// Four known points L metres north, east, south and west of P all measure a distance d to it, and P
// starts at (y, x), off its place between them. Each pass leaves P at |L − d| / L of its distance
// before: on the other side when d < L, passes that wobble about the solution, and on the same side when
// d > L, passes that creep up to it; their corrections shrink by that ratio a pass. The distances weigh
// as measured to a micrometre, so that on a small network the unit-weight error, large with so gross a
// misfit, still changes by more than its threshold while the corrections are within a millimetre.
void CentredNet(CBreskDoc& doc, double L, double d, double y, double x) {
    doc.DeleteContents();
    doc.m_MO = 2.5, doc.m_MS = 0.001, doc.m_MR = 0, doc.m_DisMethod = 0;
    doc.m_Stations = {Point("A", 10, 0, L), Point("B", 10, L, 0), Point("C", 10, 0, -L), Point("D", 10, -L, 0),
                      Point("P", 0, y, x)};
    for (int i = 0; i < 4; ++i) doc.m_Stations[i].m_Obs = {Obs("P", 0, d)};
    doc.ResetReducedValues();
}

// Sides of 1 km measured far shorter, P starting 24 m off (20 m east, 14 m north).
void WobblingNet(CBreskDoc& doc, double d) { CentredNet(doc, 1000, d, 20, 14); }

// New points N3..N6 start kilometres off in a distance network; the passes settle into swinging
// between two false solutions 21 m apart, the swing growing a little, without the unit-weight error
// running away.
void SwingingNet(CBreskDoc& doc) {
    doc.DeleteContents();
    doc.m_Stations = {Point("N0", 10, 993.6611, 545.8673),   Point("N1", 10, 1114.0309, 1869.1109),
                      Point("N2", 10, 1565.3275, 132.4359),  Point("N3", 0, 3366.2572, 9506.5347),
                      Point("N4", 0, -7741.8774, 1280.0733), Point("N5", 0, 9418.3073, -2331.2790),
                      Point("N6", 0, 4089.1828, -3300.7614)};
    doc.m_Stations[0].m_Obs = {Obs("N3", 0, 372.0730), Obs("N4", 0, 900.8590), Obs("N5", 0, 741.1504), Obs("N6", 0, 377.3853)};
    doc.m_Stations[1].m_Obs = {Obs("N3", 0, 1650.7335), Obs("N6", 0, 1525.6180)};
    doc.m_Stations[2].m_Obs = {Obs("N3", 0, 815.6835), Obs("N4", 0, 1204.2933), Obs("N5", 0, 36.3203), Obs("N6", 0, 332.4432)};
    doc.m_Stations[3].m_Obs = {Obs("N4", 0, 1269.2648), Obs("N5", 0, 844.4486)};
    doc.m_Stations[4].m_Obs = {Obs("N5", 0, 1233.6150), Obs("N6", 0, 979.3178)};
    doc.m_Stations[5].m_Obs = {Obs("N6", 0, 368.6711)};
    doc.ResetReducedValues();
}

}  // namespace

// Passes that have not settled after fifty, whose last moved no point by more than a millimetre, keep
// the last pass and say so; the list shows where it left P. Each pass is also run on its own, fifty
// times over, to see what the last one moved. P's place between the known points is where the passes
// head for, by symmetry; a pass moving P by c with the ratio r = (d − L) / L leaves it c·|r| / |1 − r|
// off it, under half a millimetre when wobbling, 6 mm when creeping.
TEST(AdjustCorrections, PassesWithinAMillimetreAtFiftyKeepTheirLast) {
    struct Case {
        const char* what;
        double L, d, y, x;
        double moved;  // by the last pass, mm
    } cases[] = {
        {"wobbling by 10 % less a pass", 10, 1, 0.08, 0.04, 0.973},
        {"creeping by 10 % less a pass", 10, 19, 1, 0.5, 0.675},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc single;
        CentredNet(single, c.L, c.d, c.y, c.x);
        single.m_Mothed = 0;
        single.CountPoints();
        CStation before;
        for (int i = 0; i < CBreskDoc::kMaxAdjustPasses; ++i) {
            before = single.m_Stations[4];
            ASSERT_EQ(single.AdjustPlanePart(), 1);
        }
        const CStation& last = single.m_Stations[4];
        EXPECT_NEAR(std::hypot(last.m_Y - before.m_Y, last.m_X - before.m_X) * 1000, c.moved, 0.001);
        ASSERT_TRUE(ui.boxes.empty());

        CBreskDoc doc;
        CentredNet(doc, c.L, c.d, c.y, c.x);
        doc.CountPoints();
        EXPECT_EQ(doc.AdjustPlanePart(), CBreskDoc::kMaxAdjustPasses);
        EXPECT_FALSE(doc.AdjustFailed());
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"平面平差迭代50次后单位权中误差仍未稳定，采用最后一次的平差结果！"});
        const CStation& p = doc.m_Stations[4];
        EXPECT_EQ(p.m_Y, last.m_Y);
        EXPECT_EQ(p.m_X, last.m_X);
        EXPECT_EQ((ui.cells[{4, 3}]), bresk::Format("%.4f", p.m_X));
        const double r = (c.d - c.L) / c.L, off = c.moved * std::fabs(r) / std::fabs(1 - r);
        EXPECT_NEAR(std::hypot(p.m_Y, p.m_X) * 1000, off, 0.02 * off);
        EXPECT_GT(doc.m_PlaneM0, 0);
        EXPECT_GT(doc.PlaneCofactorSize(), 0);
    }
}

// Passes that run away, reach fifty with corrections that did not shrink by a tenth over the last ten
// (wobbling by 0.5 % less a pass, or swinging between false solutions), or reach fifty with the last
// still moving a point by more than a millimetre, put back every coordinate and show no result; the
// message names the point the last pass moved farthest, with the length of its correction.
TEST(AdjustCorrections, RunawayPassesPutEverythingBack) {
    const char* const diverged = "平面平差迭代发散，无法收敛！";
    const char* const unsettled = "平面平差迭代50次后仍未收敛！";
    struct Case {
        const char* what;
        void (*build)(CBreskDoc&);
        int mothed;
        const char* headline;
        const char* point;
        const char* moved;
    } cases[] = {
        {"repeated passes whose unit-weight error keeps growing", RunawayNet, 1, diverged, "N5", "302.6公里"},
        {"a gross blunder", BlunderNet, 1, diverged, "N", "688.750米"},
        {"a single pass moving points by more than the network's extent", FarOffNet, 0, diverged, "Q", "7396.3公里"},
        {"fifty passes wobbling by 0.5 % less a pass", [](CBreskDoc& d) { WobblingNet(d, 5); }, 1, diverged, "P", "39.609米"},
        {"fifty passes swinging between false solutions", SwingingNet, 1, diverged, "N5", "21.009米"},
        {"fifty passes wobbling by 3 % less a pass, 5 m off at the end", [](CBreskDoc& d) { WobblingNet(d, 30); }, 1,
         unsettled, "P", "10.978米"},
        {"fifty passes wobbling by 10 % less a pass, the last just over a millimetre",
         [](CBreskDoc& d) { CentredNet(d, 10, 1, 0.084, 0.042); }, 1, unsettled, "P", "1.02毫米"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        c.build(doc);
        doc.m_Mothed = c.mothed;
        const std::vector<CStation> before = doc.m_Stations;
        doc.OnCalcLsq();
        ASSERT_EQ(ui.Texts(), std::vector<std::string>{std::string(c.headline) + "\n最后一次迭代中改正数最大的是点“" +
                                                       c.point + "”（" + c.moved +
                                                       "），请首先检查与它有关的已知数据、观测值和近似坐标。\n"
                                                       "已恢复平差前的坐标和高程，本次平差没有结果。"});
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(doc.m_Stations[i].m_Y, before[i].m_Y) << i;
            EXPECT_EQ(doc.m_Stations[i].m_X, before[i].m_X) << i;
            // A cell written by a pass shows the point's value again.
            if (ui.cells.count({static_cast<int>(i), 3})) {
                EXPECT_EQ((ui.cells[{static_cast<int>(i), 3}]), bresk::Format("%.4f", before[i].m_X));
            }
        }
        EXPECT_FALSE(doc.HasPlaneResult());
        EXPECT_EQ(doc.m_MaxPointError, 0);
    }
    // Passes that start as far off and settle are left to settle.
    CRecordingUi ui;
    CBreskDoc doc;
    FarOffNet(doc);
    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_NEAR(doc.m_Stations[3].m_Y, 501500, 0.01);
    EXPECT_NEAR(doc.m_Stations[4].m_X, 3401700, 0.01);
}

// The samples with a known point's coordinate wrong by kilometres. Passes of the combined network that
// swing between places kilometres apart (南塔's X) or still move points kilometres at their fiftieth
// (北塔's X, their corrections shrinking a little each pass), and passes of the triangulation network
// whose solve breaks down on the way: the command gives back every coordinate and height it started
// from before it says so, shows no result and names the point the last pass that solved moved
// farthest. A height wrong by 5 km only makes a large unit-weight error: the height part is linear,
// settles in its second pass and keeps its result.
TEST(AdjustCorrections, SampleWithAKnownPointFarOffLeavesNoResult) {
    testutil::TempDir dir;
    const char* const brokeDown = "平面平差第#次迭代时法方程无法求解，无法收敛！";
    struct Case {
        const char* what;
        const char* file;
        const char* line;      // the start of the point's line in the sample
        const char* changed;   // as changed
        const char* headline;  // the box's first line, # for the number of a pass; nullptr: the result stands
        const char* point;
    } cases[] = {
        {"南塔's X not a number (read as 0)", "combined", "南塔,11,3421012.437100,", "南塔,11,NaN,",
         "平面平差迭代发散，无法收敛！", "新村"},
        {"南塔's X 10 km off", "combined", "南塔,11,3421012.437100,", "南塔,11,3431012.437100,",
         "平面平差迭代发散，无法收敛！", "新村"},
        {"北塔's X 10 km off", "combined", "北塔,11,3422668.925300,", "北塔,11,3432668.925300,",
         "平面平差迭代50次后仍未收敛！", "岔口"},
        {"龙泉寺's X 10 km off", "triangulation", "龙泉寺,10,3516295.445400,", "龙泉寺,10,3526295.445400,", brokeDown,
         "松林"},
        {"龙泉寺's X 100 km off", "triangulation", "龙泉寺,10,3516295.445400,", "龙泉寺,10,3616295.445400,", brokeDown,
         "松林"},
        {"龙泉寺's X not a number (read as 0)", "triangulation", "龙泉寺,10,3516295.445400,", "龙泉寺,10,NaN,",
         brokeDown, "松林"},
        {"南塔's H 5 km off", "combined", "南塔,11,3421012.437100,467318.269400,86.412700,",
         "南塔,11,3421012.437100,467318.269400,5086.412700,", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(OpenChangedSample(doc, c.file, c.line, c.changed, dir.File("net.txt")));
        ui.boxes.clear();
        ui.cells.clear();
        const std::vector<CStation> before = doc.m_Stations;
        // What the document and the station list hold while the box is up.
        auto asBefore = [&] {
            for (size_t i = 0; i < before.size(); ++i) {
                const CStation& st = doc.m_Stations[i];
                if (st.m_Y != before[i].m_Y || st.m_X != before[i].m_X || st.m_H != before[i].m_H) return false;
                const int row = static_cast<int>(i);
                if (ui.cells.count({row, 3}) && (ui.cells[{row, 3}] != bresk::Format("%.4f", before[i].m_X) ||
                                                 ui.cells[{row, 4}] != bresk::Format("%.4f", before[i].m_Y)))
                    return false;
            }
            return true;
        };
        std::vector<bool> restoredAtBox;
        ui.onBox = [&](const std::string&) { restoredAtBox.push_back(asBefore()); };
        doc.OnCalcLsq();
        if (!c.headline) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
            EXPECT_GT(doc.m_HeightM0, 1000);
            EXPECT_NEAR(doc.m_PlaneM0, 2.011718, 1e-6);  // the sample's own
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(restoredAtBox, std::vector<bool>{true});
        const std::string& box = ui.boxes[0].text;
        // The first line up to the number of the pass, the number, the rest of the line and the point.
        const std::string headline = c.headline;
        const size_t hash = headline.find('#');
        const std::string head = headline.substr(0, hash);
        ASSERT_EQ(box.substr(0, head.size()), head) << box;
        size_t at = head.size();
        if (hash != std::string::npos) {
            const size_t digits = box.find_first_not_of("0123456789", at);
            ASSERT_GT(digits, at) << box;
            EXPECT_GT(std::stoi(box.substr(at, digits - at)), 1) << box;
            at = digits;
        }
        const std::string rest = (hash == std::string::npos ? std::string() : headline.substr(hash + 1)) +
                                 "\n最后一次迭代中改正数最大的是点“" + c.point + "”（";
        EXPECT_EQ(box.substr(at, rest.size()), rest) << box;
        const std::string tail = "公里），请首先检查与它有关的已知数据、观测值和近似坐标。\n已恢复平差前的坐标和高程，本次平差没有结果。";
        ASSERT_GT(box.size(), tail.size());
        EXPECT_EQ(box.substr(box.size() - tail.size()), tail) << box;
        EXPECT_TRUE(asBefore());
        EXPECT_GT(ui.cells.size(), 0u);  // the passes wrote the cells, which show the start again
        EXPECT_EQ(doc.m_PlaneM0, -1);
        EXPECT_EQ(doc.m_HeightM0, -1);
        EXPECT_EQ(doc.PlaneCofactorSize(), 0);
        EXPECT_EQ(doc.m_MaxPointError, 0);
    }
}

// The samples with a known point hundreds of metres off: the unit-weight error is tens of thousands of
// seconds and settles while each pass still moves the points by centimetres, by half as much as the pass
// before. The passes go on until the last moves no point by more than a millimetre: what remains after
// a pass that halves it is about that pass's correction, so the points end within two millimetres of the
// least-squares solution of the same data (where they stood up to 10 cm from it), and pressing 平差
// again moves none of them by more than a millimetre.
TEST(AdjustCorrections, SampleWithAKnownPointHundredsOfMetresOffSettles) {
    testutil::TempDir dir;
    const char* const lq = "龙泉寺,10,3516295.445400,442081.991500,";
    const char* const bt = "北塔,11,3422668.925300,467611.583200,";
    struct Case {
        const char* what;
        const char* file;
        const char* line;     // the start of the point's line in the sample
        const char* changed;  // as changed
    } cases[] = {
        {"龙泉寺's X 1 km larger", "triangulation", lq, "龙泉寺,10,3517295.445400,442081.991500,"},
        {"龙泉寺's X 1 km smaller", "triangulation", lq, "龙泉寺,10,3515295.445400,442081.991500,"},
        {"龙泉寺's Y 1 km larger", "triangulation", lq, "龙泉寺,10,3516295.445400,443081.991500,"},
        {"北塔's X 200 m larger", "combined", bt, "北塔,11,3422868.925300,467611.583200,"},
        {"北塔's X 200 m smaller", "combined", bt, "北塔,11,3422468.925300,467611.583200,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(OpenChangedSample(doc, c.file, c.line, c.changed, dir.File("net.txt")));
        ui.boxes.clear();
        const PlaneCheck check = IndependentPlane(doc);
        doc.OnCalcLsq();
        ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        EXPECT_GT(doc.m_PlaneM0, 10000);
        double off = 0;
        int k = 0;
        for (const CStation& st : doc.m_Stations)
            if (!st.PlaneKnown()) off = std::max(off, std::hypot(st.m_Y - check.Y[k], st.m_X - check.X[k])), ++k;
        EXPECT_EQ(k, check.u);
        EXPECT_LE(off, 2 * CBreskDoc::kSettledCorrection);

        const std::vector<CStation> first = doc.m_Stations;
        doc.OnCalcLsq();
        ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        double moved = 0;
        for (size_t i = 0; i < first.size(); ++i)
            moved = std::max(moved, std::hypot(doc.m_Stations[i].m_Y - first[i].m_Y, doc.m_Stations[i].m_X - first[i].m_X));
        EXPECT_LE(moved, CBreskDoc::kSettledCorrection);
    }
}

TEST(AdjustCorrections, FailedHeightPartPutsBackThePlanePartToo) {
    // The plane part settles, then the height part meets two new heights tied only to each other: the
    // command changes nothing, and results of an earlier command come back, the plane part's before the
    // message shows.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 11, 0, 0, 100), Point("B", 11, 1000, 0, 101), Point("C", 11, 500, 900, 99),
                      Point("P", 0, 480.12, 400.07, 50), Point("Q", 0, 620, 300, 60)};
    auto dir = [](double fy, double fx, double zy, double zx, double ty, double tx) {
        return CBreskDoc::RadToDms(CBreskDoc::Azimuth(ty - fy, tx - fx) - CBreskDoc::Azimuth(zy - fy, zx - fx));
    };
    doc.m_Stations[0].m_Obs = {Obs("B", 0, 0, 1.002), Obs("P", dir(0, 0, 1000, 0, 480, 400), std::hypot(480, 400)),
                               Obs("Q", dir(0, 0, 1000, 0, 620, 300), std::hypot(620, 300))};
    doc.m_Stations[1].m_Obs = {Obs("A", 0), Obs("P", dir(1000, 0, 0, 0, 480, 400), std::hypot(520, 400)),
                               Obs("Q", dir(1000, 0, 0, 0, 620, 300), std::hypot(380, 300))};
    doc.m_Stations[2].m_Obs = {Obs("A", 0), Obs("P", dir(500, 900, 0, 0, 480, 400)), Obs("Q", dir(500, 900, 0, 0, 620, 300))};
    doc.m_Stations[3].m_Obs = {Obs("Q", 0, std::hypot(140, 100), 10.001)};
    doc.m_Stations[0].m_Obs[0].m_Distance = 1000;  // levelled A–B; the side joins two known points
    doc.ResetReducedValues();
    doc.m_PlaneM0 = 1.25;  // an earlier result
    doc.m_MaxPointError = 0.5;
    const std::vector<CStation> before = doc.m_Stations;
    std::vector<std::string> atBox;  // P's place and cell, and m0, while the box is up
    ui.onBox = [&](const std::string&) {
        atBox = {bresk::Format("%.4f", doc.m_Stations[3].m_X), ui.cells[{3, 3}], bresk::Format("%g", doc.m_PlaneM0)};
    };
    doc.OnCalcLsq();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kBadData});
    EXPECT_EQ(atBox, (std::vector<std::string>{"400.0700", "400.0700", "1.25"}));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(doc.m_Stations[i].m_Y, before[i].m_Y);
        EXPECT_EQ(doc.m_Stations[i].m_X, before[i].m_X);
        EXPECT_EQ(doc.m_Stations[i].m_H, before[i].m_H);
    }
    // The plane pass wrote P's cells; they show the old values again.
    EXPECT_EQ((ui.cells[{3, 3}]), bresk::Format("%.4f", 400.07));
    EXPECT_EQ((ui.cells[{3, 4}]), bresk::Format("%.4f", 480.12));
    EXPECT_EQ(doc.m_PlaneM0, 1.25);
    EXPECT_EQ(doc.m_MaxPointError, 0.5);
    EXPECT_EQ(doc.m_HeightM0, -1);

    // Tie P to A and Q to B: the same command now succeeds in both parts.
    doc.m_Stations[4].m_Obs = {Obs("B", 0, std::hypot(380, 300), 41.003)};
    doc.m_Stations[3].m_Obs.push_back(Obs("A", 0, std::hypot(480, 400), 49.998));
    doc.ResetReducedValues();
    ui.boxes.clear();
    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    EXPECT_TRUE(doc.HasPlaneResult());
    EXPECT_TRUE(doc.HasHeightResult());
    EXPECT_NE(doc.m_PlaneM0, 1.25);
}

TEST(AdjustCorrections, TwoWayTrigonometricPairsCountOnceInTheRedundancy) {
    // Two-way trigonometric heighting leaves each reciprocal pair it averaged as ±(its mean). Checked
    // against an independent solve with one row per pair of weight 2 / L (both legs of equal length here)
    // and one row of weight 1 / L for a leg sighted one way. The legs are sighted 3 mm apart from either
    // end (instrument heights 1.5, target heights 1.6), so that the heighting has a mean to take.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_LevelorAngle = 1;
    doc.m_MothedLevel = 1;
    doc.m_Stations = {Point("A", 11, 0, 0, 100), Point("B", 11, 1500, 200, 112.5), Point("P", 10, 700, 600, 104.9),
                      Point("Q", 10, 1100, 900, 108.1), Point("R", 10, 300, 1300, 96.0)};
    for (CStation& st : doc.m_Stations) st.m_InstHeight = 1.5;
    struct Pair {
        int a, b;
        double L, mean;
        bool twoWay;
    } pairs[] = {{0, 2, 920, 5.0031, true},  {2, 3, 500, 3.1969, true},  {3, 1, 1110, 4.4042, true},
                 {0, 3, 1420, 8.1987, true}, {2, 4, 860, -8.9012, true}, {4, 0, 1330, 3.9978, false}};
    const char* names[] = {"A", "B", "P", "Q", "R"};
    auto sight = [](const char* target, double L, double dh) { return netfix::TrigSight(target, L, dh, 1.5, 1.6); };
    for (const Pair& p : pairs) {
        doc.m_Stations[p.a].m_Obs.push_back(sight(names[p.b], p.L, p.mean + (p.twoWay ? 0.003 : 0)));
        if (p.twoWay) doc.m_Stations[p.b].m_Obs.push_back(sight(names[p.a], p.L, -p.mean + 0.003));
    }
    doc.ResetReducedValues();
    doc.CountPoints();
    ASSERT_TRUE(doc.ComputeTrigHeightDiffs());

    // Independent: unknowns H_P, H_Q, H_R; one row per pair.
    std::vector<double> x = {104.9, 108.1, 96.0};
    auto height = [&](const std::vector<double>& h, int i) { return i < 2 ? doc.m_Stations[i].m_H : h[i - 2]; };
    auto rows = [&](const std::vector<double>& h) {
        std::vector<Row> eq;
        for (const Pair& p : pairs) {
            Row r;
            if (p.b >= 2) r.a.push_back({p.b - 2, 1.0});
            if (p.a >= 2) r.a.push_back({p.a - 2, -1.0});
            r.l = height(h, p.b) - height(h, p.a) - p.mean;
            r.p = (p.twoWay ? 2.0 : 1.0) / (p.L / 1000);
            eq.push_back(r);
        }
        return eq;
    };
    const LsResult ls = SolveLs(x, rows);
    const double m0 = std::sqrt(ls.vpv / (6 - 3));

    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(doc.m_Stations[i + 2].m_H, x[i], 1e-9);
    EXPECT_NEAR(doc.m_HeightM0, m0, 1e-9);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(doc.HeightCofactor(i, j), ls.Q[(i - 1) * 3 + j - 1], 1e-12);

    // The same means typed as ±mean in the legs, nothing sighted, are eleven observations: the heighting
    // averaged none of them, and exact negatives are no sign of a mean. So under levelling too.
    for (const bool trig : {true, false}) {
        SCOPED_TRACE(trig ? "typed, trigonometric heighting" : "levelled");
        CBreskDoc typed;
        typed.DeleteContents();
        typed.m_LevelorAngle = trig;
        typed.m_MothedLevel = 1;
        typed.m_Stations = doc.m_Stations;
        for (CStation& st : typed.m_Stations) {
            st.m_Obs.clear();
            st.m_InstHeight = 0;  // nothing for the heighting to compute
        }
        for (const Pair& p : pairs) {
            typed.m_Stations[p.a].m_Obs.push_back(Obs(names[p.b], 0, p.L, p.mean));
            if (p.twoWay) typed.m_Stations[p.b].m_Obs.push_back(Obs(names[p.a], 0, p.L, -p.mean));
        }
        typed.ResetReducedValues();
        typed.CountPoints();
        if (trig) {
            ASSERT_TRUE(typed.ComputeTrigHeightDiffs());
        }
        typed.OnCalcLsq();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(typed.m_Stations[i + 2].m_H, x[i], 1e-9);
        EXPECT_NEAR(typed.m_HeightM0, std::sqrt(ls.vpv / (11 - 3)), 1e-9);
    }
}

// Six typed legs between three points under two-way trigonometric heighting, nothing for the heighting
// to compute: six observations and two unknowns, a redundancy of 4, though A–B holds exact negatives.
// m0 = 2.5000 mm/√km; 2.5003 with B→A typed −1.2346, so a tenth of a millimetre does not move it by
// the share of one redundancy.
TEST(AdjustCorrections, TypedLegsThatAreExactNegativesCountEach) {
    const char* const kFile =
        "[PARA]\nMO:2.5\nMS:2.0\nMR:2.0\nDistanceError:0.0000\nDistanceMethod:0\nLevelMethod:0\nMothed:1\n"
        "LevelTrigon:1\nTrigonObser:1\nTimes:1\nLevel:2\nLevel1:2\nLimit:2\nFormat:7\n"
        "[STATION]\nA,11,1000.0000,1000.0000,100.0000,0,,\nB,10,2000.0000,1000.0000,,0,,\n"
        "C,10,1500.0000,1800.0000,,0,,\n"
        "[OBSER]\nA,B,,1000.0000,1.2345,,,,,,\nB,A,,1000.0000,%s,,,,,,\nA,C,,900.0000,2.0000,,,,,,\n"
        "C,A,,900.0000,-2.0030,,,,,,\nB,C,,900.0000,0.7700,,,,,,\nC,B,,900.0000,-0.7640,,,,,,\n";
    testutil::TempDir dir;
    for (const auto& [ba, m0mm] : {std::pair<const char*, double>{"-1.2345", 2.5000}, {"-1.2346", 2.5003}}) {
        SCOPED_TRACE(ba);
        CRecordingUi ui;
        const std::string path = dir.File("abc.txt");
        testutil::WriteGbkText(path, bresk::Format(kFile, ba));
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(path));
        doc.OnCalcLsq();
        EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);

        // Independent: unknowns H_B, H_C; one row per leg of weight 1 / L.
        const struct {
            int from, to;
            double L, h;
        } legs[] = {{0, 1, 1.0, 1.2345}, {1, 0, 1.0, bresk::AtoF(ba)}, {0, 2, 0.9, 2.0},
                    {2, 0, 0.9, -2.003}, {1, 2, 0.9, 0.77},             {2, 1, 0.9, -0.764}};
        std::vector<double> x = {101, 102};
        auto H = [&](const std::vector<double>& h, int i) { return i == 0 ? 100.0 : h[i - 1]; };
        const LsResult ls = SolveLs(x, [&](const std::vector<double>& h) {
            std::vector<Row> eq;
            for (const auto& leg : legs) {
                Row r;
                if (leg.to > 0) r.a.push_back({leg.to - 1, 1.0});
                if (leg.from > 0) r.a.push_back({leg.from - 1, -1.0});
                r.l = H(h, leg.to) - H(h, leg.from) - leg.h;
                r.p = 1 / leg.L;
                eq.push_back(r);
            }
            return eq;
        });
        EXPECT_NEAR(doc.m_Stations[1].m_H, x[0], 1e-9);
        EXPECT_NEAR(doc.m_Stations[2].m_H, x[1], 1e-9);
        EXPECT_NEAR(doc.m_HeightM0, std::sqrt(ls.vpv / (6 - 2)), 1e-12);
        EXPECT_NEAR(1000 * doc.m_HeightM0, m0mm, 5e-5);
    }
}

TEST(AdjustCorrections, DistanceWeightsThatCannotBeFormedNameTheSetting) {
    struct Case {
        int method;
        double ms, mr, disError;
        const char* says;  // part of the message; nullptr: the adjustment runs
    } cases[] = {
        {0, 0, 0, 3, "固定误差和比例误差都为0"},
        {2, 5, 5, 0, "边长中误差为0"},
        {0, 0, 5, 0, nullptr},  // a proportional error alone weights every distance
        {0, 5, 0, 0, nullptr},
        {2, 0, 0, 3, nullptr},
        {1, 0, 0, 0, nullptr},  // equal weights need neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " MS " << c.ms << " MR " << c.mr << " DisError " << c.disError);
        CRecordingUi ui;
        CBreskDoc doc;
        HalfTurnNet(doc, 0);
        // Distances from A and B to P.
        doc.m_Stations[0].m_Obs[2].m_Distance = std::hypot(400, 600);
        doc.m_Stations[1].m_Obs[2].m_Distance = std::hypot(400, 400);
        doc.ResetReducedValues();
        doc.m_DisMethod = c.method, doc.m_MS = c.ms, doc.m_MR = c.mr, doc.m_DisError = c.disError;
        const double y = doc.m_Stations[3].m_Y;
        doc.OnCalcLsq();
        if (c.says) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_NE(ui.boxes[0].text.find(c.says), std::string::npos) << ui.boxes[0].text;
            EXPECT_EQ(doc.m_Stations[3].m_Y, y);
            EXPECT_FALSE(doc.HasPlaneResult());
        } else {
            EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
            EXPECT_TRUE(doc.HasPlaneResult());
        }
    }
    // Without distances the distance settings do not matter.
    CRecordingUi ui;
    CBreskDoc doc;
    HalfTurnNet(doc, 0);
    doc.m_DisMethod = 0, doc.m_MS = 0, doc.m_MR = 0;
    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(AdjustCorrections, ProjectBeyond32767PointsOpens) {
    // 33000 known points: the known flags of the approximation were a 16-bit matrix.
    testutil::TempDir dir;
    const std::string path = dir.File("big.txt");
    {
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        for (int i = 0; i < 33000; ++i) doc.m_Stations.push_back(Point(bresk::Format("K%d", i + 1), 10, i % 200 * 100.0, i / 200 * 100.0));
        ASSERT_TRUE(doc.WriteDataFile(path));
    }
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(path));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(doc.m_PointCount, 33000);
    EXPECT_EQ(doc.m_ApproxReady, 1);
    EXPECT_EQ(doc.m_Known.size(), 33000u);
}
