// Approximate coordinates of points the passes from a new point's own observations cannot reach: points
// only sighted from stations, networks whose known points do not observe each other (local solutions
// fitted onto them), and the points the observations truly leave undetermined, named in the message.
#include "GeneratedNetwork.h"
#include "IndependentLs.h"
#include "NetFixture.h"
#include "Numbers.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using netfix::Obs;
using netfix::Point;

const std::string kNotEnough = "数据不够，至少有一个点无法推算出坐标！";
const std::string kNotEnoughDirections = "已知条件不够，近似坐标至少有一个点无法推算！";

std::string Unplaced(const std::string& message, const std::string& names) {
    return message + "\n下列点无法由已知点和观测值推算出坐标：\n" + names;
}

CStation& At(CBreskDoc& doc, const std::string& name) {
    const int i = doc.PointIndex(name);
    if (i < 0) throw std::runtime_error("no point " + name);
    return doc.m_Stations[i];
}

double Az(const CStation& from, const CStation& to) { return CBreskDoc::Azimuth(to.m_Y - from.m_Y, to.m_X - from.m_X); }

// A direction reading (ddd.mmss) of the azimuth t at a station whose zero direction has azimuth zero.
double Reading(double t, double zero) {
    double a = t - zero;
    while (a < 0) a += 2 * kPi;
    while (a >= 2 * kPi) a -= 2 * kPi;
    return CBreskDoc::RadToDms(a);
}

// ---- traverse.txt with a point N1 that observes nothing ----

// traverse.txt as opened, N1 added without observations of its own, and the sights of N1 appended to
// their stations; then the approximation command (F5).
struct SightOfN1 {
    const char* station;
    double direction;  // ddd.mmss; 0 on a line after the first is no direction
    double distance;
};

void TraverseWithN1(CBreskDoc& doc, const std::vector<SightOfN1>& sights) {
    doc.DeleteContents();
    ASSERT_TRUE(doc.ReadDataFile(testutil::SourcePath("examples/traverse.txt")));
    if (!sights.empty()) doc.m_Stations.push_back(Point("N1", 0));
    for (const SightOfN1& s : sights) At(doc, s.station).m_Obs.push_back(Obs("N1", s.direction, s.distance));
    doc.ResetReducedValues();
    doc.OnCalcApproxCoord();
}

struct Placed {
    std::vector<double> y, x;
};
Placed Coordinates(const CBreskDoc& doc, size_t count) {
    Placed p;
    for (size_t i = 0; i < count; ++i) p.y.push_back(doc.m_Stations[i].m_Y), p.x.push_back(doc.m_Stations[i].m_X);
    return p;
}

}  // namespace

// N1 sighted from 导7 by direction and distance is placed by polar; sighted by directions from 导7 and
// 导6 by intersection; sighted from one station by a direction or a distance alone it is undetermined and
// named. Every other point is placed exactly as without N1, and with N1 placed the adjustment runs and
// gives the others and m0 as without it (N1 adds as many observations as unknowns).
TEST(ApproxFromStations, TraversePointSightedFromTheTraverse) {
    CRecordingUi ui;
    CBreskDoc base;
    TraverseWithN1(base, {});
    ASSERT_TRUE(ui.boxes.empty());
    const size_t count = base.m_Stations.size();
    const Placed before = Coordinates(base, count);
    base.OnCalcLsq();
    ASSERT_GT(base.m_PlaneM0, 0);

    // Polar from 导7, whose zero direction points at 导6.
    CBreskDoc polar;
    TraverseWithN1(polar, {{"导7", 250.0000, 150.000}});
    ASSERT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(polar.m_ApproxReady, 1);
    const CStation& p7 = At(polar, "导7");
    const double az = Az(p7, At(polar, "导6")) + CBreskDoc::DmsToRad(250.0);
    const CStation& n1 = At(polar, "N1");
    EXPECT_NEAR(n1.m_X, p7.m_X + 150 * std::cos(az), 1e-9);
    EXPECT_NEAR(n1.m_Y, p7.m_Y + 150 * std::sin(az), 1e-9);

    // The same point sighted by directions from 导7 and from 导6 (zero direction toward 导5).
    const double reading6 = Reading(Az(At(polar, "导6"), n1), Az(At(polar, "导6"), At(polar, "导5")));
    CBreskDoc crossing;
    TraverseWithN1(crossing, {{"导7", 250.0000, 0}, {"导6", reading6, 0}});
    ASSERT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(crossing.m_ApproxReady, 1);
    EXPECT_NEAR(At(crossing, "N1").m_X, n1.m_X, 1e-6);
    EXPECT_NEAR(At(crossing, "N1").m_Y, n1.m_Y, 1e-6);

    for (CBreskDoc* doc : {&polar, &crossing}) {
        SCOPED_TRACE(doc == &polar ? "polar" : "intersection");
        const Placed with = Coordinates(*doc, count);
        EXPECT_EQ(with.y, before.y);
        EXPECT_EQ(with.x, before.x);
        doc->OnCalcLsq();
        EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
        EXPECT_NEAR(doc->m_PlaneM0, base.m_PlaneM0, 1e-6);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_NEAR(doc->m_Stations[i].m_X, base.m_Stations[i].m_X, 1e-6) << base.m_Stations[i].m_Name;
            EXPECT_NEAR(doc->m_Stations[i].m_Y, base.m_Stations[i].m_Y, 1e-6) << base.m_Stations[i].m_Name;
        }
    }
    EXPECT_NEAR(std::hypot(At(polar, "N1").m_X - At(polar, "导7").m_X, At(polar, "N1").m_Y - At(polar, "导7").m_Y),
                150.0, 1e-6);

    struct Case {
        const char* what;
        std::vector<SightOfN1> sights;
    } undetermined[] = {
        {"a direction from one station", {{"导7", 250.0000, 0}}},
        {"a distance from one station", {{"导7", 0, 150.000}}},
    };
    for (const Case& c : undetermined) {
        SCOPED_TRACE(c.what);
        CRecordingUi quiet;
        CBreskDoc doc;
        TraverseWithN1(doc, c.sights);
        EXPECT_EQ(quiet.Texts(), std::vector<std::string>{Unplaced(kNotEnough, "N1\n")});
        EXPECT_EQ(doc.m_ApproxReady, 0);
        EXPECT_EQ(At(doc, "N1").m_X, 0);
        EXPECT_EQ(At(doc, "N1").m_Y, 0);
        const Placed with = Coordinates(doc, count);
        EXPECT_EQ(with.y, before.y);
        EXPECT_EQ(with.x, before.x);
    }
}

// ---- networks whose known points do not observe each other ----

namespace {

struct TruthPoint {
    std::string name;
    short type;  // 10 known, 0 new
    double x, y;
};

enum : unsigned { kDir = 1, kDist = 2 };

// A plane network built from true coordinates: the known points carry theirs, the new points none; each
// station observes its targets by directions (the first target as zero direction) and/or distances.
class CTruthNet {
public:
    explicit CTruthNet(std::vector<TruthPoint> points) : points_(std::move(points)) {
        doc.DeleteContents();
        for (const TruthPoint& p : points_)
            doc.m_Stations.push_back(p.type == 10 ? Point(p.name, 10, p.y, p.x) : Point(p.name, p.type));
    }
    void Observe(const std::string& station, const std::vector<std::string>& targets, unsigned what) {
        const TruthPoint& s = Truth(station);
        const double zero = Az(s, Truth(targets.front()));
        for (const std::string& t : targets) {
            const TruthPoint& p = Truth(t);
            const double dir = (what & kDir) && t != targets.front() ? Reading(Az(s, p), zero) : 0;
            At(doc, station).m_Obs.push_back(Obs(t, dir, (what & kDist) ? std::hypot(p.y - s.y, p.x - s.x) : 0));
        }
    }
    // Every point placed where its truth says, within tol metres.
    void ExpectPlacedOnTruth(double tol) {
        for (const TruthPoint& p : points_) {
            SCOPED_TRACE(p.name);
            EXPECT_NEAR(At(doc, p.name).m_X, p.x, tol);
            EXPECT_NEAR(At(doc, p.name).m_Y, p.y, tol);
        }
    }
    const TruthPoint& Truth(const std::string& name) const {
        for (const TruthPoint& p : points_)
            if (name == p.name) return p;
        throw std::runtime_error("no truth for " + name);
    }
    CBreskDoc doc;

private:
    static double Az(const TruthPoint& a, const TruthPoint& b) { return CBreskDoc::Azimuth(b.y - a.y, b.x - a.x); }
    std::vector<TruthPoint> points_;
};

// The network of the points with their observations, after the approximation command.
std::unique_ptr<CTruthNet> Approximated(const std::vector<TruthPoint>& points,
                                        const std::function<void(CTruthNet&)>& observe) {
    auto net = std::make_unique<CTruthNet>(points);
    observe(*net);
    net->doc.OnCalcApproxCoord();
    return net;
}

// A network of distances alone: known K1, K2, K3, none measured to another, and new A to E, each measured
// to at most two known points. Each new point has distances to three points placed before it, once A, B
// and C are placed, so a local solution reaches every point; its sense (the network or its mirror image)
// is decided by the fit onto the three known points, and left open on two.
std::vector<TruthPoint> Trilateration(short k3Type) {
    return {{"K1", 10, 0, 0},      {"K2", 10, 0, 3000},    {"K3", k3Type, 2500, 1500}, {"A", 0, 800, 600},
            {"B", 0, 300, 900},    {"C", 0, 600, 1500},    {"D", 0, 1200, 1800},      {"E", 0, 1300, 1000}};
}
void MeasureTrilateration(CTruthNet& net) {
    net.Observe("A", {"B", "C", "D", "E", "K1", "K3"}, kDist);
    net.Observe("B", {"C", "D", "K1"}, kDist);
    net.Observe("C", {"D", "E", "K1", "K2"}, kDist);
    net.Observe("D", {"E", "K2", "K3"}, kDist);
    net.Observe("E", {"K2", "K3"}, kDist);
}

// Known points K1, K2 and new points A, B, C, their names ending in `tag`, moved dx north. The known
// points only sight new points, so none is oriented on another; between the others: `what`.
std::vector<TruthPoint> PiecePoints(const std::string& tag, double dx, short k2Type = 10) {
    auto name = [&](const char* base) { return bresk::Format("%s%s", base, tag.c_str()); };
    return {{name("K1"), 10, 1000 + dx, 1000}, {name("K2"), k2Type, 1000 + dx, 2000}, {name("A"), 0, 1800 + dx, 1300},
            {name("B"), 0, 1700 + dx, 2200},   {name("C"), 0, 2500 + dx, 1800}};
}
void Piece(CTruthNet& net, const std::string& tag, unsigned what) {
    auto name = [&](const char* base) { return bresk::Format("%s%s", base, tag.c_str()); };
    const std::string A = name("A"), B = name("B"), C = name("C"), K1 = name("K1"), K2 = name("K2");
    net.Observe(A, {B, C, K1, K2}, what);
    net.Observe(B, {A, C, K2}, what);
    net.Observe(C, {A, B}, what);
    net.Observe(K1, {A, B}, kDir);
    net.Observe(K2, {B, A}, kDir);
}

}  // namespace

// Local solutions: a station at the origin, its first direction as axis, placed by the same methods and
// fitted onto the known points it reaches; the scale of the distances, or of the fit where the network
// has no distances; one solution per piece of the network. Exact observations give the truth exactly.
TEST(ApproxLocalSolution, PlacesEveryPointTheObservationsFix) {
    struct Case {
        const char* what;
        std::vector<TruthPoint> points;
        std::function<void(CTruthNet&)> observe;
    } cases[] = {
        {"directions and distances, two known points", PiecePoints("", 0),
         [](CTruthNet& net) { Piece(net, "", kDir | kDist); }},
        {"directions only, two known points", PiecePoints("", 0), [](CTruthNet& net) { Piece(net, "", kDir); }},
        {"two pieces, each on its own known points",
         [] {
             std::vector<TruthPoint> p = PiecePoints("", 0), q = PiecePoints("'", 5000);
             p.insert(p.begin() + 2, q.begin(), q.end());
             return p;
         }(),
         [](CTruthNet& net) {
             Piece(net, "", kDir | kDist);
             Piece(net, "'", kDir);
         }},
        // A free station that observes three known points by directions only: resection.
        {"resection from three known points",
         {{"K1", 10, 0, 0}, {"K2", 10, 0, 1000}, {"K3", 10, 900, 500}, {"R", 0, 400, 300}},
         [](CTruthNet& net) { net.Observe("R", {"K2", "K3", "K1"}, kDir); }},
        {"distances only, three known points measured to none other", Trilateration(10), MeasureTrilateration},
        // No local solution: two distances from known points, told apart by a third.
        {"distances only, three known points",
         {{"K1", 10, 0, 0}, {"K2", 10, 0, 1000}, {"K3", 10, 900, 500}, {"A", 0, 400, 300}, {"B", 0, -500, 600}},
         [](CTruthNet& net) {
             net.Observe("A", {"K1", "K2", "K3"}, kDist);
             net.Observe("B", {"A", "K1", "K2"}, kDist);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        const auto net = Approximated(c.points, c.observe);
        EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
        EXPECT_EQ(net->doc.m_ApproxReady, 1);
        net->ExpectPlacedOnTruth(1e-6);
    }
}

// The point of the circle through (X 0, Y 0), (X 0, Y 1000) and (X 900, Y 500) that lies on Y 500 south of
// its centre: the centre is at X 311.1 (560000 / 1800), the radius its distance from (0, 0).
const double kCircleX = 560000.0 / 1800 - std::hypot(560000.0 / 1800, 500.0);

// Points the observations leave undetermined stay at 0,0, and the message names them (thirty at most, then
// their count); the points they do fix are placed all the same, but the adjustment stays disabled.
TEST(ApproxLocalSolution, UndeterminedPointsAreNamed) {
    std::vector<TruthPoint> isolated = PiecePoints("", 0);
    std::string names;
    for (int i = 1; i <= 35; ++i) {
        const std::string name = bresk::Format("Z%d", i);
        isolated.push_back({name, 0, 0, 0});
        if (i <= 30) names += name + "\n";
    }
    names += "……共 35 个点。\n";
    struct Case {
        const char* what;
        std::vector<TruthPoint> points;
        std::function<void(CTruthNet&)> observe;
        std::string message;
        std::vector<std::string> placed;
    } cases[] = {
        // The second piece may turn about its one known point.
        {"a piece on one known point",
         [] {
             std::vector<TruthPoint> p = PiecePoints("", 0), q = PiecePoints("'", 5000, 0);
             p.insert(p.end(), q.begin(), q.end());
             return p;
         }(),
         [](CTruthNet& net) {
             Piece(net, "", kDir | kDist);
             Piece(net, "'", kDir | kDist);
         },
         Unplaced(kNotEnough, "K2'\nA'\nB'\nC'\n"), {"A", "B", "C"}},
        {"distances only, two known points measured to none other", Trilateration(0), MeasureTrilateration,
         Unplaced(kNotEnough, "K3\nA\nB\nC\nD\nE\n"), {}},
        // Two distances meet in two points mirrored on the line between the known points.
        {"distances to two known points",
         {{"K1", 10, 0, 0}, {"K2", 10, 0, 1000}, {"A", 0, 400, 300}},
         [](CTruthNet& net) { net.Observe("A", {"K1", "K2"}, kDist); }, Unplaced(kNotEnough, "A\n"), {}},
        // A station's directions to two known points put it anywhere on a circle through them; to three,
        // anywhere on their circle when it stands on it.
        {"directions to two known points", {{"K1", 10, 0, 0}, {"K2", 10, 0, 1000}, {"R", 0, 400, 300}},
         [](CTruthNet& net) { net.Observe("R", {"K1", "K2"}, kDir); }, Unplaced(kNotEnoughDirections, "R\n"), {}},
        {"directions to three known points, on their circle",
         {{"K1", 10, 0, 0}, {"K2", 10, 0, 1000}, {"K3", 10, 900, 500}, {"R", 0, kCircleX, 500}},
         [](CTruthNet& net) { net.Observe("R", {"K1", "K2", "K3"}, kDir); }, Unplaced(kNotEnoughDirections, "R\n"),
         {}},
        {"points observed by nobody", isolated, [](CTruthNet& net) { Piece(net, "", kDir); },
         Unplaced(kNotEnoughDirections, names), {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        const auto net = Approximated(c.points, c.observe);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(net->doc.m_ApproxReady, 0);
        for (const CStation& st : net->doc.m_Stations) {
            SCOPED_TRACE(st.m_Name);
            const TruthPoint& t = net->Truth(st.m_Name);
            const bool placed = st.PlaneKnown() || std::find(c.placed.begin(), c.placed.end(), st.m_Name) != c.placed.end();
            EXPECT_NEAR(st.m_X, placed ? t.x : 0, 1e-6);
            EXPECT_NEAR(st.m_Y, placed ? t.y : 0, 1e-6);
        }
    }
}

// A file whose points the observations do not place, each named by a megabyte (31 MB of names): opening
// it names them in a message of a few lines, thirty names quoted short and the count of all.
TEST(ApproxLocalSolution, UndeterminedPointsWithNamesOfMegabytesAreQuotedShort) {
    testutil::TempDir dir;
    const std::string path = dir.File("huge.txt");
    std::string text = "[STATION]\nK1,10,0,0\nK2,10,1000,0\nA,00\n";
    std::string names;
    for (int i = 1; i <= 31; ++i) {
        const std::string prefix = bresk::Format("Z%02d", i);
        text += prefix + std::string(1 << 20, 'x') + ",00\n";
        if (i <= 30) names += prefix + std::string(37, 'x') + "…（共 1048579 个字符）\n";
    }
    text += "[OBSER]\nK1,K2,0,1000\nK1,A,90,500\n";
    testutil::WriteGbkText(path, text);
    CRecordingUi ui;
    CBreskDoc doc;
    ASSERT_TRUE(doc.OpenDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, Unplaced(kNotEnough, names + "……共 31 个点。\n"));
    EXPECT_LT(ui.boxes[0].text.size(), 3000u);
    EXPECT_EQ(doc.m_ApproxReady, 0);
    EXPECT_NEAR(doc.m_Stations[2].m_Y, 500, 1e-6);  // A is placed all the same
}

// On more than two known points the local solution is fitted by least squares: with one known point
// off by 0.3 m the new points take the similarity transformation that best takes the truth onto the
// known points (solved here on its own normal equations), not one that fits two of them exactly.
TEST(ApproxLocalSolution, FitsMoreKnownPointsByLeastSquares) {
    std::vector<TruthPoint> points = PiecePoints("", 0);
    points.push_back({"K3", 10, 2600, 2700});
    CTruthNet net(points);
    Piece(net, "", kDir | kDist);
    At(net.doc, "C").m_Obs.clear();
    net.Observe("C", {"A", "B", "K3"}, kDir | kDist);
    net.Observe("K3", {"C"}, kDir);
    At(net.doc, "K3").m_X += 0.3;
    At(net.doc, "K3").m_Y -= 0.2;

    // X = a·x − b·y + tX, Y = b·x + a·y + tY over K1, K2 and the moved K3.
    std::vector<double> N(16, 0.0), rhs(4, 0.0);
    auto add = [&](const double row[4], double value) {
        for (int i = 0; i < 4; ++i) {
            rhs[i] += row[i] * value;
            for (int k = 0; k < 4; ++k) N[i * 4 + k] += row[i] * row[k];
        }
    };
    for (const char* k : {"K1", "K2", "K3"}) {
        const TruthPoint& t = net.Truth(k);
        const double rowX[4] = {t.x, -t.y, 1, 0}, rowY[4] = {t.y, t.x, 0, 1};
        add(rowX, At(net.doc, k).m_X);
        add(rowY, At(net.doc, k).m_Y);
    }
    const std::vector<double> p = indep::CholeskySolve(indep::CholeskyFactor(N, 4), 4, rhs);

    CRecordingUi ui;
    net.doc.OnCalcApproxCoord();
    EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(net.doc.m_ApproxReady, 1);
    for (const char* name : {"A", "B", "C"}) {
        SCOPED_TRACE(name);
        const TruthPoint& t = net.Truth(name);
        EXPECT_NEAR(At(net.doc, name).m_X, p[0] * t.x - p[1] * t.y + p[2], 1e-6);
        EXPECT_NEAR(At(net.doc, name).m_Y, p[1] * t.x + p[0] * t.y + p[3], 1e-6);
    }
}

// A local solution of distances alone fitted onto three known points, one of them given off its place:
// the network or its mirror image is taken when one fits at least four times better than the other (the
// sum of squares of the misfits), and the points are left undetermined when neither does. Trilateration's
// K3 given at X 1000 instead of 2500: the mirror image fits 5.4 times worse, and the points take the
// least-squares similarity from the truth of K1, K2 and K3 onto the given ones (worked out apart in
// thirteenths of a metre: B at X −600/13, where the mirror image would put it at X 507.7); at X 800,
// 3.8 times worse, their sense is not decided.
TEST(ApproxLocalSolution, SenseTakenOnlyWhenOneFitIsFourTimesBetter) {
    struct Case {
        double k3x;  // K3's X as given (m)
        bool placed;
    } cases[] = {{1000, true}, {800, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k3x);
        CRecordingUi ui;
        const auto net = Approximated(Trilateration(10), [&](CTruthNet& n) {
            MeasureTrilateration(n);
            At(n.doc, "K3").m_X = c.k3x;
        });
        if (!c.placed) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{Unplaced(kNotEnough, "A\nB\nC\nD\nE\n")});
            EXPECT_EQ(net->doc.m_ApproxReady, 0);
            continue;
        }
        EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
        EXPECT_EQ(net->doc.m_ApproxReady, 1);
        const struct {
            const char* name;
            double x, y;  // thirteenths of a metre
        } fitted[] = {{"A", 4025, 11175}, {"B", -600, 13950}, {"C", 2175, 19500}, {"D", 7725, 22275}, {"E", 8650, 14875}};
        for (const auto& f : fitted) {
            EXPECT_NEAR(At(net->doc, f.name).m_X, f.x / 13, 1e-6) << f.name;
            EXPECT_NEAR(At(net->doc, f.name).m_Y, f.y / 13, 1e-6) << f.name;
        }
    }
}

namespace {

// Known K1 (X 0, Y 0) and K2 north of it at base metres; new A (X ax, Y ay) measures its distance to both
// and is sighted by a direction alone from known K3, k3North metres north of it, which is oriented on
// known K4 1 km east of K3. No pass from A's own observations places it; the two distances do, on either
// side of K1-K2, and the ray from K3 decides which.
void TwoDistancesAndARay(CTruthNet& net, double rayTurn) {
    net.Observe("A", {"K1", "K2"}, kDist);
    net.Observe("K3", {"K4", "A"}, kDir);
    // The ray turned by rayTurn (radians) from its true azimuth.
    CObservation& ray = At(net.doc, "K3").m_Obs[1];
    ray.m_Direction = ray.m_RedDirection = CBreskDoc::RadToDms(CBreskDoc::DmsToRad(ray.m_Direction) + rayTurn);
}

std::vector<TruthPoint> TwoDistancePoints(double base, double ax, double ay, double k3North) {
    return {{"K1", 10, 0, 0},
            {"K2", 10, base, 0},
            {"K3", 10, ax + k3North, ay},
            {"K4", 10, ax + k3North, ay + 1000},
            {"A", 0, ax, ay}};
}

}  // namespace

// Two distances from points 1 m apart meet a kilometre away in a triangle whose angle at A has the sine
// F·h / (sb·sc): 100 m off the line (about 1e-4, 20") A is placed where the distances put it; 0.5 m off it
// (5e-7, about 0.1") the triangle is flatter than the bound of 1e-6, and A is left undetermined, though
// the ray would tell the two places apart.
TEST(ApproxLocalSolution, TwoDistancesFlatterThanTheBoundPlaceNothing) {
    for (const double h : {100.0, 0.5}) {
        SCOPED_TRACE(h);
        CRecordingUi ui;
        const auto net = Approximated(TwoDistancePoints(1, 1001, h, 500), [](CTruthNet& n) { TwoDistancesAndARay(n, 0); });
        if (h < 1) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{Unplaced(kNotEnough, "A\n")});
            EXPECT_EQ(At(net->doc, "A").m_X, 0);
            continue;
        }
        EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
        net->ExpectPlacedOnTruth(1e-6);
    }
}

// Two distances from K1 and K2 100 m apart meet at A (X 40, Y 60) and at its mirror image (X 40, Y −60);
// the ray from K3, 100 m north of A, is turned 19° or 25° toward the mirror image, which then lies 2.49
// or 1.57 times as far from the ray as A. A is placed where the ray fits better only when it fits at
// least twice as well.
TEST(ApproxLocalSolution, TwoDistancesTakeThePlaceAThirdObservationFitsTwiceAsWell) {
    constexpr double kDeg = kPi / 180;
    for (const double turn : {19.0, 25.0}) {
        SCOPED_TRACE(turn);
        CRecordingUi ui;
        const auto net = Approximated(TwoDistancePoints(100, 40, 60, 100),
                                      [&](CTruthNet& n) { TwoDistancesAndARay(n, turn * kDeg); });
        if (turn > 20) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{Unplaced(kNotEnough, "A\n")});
            EXPECT_EQ(At(net->doc, "A").m_Y, 0);
            continue;
        }
        EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
        EXPECT_NEAR(At(net->doc, "A").m_X, 40, 1e-9);
        EXPECT_NEAR(At(net->doc, "A").m_Y, 60, 1e-9);
    }
}

// GPS-fixed corners: a generated network (a 1 km grid, each point observing its eight neighbours with
// directions of about 1" and distances of about 3 mm measured from one end) whose only known points are
// its four corners, none observing another. Every point is placed near its truth (the propagated errors
// of the observations grow with the network: about 0.6 m over 17 km, 2.4 m over 45 km), and the
// adjustment then runs and lands on the truth.
TEST(ApproxLocalSolution, GeneratedNetworkOnFourCorners) {
    struct Case {
        int points;
        double approx;  // m
    } cases[] = {{300, 1.0}, {2000, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const gen::Network net = gen::Make(c.points, 1, gen::Known::Corners);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_Stations = net.stations;
        doc.ResetReducedValues();
        doc.OnCalcApproxCoord();  // the new points start from 0,0
        EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
        ASSERT_EQ(doc.m_ApproxReady, 1);
        EXPECT_EQ(doc.m_KnownPlane, 4);
        auto farthest = [&] {
            double worst = 0;
            for (size_t i = 0; i < net.stations.size(); ++i)
                worst = std::max(worst, std::hypot(doc.m_Stations[i].m_X - net.x[i], doc.m_Stations[i].m_Y - net.y[i]));
            return worst;
        };
        EXPECT_LT(farthest(), c.approx);
        doc.OnCalcLsq();
        EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
        ASSERT_TRUE(doc.HasPlaneResult());
        EXPECT_LT(farthest(), 0.03);
    }
}
