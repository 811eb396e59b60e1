// Time of the whole adjustment command, and of opening a project, on generated networks of growing size
// (tests/support/GeneratedNetwork.h: a jittered 1 km grid, 8 neighbours per station, known points at the
// corners). The command: validation, counts, order of unknowns, the passes until the unit-weight error
// settles, the cofactors, side precision and the maximum errors. Opening: read, validate, count, the
// connection graph and the approximate coordinates or heights.
//
// Run one size at a time (--benchmark_filter=.../5000$) to read the peak memory of that size alone.
#include "DocUi.h"
#include "GeneratedNetwork.h"
#include "breskDoc.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Counts the passes: every pass writes the list cell of every new point once.
class CPassCounter : public CDocUi {
public:
    MsgResult MessageBox(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        ++messages;
        return MsgResult::Ok;
    }
    bool FileDialog(bool, const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
    void SetStationCell(int row, int col, const std::string&) override {
        if (row == watchRow && col == watchCol) ++passes;
    }
    void SelectStationRow(int) override {}
    void Notify(DocEvent) override {}
    void Repaint() override {}
    void SetWaitCursor(bool) override {}
    int watchRow = 0, watchCol = 3, passes = 0, messages = 0;
};

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void RunCommand(benchmark::State& state, int kind) {
    const int n = static_cast<int>(state.range(0));
    gen::Network net = gen::Make(n, kind);
    gen::Perturb(net, kind, 0.1);
    CPassCounter ui;
    CDocUi* previous = SetDocUi(&ui);
    ui.watchCol = kind == 1 ? 3 : 5;
    for (size_t i = 0; i < net.stations.size(); ++i)
        if (!(kind == 1 ? net.stations[i].PlaneKnown() : net.stations[i].HeightKnown())) {
            ui.watchRow = static_cast<int>(i);
            break;
        }
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Mothed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        doc.m_Stations = net.stations;
        doc.ResetReducedValues();
        doc.m_PlaneM0 = doc.m_HeightM0 = -1;  // as after opening the project
        ui.passes = 0;
        state.ResumeTiming();
        doc.OnCalcLsq();
        benchmark::ClobberMemory();
    }
    state.counters["passes"] = ui.passes;
    state.counters["unknowns"] = kind == 1 ? 2 * doc.m_UnknownPlane : doc.m_UnknownHeight;
    state.counters["m0"] = kind == 1 ? doc.m_PlaneM0 : doc.m_HeightM0;
    state.counters["messages"] = ui.messages;
    state.counters["peakMB"] = PeakMegabytes();
    state.SetComplexityN(n);
    SetDocUi(previous);
}

void RunOpen(benchmark::State& state, int kind) {
    const int n = static_cast<int>(state.range(0));
    const gen::Network net = gen::Make(n, kind);
    CPassCounter ui;
    CDocUi* previous = SetDocUi(&ui);
    const std::string path = "/tmp/bresk-bench-" + std::to_string(getpid()) + "-" + std::to_string(kind) + ".txt";
    {
        CBreskDoc writer;
        writer.DeleteContents();
        writer.m_Stations = net.stations;
        writer.WriteDataFile(path);
    }
    CBreskDoc doc;
    for (auto _ : state) {
        doc.DeleteContents();
        doc.OpenDataFile(path);
        benchmark::ClobberMemory();
    }
    std::remove(path.c_str());
    state.counters["ready"] = doc.m_ApproxReady;
    state.counters["messages"] = ui.messages;
    state.counters["peakMB"] = PeakMegabytes();
    state.SetComplexityN(n);
    SetDocUi(previous);
}

void BM_PlaneNetwork(benchmark::State& state) { RunCommand(state, 1); }
void BM_LevellingNetwork(benchmark::State& state) { RunCommand(state, 2); }
void BM_OpenPlaneProject(benchmark::State& state) { RunOpen(state, 1); }
void BM_OpenLevellingProject(benchmark::State& state) { RunOpen(state, 2); }

}  // namespace

BENCHMARK(BM_PlaneNetwork)
    ->Arg(500)->Arg(2000)->Arg(5000)->Arg(20000)->Arg(50000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto)->Iterations(1);
BENCHMARK(BM_LevellingNetwork)
    ->Arg(2000)->Arg(20000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto)->Iterations(1);
BENCHMARK(BM_OpenPlaneProject)
    ->Arg(5000)->Arg(20000)->Arg(50000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto)->Iterations(1);
BENCHMARK(BM_OpenLevellingProject)
    ->Arg(20000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto)->Iterations(1);

BENCHMARK_MAIN();
