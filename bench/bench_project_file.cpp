// Time of the two paths a surveyor takes most with a large project file, on a generated levelling network
// (tests/support/GeneratedNetwork.h): opening it and adjusting it (read, data check, counts, the
// approximate heights, then the adjustment command), and opening it and saving it again.
//
// The work measured stands in functions of its own (OpenAndAdjust, OpenAndSave), so that callgrind can
// count their instructions alone, without the generation of the network and the writing of the file to
// open, whatever the machine's load:
//   valgrind --tool=callgrind --toggle-collect='*OpenAndAdjust*' bench/bench_project_file
//       --benchmark_filter='BM_LevellingOpenAdjust/20000/'
// (and the same with OpenAndSave, and with ReadOnly for the reading alone).
//
// Measured so (instructions, whatever the machine's load), 20,000 points, then 100,000: open + adjust
// 2.57 G and 15.4 G before the data check bounded every value (6e3c608), 3.16 G and 18.6 G once it did
// and the opening converted every name to GBK once more, 2.52 G and 15.2 G since names read from a GBK
// file are taken for GBK text; open + save 2.84 G and 14.5 G, 3.95 G and 20.3 G when every number was
// printed and read back twice through printf and strtod, 1.88 G and 9.5 G with to_chars and from_chars.
#include "DocUi.h"
#include "GeneratedNetwork.h"
#include "breskDoc.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

class CCountingUi : public CQuietDocUi {
public:
    MsgResult MessageBox(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        ++messages;
        return MsgResult::Ok;
    }
    int messages = 0;
};

std::string TempPath(const char* what) {
    return "/tmp/bresk-bench-" + std::to_string(getpid()) + "-" + what + ".txt";
}

// The levelling network of n points written as a project file; returns its path.
std::string WriteLevellingProject(int n) {
    const std::string path = TempPath("open");
    CBreskDoc writer;
    writer.DeleteContents();
    writer.m_Stations = gen::Make(n, 2).stations;
    writer.WriteDataFile(path);
    return path;
}

__attribute__((noinline)) void OpenAndAdjust(CBreskDoc& doc, const std::string& path) {
    doc.OpenDataFile(path);
    doc.OnCalcLsq();
}

// The reading alone: the file's lines, fields and notes, without the data check and the approximations.
__attribute__((noinline)) void ReadOnly(CBreskDoc& doc, const std::string& path) { doc.ReadDataFile(path); }

__attribute__((noinline)) void OpenAndSave(CBreskDoc& doc, const std::string& path, const std::string& saved) {
    doc.OpenDataFile(path);
    doc.WriteDataFile(saved);
}

// Runs work(doc, path) on the levelling network of state.range(0) points once per iteration.
template <class Work>
void RunOnLevellingProject(benchmark::State& state, Work work) {
    CCountingUi ui;
    CDocUi* previous = SetDocUi(&ui);
    const std::string path = WriteLevellingProject(static_cast<int>(state.range(0)));
    CBreskDoc doc;
    for (auto _ : state) {
        doc.DeleteContents();
        work(doc, path);
        benchmark::ClobberMemory();
    }
    std::remove(path.c_str());
    state.counters["messages"] = ui.messages;
    SetDocUi(previous);
}

void BM_LevellingOpenAdjust(benchmark::State& state) {
    double m0 = 0;
    RunOnLevellingProject(state, [&](CBreskDoc& doc, const std::string& path) {
        OpenAndAdjust(doc, path);
        m0 = doc.m_HeightM0;
    });
    state.counters["m0"] = m0;
}

void BM_LevellingRead(benchmark::State& state) { RunOnLevellingProject(state, ReadOnly); }

void BM_LevellingOpenSave(benchmark::State& state) {
    const std::string saved = TempPath("saved");
    RunOnLevellingProject(state, [&](CBreskDoc& doc, const std::string& path) { OpenAndSave(doc, path, saved); });
    std::remove(saved.c_str());
}

}  // namespace

BENCHMARK(BM_LevellingOpenAdjust)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LevellingRead)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LevellingOpenSave)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
