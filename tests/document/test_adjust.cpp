// The least-squares adjustment checked against an independent solve written here (explicit orientation
// unknowns, its own normal equations and Cholesky factorisation), and the command's rules, edge cases
// and precision measures on small hand-checkable networks.
#include "IndependentLs.h"
#include "RecordingUi.h"
#include "Numbers.h"
#include "NetFixture.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace indep;

namespace {

constexpr double kSec = kPi / 648000;  // one second of arc in radians
const char* const kBadData = "数据输入有误或数据不完整！";

using netfix::Obs;
using netfix::Point;

// A recorder that also counts how often each station-list cell was written: every successful pass
// writes the cells of every new point once.
class CCountingUi : public CRecordingUi {
public:
    void SetStationCell(int row, int col, const std::string& text) override {
        CRecordingUi::SetStationCell(row, col, text);
        ++writes[{row, col}];
    }
    std::map<std::pair<int, int>, int> writes;
};

// Deterministic small noise in [-1, 1].
struct Noise {
    unsigned state = 12345;
    double operator()() {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 32767.5 - 1.0;
    }
};

// ---- networks ----

struct Truth {
    std::string name;
    short type;
    double y, x;
};

// Observations of a plane network computed from true coordinates, with noise in the directions
// (seconds) and distances (metres). Each station lists its targets (zero direction first); a target
// name followed by '*' also gets a distance, one followed by '#' only a distance.
void Observe(CBreskDoc& doc, const std::vector<Truth>& truth,
             const std::vector<std::pair<std::string, std::vector<std::string>>>& stations, double dirNoise,
             double distNoise) {
    // Noisy distances are read to 0.1 mm, exact ones kept as they are.
    auto reading = [&](double d) { return distNoise > 0 ? std::round(d * 1e4) / 1e4 : d; };
    Noise noise;
    std::map<std::string, Truth> at;
    for (const Truth& t : truth) at[t.name] = t;
    for (const auto& [from, targets] : stations) {
        CStation& st = doc.m_Stations[Find(doc, from)];
        const Truth& a = at[from];
        double zero = 0;
        for (size_t j = 0; j < targets.size(); ++j) {
            std::string name = targets[j];
            const bool distOnly = name.back() == '#', dist = distOnly || name.back() == '*';
            if (dist) name.pop_back();
            const Truth& b = at[name];
            const double az = CBreskDoc::Azimuth(b.y - a.y, b.x - a.x);
            if (j == 0) zero = az;
            double r = j == 0 ? 0 : az - zero + noise() * dirNoise * kSec;
            while (r < 0) r += 2 * kPi;
            while (r >= 2 * kPi) r -= 2 * kPi;
            const double dms = j == 0 || distOnly ? 0 : CBreskDoc::RadToDms(r);
            const double d = dist ? reading(std::hypot(b.y - a.y, b.x - a.x) + noise() * distNoise) : 0;
            st.m_Obs.push_back(Obs(name, dms, d));
        }
    }
    doc.ResetReducedValues();
}

using StationList = std::vector<std::pair<std::string, std::vector<std::string>>>;
const StationList kNoisyStations = {{"K1", {"K2", "P1*", "P3*", "K3"}},
                                    {"K2", {"K1", "P2*", "P1*"}},
                                    {"K3", {"P3", "P2*", "K1", "P1"}},
                                    {"P1", {"K1*", "K2*", "P2*", "K3", "P3"}},
                                    {"P2", {"P1", "K2", "K3*", "P3#"}},
                                    {"P3", {"K1"}}};

// Known K1, K2, K3; new P1, P2, P3 placed at their true positions plus offsets of a few decimetres.
// Sides K1-P1, K2-P1 and P2-K3 are measured from both ends; P2-P3 is a distance without a direction;
// P3 has a single direction.
void NoisyPlaneNet(CBreskDoc& doc) {
    const std::vector<Truth> truth = {
        {"K1", 10, 1000.000, 1000.000}, {"P1", 0, 1700.000, 1500.000}, {"K2", 10, 2500.000, 1200.000},
        {"P2", 0, 2200.000, 1900.000},  {"K3", 10, 1800.000, 2600.000}, {"P3", 0, 1300.000, 2100.000},
    };
    doc.DeleteContents();
    const double offset[][2] = {{0, 0}, {0.31, -0.22}, {0, 0}, {-0.18, 0.27}, {0, 0}, {0.12, 0.09}};
    for (size_t i = 0; i < truth.size(); ++i)
        doc.m_Stations.push_back(Point(truth[i].name.c_str(), truth[i].type, truth[i].y + offset[i][0],
                                       truth[i].x + offset[i][1], 50));
    Observe(doc, truth, kNoisyStations, 1.5, 0.004);
}

}  // namespace

// ---- the plane adjustment against the independent solve ----

TEST(Adjust, PlaneAgreesWithIndependentLeastSquares) {
    CRecordingUi ui;
    CBreskDoc doc;
    NoisyPlaneNet(doc);
    const PlaneCheck ref = IndependentPlane(doc);
    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);

    ASSERT_EQ(ref.u, 3);
    int k = 0;
    for (const CStation& st : doc.m_Stations) {
        if (st.PlaneKnown()) continue;
        EXPECT_NEAR(st.m_Y, ref.Y[k], 1e-6) << st.m_Name;
        EXPECT_NEAR(st.m_X, ref.X[k], 1e-6) << st.m_Name;
        ++k;
    }
    EXPECT_NEAR(doc.m_PlaneM0, ref.m0, 1e-6);
    EXPECT_GT(doc.m_PlaneM0, 0.3);  // a real noise level, not a degenerate 0
    // Cofactors (m² per square second, about 1e-6 here): to 1e-9 absolute, and to 1e-6 of the largest.
    ASSERT_EQ(doc.PlaneCofactorSize(), 6);
    double qMax = 0;
    for (double q : ref.Q) qMax = std::max(qMax, std::fabs(q));
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(doc.PlaneCofactor(i, j), ref.Q[(i - 1) * 6 + (j - 1)], std::min(1e-9, 1e-6 * qMax))
                << i << "," << j;

    // Residual rows: every direction (the first of each station included) in column 1, every distance in
    // column 2, each the least-squares residual.
    ASSERT_EQ(doc.m_DirCount, static_cast<int>(ref.dirV.size()));
    ASSERT_EQ(doc.m_DisCount, static_cast<int>(ref.disV.size()));
    for (size_t i = 0; i < ref.dirV.size(); ++i)
        EXPECT_NEAR(doc.m_Residual.GetValue(static_cast<short>(i + 1), 1), ref.dirV[i], 1e-5) << "direction " << i;
    for (size_t i = 0; i < ref.disV.size(); ++i)
        EXPECT_NEAR(doc.m_Residual.GetValue(static_cast<short>(i + 1), 2), ref.disV[i], 1e-8) << "distance " << i;
    EXPECT_FALSE(doc.m_Residual.HasNonFinite());

    // Point errors from the same cofactors.
    double largest = 0;
    for (int p = 0; p < 3; ++p)
        largest = std::max(largest, ref.m0 * std::sqrt(ref.Q[(2 * p) * 6 + 2 * p] + ref.Q[(2 * p + 1) * 6 + 2 * p + 1]));
    EXPECT_NEAR(doc.m_MaxPointError, largest, 1e-9);
}

// ---- the height adjustment against the independent solve ----

TEST(Adjust, LevellingLoopAndLineAgreeWithIndependentLeastSquares) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    // Known A and B; new P1..P4. The loop A-P1-P2-A and the line P2-P3-P4-B, plus a tie P1-P3; each
    // section observed one way.
    const double H[] = {100.000, 101.234, 99.876, 103.210, 104.005, 105.200};
    const char* names[] = {"A", "P1", "P2", "P3", "P4", "B"};
    const short types[] = {1, 0, 0, 0, 0, 1};
    const double approx[] = {0, 0.05, -0.04, 0.08, -0.02, 0};
    for (int i = 0; i < 6; ++i) doc.m_Stations.push_back(Point(names[i], types[i], 0, 0, H[i] + approx[i]));
    struct Section {
        int from, to;
        double length, noise;
    } sections[] = {{0, 1, 1200, 0.003}, {1, 2, 800, -0.002}, {2, 0, 1500, 0.004}, {2, 3, 950, -0.003},
                    {3, 4, 1100, 0.002}, {4, 5, 700, 0.001},  {1, 3, 1300, -0.004}};
    for (const Section& s : sections)
        doc.m_Stations[s.from].m_Obs.push_back(Obs(names[s.to], 0, s.length, H[s.to] - H[s.from] + s.noise));
    doc.ResetReducedValues();

    // Independent: unknowns the heights of P1..P4, one row per section, weight 1 / L (km).
    std::vector<double> x = {doc.m_Stations[1].m_H, doc.m_Stations[2].m_H, doc.m_Stations[3].m_H,
                             doc.m_Stations[4].m_H};
    auto rows = [&](const std::vector<double>& h) {
        std::vector<Row> eq;
        auto height = [&](int i) { return i == 0 ? H[0] : i == 5 ? H[5] : h[i - 1]; };
        for (const Section& s : sections) {
            Row r;
            if (s.to >= 1 && s.to <= 4) r.a.push_back({s.to - 1, 1.0});
            if (s.from >= 1 && s.from <= 4) r.a.push_back({s.from - 1, -1.0});
            r.l = height(s.to) - height(s.from) - (H[s.to] - H[s.from] + s.noise);
            r.p = 1000 / s.length;
            eq.push_back(r);
        }
        return eq;
    };
    const LsResult ls = SolveLs(x, rows);
    const double m0 = std::sqrt(ls.vpv / (7 - 4));

    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(doc.m_Stations[i + 1].m_H, x[i], 1e-6) << names[i + 1];
    EXPECT_NEAR(doc.m_HeightM0, m0, 1e-6);
    ASSERT_EQ(doc.HeightCofactorSize(), 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_NEAR(doc.HeightCofactor(i, j), ls.Q[(i - 1) * 4 + j - 1], 1e-9);
    // Column 3: one row per observed height difference, in observation order.
    short row = 1;
    for (const CStation& st : doc.m_Stations)
        for (const CObservation& o : st.m_Obs) {
            const int t = Find(doc, o.m_Target);
            EXPECT_NEAR(doc.m_Residual.GetValue(row, 3), doc.m_Stations[t].m_H - st.m_H - o.m_HeightDiff, 1e-12);
            ++row;
        }
    EXPECT_EQ(doc.m_DisCount, 7);
    EXPECT_LT(doc.m_PlaneM0, 0);  // the plane part did not run
}

// ---- weights, stations, orientation, the choice of parts and the passes ----

TEST(Adjust, DistanceWeightsByMethod) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 0, 0, 1000), Point("C", 0, 400, 0)};
    doc.m_Stations[0].m_Obs = {Obs("B", 0, 1000), Obs("C", 90, 400)};
    doc.m_Stations[1].m_Obs = {Obs("A", 0, 1000)};  // A-B measured from both ends, A-C one way
    doc.ResetReducedValues();
    doc.CountPoints();
    doc.m_MO = 2.5, doc.m_MS = 5, doc.m_MR = 5, doc.m_DisError = 3;
    struct Case {
        int method;
        int target;
        double distance, weight;
    } cases[] = {
        {0, 1, 1000, 6.25 / (2.5e-5 + 2.5e-5) / 2},  // 125000, halved: the side was measured both ways
        {0, 2, 400, 6.25 / (2.5e-5 + 4e-6)},
        {1, 1, 1000, 5e5},
        {1, 2, 400, 1e6},
        {7, 2, 400, 1e6},  // any other method: equal weights
        {2, 1, 1000, 6.25 / (9 * 1000e-6) / 2},
        {2, 2, 400, 6.25 / (9 * 400e-6)},
    };
    for (const Case& c : cases) {
        doc.m_DisMethod = c.method;
        doc.BuildDistanceEquation(0, c.target, c.distance);
        EXPECT_NEAR(doc.m_Weight, c.weight, 1e-9 * c.weight) << "method " << c.method << " target " << c.target;
    }
    // The equation itself: unit vector toward the new target, constant computed minus observed.
    doc.BuildDistanceEquation(0, 2, 399.99);
    ASSERT_EQ(doc.m_CoefCount, 2);
    EXPECT_DOUBLE_EQ(doc.m_Coef[0], 1.0);  // dY of C (east)
    EXPECT_DOUBLE_EQ(doc.m_Coef[1], 0.0);
    EXPECT_EQ(doc.m_CoefCol[0], 2);
    EXPECT_EQ(doc.m_CoefCol[2], 4);  // the constant's column is 2u
    EXPECT_NEAR(doc.m_Coef[2], 0.01, 1e-9);
    EXPECT_TRUE(ui.boxes.empty());
}

// A scheme that leaves the distances without a weight is named with what to enter, and the adjustment
// changes nothing: no a-priori unit-weight error (MO 0) while the weights are m_MO² / σ², an instrument
// without errors, or a side error of 0. Where the scheme does not weigh by them, or no distance enters,
// the same settings adjust.
TEST(AdjustFailures, SchemeThatCannotWeighTheDistancesIsNamed) {
    const std::string noMO = "平差方案中验前单位权中误差为0，无法为边长定权！\n"
                             "请在平差方案中输入验前单位权中误差（方向观测的中误差，以秒为单位）。";
    const std::string noInstrument = "平差方案中测距仪的固定误差和比例误差都为0，无法为边长定权！\n"
                                     "请在平差方案中输入测距仪的标称精度。";
    const std::string noSideError = "平差方案中选择按边长中误差定权，但边长中误差为0，无法为边长定权！\n"
                                    "请在平差方案中输入边长中误差。";
    struct Case {
        const char* what;
        double mo, ms, mr, sideError;
        int method;
        bool distances;
        std::string message;  // "" when it adjusts
    } cases[] = {
        {"MO 0, instrument weights", 0, 5, 5, 0, 0, true, noMO},
        {"MO 0, side-error weights", 0, 0, 0, 3, 2, true, noMO},
        {"MO 0, equal weights", 0, 5, 5, 0, 1, true, ""},
        {"MO 0, no distance", 0, 5, 5, 0, 0, false, ""},
        {"instrument without errors", 2.5, 0, 0, 0, 0, true, noInstrument},
        {"side error 0", 2.5, 5, 5, 0, 2, true, noSideError},
        {"all set", 2.5, 5, 5, 3, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        // P fixed by directions from A and B, and (when measured) by its distances from both.
        doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("P", 0, 500.3, 799.8)};
        const double dA = c.distances ? std::hypot(500, 800) : 0;
        // Directions from the coordinates: A's round starts at B (east), B's at P.
        const double toP = std::atan2(500.0, 800.0);
        doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("P", CBreskDoc::RadToDms(toP - kPi / 2 + 2 * kPi), dA)};
        doc.m_Stations[1].m_Obs = {Obs("P", 0, dA), Obs("A", CBreskDoc::RadToDms(1.5 * kPi - (2 * kPi - toP)))};
        doc.ResetReducedValues();
        doc.m_MO = c.mo, doc.m_MS = c.ms, doc.m_MR = c.mr, doc.m_DisError = c.sideError, doc.m_DisMethod = c.method;
        doc.OnCalcLsq();
        if (c.message.empty()) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
            EXPECT_NEAR(doc.m_Stations[2].m_Y, 500, 1e-3);
            EXPECT_NEAR(doc.m_Stations[2].m_X, 800, 1e-3);
            continue;
        }
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(doc.m_Stations[2].m_Y, 500.3);
        EXPECT_EQ(doc.m_Stations[2].m_X, 799.8);
        EXPECT_EQ(doc.m_PlaneM0, -1);
    }
}

// A new point intersected from two known points at a tiny angle is not determined. The limit lies at
// 0.206" (the point's cofactors times its normals, traces of both, reach 4e12 there): at 0.18" the
// adjustment refuses the point and changes nothing, at 0.25" it adjusts, and that whichever way the
// network lies. A limit half or twice as large moves it to 0.29" or 0.146", past one of the two. Rays
// along a coordinate axis pass the factorisation's pivot test (the unknown along them has a tiny diagonal
// element and a cofactor to match): the limit on the point's cofactors refuses them.
TEST(AdjustFailures, NearlySingularIntersectionIsRefusedHoweverTheNetworkLies) {
    for (const double angle : {0.18, 0.25}) {
        for (const double turn : {0.0, 30.0, 45.0, 90.0, 135.0, 210.0, 300.0}) {
            SCOPED_TRACE(bresk::Format("%g\" turned %g°", angle, turn));
            CRecordingUi ui;
            CBreskDoc doc;
            doc.DeleteContents();
            // A and B a few centimetres apart north-south, P 10 km east of them; then all turned.
            const double L = 10000, base = L * angle * kSec, r = turn * kPi / 180;
            auto place = [&](const char* name, short type, double east, double north) {
                return Point(name, type, east * std::cos(r) + north * std::sin(r), north * std::cos(r) - east * std::sin(r));
            };
            doc.m_Stations = {place("A", 10, 0, 0), place("B", 10, 0, base), place("P", 0, L, base / 2)};
            auto direction = [&](int s, int zero, int to) {
                auto az = [&](int t) {
                    return CBreskDoc::Azimuth(doc.m_Stations[t].m_Y - doc.m_Stations[s].m_Y,
                                              doc.m_Stations[t].m_X - doc.m_Stations[s].m_X);
                };
                return CBreskDoc::RadToDms(std::fmod(az(to) - az(zero) + 2 * kPi, 2 * kPi));
            };
            doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("P", direction(0, 1, 2))};
            doc.m_Stations[1].m_Obs = {Obs("A", 0), Obs("P", direction(1, 0, 2))};
            doc.ResetReducedValues();
            const CStation P = doc.m_Stations[2];
            doc.OnCalcLsq();
            if (angle > 0.206) {
                EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
                EXPECT_NEAR(doc.m_Stations[2].m_Y, P.m_Y, 1e-3);
                EXPECT_NEAR(doc.m_Stations[2].m_X, P.m_X, 1e-3);
                continue;
            }
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{kBadData});
            EXPECT_EQ(doc.m_Stations[2].m_Y, P.m_Y);
            EXPECT_EQ(doc.m_Stations[2].m_X, P.m_X);
            EXPECT_EQ(doc.m_PlaneM0, -1);
            EXPECT_EQ(doc.PlaneCofactorSize(), 0);
        }
    }
}

TEST(Adjust, StationWithOneDirectionChangesNothing) {
    CRecordingUi ui;
    CBreskDoc with, without;
    NoisyPlaneNet(with);
    NoisyPlaneNet(without);
    // P3's only observation is a single direction to K1; leave it out of one copy.
    without.m_Stations[Find(without, "P3")].m_Obs.clear();
    with.OnCalcLsq();
    without.OnCalcLsq();
    ASSERT_TRUE(ui.boxes.empty());
    EXPECT_NEAR(with.m_PlaneM0, without.m_PlaneM0, 1e-9);
    for (size_t i = 0; i < with.m_Stations.size(); ++i) {
        EXPECT_NEAR(with.m_Stations[i].m_Y, without.m_Stations[i].m_Y, 1e-9);
        EXPECT_NEAR(with.m_Stations[i].m_X, without.m_Stations[i].m_X, 1e-9);
    }
    for (short i = 1; i <= 6; ++i)
        for (short j = 1; j <= 6; ++j) EXPECT_NEAR(with.PlaneCofactor(i, j), without.PlaneCofactor(i, j), 1e-15);
    // Its one direction has a residual row, and the residual is 0.
    EXPECT_EQ(with.m_DirCount, without.m_DirCount + 1);
    EXPECT_EQ(with.m_Residual.GetValue(static_cast<short>(with.m_DirCount), 1), 0.0);
}

TEST(Adjust, OrientationNearNorthWithADirectionJustBelow360) {
    // The zero direction of A points 0.0005 rad east of north; P lies a little counter-clockwise of it, so
    // its observed direction is just below 360°. The equation's constant must stay a few seconds.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    const double py = 0.2, px = 2000;
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 0.5, 1000), Point("P", 0, py + 0.05, px - 0.08)};
    const double zero = CBreskDoc::Azimuth(0.5, 1000), toP = CBreskDoc::Azimuth(py, px);
    doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("P", CBreskDoc::RadToDms(toP - zero + 2 * kPi + 1 * kSec), 2000.0)};
    const double atB = CBreskDoc::Azimuth(-0.5, -1000), bToP = CBreskDoc::Azimuth(py - 0.5, px - 1000);
    doc.m_Stations[1].m_Obs = {Obs("A", 0), Obs("P", CBreskDoc::RadToDms(bToP - atB - 1 * kSec))};
    ASSERT_GT(doc.m_Stations[0].m_Obs[1].m_Direction, 359.5);
    doc.ResetReducedValues();
    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_NEAR(doc.m_Stations[2].m_Y, py, 0.02);
    EXPECT_NEAR(doc.m_Stations[2].m_X, px, 0.001);
    EXPECT_GE(doc.m_PlaneM0, 0);
    EXPECT_LT(doc.m_PlaneM0, 3);
}

namespace {

// Two known points and a new one with directions, distances and height differences, so that every case
// of the plane/height rule can be set by the type codes alone.
void MixedNet(CBreskDoc& doc, short a, short b, short c, short p = 0) {
    doc.DeleteContents();
    doc.m_Stations = {Point("A", a, 0, 0, 100), Point("B", b, 1000, 0, 103), Point("C", c, 500, 800, 98),
                      Point("P", p, 480.1, 400.2, 101.53)};
    const double pY = 480, pX = 400;
    auto dir = [&](double fy, double fx, double zy, double zx, double ty, double tx, double noise) {
        return CBreskDoc::RadToDms(CBreskDoc::Azimuth(ty - fy, tx - fx) - CBreskDoc::Azimuth(zy - fy, zx - fx) +
                                   2 * kPi + noise * kSec);
    };
    doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("P", dir(0, 0, 1000, 0, pY, pX, 1), std::hypot(pY, pX) + 0.003, 1.503)};
    doc.m_Stations[1].m_Obs = {Obs("C", 0), Obs("P", dir(1000, 0, 500, 800, pY, pX, -1), std::hypot(pY - 1000, pX), -1.49)};
    doc.m_Stations[2].m_Obs = {Obs("A", 0), Obs("P", dir(500, 800, 0, 0, pY, pX, 2), std::hypot(pY - 500, pX - 800), 3.504)};
    doc.ResetReducedValues();
}

}  // namespace

TEST(Adjust, CommandChoosesPlaneHeightOrBoth) {
    struct Case {
        short a, b, c, p;
        bool plane, height;
    } cases[] = {
        {10, 10, 10, 0, true, false},  // plane coordinates known, no height known: the plane part alone
        {11, 11, 11, 1, true, false},  // every height known: the plane part alone
        {1, 1, 1, 0, false, true},     // heights known, no plane coordinates: the height part alone
        {11, 11, 11, 10, false, true}, // every plane coordinate known: the height part alone
        {11, 11, 0, 0, true, true},    // some of each: the plane part, then the height part
        {10, 11, 1, 0, true, true},    // the two kinds known on different points
        {0, 0, 0, 0, false, false},    // nothing known: nothing adjusted, no message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b << "," << c.c << "," << c.p);
        CCountingUi ui;
        CBreskDoc doc;
        MixedNet(doc, c.a, c.b, c.c, c.p);
        ui.events.clear();
        doc.OnCalcLsq();
        EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
        EXPECT_EQ(doc.m_PlaneM0 >= 0, c.plane);
        EXPECT_EQ(doc.m_HeightM0 >= 0, c.height);
        EXPECT_EQ(ui.writes.count({3, 3}) > 0, c.plane);   // P's X cell
        EXPECT_EQ(ui.writes.count({3, 5}) > 0, c.height);  // P's H cell
        // The command always ends with the report hook and a repaint, under the wait cursor.
        ASSERT_FALSE(ui.events.empty());
        EXPECT_EQ(ui.events.front(), DocEvent::FocusView);
        EXPECT_EQ(ui.events.back(), DocEvent::ReportChanged);
        EXPECT_EQ(ui.repaints, 1);
        EXPECT_EQ(ui.waitCursorChanges, (std::vector<bool>{true, false}));
    }
}

TEST(Adjust, CommandStopsOnInvalidData) {
    CRecordingUi ui;
    CBreskDoc doc;
    MixedNet(doc, 10, 10, 0);
    doc.m_Stations[1].m_Obs[0].m_Target = "X";
    doc.OnCalcLsq();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "数据错误");
    EXPECT_TRUE(ui.cells.empty());
    EXPECT_EQ(ui.repaints, 0);
    EXPECT_LT(doc.m_PlaneM0, 0);
}

TEST(Adjust, OnePassOrRepeatedPasses) {
    struct Case {
        const char* what;
        int mothed;
        bool exact;     // observations without noise and approximations on the truth
        int first, second;  // passes of a first and a second command
    } cases[] = {
        {"one pass", 0, false, 1, 1},
        {"repeated until m0 settles", 1, false, 2, 1},
        {"exact data settles at once", 1, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCountingUi ui;
        CBreskDoc doc;
        NoisyPlaneNet(doc);
        if (c.exact) {
            // Exact observations: read the truth back from a settled adjustment and observe it again.
            doc.OnCalcLsq();
            std::vector<Truth> truth;
            for (const CStation& st : doc.m_Stations) truth.push_back({st.m_Name, st.m_Type, st.m_Y, st.m_X});
            for (CStation& st : doc.m_Stations) st.m_Obs.clear();
            Observe(doc, truth, kNoisyStations, 0, 0);
            doc.m_PlaneM0 = -1;  // as after opening
            ui.writes.clear();
        }
        doc.m_Mothed = c.mothed;
        doc.CountPoints();
        EXPECT_EQ(doc.AdjustPlanePart(), c.first);
        // Every pass writes the cells of the new points once.
        EXPECT_EQ((ui.writes[{1, 3}]), c.first);
        // A second command measures the change against the first one's m0; it always runs a pass, also
        // when that m0 lies within the threshold of 0.
        EXPECT_EQ(doc.AdjustPlanePart(), c.second);
        if (c.exact) {
            EXPECT_LT(doc.m_PlaneM0, 0.001);
        }
        EXPECT_TRUE(ui.boxes.empty());
    }
}

// ---- the least-squares model on small fixtures, and the failures that must change nothing ----

TEST(AdjustModel, OneWayLevellingLineEntersEachDifferenceOnce) {
    // A–P–B, two sections of 1 km observed one way. P's cofactor is one over the sum of the section
    // weights, 1 / (1 + 1) = 0.5 (entering each difference twice would give 0.25).
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_LevelMethod = method;
        const double L = method == 0 ? 1000 : 4;  // metres, or set-ups
        doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("P", 0, 0, 0, 90), Point("B", 1, 0, 0, 110)};
        doc.m_Stations[0].m_Obs = {Obs("P", 0, L, 4.000)};
        doc.m_Stations[1].m_Obs = {Obs("B", 0, L, 6.010)};
        doc.ResetReducedValues();
        doc.OnCalcLsq();
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_NEAR(doc.m_Stations[1].m_H, 103.995, 1e-9);
        const double w = method == 0 ? 1.0 : 0.25;
        ASSERT_EQ(doc.HeightCofactorSize(), 1);
        EXPECT_NEAR(doc.HeightCofactor(1, 1), 1 / (2 * w), 1e-12);
        EXPECT_NEAR(doc.m_Residual.GetValue(1, 3), -0.005, 1e-9);
        EXPECT_NEAR(doc.m_Residual.GetValue(2, 3), -0.005, 1e-9);
        // [pvv] = 2 · 0.005² · w over one redundant observation.
        EXPECT_NEAR(doc.m_HeightM0, std::sqrt(2 * 0.005 * 0.005 * w / 1), 1e-9);
        EXPECT_EQ(doc.m_DisCount, 2);
    }
}

TEST(AdjustModel, TwoWaySectionsEachEnterOnce) {
    // A–P observed both ways, P–B one way: three equations of weight 1 and a redundancy of 3 − 1 = 2,
    // the least-squares unit-weight error of those equations, so that m0·sqrt(Q) stays the height error.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_MothedLevel = 1;
    doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("P", 0, 0, 0, 90), Point("B", 1, 0, 0, 110)};
    doc.m_Stations[0].m_Obs = {Obs("P", 0, 1000, 4.002)};
    doc.m_Stations[1].m_Obs = {Obs("A", 0, 1000, -3.998), Obs("B", 0, 1000, 6.003)};
    doc.ResetReducedValues();
    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty());
    // Least squares: P = 100 + mean of the three estimates 4.002, 3.998 and 110 − 6.003.
    const double P = 100 + (4.002 + 3.998 + 3.997) / 3;
    EXPECT_NEAR(doc.m_Stations[1].m_H, P, 1e-9);
    EXPECT_NEAR(doc.HeightCofactor(1, 1), 1.0 / 3, 1e-12);
    const double v1 = P - 100 - 4.002, v2 = 100 - P + 3.998, v3 = 110 - P - 6.003;
    EXPECT_NEAR(doc.m_HeightM0, std::sqrt((v1 * v1 + v2 * v2 + v3 * v3) / (3 - 1)), 1e-9);
}

TEST(AdjustModel, HeightRedundancyCountsOnlyRowsWithAHeightDifference) {
    // Distances without a height difference (a plane observation at A) do not add to the height
    // redundancy: A–P–B one way gives 2 − 1 = 1 whatever else was measured.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("P", 0, 0, 0, 90), Point("B", 1, 0, 0, 110)};
    doc.m_Stations[0].m_Obs = {Obs("P", 0, 1000, 4.000), Obs("B", 0, 2000), Obs("B", 0, 2000)};
    doc.m_Stations[1].m_Obs = {Obs("B", 0, 1000, 6.010)};
    doc.ResetReducedValues();
    doc.OnCalcLsq();
    EXPECT_NEAR(doc.m_HeightM0, std::sqrt(2 * 0.005 * 0.005), 1e-9);
}

TEST(AdjustModel, DirectionResidualsUseTheAdjustedOrientation) {
    // All points known: the residuals follow from the coordinates alone. Azimuths from O: A 0°, B 90°,
    // C 225°; observed 0°, 90°00'06", 225°. Azimuth minus direction: 0, −6", 0; the orientation is their
    // mean, −2"; the residuals are +2", −4", +2" (the first included) and sum to zero.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("O", 10, 0, 0), Point("A", 10, 0, 1000), Point("B", 10, 1000, 0),
                      Point("C", 10, -1000, -1000)};
    doc.m_Stations[0].m_Obs = {Obs("A", 0), Obs("B", 90.0006), Obs("C", 225.0000)};
    doc.ResetReducedValues();
    doc.OnCalcLsq();
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(doc.m_DirCount, 3);
    const double expected[] = {2, -4, 2};
    double sum = 0;
    for (short i = 1; i <= 3; ++i) {
        EXPECT_NEAR(doc.m_Residual.GetValue(i, 1), expected[i - 1], 1e-6);
        sum += doc.m_Residual.GetValue(i, 1);
    }
    EXPECT_NEAR(sum, 0, 1e-9);
    // m0 from these residuals over the redundancy 3 − 1 = 2.
    EXPECT_NEAR(doc.m_PlaneM0, std::sqrt(24.0 / 2), 1e-6);
}

TEST(AdjustModel, ErrorEllipseOrientationInEveryCase) {
    struct Case {
        double qxx, qyy, qxy, phiDeg;
    } cases[] = {
        {2, 1, 0.5, 22.5},  {1, 2, 0.5, 67.5}, {2, 1, -0.5, 157.5}, {1, 2, -0.5, 112.5},
        {1, 1, 0.5, 45},    {1, 1, -0.5, 135}, {2, 1, 0, 0},        {1, 2, 0, 90},  // east axis, not 0
        {1, 1, 0, 0},                                                                // a circle: no NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.qxx << "," << c.qyy << "," << c.qxy);
        const CBreskDoc::CErrorEllipse e = CBreskDoc::ErrorEllipse(2, c.qxx, c.qyy, c.qxy);
        EXPECT_NEAR(e.Phi, c.phiDeg * kPi / 180, 1e-12);
        // Semi-axes from the eigenvalues of the 2 x 2 cofactor block.
        const double mean = (c.qxx + c.qyy) / 2, r = std::hypot((c.qxx - c.qyy) / 2, c.qxy);
        EXPECT_NEAR(e.E, 2 * std::sqrt(mean + r), 1e-12);
        EXPECT_NEAR(e.F, 2 * std::sqrt(mean - r), 1e-12);
        EXPECT_NEAR(e.M, 2 * std::sqrt(c.qxx + c.qyy), 1e-12);
        // The major axis is an eigenvector: (north, east) = (cos φ, sin φ).
        const double n = std::cos(e.Phi), east = std::sin(e.Phi);
        EXPECT_NEAR(c.qxx * n + c.qxy * east, (mean + r) * n, 1e-12);
        EXPECT_NEAR(c.qxy * n + c.qyy * east, (mean + r) * east, 1e-12);
    }
    // A cofactor block singular up to rounding gives a minor axis of 0, never NaN.
    const CBreskDoc::CErrorEllipse flat = CBreskDoc::ErrorEllipse(1, 0.1, 0.1, 0.1 + 1e-17);
    EXPECT_EQ(flat.F, 0.0);
    EXPECT_TRUE(std::isfinite(flat.E));
    // Shown as a ddd.mmss angle, 90° is 90.0000.
    EXPECT_NEAR(CBreskDoc::RadToDms(CBreskDoc::ErrorEllipse(1, 1, 2, 0).Phi), 90.0, 1e-9);
}

// Data the adjustment cannot solve is refused with 数据输入有误或数据不完整！ and changes nothing, in the
// plane part and in the height part, whether the scheme repeats the passes or runs one.
TEST(AdjustFailures, SingularOrEmptyNetworkChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> build;
    } cases[] = {
        {"a new point seen by one direction only",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("P", 0, 300, 700)};
             d.m_Stations[0].m_Obs = {Obs("B", 0), Obs("P", 300.1234)};
         }},
        {"a new point without observations",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("P", 0, 300, 700)};
             d.m_Stations[0].m_Obs = {Obs("B", 0, 1000)};
         }},
        {"two new heights tied only to each other",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 1, 0, 0, 100), Point("P", 0, 0, 0, 50), Point("Q", 0, 0, 0, 60),
                             Point("B", 1, 0, 0, 101)};
             d.m_Stations[0].m_Obs = {Obs("B", 0, 1000, 1.002)};
             d.m_Stations[1].m_Obs = {Obs("Q", 0, 1000, 10.001)};
         }},
    };
    for (const Case& c : cases)
        for (const int mothed : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.what << (mothed == 1 ? ", repeated passes" : ", one pass"));
            CRecordingUi ui;
            CBreskDoc doc;
            doc.DeleteContents();
            doc.m_Mothed = mothed;
            c.build(doc);
            doc.ResetReducedValues();
            const std::vector<CStation> before = doc.m_Stations;
            doc.OnCalcLsq();
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{kBadData});
            EXPECT_TRUE(ui.cells.empty());
            for (size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(doc.m_Stations[i].m_Y, before[i].m_Y);
                EXPECT_EQ(doc.m_Stations[i].m_X, before[i].m_X);
                EXPECT_EQ(doc.m_Stations[i].m_H, before[i].m_H);
            }
            EXPECT_EQ(doc.m_PlaneM0, -1);
            EXPECT_EQ(doc.m_HeightM0, -1);
            EXPECT_FALSE(doc.m_SidePrecision.HasNonFinite());
            EXPECT_EQ(doc.m_MaxPointError, 0);
            EXPECT_EQ(doc.m_MaxInterPointError, 0);
            EXPECT_EQ(doc.m_MaxSideRatioError, 0);
            EXPECT_EQ(ui.events.back(), DocEvent::ReportChanged);
        }
}

TEST(AdjustFailures, NetworkWithoutRedundancyHasNoUnitWeightError) {
    CRecordingUi ui;
    {
        // A polar point: one direction and one distance fix P exactly.
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 0, 1000), Point("P", 0, 600.2, 799.7)};
        doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("P", CBreskDoc::RadToDms(std::atan2(600.0, 800.0)), 1000)};
        doc.ResetReducedValues();
        doc.CountPoints();
        // No unit-weight error to settle, but the first pass from 0.3 m off moves P by 0.36 m and leaves
        // the second-order part, (0.3 m)² / 1000 m: a second pass takes that away and moves P by less
        // than a millimetre.
        EXPECT_EQ(doc.AdjustPlanePart(), 2);
        EXPECT_NEAR(doc.m_Stations[2].m_Y, 600, 1e-9);
        EXPECT_NEAR(doc.m_Stations[2].m_X, 800, 1e-9);
        EXPECT_EQ(doc.m_PlaneM0, CBreskDoc::kM0NotAvailable);
        EXPECT_FALSE(doc.m_QPlane.HasNonFinite());
        EXPECT_EQ(doc.PlaneCofactorSize(), 2);
        EXPECT_FALSE(doc.m_Residual.HasNonFinite());
        EXPECT_FALSE(doc.m_SidePrecision.HasNonFinite());
        // The precision figures scaled by m0 are not available: 0, never inf or NaN.
        EXPECT_EQ(doc.m_SidePrecision.GetValue(1, 1), 0);
        EXPECT_EQ(doc.m_SidePrecision.GetValue(1, 2), 0);
        EXPECT_EQ(doc.m_SidePrecision.GetValue(1, 3), 0);
        EXPECT_EQ(doc.m_MaxPointError, 0);
        EXPECT_EQ(doc.m_MaxInterPointError, 0);
        EXPECT_EQ(doc.m_MaxSideRatioError, 0);
        EXPECT_EQ(doc.m_WeakestSideError, 0);
        EXPECT_TRUE(doc.m_WeakestSide.empty());
    }
    {
        // One section from a known height.
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("P", 0, 0, 0, 0)};
        doc.m_Stations[0].m_Obs = {Obs("P", 0, 1000, 2.5)};
        doc.ResetReducedValues();
        doc.OnCalcLsq();
        EXPECT_NEAR(doc.m_Stations[1].m_H, 102.5, 1e-9);
        EXPECT_EQ(doc.m_HeightM0, CBreskDoc::kM0NotAvailable);
        // Heights are linear: the pass that moves P by 102.5 m lands on its height and is the only one.
        EXPECT_EQ(std::count_if(ui.works.begin(), ui.works.end(),
                                [](const CRecordingUi::Work& w) { return w.text.rfind("正在进行高程网平差", 0) == 0; }),
                  1);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// ---- precision measures on hand-set cofactors ----

TEST(AdjustPrecision, SidePrecisionFromGivenCofactors) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    // Known K and K2, new P1 (north of K) and P2 (east of P1).
    doc.m_Stations = {Point("K", 10, 0, 0), Point("P1", 0, 0, 100), Point("P2", 0, 100, 100), Point("K2", 10, 100, 0)};
    doc.m_Stations[0].m_Obs = {Obs("P1", 0, 100), Obs("P2", 45), Obs("K2", 90)};
    doc.m_Stations[1].m_Obs = {Obs("P2", 0, 100)};
    doc.ResetReducedValues();
    doc.CountPoints();
    doc.BuildUnknownOrder(1);
    // Rows and columns: P1 dY, P1 dX, P2 dY, P2 dX.
    const double q[4][4] = {{0.04, 0.01, 0.02, 0.00}, {0.01, 0.09, 0.00, 0.03}, {0.02, 0.00, 0.05, 0.01},
                            {0.00, 0.03, 0.01, 0.06}};
    std::vector<double> dense;
    for (const auto& row : q) dense.insert(dense.end(), row, row + 4);
    doc.m_QPlane.SetDense(4, dense);
    doc.m_PlaneM0 = 2;
    doc.ComputeSidePrecision();

    ASSERT_EQ(doc.m_SidePrecision.GetRows(), 4);  // one per observation; K–K2 has no row
    auto row = [&](size_t r, int c) { return doc.m_SidePrecision.GetValue(r, c); };
    // K–P1 (north): P1's own block; the side error is its north error.
    EXPECT_NEAR(row(1, 1), 2 * std::sqrt(0.09 + 0.04), 1e-12);
    EXPECT_NEAR(row(1, 2), 2 * std::sqrt(0.09), 1e-12);
    EXPECT_NEAR(row(1, 3), 100 / (2 * std::sqrt(0.09)), 1e-9);
    EXPECT_NEAR(CBreskDoc::DmsToRad(row(1, 4)), CBreskDoc::ErrorEllipse(2, 0.09, 0.04, 0.01).Phi, 1e-9);
    // K–P2 (north-east, S = 141.42): a = (sin 45°, cos 45°) on P2's (dY, dX).
    EXPECT_NEAR(row(2, 1), 2 * std::sqrt(0.06 + 0.05), 1e-12);
    EXPECT_NEAR(row(2, 2), 2 * std::sqrt(0.5 * (0.05 + 0.06 + 2 * 0.01)), 1e-12);
    // P1–P2 (east): the cofactors of the difference.
    const double qyy = 0.04 + 0.05 - 2 * 0.02, qxx = 0.09 + 0.06 - 2 * 0.03, qxy = 0.01 - 0.00 - 0.00 + 0.01;
    EXPECT_NEAR(row(3, 1), 2 * std::sqrt(qxx + qyy), 1e-12);
    EXPECT_NEAR(row(3, 2), 2 * std::sqrt(qyy), 1e-12);
    EXPECT_NEAR(CBreskDoc::DmsToRad(row(3, 4)), CBreskDoc::ErrorEllipse(2, qxx, qyy, qxy).Phi, 1e-9);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(row(4, c), 0) << c;  // the unused row
    EXPECT_EQ(row(1, 5), 0);

    // The weakest side: largest sqrt(M² + mS²).
    double weakest = 0;
    std::string name;
    const char* names[] = {"K-P1", "K-P2", "P1-P2"};
    for (short r = 1; r <= 3; ++r) {
        const double e = std::hypot(row(r, 1), row(r, 2));
        if (e > weakest) weakest = e, name = names[r - 1];
    }
    EXPECT_NEAR(doc.m_WeakestSideError, weakest, 1e-12);
    EXPECT_EQ(doc.m_WeakestSide, name);

    // P1: Q(dY) 0.04, Q(dX) 0.09, m0 2: point error 2·sqrt(0.13) ≈ 0.721; P2 2·sqrt(0.11).
    EXPECT_NEAR(doc.MaxPointError(), 2 * std::sqrt(0.13), 1e-12);
    // The largest relative point error M of the table itself (not √2 times it).
    EXPECT_NEAR(doc.MaxInterPointError(), std::max({row(1, 1), row(2, 1), row(3, 1)}), 1e-12);
    EXPECT_NEAR(doc.MaxSideRatioError(), std::min({row(1, 3), row(2, 3), row(3, 3)}), 1e-9);

    // Without a plane-known point the three maxima are 0.
    doc.m_KnownPlane = 0;
    EXPECT_EQ(doc.MaxPointError(), 0);
    EXPECT_EQ(doc.MaxInterPointError(), 0);
    EXPECT_EQ(doc.MaxSideRatioError(), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(AdjustPrecision, SideRatioWithoutSidesIsZero) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 100, 0), Point("P", 0, 50, 50)};
    doc.m_Stations[0].m_Obs = {Obs("B", 0, 100)};
    doc.CountPoints();
    doc.m_QPlane.SetDense(2, {0.01, 0, 0, 0.01});
    doc.m_PlaneM0 = 1;
    EXPECT_EQ(doc.MaxSideRatioError(), 0);
    EXPECT_EQ(doc.MaxInterPointError(), 0);
}

TEST(AdjustPrecision, HasObservationsByKind) {
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 100, 0)};
    doc.CountPoints();
    struct Case {
        CObservation o;
        bool dir, dist, dh;
    } cases[] = {
        {Obs("B", 0), false, false, false},
        {Obs("B", 12.3), true, false, false},
        {Obs("B", 0, 100), false, true, false},
        {Obs("B", 0, 0, -0.5), false, false, true},
        {Obs("B", 1, 2, 3), true, true, true},
    };
    for (const Case& c : cases) {
        doc.m_Stations[0].m_Obs = {c.o};
        EXPECT_EQ(doc.HasObservations(1), c.dir);
        EXPECT_EQ(doc.HasObservations(2), c.dist);
        EXPECT_EQ(doc.HasObservations(3), c.dh);
        EXPECT_FALSE(doc.HasObservations(4));
    }
}
