// The six intersections through the calculator's table: observations simulated from chosen coordinates
// (an independent path: plane geometry with atan2 and hypot, rounded as a surveyor types them), the hand
// cases, and data that admit no point.
#include "IntersectionCalc.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using intersection::Point;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRho = 206264.80624709636;

// An angle (radians) as the ddd.mmss text a surveyor types, to 0.01″.
std::string Dms(double rad) {
    long long hs = std::llround(rad * kRho * 100);  // hundredths of a second
    const long long d = hs / 360000;
    hs -= d * 360000;
    const long long m = hs / 6000;
    hs -= m * 6000;
    return bresk::Format("%lld.%02lld%04lld", d, m, hs);
}
std::string Len(double metres) { return bresk::Format("%.4f", metres); }

// The angle at vertex v between the directions to p and q, in [0, π].
double Angle(Point p, Point v, Point q) {
    const double ux = p.x - v.x, uy = p.y - v.y, wx = q.x - v.x, wy = q.y - v.y;
    return std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy);
}
double Dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Clockwise angle at P from the direction to `from` to the direction to `to`, in [0, 2π).
double Clockwise(Point P, Point from, Point to) {
    double a = std::atan2(to.y - P.y, to.x - P.x) - std::atan2(from.y - P.y, from.x - P.x);
    while (a < 0) a += 2 * kPi;
    return a;
}

// The table of a kind with the known points' names and coordinates filled in.
std::vector<calc::Row> Table(int kind, std::vector<Point> known) {
    const intersection::KindLayout* layout = intersection::Layout(kind);
    std::vector<calc::Row> rows;
    for (size_t r = 0; r < layout->rows.size(); ++r) {
        calc::Row row(layout->columns.size());
        row[0] = layout->rows[r];
        if (r < known.size()) {
            row[1] = std::string("K") + std::to_string(r + 1);
            row[2] = Len(known[r].x);
            row[3] = Len(known[r].y);
        }
        rows.push_back(row);
    }
    return rows;
}

// The observations of a kind as they would be measured from the true P, written into the table.
std::vector<calc::Row> Simulate(int kind, Point A, Point B, Point C, Point P, bool giveGamma = true) {
    std::vector<calc::Row> t = Table(kind, kind == 1 || kind == 2 || kind == 6 ? std::vector<Point>{A, B, C}
                                                                                : std::vector<Point>{A, B});
    const size_t p = t.size() - 1;
    switch (kind) {
    case 1:
        t[0][4] = Dms(Angle(B, A, P));
        t[1][4] = Dms(Angle(A, B, P));
        t[1][5] = Dms(Angle(C, B, P));
        t[2][4] = Dms(Angle(B, C, P));
        break;
    case 2:
        t[0][4] = Len(Dist(A, P));
        t[1][4] = Len(Dist(B, P));
        t[2][4] = Len(Dist(C, P));
        break;
    case 3:
        t[0][4] = Dms(Angle(B, A, P));
        t[p][4] = Dms(Angle(A, P, B));
        break;
    case 4:
        t[0][5] = Len(Dist(A, P));
        t[1][5] = Len(Dist(B, P));
        t[p][4] = Dms(Angle(A, P, B));
        break;
    case 5:
        t[0][4] = Dms(Angle(B, A, P));
        t[1][4] = Dms(Angle(A, B, P));
        if (giveGamma) t[p][4] = Dms(Angle(A, P, B));
        break;
    case 6:
        t[0][4] = Dms(Clockwise(P, C, B));
        t[1][4] = Dms(Clockwise(P, A, C));
        t[2][4] = Dms(Clockwise(P, B, A));
        break;
    }
    return t;
}

Point Shift(Point p, Point by) { return {p.x + by.x, p.y + by.y}; }

}  // namespace

// Every kind on its figure (A left, B below or right, C right or top, P top) and on the layouts that
// distinguish a sound computation from one that only works for symmetric figures.
TEST(Intersection, SimulatedObservationsGiveTheTruePointBack) {
    // A far-off origin as in a real zone: X 3.4e6 north, Y with the zone number 39 in front.
    const Point zone{3412345.6789, 39512345.4321};
    const Point A{0, 0}, B1{-600, 700}, C1{100, 1500}, P1{900, 800};
    const Point B3{0, 1000}, P3{800, 450};
    const Point C6{900, 500};
    struct Case {
        const char* what;
        int kind;
        Point A, B, C, P;
        bool giveGamma = true;
    } cases[] = {
        {"forward intersection", 1, A, B1, C1, P1},
        {"forward intersection in a zone", 1, Shift(A, zone), Shift(B1, zone), Shift(C1, zone), Shift(P1, zone)},
        {"distance resection, P on the figure's side", 2, A, B1, C1, P1},
        {"distance resection in a zone", 2, Shift(A, zone), Shift(B1, zone), Shift(C1, zone), Shift(P1, zone)},
        {"side intersection", 3, A, B3, {}, P3},
        {"side intersection, obtuse at A", 3, A, B3, {}, {300, -200}},
        {"distance-angle resection, acute", 4, A, B3, {}, P3},
        {"distance-angle resection, obtuse at B", 4, {0, 0}, {0, 100}, {}, {50, 150}},
        {"distance-angle resection, obtuse at A", 4, {0, 0}, {0, 100}, {}, {50, -50}},
        {"distance-angle resection in a zone", 4, Shift(A, zone), Shift(B3, zone), {}, Shift({300, 1400}, zone)},
        {"single triangle, three angles", 5, A, B3, {}, P3},
        {"single triangle, angle at P left empty", 5, A, B3, {}, P3, false},
        {"resection, P inside", 6, A, B3, C6, {300, 450}},
        {"resection, P inside off the middle", 6, A, B3, C6, {150, 800}},
        {"resection, P outside below A-B", 6, A, B3, C6, {-400, 300}},
        {"resection, P outside beyond C", 6, A, B3, C6, {1500, 200}},
        {"resection, known points labelled the other way round", 6, B3, A, C6, {300, 450}},
        {"resection in a zone", 6, Shift(A, zone), Shift(B3, zone), Shift(C6, zone), Shift({150, 800}, zone)},
    };
    for (const Case& c : cases) {
        const auto out = intersection::ComputeTable(c.kind, Simulate(c.kind, c.A, c.B, c.C, c.P, c.giveGamma));
        ASSERT_TRUE(out.ok) << c.what;
        // Nothing to say but a weak angle at P (outside 30°–150°), which these figures have on purpose.
        bool weak = false;
        if (c.kind >= 1 && c.kind <= 5) {
            for (double g : {Angle(c.A, c.P, c.B), c.kind <= 2 ? Angle(c.B, c.P, c.C) : 1.0})
                weak = weak || g < kPi / 6 || g > 5 * kPi / 6;
        }
        if (weak) {
            ASSERT_EQ(out.messages.size(), 1u) << c.what;
            EXPECT_NE(out.messages[0].find("不在30°～150°之间"), std::string::npos) << c.what << ": " << out.messages[0];
        } else {
            EXPECT_TRUE(out.messages.empty()) << c.what << ": " << out.messages.front();
        }
        EXPECT_NEAR(bresk::AtoF(out.x), c.P.x, 1e-3) << c.what;
        EXPECT_NEAR(bresk::AtoF(out.y), c.P.y, 1e-3) << c.what;
    }
}

TEST(Intersection, HandCases) {
    // Side intersection: A(0, 0), B(0, 100), 60° at A and at P: the equilateral apex.
    auto t3 = Table(3, {{0, 0}, {0, 100}});
    t3[0][4] = "60.0000";
    t3[2][4] = "60.0000";
    auto out = intersection::ComputeTable(3, t3);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.x, "86.6025");
    EXPECT_EQ(out.y, "50.0000");

    // Single triangle 60, 60, 59.5959: the 1″ misclosure adds a third of a second to α and β, which
    // moves the apex to 50·tan(60° 00′ 00.333″).
    auto t5 = Table(5, {{0, 0}, {0, 100}});
    t5[0][4] = t5[1][4] = "60.0000";
    t5[2][4] = "59.5959";
    out = intersection::ComputeTable(5, t5);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.x, bresk::Format("%.4f", 50 * std::tan((60 + 1.0 / 3 / 3600) * kPi / 180)));
    EXPECT_EQ(out.x, "86.6029");
    EXPECT_EQ(out.y, "50.0000");
    // The angle at P left empty: α and β alone.
    t5[2][4] = "";
    out = intersection::ComputeTable(5, t5);
    EXPECT_EQ(out.x, "86.6025");

    // Resection with P at the centre of an equilateral triangle: 120° each way.
    const double h = 50 * std::sqrt(3.0);
    auto t6 = Table(6, {{0, 0}, {0, 100}, {h, 50}});
    t6[0][4] = t6[1][4] = t6[2][4] = "120.0000";
    out = intersection::ComputeTable(6, t6);
    ASSERT_TRUE(out.ok);
    EXPECT_NEAR(bresk::AtoF(out.x), h / 3, 2e-4);
    EXPECT_NEAR(bresk::AtoF(out.y), 50, 2e-4);
}

TEST(Intersection, DistanceResectionKeepsThePairThatMeets) {
    const Point A{0, 0}, B{-600, 700}, C{100, 1500}, P{900, 800};
    // S3 far too long for B-C: that pair's circles cannot meet (the circle about C holds the one about B),
    // A-B still gives P, alone, so nothing is compared.
    auto t = Simulate(2, A, B, C, P);
    t[2][4] = "5000.0000";
    auto out = intersection::ComputeTable(2, t);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"边长相差太大,交会不上!"});
    EXPECT_NEAR(bresk::AtoF(out.x), P.x, 1e-3);
    EXPECT_NEAR(bresk::AtoF(out.y), P.y, 1e-3);
    EXPECT_EQ(out.check, "");
    // The mirror case: S1 far too short for A-B (the circle about B holds the one about A), B-C gives P.
    t = Simulate(2, A, B, C, P);
    t[0][4] = "10.0000";
    out = intersection::ComputeTable(2, t);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"边长相差太大,交会不上!"});
    EXPECT_NEAR(bresk::AtoF(out.x), P.x, 1e-3);
}

// Data that admit no point: the kind's message and nothing for row P (never "nan" or "inf").
TEST(Intersection, DataWithoutASolution) {
    const std::string kShort = "边长太短,交会不上!";
    const std::string kNoTriangle = "边长太短或交会角p大于180度,测站点交会不上！";
    const std::string kBad = "交会图形不良，无法计算！";
    const std::string kDiffer = "边长相差太大,交会不上!";
    const Point A{0, 0}, B{0, 100};
    struct Case {
        const char* what;
        int kind;
        std::vector<Point> known;
        std::vector<std::pair<std::pair<int, int>, const char*>> cells;  // (row, column) -> text
        std::vector<std::string> messages;
    } cases[] = {
        {"distance resection, sides that do not reach", 2, {A, B, {100, 100}},
         {{{0, 4}, "30"}, {{1, 4}, "30"}, {{2, 4}, "30"}}, {kShort, kShort}},
        {"distance resection, one circle inside the other", 2, {A, B, {100, 100}},
         {{{0, 4}, "500"}, {{1, 4}, "50"}, {{2, 4}, "500"}}, {kDiffer, kDiffer}},
        {"distance resection, coincident known points", 2, {A, A, A},
         {{{0, 4}, "50"}, {{1, 4}, "50"}, {{2, 4}, "50"}}, {kShort, kShort}},
        {"distance-angle resection, sides that do not reach", 4, {A, B},
         {{{0, 5}, "40"}, {{1, 5}, "40"}, {{2, 4}, "90"}}, {kNoTriangle}},
        {"distance-angle resection, angle at P above 180°", 4, {A, B},
         {{{0, 5}, "80"}, {{1, 5}, "80"}, {{2, 4}, "190"}}, {kNoTriangle}},
        {"distance-angle resection, a sine above 1", 4, {A, B},
         {{{0, 5}, "150"}, {{1, 5}, "60"}, {{2, 4}, "90"}}, {"交会角p与边长不符,测站点交会不上！"}},
        {"distance-angle resection, one circle inside the other", 4, {A, B},
         {{{0, 5}, "300"}, {{1, 5}, "50"}, {{2, 4}, "5"}}, {"边长相差太大,测站点交会不上！"}},
        {"forward intersection, angles summing to 180°", 1, {A, B, {100, 100}},
         {{{0, 4}, "90"}, {{1, 4}, "90"}, {{1, 5}, "45"}, {{2, 4}, "45"}}, {kBad}},
        {"forward intersection, coincident known points", 1, {A, A, {100, 100}},
         {{{0, 4}, "45"}, {{1, 4}, "45"}, {{1, 5}, "45"}, {{2, 4}, "45"}}, {kBad}},
        {"side intersection, angles summing to 180°", 3, {A, B}, {{{0, 4}, "120"}, {{2, 4}, "60"}}, {kBad}},
        {"side intersection, angle at P empty", 3, {A, B}, {{{0, 4}, "60"}}, {kBad}},
        {"single triangle, angles summing to 180°", 5, {A, B}, {{{0, 4}, "100"}, {{1, 4}, "80"}}, {kBad}},
        {"resection, coincident known points", 6, {A, A, {100, 50}},
         {{{0, 4}, "120"}, {{1, 4}, "120"}, {{2, 4}, "120"}}, {kBad}},
        {"resection, known points on one line", 6, {A, B, {0, 300}},
         {{{0, 4}, "120"}, {{1, 4}, "120"}, {{2, 4}, "120"}}, {kBad}},
        {"resection, an angle left empty", 6, {A, B, {100, 50}},
         {{{0, 4}, "120"}, {{1, 4}, "120"}}, {intersection::kAnglesDoNotClose}},
    };
    for (const Case& c : cases) {
        auto t = Table(c.kind, c.known);
        for (const auto& [rc, text] : c.cells) t[rc.first][rc.second] = text;
        const auto out = intersection::ComputeTable(c.kind, t);
        EXPECT_FALSE(out.ok) << c.what << ": " << out.x << " " << out.y;
        EXPECT_EQ(out.messages, c.messages) << c.what;
    }
}

// P on the circle through A, B and C: every point of it sees the known points under the same angles.
TEST(Intersection, ResectionOnTheDangerCircleIsRefused) {
    const Point A{0, 0}, B{0, 1000}, C{900, 500};
    // Centre and radius of the circle through A, B, C: on the perpendicular bisector of A-B (y = 500).
    const double cx = (C.x * C.x + (C.y - 500) * (C.y - 500) - 500.0 * 500) / (2 * C.x);
    const double r = std::hypot(cx, 500);
    for (double angle : {4.0, 2.0, -1.0}) {
        const Point P{cx + r * std::cos(angle), 500 + r * std::sin(angle)};
        const auto out = intersection::ComputeTable(6, Simulate(6, A, B, C, P));
        EXPECT_FALSE(out.ok) << angle << ": " << out.x << " " << out.y;
        EXPECT_EQ(out.messages, std::vector<std::string>{"交会图形不良，无法计算！"});
        // A metre inside the circle the figure is weak but determined.
        const Point Q{cx + (r - 1) * std::cos(angle), 500 + (r - 1) * std::sin(angle)};
        const auto in = intersection::ComputeTable(6, Simulate(6, A, B, C, Q));
        ASSERT_TRUE(in.ok) << angle;
        EXPECT_NEAR(bresk::AtoF(in.x), Q.x, 0.05) << angle;
        EXPECT_NEAR(bresk::AtoF(in.y), Q.y, 0.05) << angle;
    }
}

TEST(Intersection, TextThatIsNotANumberNamesItsCell) {
    auto t = Simulate(1, {0, 0}, {-600, 700}, {100, 1500}, {900, 800});
    t[1][3] = "700.0O";
    t[2][4] = "abc";  // a later bad cell: the first one is named
    auto out = intersection::ComputeTable(1, t);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"B行“Y(m)”列的内容“700.0O”不是一个数，请改正后再计算。"});
    // A cell the kind does not read is not looked at.
    t = Simulate(3, {0, 0}, {0, 1000}, {}, {800, 450});
    t[1][4] = "x";
    EXPECT_TRUE(intersection::ComputeTable(3, t).ok);
    // "nan" and "inf" are text, not numbers.
    t[0][4] = "nan";
    out = intersection::ComputeTable(3, t);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"A行“交会角(dms)”列的内容“nan”不是一个数，请改正后再计算。"});
}

// A cell of blanks only is an empty cell (0): a known point at the origin typed with its X and Y left
// empty or blank gives the same P, and so does an angle left empty or blank (no point then).
TEST(Intersection, ABlankCellIsAnEmptyCell) {
    const auto same = [](const intersection::TableOutcome& a, const intersection::TableOutcome& b) {
        EXPECT_EQ(a.ok, b.ok);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.check, b.check);
        EXPECT_EQ(a.messages, b.messages);
    };
    const struct {
        int kind;
        std::vector<std::pair<int, int>> cells;  // row, column
        bool ok;
    } cases[] = {{1, {{0, 2}, {0, 3}}, true}, {3, {{0, 2}, {0, 3}}, true}, {2, {{1, 2}}, true}, {3, {{0, 4}}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.cells.front().first * 10 + c.cells.front().second);
        auto empty = Simulate(c.kind, {0, 0}, {0, 1000}, {700, 1600}, {800, 450});
        auto blanks = empty;
        for (const auto& [r, col] : c.cells) {
            empty[r][col] = "";
            blanks[r][col] = "  \t";
        }
        const intersection::TableOutcome fromEmpty = intersection::ComputeTable(c.kind, empty);
        EXPECT_EQ(fromEmpty.ok, c.ok);
        same(intersection::ComputeTable(c.kind, blanks), fromEmpty);
    }
}

namespace {

// The cotangent formula for the apex of triangle L-R-P with the angles a at L and b at R, P to the left of
// L→R: a path to each solution of a forward intersection that shares nothing with the calculator's.
Point CotApex(Point L, Point R, double a, double b) {
    const double ca = 1 / std::tan(a), cb = 1 / std::tan(b);
    return {(L.x * cb + R.x * ca + (R.y - L.y)) / (ca + cb), (L.y * cb + R.y * ca + (L.x - R.x)) / (ca + cb)};
}
// A ddd.mmss text read by hand: degrees, two digits of minutes, the rest seconds.
double Rad(const std::string& dms) {
    const size_t point = dms.find('.');
    const std::string f = dms.substr(point + 1) + "0000";
    const double seconds = std::stod(f.substr(2, 2) + "." + f.substr(4));
    return (std::stod(dms.substr(0, point)) + std::stod(f.substr(0, 2)) / 60 + seconds / 3600) * kPi / 180;
}
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// One angle off: the calculator's P is the mean of the two triangles' apexes computed by hand, and the
// message names both solutions and how far apart they are.
TEST(Intersection, ForwardIntersectionWithInconsistentAnglesGivesTheHandComputedMean) {
    const Point A{0, 0}, B{0, 1000}, C{0, 2000}, P{1000, 1000};
    auto t = Simulate(1, A, B, C, P);
    auto out = intersection::ComputeTable(1, t);
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(out.check.rfind("两组解较差：ΔX=", 0), 0u) << out.check;
    EXPECT_TRUE(Has(out.check, "m（限差0.1207m）")) << out.check;  // 5 cm + 1414 m / 20000

    t[2][4] = Dms(Angle(B, C, P) + kPi / 180);  // β2 one degree too large
    out = intersection::ComputeTable(1, t);
    ASSERT_TRUE(out.ok);
    const Point p1 = CotApex(A, B, Rad(t[0][4]), Rad(t[1][4])), p2 = CotApex(B, C, Rad(t[1][5]), Rad(t[2][4]));
    EXPECT_EQ(out.x, bresk::Format("%.4f", (p1.x + p2.x) / 2));
    EXPECT_EQ(out.y, bresk::Format("%.4f", (p1.y + p2.y) / 2));
    // The apex of B-C-P moves 35.5 m north along the ray from B, the mean half of it.
    EXPECT_EQ(out.x, "1017.7652");
    EXPECT_EQ(out.y, "1000.0000");
    // The tolerance from the longest side of the two solutions, C to the moved apex.
    const double tol = 0.05 + std::max({Dist(A, p1), Dist(B, p1), Dist(B, p2), Dist(C, p2)}) / 20000;
    EXPECT_EQ(out.check, "两组解较差：ΔX=-35.5303m，ΔY=0.0000m，ΔS=35.5303m" + bresk::Format("（限差%.4fm）", tol));
    ASSERT_EQ(out.messages.size(), 1u);
    const std::string& m = out.messages[0];
    EXPECT_EQ(m.rfind("两组解不符：由A、B算得" + bresk::Format("X=%.4f，Y=%.4f", p1.x, p1.y) + "；由B、C算得" +
                          bresk::Format("X=%.4f，Y=%.4f", p2.x, p2.y),
                      0),
              0u)
        << m;
    EXPECT_TRUE(Has(m, bresk::Format("ΔS=%.4fm，超过限差%.4fm，请检查观测数据！P点取两组解的平均值。",
                                     std::hypot(p1.x - p2.x, p1.y - p2.y), tol)))
        << m;
    EXPECT_FALSE(Has(m, "左侧")) << "not a side mix-up";
}

// The tolerance 5 cm + 1/20,000 of the longest side, on both sides of it: the forward intersection with
// the angle at C off by 11″ and 14″ (its apex moves 0.107 and 0.136 m against a tolerance of 0.1207 m),
// the distance resection with S3 off by ±8 and ±10 cm (the pair B-C moves 11.3 and 14.1 cm against
// 12.5 cm, from the longest distance).
TEST(Intersection, SolutionsAreComparedWithTheirToleranceOnBothSides) {
    const Point A{0, 0}, B{0, 1000}, C{0, 2000}, P{1000, 1000};
    for (double seconds : {11.0, -11.0, 14.0, -14.0}) {
        auto t = Simulate(1, A, B, C, P);
        t[2][4] = Dms(Angle(B, C, P) + seconds / kRho);
        const auto out = intersection::ComputeTable(1, t);
        ASSERT_TRUE(out.ok) << seconds;
        const Point p1 = CotApex(A, B, Rad(t[0][4]), Rad(t[1][4])), p2 = CotApex(B, C, Rad(t[1][5]), Rad(t[2][4]));
        const double longest = std::max({Dist(A, p1), Dist(B, p1), Dist(B, p2), Dist(C, p2)});
        const double ratio = std::hypot(p1.x - p2.x, p1.y - p2.y) / (0.05 + longest / 20000);
        ASSERT_GT(ratio, 0.85) << seconds;
        ASSERT_LT(ratio, 1.15) << seconds;
        EXPECT_EQ(out.messages.size(), ratio > 1 ? 1u : 0u) << seconds << " " << ratio;
    }
    const Point B2{-600, 700}, C2{100, 1500}, P2{900, 800};
    const double longest = std::max({Dist(A, P2), Dist(B2, P2), Dist(C2, P2)});
    const std::string tol = bresk::Format("（限差%.4fm）", 0.05 + longest / 20000);
    int warned = 0, quiet = 0;
    for (double delta : {0.08, -0.08, 0.10, -0.10}) {
        auto t = Simulate(2, A, B2, C2, P2);
        t[2][4] = Len(Dist(C2, P2) + delta);
        const auto out = intersection::ComputeTable(2, t);
        ASSERT_TRUE(out.ok) << delta;
        ASSERT_TRUE(Has(out.check, tol)) << out.check;
        // What the line shows decides the message.
        const double shown = bresk::AtoF(out.check.substr(out.check.find("ΔS=") + 4));
        EXPECT_EQ(out.messages.size(), shown > 0.05 + longest / 20000 ? 1u : 0u) << out.check;
        (out.messages.empty() ? quiet : warned)++;

    }
    EXPECT_EQ(warned, 2);
    EXPECT_EQ(quiet, 2);
}

// P typed on the wrong side of B→C (or of A→B): the two solutions are mirror images, hundreds of metres
// apart. Both kinds say so and point at the order of the known points; P on the figure's side is quiet.
TEST(Intersection, PointOnTheWrongSideOfABaseIsToldNotAveragedSilently) {
    const Point A{0, 0}, B{0, 1000};
    struct Case {
        const char* what;
        Point C, P;
    } cases[] = {
        {"right of B→C", {800, 1600}, {300, 1300}},
        {"right of A→B", {800, 1600}, {-300, 400}},
    };
    for (int kind : {1, 2}) {
        for (const Case& c : cases) {
            const auto out = intersection::ComputeTable(kind, Simulate(kind, A, B, c.C, c.P));
            ASSERT_TRUE(out.ok) << kind << " " << c.what;
            ASSERT_FALSE(out.messages.empty()) << kind << " " << c.what;
            const std::string& m = out.messages.back();
            EXPECT_TRUE(Has(m, "两组解不符")) << m;
            EXPECT_TRUE(Has(m, "按示意图，P点应位于A→B和B→C的左侧，请检查已知点的次序。")) << m;
            const double shown = bresk::AtoF(out.check.substr(out.check.find("ΔS=") + 4));
            EXPECT_GT(shown, 100) << out.check;
        }
    }
}

// Angles at P: refused within 1° of 0° or 180°, computed with a warning naming the angle outside
// 30°–150°, quiet inside; each limit from both sides. Side intersection types γ directly.
TEST(Intersection, AngleAtPLimits) {
    const Point A{0, 0}, B{0, 1000};
    struct Case {
        const char* alpha;
        const char* gamma;
        const char* shown;  // the angle as the message gives it; "" none
        bool refused;
    } cases[] = {
        {"60", "0.5959", "0°59′59″", true},    {"60", "1.0001", "1°00′01″", false},
        {"60", "29.5959", "29°59′59″", false}, {"60", "30.0001", "", false},
        {"10", "149.5959", "", false},         {"10", "150.0001", "150°00′01″", false},
        {"0.3", "178.5959", "178°59′59″", false}, {"0.3", "179.0001", "179°00′01″", true},
    };
    for (const Case& c : cases) {
        auto t = Table(3, {A, B});
        t[0][4] = c.alpha;
        t[2][4] = c.gamma;
        const auto out = intersection::ComputeTable(3, t);
        EXPECT_EQ(out.ok, !c.refused) << c.gamma;
        if (c.refused)
            EXPECT_EQ(out.messages, std::vector<std::string>{std::string("交会角∠APB为") + c.shown +
                                                              "，不在1°～179°之间，交会图形太弱，无法计算！"})
                << c.gamma;
        else if (*c.shown)
            EXPECT_EQ(out.messages, std::vector<std::string>{std::string("交会角∠APB为") + c.shown +
                                                              "，不在30°～150°之间，交会图形较弱，点位精度低！"})
                << c.gamma;
        else
            EXPECT_TRUE(out.messages.empty()) << c.gamma;
    }
}

// The other kinds measure their angle at P as they compute it: a single triangle whose angle at P is 1″
// (P 1.5e8 m away) and a forward intersection with 0.5° at P in its second triangle are refused; a distance
// resection pair whose circles nearly touch is dropped and the other pair's point stands; a distance-angle
// resection with 20° at P is warned about.
TEST(Intersection, WeakFiguresOfEveryKind) {
    const Point A{0, 0}, B{0, 1000};
    auto t5 = Table(5, {A, B});
    t5[0][4] = "89.59595";
    t5[1][4] = "90";
    auto out = intersection::ComputeTable(5, t5);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"交会角∠APB为0°00′00″，不在1°～179°之间，交会图形太弱，无法计算！"});
    t5[0][4] = "88.5959";  // 1°00′01″ at P: computed, with the warning
    out = intersection::ComputeTable(5, t5);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"交会角∠APB为1°00′01″，不在30°～150°之间，交会图形较弱，点位精度低！"});

    auto t1 = Simulate(1, A, B, {0, 2000}, {500, 1500});
    t1[1][5] = "89.3000";
    t1[2][4] = "90";
    out = intersection::ComputeTable(1, t1);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"交会角∠BPC为0°30′00″，不在1°～179°之间，交会图形太弱，无法计算！"});

    // Distances: S1 + S2 2 cm over A-B (P nearly on the line A-B, 179.6° at P), and the mirror, S2 − S1 2 cm
    // under A-B (0.4° at P). The pair A-B is dropped; B-C still gives a point.
    for (const auto& [s1, s2] : {std::pair{"300.01", "700.01"}, std::pair{"300.00", "1299.98"}}) {
        auto t2 = Table(2, {A, B, {800, 1600}});
        t2[0][4] = s1;
        t2[1][4] = s2;
        t2[2][4] = "1000";
        out = intersection::ComputeTable(2, t2);
        ASSERT_EQ(out.messages.size(), 1u) << s2;
        EXPECT_TRUE(Has(out.messages[0], "交会角∠APB为")) << out.messages[0];
        EXPECT_TRUE(Has(out.messages[0], "，不在1°～179°之间，交会图形太弱，无法计算！")) << out.messages[0];
        EXPECT_TRUE(out.ok) << s2;
        EXPECT_EQ(out.check, "");
    }

    auto t4 = Table(4, {A, B});
    t4[0][5] = Len(1000 / std::sin(20 * kPi / 180) * std::sin(80 * kPi / 180));
    t4[1][5] = Len(1000 / std::sin(20 * kPi / 180) * std::sin(80 * kPi / 180));
    t4[2][4] = "20";
    out = intersection::ComputeTable(4, t4);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"交会角∠APB为20°00′00″，不在30°～150°之间，交会图形较弱，点位精度低！"});
}

// The distance-angle resection takes γ through the angle sum of its triangles: 180° − γ no longer gives
// the same point; a γ that does not fit the sides is told.
TEST(Intersection, DistanceAngleResectionUsesTheAngleNotOnlyItsSine) {
    const Point A{0, 0}, B{0, 1000};
    // P above the middle of A-B (180° − γ still makes triangles, far from P), and beyond B or A (no
    // triangle with 180° − γ and either side).
    const std::pair<Point, bool> cases[] = {{{800, 450}, true}, {{300, 1400}, false}, {{400, -300}, false}};
    for (const auto& [P, stillComputed] : cases) {
        auto t = Simulate(4, A, B, {}, P);
        const auto good = intersection::ComputeTable(4, t);
        ASSERT_TRUE(good.ok);
        EXPECT_TRUE(Has(good.check, "ΔS=0.000")) << good.check;
        t[2][4] = Dms(kPi - Angle(A, P, B));
        const auto out = intersection::ComputeTable(4, t);
        EXPECT_EQ(out.ok, stillComputed) << P.x << "," << P.y;
        ASSERT_FALSE(out.messages.empty()) << P.x << "," << P.y;
        if (stillComputed) EXPECT_TRUE(Has(out.messages.back(), "两组解不符")) << out.messages.back();
        else EXPECT_EQ(out.messages, std::vector<std::string>{"交会角p与边长不符,测站点交会不上！"});
    }
}

// The single triangle shows its misclosure and warns beyond 60″, both signs, at and past the limit, and
// spreads it over α and β a third each. A(0, 0), B(0, 100), α = β = 60°: P stays on the middle of A-B at
// X = 50·tan(60° + w/3), so w = +60″ gives 86.6219 (a half each would give 86.6316).
TEST(Intersection, SingleTriangleMisclosure) {
    struct Case {
        const char* gamma;
        const char* check;
        bool warned;
        const char* x;
    } cases[] = {
        {"59.5959", "三角形闭合差：w=+1.0″（限差±60″）", false, "86.6029"},
        {"59.5900", "三角形闭合差：w=+60.0″（限差±60″）", false, "86.6219"},
        {"59.5859", "三角形闭合差：w=+61.0″（限差±60″）", true, "86.6223"},
        {"60.0100", "三角形闭合差：w=-60.0″（限差±60″）", false, "86.5832"},
        {"60.0101", "三角形闭合差：w=-61.0″（限差±60″）", true, "86.5828"},
        {"60.0000", "三角形闭合差：w=0.0″（限差±60″）", false, "86.6025"},
        {"", "", false, "86.6025"},
    };
    for (const Case& c : cases) {
        auto t = Table(5, {{0, 0}, {0, 100}});
        t[0][4] = t[1][4] = "60.0000";
        t[2][4] = c.gamma;
        const auto out = intersection::ComputeTable(5, t);
        ASSERT_TRUE(out.ok) << c.gamma;
        EXPECT_EQ(out.check, c.check) << c.gamma;
        EXPECT_EQ(out.x, c.x) << c.gamma;
        EXPECT_EQ(out.y, "50.0000") << c.gamma;
        if (c.warned)
            EXPECT_EQ(out.messages, std::vector<std::string>{bresk::Format("三角形闭合差w=%s″，超过限差±60″，请检查观测角！闭合差已平均分配。",
                                                                          c.gamma[3] == '5' ? "+61.0" : "-61.0")});
        else
            EXPECT_TRUE(out.messages.empty()) << c.gamma;
    }
}

// The resection shows the closure of its three angles, α + β + γ − 360° (− 720° where P lies beyond a
// vertex), and warns beyond 60″ in either sign while P still stands. P at the centre of an equilateral
// triangle sees 120° each way; γ is typed off by the closure. P is computed from the angles as typed: a
// closure of 0 gives the centre, 60″ moves P by 6.5 mm on these 100 m sides and 0.5° by 19 cm.
TEST(Intersection, ResectionClosure) {
    const double h = 50 * std::sqrt(3.0);
    const Point A{0, 0}, B{0, 100}, C{h, 50}, centre{h / 3, 50};
    struct Case {
        const char* gamma;
        const char* closure;  // as the check line and the warning show it
        bool warned;
        double within;  // metres of the centre
    } cases[] = {
        {"120.0000", "0.0″", false, 2e-4},      {"120.0030", "+30.0″", false, 0.005},
        {"119.5930", "-30.0″", false, 0.005},   {"120.0100", "+60.0″", false, 0.01},
        {"119.5900", "-60.0″", false, 0.01},    {"120.0101", "+61.0″", true, 0.01},
        {"119.5859", "-61.0″", true, 0.01},     {"120.3000", "+1800.0″", true, 0.3},
        {"119.3000", "-1800.0″", true, 0.3},
    };
    for (const Case& c : cases) {
        auto t = Table(6, {A, B, C});
        t[0][4] = t[1][4] = "120.0000";
        t[2][4] = c.gamma;
        const auto out = intersection::ComputeTable(6, t);
        ASSERT_TRUE(out.ok) << c.gamma;
        EXPECT_EQ(out.check, std::string("交会角闭合差：w=α+β+γ-360°=") + c.closure + "（限差±60″）") << c.gamma;
        if (c.warned)
            EXPECT_EQ(out.messages, std::vector<std::string>{std::string("交会角闭合差w=α+β+γ-360°=") + c.closure +
                                                              "，超过限差±60″，请检查观测角！P点按所测交会角计算，闭合差未分配。"})
                << c.gamma;
        else
            EXPECT_TRUE(out.messages.empty()) << c.gamma << ": " << out.messages.front();
        EXPECT_LT(Dist({bresk::AtoF(out.x), bresk::AtoF(out.y)}, centre), c.within) << c.gamma << ": " << out.x << " " << out.y;
    }
    // Beyond a vertex the angles close to 720°: P beyond C, one angle 75″ too large, and exact.
    const Point beyond{300, 50};
    for (double off : {75.0, 0.0}) {
        auto t = Simulate(6, A, B, C, beyond);
        ASSERT_GT(Rad(t[0][4]) + Rad(t[1][4]) + Rad(t[2][4]), 3 * kPi);
        t[0][4] = Dms(Rad(t[0][4]) + off / kRho);
        const auto out = intersection::ComputeTable(6, t);
        ASSERT_TRUE(out.ok) << off;
        EXPECT_EQ(out.check, bresk::Format("交会角闭合差：w=α+β+γ-720°=%s″（限差±60″）", off ? "+75.0" : "0.0")) << off;
        EXPECT_EQ(out.messages.size(), off ? 1u : 0u) << off;
    }
}

// A resection point within a fifth of the radius of the danger circle, inside or outside it, is computed
// with a warning; further away it is quiet. 0.1 m inside the circle (where 0.1″ moves P by metres) warns.
TEST(Intersection, ResectionNearTheDangerCircleIsWarnedAbout) {
    const Point A{0, 0}, B{0, 1000}, C{900, 500};
    const double cx = (C.x * C.x + (C.y - 500) * (C.y - 500) - 500.0 * 500) / (2 * C.x);
    const double R = std::hypot(cx, 500);
    struct Case {
        double radius;  // of P about the circle's centre, in radii
        bool warned;
    } cases[] = {{0.79, false}, {0.81, true}, {1 - 0.1 / R, true}, {1.19, true}, {1.21, false}};
    for (const Case& c : cases) {
        const Point P{cx + c.radius * R * std::cos(3.5), 500 + c.radius * R * std::sin(3.5)};
        const auto out = intersection::ComputeTable(6, Simulate(6, A, B, C, P));
        ASSERT_TRUE(out.ok) << c.radius;
        if (c.warned) {
            ASSERT_EQ(out.messages.size(), 1u) << c.radius;
            EXPECT_EQ(out.messages[0], bresk::Format("P点距危险圆仅%.1fm，小于危险圆半径%.1fm的1/5，点位不可靠！",
                                                     std::fabs(c.radius - 1) * R, R));
        } else {
            EXPECT_TRUE(out.messages.empty()) << c.radius << ": " << out.messages.front();
        }
    }
}

// Every angle cell of every kind refuses minutes or seconds of 60 (30.6000 is not 31°); distances may
// read so.
TEST(Intersection, AngleCellsRefuseSixtyMinutesOrSeconds) {
    const Point A{0, 0}, B{-600, 700}, C{100, 1500}, P{900, 800};
    const std::pair<int, std::vector<std::pair<int, int>>> angleCells[] = {
        {1, {{0, 4}, {1, 4}, {1, 5}, {2, 4}}}, {3, {{0, 4}, {2, 4}}}, {4, {{2, 4}}},
        {5, {{0, 4}, {1, 4}, {2, 4}}},         {6, {{0, 4}, {1, 4}, {2, 4}}},
    };
    for (const auto& [kind, cells] : angleCells) {
        for (const auto& [row, col] : cells) {
            for (const char* text : {"30.6000", "45.0060", "45.6"}) {
                auto t = Simulate(kind, A, B, C, P);
                t[row][col] = text;
                const auto out = intersection::ComputeTable(kind, t);
                EXPECT_FALSE(out.ok) << kind << " " << row;
                const auto* layout = intersection::Layout(kind);
                EXPECT_EQ(out.messages, std::vector<std::string>{std::string(layout->rows[row]) + "行“" +
                                                                  layout->columns[col].title + "”列的内容“" + text +
                                                                  "”不是有效的角度（度.分秒，分和秒都须小于60），请改正后再计算。"})
                    << kind << " " << row << " " << col;
            }
        }
    }
    auto t = Simulate(2, A, B, C, P);
    t[0][4] = "1204.6000";  // a distance: 60 in its decimals means nothing
    EXPECT_TRUE(intersection::ComputeTable(2, t).ok);
}
