// The four-parameter transformation against the closed-form least-squares similarity, written with
// complex numbers: z = X + iY (x north, y east), z' = w·z + t with w = a + ib and t = Xo + iYo.
#include "CoordTransformCalc.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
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

// What the four lines show, including the rotations where the shown angle atan(b/a) is not the rotation.
TEST(Transform, ParameterLines) {
    transform4::Params p;
    ASSERT_EQ(transform4::SolveTransform(Points(cplx(1000, 2000), 1.0, cplx(100, 200), 0), &p), transform4::Status::Ok);
    EXPECT_EQ(transform4::ParameterLines(p), (std::array<std::string, 4>{"平移Xo=100.000", "平移Yo=200.000",
                                                                          "旋转角度(弧度)T=0.000000000000000",
                                                                          "尺度K=1.000000000000000"}));
    // 180°: T shows 0 and K 1, while a = −1 turns the points.
    ASSERT_EQ(transform4::SolveTransform(Points(cplx(1000, 2000), -1.0, 0.0, 0), &p), transform4::Status::Ok);
    EXPECT_EQ(transform4::ParameterLines(p)[2], "旋转角度(弧度)T=0.000000000000000");
    EXPECT_EQ(transform4::ParameterLines(p)[3], "尺度K=1.000000000000000");
    EXPECT_NEAR(p.a, -1, 1e-12);
    // 90°: the scale is 1 (|a / cos T| would give 0 here), the shown angle ±π/2.
    ASSERT_EQ(transform4::SolveTransform(Points(cplx(1000, 2000), cplx(0, 2), 0.0, 0), &p), transform4::Status::Ok);
    EXPECT_EQ(transform4::ParameterLines(p)[3], "尺度K=2.000000000000000");
    EXPECT_NEAR(std::fabs(p.T), kPi / 2, 1e-12);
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
        {{"001", "A"}, {"002", "B"}},                                         // names only: both at (0, 0)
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
