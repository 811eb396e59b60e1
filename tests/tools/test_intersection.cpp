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
        EXPECT_TRUE(out.messages.empty()) << c.what << ": " << out.messages.front();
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
    // S3 far too long for B-C: that pair's circles do not meet, A-B still gives P.
    auto t = Simulate(2, A, B, C, P);
    t[2][4] = "5000.0000";
    auto out = intersection::ComputeTable(2, t);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.messages, std::vector<std::string>{"边长太短,交会不上!"});
    EXPECT_NEAR(bresk::AtoF(out.x), P.x, 1e-3);
    EXPECT_NEAR(bresk::AtoF(out.y), P.y, 1e-3);
    // The mirror case: S1 too short to reach across A-B, B-C gives P.
    t = Simulate(2, A, B, C, P);
    t[0][4] = "10.0000";
    out = intersection::ComputeTable(2, t);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.messages.size(), 1u);
    EXPECT_NEAR(bresk::AtoF(out.x), P.x, 1e-3);
}

// Data that admit no point: the kind's message and nothing for row P (never "nan" or "inf").
TEST(Intersection, DataWithoutASolution) {
    const std::string kShort = "边长太短,交会不上!";
    const std::string kNoTriangle = "边长太短或交会角p大于180度,测站点交会不上！";
    const std::string kBad = "交会图形不良，无法计算！";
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
         {{{0, 4}, "500"}, {{1, 4}, "50"}, {{2, 4}, "500"}}, {kShort, kShort}},
        {"distance resection, coincident known points", 2, {A, A, A},
         {{{0, 4}, "50"}, {{1, 4}, "50"}, {{2, 4}, "50"}}, {kShort, kShort}},
        {"distance-angle resection, sides that do not reach", 4, {A, B},
         {{{0, 5}, "40"}, {{1, 5}, "40"}, {{2, 4}, "90"}}, {kNoTriangle}},
        {"distance-angle resection, angle at P above 180°", 4, {A, B},
         {{{0, 5}, "80"}, {{1, 5}, "80"}, {{2, 4}, "190"}}, {kNoTriangle}},
        {"distance-angle resection, a sine above 1", 4, {A, B},
         {{{0, 5}, "150"}, {{1, 5}, "60"}, {{2, 4}, "90"}}, {kNoTriangle}},
        {"distance-angle resection, one circle inside the other", 4, {A, B},
         {{{0, 5}, "300"}, {{1, 5}, "50"}, {{2, 4}, "5"}}, {kNoTriangle}},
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
