// The calculators' computations on generated points: the Gauss series per point and the four-parameter
// transformation from many common points.
#include "CoordTransformCalc.h"
#include "GaussCalc.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Degrees to radians: every angle here is built in degrees and passed to the Gauss functions
// scaled by this.
constexpr double kDeg = 3.141592653589793 / 180;

void BM_GaussForward(benchmark::State& state) {
    const EllipsoidParams e = gausscalc::SetEllipsoid(80);
    int i = 0;
    for (auto _ : state) {
        double x = 0, y = 0;
        // Over 400 and 37 iterations, B walks 20° to 59.9° in 0.1° steps and L 115.6° to 118.48°
        // in 0.08° steps, so points fall on both sides of the 117° central meridian.
        const double B = (20 + (i % 400) * 0.1) * kDeg, L = (115.6 + (i % 37) * 0.08) * kDeg;
        benchmark::DoNotOptimize(gausscalc::Forward(B, L, 117 * kDeg, e, &x, &y));
        benchmark::DoNotOptimize(x);
        ++i;
    }
}
BENCHMARK(BM_GaussForward);

void BM_GaussInverse(benchmark::State& state) {
    const EllipsoidParams e = gausscalc::SetEllipsoid(80);
    int i = 0;
    for (auto _ : state) {
        double B = 0, L = 0;
        // x runs 2,500,000 to 4,495,000 m in 5 km steps and y −140,000 to 112,000 m in 7 km steps.
        benchmark::DoNotOptimize(gausscalc::Inverse(2500000 + (i % 400) * 5000.0, -140000 + (i % 37) * 7000.0,
                                                    117 * kDeg, e, &B, &L));
        benchmark::DoNotOptimize(B);
        ++i;
    }
}
BENCHMARK(BM_GaussInverse);

void BM_Transform(benchmark::State& state) {
    std::vector<transform4::CommonPoint> pts;
    for (int i = 0; i < state.range(0); ++i) {
        // X steps 37 m per point while Y cycles through 101 values, so the points never lie on one
        // line.
        const double X = 3412000 + 37.0 * i, Y = 39512000 + 53.0 * (i % 101);
        // The targets follow one exact four-parameter map of the sources, so the solution fits
        // every point up to rounding.
        pts.push_back({X, Y, 0.99999 * X - 0.001 * Y + 40000, 0.99999 * Y + 0.001 * X - 3000});
    }
    for (auto _ : state) {
        transform4::Params p;
        benchmark::DoNotOptimize(transform4::SolveTransform(pts, &p));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_Transform)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
