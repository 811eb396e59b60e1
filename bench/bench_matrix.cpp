// Time of the in-place inversion of a well-conditioned symmetric positive definite n x n matrix, the
// cost centre of every adjustment.
#include "Matrix.h"

#include <benchmark/benchmark.h>
#include <random>

static CMatrix Spd(short n) {
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> u(-1, 1);
    // A diagonally dominant symmetric matrix: positive definite and well conditioned.
    CMatrix a(n, n);
    for (short i = 1; i <= n; ++i)
        for (short j = i; j <= n; ++j) {
            double v = u(gen);
            a.SetAt(i, j, v);
            a.SetAt(j, i, v);
        }
    for (short i = 1; i <= n; ++i) a.At(i, i) = n + 1.0;
    return a;
}

static void BM_Invert(benchmark::State& state) {
    const short n = static_cast<short>(state.range(0));
    const CMatrix a = Spd(n);
    for (auto _ : state) {
        state.PauseTiming();
        CMatrix m = a;
        state.ResumeTiming();
        m.Invert();
        benchmark::DoNotOptimize(m.Data());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Invert)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
