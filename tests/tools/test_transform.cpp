// The four-parameter transformation against the closed-form least-squares similarity, written with
// complex numbers: z = X + iY (x north, y east), z' = w·z + t with w = a + ib and t = Xo + iYo.
#include "CoordTransformCalc.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

using transform4::CommonPoint;
using cplx = std::complex<double>;

namespace {

constexpr double kPi = 3.141592653589793;

// Closed form: with centred z and z', w = Σ conj(z)·z' / Σ|z|², t = mean(z') − w·mean(z).
struct Similarity {
    cplx w, t;
};
Similarity ClosedForm(const std::vector<CommonPoint>& pts) {
    cplx mz = 0, mz2 = 0;
    for (const auto& p : pts) {
        mz += cplx(p.oldX, p.oldY);
        mz2 += cplx(p.newX, p.newY);
    }
    mz /= double(pts.size());
    mz2 /= double(pts.size());
    cplx num = 0;
    double den = 0;
    for (const auto& p : pts) {
        const cplx z = cplx(p.oldX, p.oldY) - mz, z2 = cplx(p.newX, p.newY) - mz2;
        num += std::conj(z) * z2;
        den += std::norm(z);
    }
    const cplx w = num / den;
    return {w, mz2 - w * mz};
}

// Old points around an origin, and their new coordinates under w and t with small disturbances.
std::vector<CommonPoint> Points(cplx origin, cplx w, cplx t, double noise, int n = 7) {
    std::vector<CommonPoint> pts;
    for (int i = 0; i < n; ++i) {
        const cplx z = origin + cplx(137.0 * i - 40 * (i % 3), 91.0 * (i % 4) + 23 * i);
        const cplx z2 = w * z + t + noise * cplx(std::sin(7.0 * i), std::cos(5.0 * i));
        pts.push_back({z.real(), z.imag(), z2.real(), z2.imag()});
    }
    return pts;
}

calc::Row CommonRow(const CommonPoint& p) {
    return {"", "C", bresk::Format("%.4f", p.oldX), bresk::Format("%.4f", p.oldY), bresk::Format("%.4f", p.newX),
            bresk::Format("%.4f", p.newY)};
}

}  // namespace

TEST(Transform, AgreesWithTheClosedFormSimilarity) {
    const cplx zone(3412345.6789, 39512345.4321);  // Y with the zone number in front
    struct Case {
        const char* what;
        std::vector<CommonPoint> pts;
    } cases[] = {
        {"two points", Points(cplx(1000, 2000), std::polar(1.00002, 0.3), cplx(-120.3, 55.1), 0, 2)},
        {"shift only", Points(cplx(1000, 2000), 1.0, cplx(100, 200), 0)},
        {"rotation by 90°", Points(cplx(1000, 2000), cplx(0, 1), cplx(10, 20), 0)},
        {"rotation by 180°", Points(cplx(1000, 2000), cplx(-1, 0), cplx(10, 20), 0)},
        {"scale and rotation with noise", Points(cplx(1000, 2000), std::polar(0.99997, -1.2), cplx(5, -7), 0.01)},
        {"zone-prefixed Y with noise", Points(zone, std::polar(1.000015, 2e-5), cplx(-120.3, 88.8), 0.01)},
    };
    for (const Case& c : cases) {
        transform4::Params p;
        ASSERT_EQ(transform4::SolveTransform(c.pts, &p), transform4::Status::Ok) << c.what;
        const Similarity ref = ClosedForm(c.pts);
        EXPECT_NEAR(p.a, ref.w.real(), 1e-12) << c.what;
        EXPECT_NEAR(p.b, ref.w.imag(), 1e-12) << c.what;
        EXPECT_NEAR(p.Xo, ref.t.real(), 1e-6) << c.what;
        EXPECT_NEAR(p.Yo, ref.t.imag(), 1e-6) << c.what;
        EXPECT_NEAR(p.K, std::abs(ref.w), 1e-12) << c.what;
        // The transformed common points are where the closed form puts them.
        for (const auto& q : c.pts) {
            double x = 0, y = 0;
            transform4::ApplyTransform(p, q.oldX, q.oldY, &x, &y);
            const cplx z2 = ref.w * cplx(q.oldX, q.oldY) + ref.t;
            EXPECT_NEAR(x, z2.real(), 1e-6) << c.what;
            EXPECT_NEAR(y, z2.imag(), 1e-6) << c.what;
        }
    }
}

TEST(Transform, ParameterLines) {
    transform4::Params p;
    ASSERT_EQ(transform4::SolveTransform(Points(cplx(1000, 2000), 1.0, cplx(100, 200), 0), &p), transform4::Status::Ok);
    EXPECT_EQ(transform4::ParameterLines(p), (std::array<std::string, 4>{"平移Xo=100.000", "平移Yo=200.000",
                                                                          "旋转角度(弧度)T=0.000000000000000",
                                                                          "尺度K=1.000000000000000"}));
}

// The rotation and the scale shown for turns all round the circle, from two common points: G1 stays at
// (1000, 2000) → (1100, 2200), G2 ten metres north of it goes to G1 + 10·(a, b), so a = K·cos T and
// b = K·sin T are what the new coordinates say. The half turn once showed T = 0 and K = 1 (atan(b/a) and
// |a / cos T|); T now runs from 0 to 2π, the scale is √(a² + b²), and a lower-list point ten metres east
// of G1 lands on G1 + 10·(−b, a) whatever the turn.
TEST(Transform, RotationAndScaleShowTheTurnAllRoundTheCircle) {
    struct Case {
        const char* turn;
        const char* newX;
        const char* newY;
        double T;          // radians, by hand
        const char* K;     // the scale line
        double a, b;
    } cases[] = {
        {"0°", "1112.5", "2200", 0, "尺度K=1.250000000000000", 1.25, 0},
        {"45°", "1110", "2210", 0.785398163397448, "尺度K=1.414213562373095", 1, 1},
        {"90°", "1100", "2212.5", 1.570796326794897, "尺度K=1.250000000000000", 0, 1.25},
        {"135°", "1090", "2210", 2.356194490192345, "尺度K=1.414213562373095", -1, 1},
        {"180°", "1087.5", "2200", 3.141592653589793, "尺度K=1.250000000000000", -1.25, 0},
        {"270°", "1100", "2187.5", 4.712388980384690, "尺度K=1.250000000000000", 0, -1.25},
        // b = −1e-7: 2π − 8e-8, just short of the full turn; K = √(1.25² + 1e-14) = 1.25 + 4e-15.
        {"359.9999954°", "1112.5", "2199.999999", 6.283185227179586, "尺度K=1.250000000000004", 1.25, -1e-7},
    };
    for (const Case& c : cases) {
        const std::vector<calc::Row> common = {{"001", "G1", "1000", "2000", "1100", "2200"},
                                               {"002", "G2", "1010", "2000", c.newX, c.newY}};
        const auto run = transform4::Compute(common, {{"001", "T1", "1000", "2010"}});
        ASSERT_TRUE(run.ok) << c.turn << ": " << run.message;
        const std::string prefix = "旋转角度(弧度)T=";
        ASSERT_EQ(run.lines[2].rfind(prefix, 0), 0u) << run.lines[2];
        EXPECT_NEAR(bresk::AtoF(run.lines[2].substr(prefix.size())), c.T, 1e-12) << c.turn << ": " << run.lines[2];
        EXPECT_EQ(run.lines[2].find('-'), std::string::npos) << run.lines[2];
        EXPECT_EQ(run.lines[3], c.K) << c.turn;
        EXPECT_EQ(run.lines[0], "平移Xo=" + bresk::Format("%.3f", 1100 - 1000 * c.a + 2000 * c.b)) << c.turn;
        ASSERT_EQ(run.transformed.size(), 1u);
        EXPECT_EQ(run.transformed[0][0], bresk::Format("%.4f", 1100 - 10 * c.b)) << c.turn;
        EXPECT_EQ(run.transformed[0][1], bresk::Format("%.4f", 2200 + 10 * c.a)) << c.turn;
    }
}

// The rotation of (a, b) counted round the circle, as the line shows it: each axis with a rounding error
// of either sign in the other component, and a turn a hair short of the full one (which would show as
// 6.283185307179586, a full turn) shows 0.
TEST(Transform, RotationOnTheAxes) {
    struct Case {
        double a, b;
        const char* shown;
    } cases[] = {
        {1.5, 0.0, "0.000000000000000"},     {1.5, -0.0, "0.000000000000000"},   {1.5, 1e-17, "0.000000000000000"},
        {1.5, -1e-17, "0.000000000000000"},  {1.5, -1e-15, "6.283185307179585"}, {1e-17, 1.5, "1.570796326794897"},
        {-1e-17, 1.5, "1.570796326794897"},  {-1.5, 0.0, "3.141592653589793"},   {-1.5, -0.0, "3.141592653589793"},
        {-1.5, 1e-17, "3.141592653589793"},  {-1.5, -1e-17, "3.141592653589793"}, {1e-17, -1.5, "4.712388980384690"},
        {-1e-17, -1.5, "4.712388980384690"},
    };
    for (const Case& c : cases) {
        transform4::Params p;
        p.a = c.a;
        p.b = c.b;
        p.T = transform4::Rotation(c.a, c.b);
        EXPECT_EQ(transform4::ParameterLines(p)[2], std::string("旋转角度(弧度)T=") + c.shown) << c.a << ", " << c.b;
    }
}

TEST(Transform, TableRun) {
    const auto pts = Points(cplx(3412000, 39512000), std::polar(1.00001, 0.001), cplx(-50, 80), 0);
    std::vector<calc::Row> common;
    for (const auto& p : pts) common.push_back(CommonRow(p));
    // The lower list: old coordinates, and a stale new value that must be replaced.
    std::vector<calc::Row> lower = {{"001", "T1", "3412500.0000", "39512500.0000", "1", "2"}, {"002", "T2", "", ""}};
    auto run = transform4::Compute(common, lower);
    ASSERT_TRUE(run.ok) << run.message;
    EXPECT_EQ(run.message, "");
    ASSERT_EQ(run.transformed.size(), 2u);
    const Similarity ref = ClosedForm(pts);
    const cplx t1 = ref.w * cplx(3412500, 39512500) + ref.t;
    EXPECT_NEAR(bresk::AtoF(run.transformed[0][0]), t1.real(), 2e-4);
    EXPECT_NEAR(bresk::AtoF(run.transformed[0][1]), t1.imag(), 2e-4);
    // An empty row reads (0, 0): the shift at the origin.
    EXPECT_EQ(run.transformed[1][0], bresk::Format("%.4f", run.params.Xo));
    EXPECT_EQ(run.lines[0], bresk::Format("平移Xo=%.3f", run.params.Xo));

    // A cell that is not a number: named, and nothing is computed.
    lower[1][3] = "3951250O";
    run = transform4::Compute(common, lower);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.message, "002行“Y(m)”列的内容“3951250O”不是一个数，请改正后再计算。");
    EXPECT_TRUE(run.transformed.empty());
}

// Fewer than two distinct common points leave the parameters open: the message, no parameters, no points.
TEST(Transform, TooFewCommonPoints) {
    const CommonPoint p{1000, 2000, 1100, 2200};
    const std::vector<std::vector<calc::Row>> cases = {
        {},
        {CommonRow(p)},
        {CommonRow(p), CommonRow(p)},
        {CommonRow(p), CommonRow(p), CommonRow({1000, 2000, 1500, 2500})},  // same old point, other new
    };
    for (const auto& common : cases) {
        const auto run = transform4::Compute(common, {{"001", "T1", "1", "2"}});
        EXPECT_FALSE(run.ok) << common.size();
        EXPECT_EQ(run.message, "公共点太少,不能转换!") << common.size();
        EXPECT_TRUE(run.transformed.empty());
    }
    transform4::Params untouched;
    untouched.Xo = 42;
    EXPECT_EQ(transform4::SolveTransform({p, p}, &untouched), transform4::Status::TooFewPoints);
    EXPECT_EQ(untouched.Xo, 42);
}

namespace {

// Common points typed to the micrometre, named G1, G2, ...
std::vector<calc::Row> Rows(const std::vector<CommonPoint>& pts) {
    std::vector<calc::Row> rows;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CommonPoint& p = pts[i];
        rows.push_back({bresk::Format("%03zu", i + 1), bresk::Format("G%zu", i + 1), bresk::Format("%.6f", p.oldX),
                        bresk::Format("%.6f", p.oldY), bresk::Format("%.6f", p.newX), bresk::Format("%.6f", p.newY)});
    }
    return rows;
}

}  // namespace

// Common points that cannot fix a transformation are refused with what is wrong, and nothing is
// transformed: two points 2 µm apart (they gave a scale of 1.5 and a shift of 1700 km), and the limit of
// 1 m from both sides; a point whose new X and Y were left empty (it gave a scale of 12.4); scales just
// outside 0.5–2 and just inside; coordinates of the other handedness (X and Y swapped, or one axis
// turned round), whose best similarity has the scale 0 and puts every point at one place.
TEST(Transform, CommonPointsThatFixNoTransformationAreRefused) {
    const CommonPoint a{3412000, 512000, 3412100, 512200};
    auto pair = [&](double dx) {
        return std::vector<CommonPoint>{a, {a.oldX + dx, a.oldY, a.newX + dx, a.newY}};
    };
    // Old points on a square grid, new ones from a function of the old.
    auto grid = [](auto to) {
        std::vector<CommonPoint> pts;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double x = 3412000 + 400.0 * i, y = 512000 + 300.0 * j;
                const cplx z = to(cplx(x, y));
                pts.push_back({x, y, z.real(), z.imag()});
            }
        return pts;
    };
    auto similarity = [](double k) { return [k](cplx z) { return std::polar(k, 0.3) * z + cplx(-50, 80); }; };
    struct Case {
        const char* what;
        std::vector<calc::Row> rows;
        std::string message;  // "" accepted
    } cases[] = {
        {"2 µm apart", Rows(pair(2e-6)),
         "公共点分布范围太小：相距最远的G1与G2仅相距0.000002m（应不小于1m），无法确定尺度和旋转，不能转换！"},
        {"0.9999 m apart", Rows(pair(0.9999)),
         "公共点分布范围太小：相距最远的G1与G2仅相距0.999900m（应不小于1m），无法确定尺度和旋转，不能转换！"},
        {"1.0001 m apart", Rows(pair(1.0001)), ""},
        {"scale 0.49", Rows(grid(similarity(0.49))), "求得的尺度K=0.490000不在0.5～2之间，请检查公共点的新旧坐标，不能转换！"},
        {"scale 0.51", Rows(grid(similarity(0.51))), ""},
        {"scale 1.99", Rows(grid(similarity(1.99))), ""},
        {"scale 2.01", Rows(grid(similarity(2.01))), "求得的尺度K=2.010000不在0.5～2之间，请检查公共点的新旧坐标，不能转换！"},
        {"X and Y swapped", Rows(grid([](cplx z) { return cplx(z.imag(), z.real()); })),
         "公共点的新旧坐标互为镜像（其中一个坐标系的X与Y可能颠倒），不能转换！"},
        {"X turned round", Rows(grid([](cplx z) { return cplx(-z.real(), z.imag()) + cplx(7e6, 0); })),
         "公共点的新旧坐标互为镜像（其中一个坐标系的X与Y可能颠倒），不能转换！"},
    };
    for (const Case& c : cases) {
        const auto run = transform4::Compute(c.rows, {{"001", "T1", "3412500", "512500"}});
        EXPECT_EQ(run.message, c.message) << c.what;
        EXPECT_EQ(run.ok, c.message.empty()) << c.what;
        EXPECT_EQ(run.transformed.size(), c.message.empty() ? 1u : 0u) << c.what;
    }

    // A coordinate left empty (or blank) in a common point names the point and the coordinate; the same
    // in the lower list reads 0.
    auto rows = Rows(grid(similarity(1.00001)));
    const char* const what[4] = {"旧坐标X", "旧坐标Y", "新坐标X", "新坐标Y"};
    for (int col = 2; col <= 5; ++col) {
        auto r = rows;
        r[2][col] = col % 2 ? " " : "";
        if (col == 4) r[2][5] = "";  // new X and Y both left empty: the first is named
        const auto run = transform4::Compute(r, {});
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.message, std::string("公共点G3的") + what[col - 2] + "为空，不能转换！");
    }
    rows[4][1] = "";  // a row without a name is named by its number
    rows[4][3] = "";
    EXPECT_EQ(transform4::Compute(rows, {}).message, "公共点005的旧坐标Y为空，不能转换！");
}

// The residuals of the common points stand after the parameters: their root mean square and the largest
// with its point, against the closed-form similarity; a point mistyped by half a metre shows as the
// largest. Two points fix the parameters without a check.
TEST(Transform, ResidualLineShowsAMistypedPoint) {
    auto pts = Points(cplx(3412000, 512000), std::polar(1.00002, 0.01), cplx(-120.3, 55.1), 0.003);
    pts[4].newY += 0.5;
    auto run = transform4::Compute(Rows(pts), {});
    ASSERT_TRUE(run.ok) << run.message;
    const Similarity ref = ClosedForm(pts);
    double sum = 0, largest = 0;
    size_t at = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const double v = std::abs(ref.w * cplx(pts[i].oldX, pts[i].oldY) + ref.t - cplx(pts[i].newX, pts[i].newY));
        sum += v * v;
        if (v > largest) {
            largest = v;
            at = i;
        }
    }
    EXPECT_EQ(at, 4u);
    EXPECT_EQ(run.residuals,
              bresk::Format("残差均方根=%.4fm，最大残差=%.4fm(G5)", std::sqrt(sum / pts.size()), largest));
    EXPECT_GT(largest, 0.3);

    run = transform4::Compute(Rows(Points(cplx(1000, 2000), std::polar(1.00002, 0.3), cplx(-120.3, 55.1), 0, 2)), {});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.residuals, "残差：仅两个公共点，无检核");
}

namespace {

// Every pair, as the common points' extent was always found: the first pair of the greatest distance.
double FarthestByEveryPair(const std::vector<CommonPoint>& pts, size_t* i, size_t* j) {
    double farthest = 0;
    *i = *j = 0;
    for (size_t a = 0; a < pts.size(); ++a)
        for (size_t b = a + 1; b < pts.size(); ++b) {
            const double d = std::hypot(pts[a].oldX - pts[b].oldX, pts[a].oldY - pts[b].oldY);
            if (d > farthest) {
                farthest = d;
                *i = a;
                *j = b;
            }
        }
    return farthest;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<CommonPoint> Old(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<CommonPoint> pts;
    for (const auto& [x, y] : xy) pts.push_back({x, y, 0, 0});
    return pts;
}

}  // namespace

// The two common points farthest apart (which the message of points too close together names) are the
// pair a search of every pair finds, ties included: of pairs as far apart, the one of the lowest first
// index, then the lowest second; a place held by several points stands for its first.
TEST(Transform, FarthestPairIsThePairEveryPairGives) {
    const struct {
        const char* what;
        std::vector<CommonPoint> pts;
        size_t i, j;
        double distance;
    } cases[] = {
        {"none", {}, 0, 0, 0},
        {"one", Old({{3, 4}}), 0, 0, 0},
        {"one place twice", Old({{3, 4}, {3, 4}}), 0, 0, 0},
        {"two", Old({{0, 0}, {3, 4}}), 0, 1, 5},
        {"a square: both diagonals", Old({{1, 1}, {0, 0}, {0, 1}, {1, 0}}), 0, 1, std::sqrt(2.0)},
        {"a square the other way round", Old({{0, 1}, {1, 0}, {1, 1}, {0, 0}}), 0, 1, std::sqrt(2.0)},
        {"a rectangle with points on its sides", Old({{2, 0}, {0, 0}, {4, 0}, {4, 3}, {0, 3}, {2, 3}}), 1, 3, 5},
        {"an octagon: four diameters", Old({{2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}, {1, -2}, {2, -1}}),
         0, 4, std::sqrt(20.0)},
        {"on one line, ends inside the list", Old({{5, 5}, {0, 0}, {2, 2}, {9, 9}, {7, 7}}), 1, 3, std::hypot(9.0, 9.0)},
        {"on one line, an end repeated before its first", Old({{1, 0}, {9, 0}, {0, 0}, {5, 0}, {9, 0}, {0, 0}}), 1, 2, 9},
        {"the far corner held first by a later point", Old({{0, 0}, {1, 1}, {5, 5}, {0, 0}, {5, 5}}), 0, 2,
         std::hypot(5.0, 5.0)},
        {"a thin triangle", Old({{0, 0}, {10, 1e-9}, {20, 0}}), 0, 2, 20},
        {"within a metre at survey coordinates", Old({{3412000.1, 512000.2}, {3412000.4, 512000.6}, {3412000.2, 512000.3}}),
         0, 1, std::hypot(3412000.1 - 3412000.4, 512000.2 - 512000.6)},
        {"-0 and 0 one place", Old({{-0.0, 0}, {0, -0.0}, {0, 2}}), 0, 2, 2},
        {"coordinates of 1e300", Old({{1e300, 0}, {-1e300, 1}, {0, 1e300}}), 0, 1, std::hypot(2e300, 1.0)},
        {"a point not a number among others", Old({{0, 0}, {kNaN, 5}, {3, 4}, {1, 1}}), 0, 2, 5},
        {"every point but one not a number", Old({{kNaN, 0}, {3, 4}, {0, kNaN}}), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        size_t i = 9, j = 9, bi = 0, bj = 0;
        const double d = transform4::FarthestPair(c.pts, &i, &j);
        EXPECT_EQ(d, c.distance);
        EXPECT_EQ(i, c.i);
        EXPECT_EQ(j, c.j);
        EXPECT_EQ(d, FarthestByEveryPair(c.pts, &bi, &bj));
        EXPECT_EQ(std::pair(i, j), std::pair(bi, bj));
    }

    // An infinite coordinate is no place either: the pair is that of the finite points (a search of every
    // pair would take the infinite distance).
    {
        size_t i = 9, j = 9;
        EXPECT_EQ(transform4::FarthestPair(Old({{kInf, 0}, {0, 0}, {-kInf, kInf}, {3, 4}, {0, -kInf}}), &i, &j), 5);
        EXPECT_EQ(std::pair(i, j), std::pair(size_t{1}, size_t{3}));
        EXPECT_EQ(transform4::FarthestPair(Old({{kInf, 0}, {-kInf, 0}}), &i, &j), 0);
        EXPECT_EQ(std::pair(i, j), std::pair(size_t{0}, size_t{0}));
    }

    // Random sets: small whole coordinates (many ties, lines and repeated places), points on a circle
    // (corners only), a cloud at survey coordinates within a metre; a few of a thousand points or more.
    std::mt19937 random(20240601);
    for (int set = 0; set < 3000; ++set) {
        std::vector<CommonPoint> pts;
        const int n = static_cast<int>(set < 12 ? 1000 + random() % 1000 : 2 + random() % 40);
        for (int k = 0; k < n; ++k) {
            double x = 0, y = 0;
            switch (set % 3) {
            case 0: x = static_cast<double>(random() % 7) - 3, y = static_cast<double>(random() % 7) - 3; break;
            case 1: {
                const double a = (random() % 64) * kPi / 32;
                x = 100 * std::cos(a), y = 100 * std::sin(a);
                break;
            }
            default: x = 3412000 + (random() % 1000) * 1e-3, y = 39512000 + (random() % 1000) * 1e-3; break;
            }
            pts.push_back({x, y, 0, 0});
        }
        size_t i = 9, j = 9, bi = 0, bj = 0;
        const double d = transform4::FarthestPair(pts, &i, &j);
        ASSERT_EQ(d, FarthestByEveryPair(pts, &bi, &bj)) << set;
        ASSERT_EQ(std::pair(i, j), std::pair(bi, bj)) << set;
    }
}
