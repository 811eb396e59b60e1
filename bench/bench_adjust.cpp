// Time of the whole adjustment command, of opening a project and of the approximation command, on
// generated networks of growing size (tests/support/GeneratedNetwork.h: a jittered 1 km grid, 8
// neighbours per station, known points at the corners). The command: validation, counts, order of
// unknowns, the passes until the unit-weight error settles, the cofactors, side precision and the maximum
// errors. Opening: read, validate, count, the connection graph and the approximate coordinates or heights.
// The approximation command (F5): validation, counts and the approximate coordinates, with the corner
// pairs known (the passes from the known points place everything) or the four corners alone, none
// observing another (a local solution over the whole network, fitted onto them).
//
// Where the command's time goes (perf, plane network of 20000 points): about three fifths is Eigen's
// dense matrix kernels (the general matrix product) working on the supernodes, split about evenly
// between the supernodal Cholesky factorisation of the normal equations in each pass and the selected
// inversion of the last factor that gives the cofactors; assembling the normal equations takes about a
// sixth, their pattern and the METIS fill-reducing ordering about an eighth, the rest (side precision,
// residuals, counts) little.
//
// Counters: peakMB is the peak resident memory of a process of its own that builds the network of that
// size and runs the command (or the opening) once, so each row shows its own size's need, not the
// largest size run before it in this process. For the approximations the peak is counted from the start
// of the command (the generator's own peak would hide it), and dataMB is what the loaded project holds
// then. exponent is the growth of the time from the previous size
// of the same benchmark, as the power of n: log(t / t_prev) / log(n / n_prev). Measured (on a machine
// with other work running, so each step scatters by about ±0.2): from 500 to 50000 points the plane
// command grows as n^1.33 (a nested-dissection factor of a grid network grows as n^1.5 at most), its
// peak memory about as n; the levelling command from 2000 to 100000 points as n^1.26; opening about as n.
// The approximation command from 5000 to 50000 points grows as about n^1.15 with the four corners known
// as with the corner pairs (validation, counts and name look-ups take most of it), and the local solution
// over the whole network adds about 30 MB at 50000 points; the star stays about linear.
#include "DocUi.h"
#include "GeneratedNetwork.h"
#include "breskDoc.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

// Counts the passes: every pass writes the list cell of every new point once.
class CPassCounter : public CQuietDocUi {
public:
    MsgResult MessageBox(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        ++messages;
        return MsgResult::Ok;
    }
    void SetStationCell(int row, int col, const std::string&) override {
        if (row == watchRow && col == watchCol) ++passes;
    }
    int watchRow = 0, watchCol = 3, passes = 0, messages = 0;
};

// What a run measures: the adjustment command, the opening of a project, or the approximation command
// (F5) on a plane network whose known points are the corner pairs (placed by the passes from known
// points) or the four corners alone (placed by a local solution fitted onto them), or on a star of
// stations that each see only one point H, by direction and distance, as two known points do: no point
// can be fixed, and every station is a local solution's origin that reaches H and its whole star.
enum class Task { Command, Open, ApproxPairs, ApproxCorners, ApproxStar };

const char* TaskName(Task task) {
    switch (task) {
    case Task::Command: return "command";
    case Task::Open: return "open";
    case Task::ApproxPairs: return "approx-pairs";
    case Task::ApproxCorners: return "approx-corners";
    case Task::ApproxStar: return "approx-star";
    }
    return "";
}

// The generated network an approximation task runs on (the star's truth is not kept: it has none).
gen::Network ApproxNetwork(Task task, int n) {
    if (task != Task::ApproxStar)
        return gen::Make(n, 1, task == Task::ApproxCorners ? gen::Known::Corners : gen::Known::CornerPairs);
    gen::Network net;
    auto add = [&](const std::string& name, short type, double y, double x) {
        CStation st;
        st.m_Name = name;
        st.m_Type = type;
        st.m_Y = y, st.m_X = x;
        CObservation o;
        o.m_Target = "H";
        o.m_Distance = 100;
        st.m_Obs.push_back(o);
        net.stations.push_back(st);
    };
    net.stations.reserve(static_cast<size_t>(n));
    add("K1", 10, 500000, 3400000);
    add("K2", 10, 500100, 3400000);
    CStation hub;
    hub.m_Name = std::string("H");
    net.stations.push_back(std::move(hub));
    for (int k = 3; k < n; ++k) add(bresk::Format("L%d", k), 0, 0, 0);
    for (const CStation& st : net.stations) net.x.push_back(st.m_X), net.y.push_back(st.m_Y);
    return net;
}

Task TaskNamed(const char* name) {
    for (Task t : {Task::Command, Task::Open, Task::ApproxPairs, Task::ApproxCorners, Task::ApproxStar})
        if (std::strcmp(name, TaskName(t)) == 0) return t;
    return Task::Command;
}

// The project's points as after opening it, ready for the command.
void LoadForCommand(CBreskDoc& doc, const gen::Network& net) {
    doc.m_Stations = net.stations;
    doc.ResetReducedValues();
    doc.m_PlaneM0 = doc.m_HeightM0 = -1;
}

// Writes the generated network as a project file to open; returns its path.
std::string WriteProject(const gen::Network& net, int kind) {
    const std::string path = "/tmp/bresk-bench-" + std::to_string(getpid()) + "-" + std::to_string(kind) + ".txt";
    CBreskDoc writer;
    writer.DeleteContents();
    writer.m_Stations = net.stations;
    writer.WriteDataFile(path);
    return path;
}

// A memory figure of this process from /proc/self/status, in MB: "VmRSS:" resident now, "VmHWM:" the
// peak resident so far.
double OwnMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0) return std::atof(line.c_str() + length) / 1024.0;
    return -1;
}
double OwnPeakMegabytes() { return OwnMegabytes("VmHWM:"); }

// The path of this program, to start it again.
std::string OwnPath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The peak memory of one run of the task on a network of n points in a process of its own (this program
// started again with --peak-of): *data the peak once the network is built, before the task; the result
// the peak after it. -1 when it could not be measured.
double PeakMegabytesAlone(Task task, int kind, int n, double* data = nullptr) {
    char command[4200];
    std::snprintf(command, sizeof command, "'%s' --peak-of %s %d %d", OwnPath().c_str(), TaskName(task), kind, n);
    double before = -1, after = -1;
    if (FILE* pipe = popen(command, "r")) {
        if (std::fscanf(pipe, "%lf %lf", &before, &after) != 2) before = after = -1;
        if (pclose(pipe) != 0) before = after = -1;
    }
    if (data) *data = before;
    return after;
}

// The child's side of PeakMegabytesAlone: one run, then its own peak before and after it printed.
int RunOnceForPeak(const char* task, int kind, int n) {
    CPassCounter ui;
    SetDocUi(&ui);
    CBreskDoc doc;
    doc.DeleteContents();
    double before = -1;
    if (std::strcmp(task, "command") == 0) {
        gen::Network net = gen::Make(n, kind);
        gen::Perturb(net, kind, 0.1);
        doc.m_Mothed = 1;
        LoadForCommand(doc, net);
        before = OwnPeakMegabytes();
        doc.OnCalcLsq();
    } else if (std::strcmp(task, "open") == 0) {
        const std::string path = WriteProject(gen::Make(n, kind), kind);
        before = OwnPeakMegabytes();
        doc.OpenDataFile(path);
        std::remove(path.c_str());
    } else {
        LoadForCommand(doc, ApproxNetwork(TaskNamed(task), n));
        // The generator's own peak would hide the approximation's: the memory it freed goes back to the
        // system, and the peak starts again from what the loaded project holds.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        before = OwnMegabytes("VmRSS:");
        doc.OnCalcApproxCoord();
    }
    std::printf("%.1f %.1f\n", before, OwnPeakMegabytes());
    return 0;
}

// The exponent of the time's growth from the previous size of the same task and kind; 0 for the first.
double GrowthExponent(Task task, int kind, int n, double seconds) {
    static std::map<std::pair<Task, int>, std::pair<int, double>> previous;
    const std::pair<Task, int> benchmark{task, kind};
    auto it = previous.find(benchmark);
    double exponent = 0;
    if (it != previous.end() && it->second.first != n && it->second.second > 0 && seconds > 0)
        exponent = std::log(seconds / it->second.second) / std::log(static_cast<double>(n) / it->second.first);
    previous[benchmark] = {n, seconds};
    return exponent;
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
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadForCommand(doc, net);
        ui.passes = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        doc.OnCalcLsq();
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["passes"] = ui.passes;
    state.counters["unknowns"] = kind == 1 ? 2 * doc.m_UnknownPlane : doc.m_UnknownHeight;
    state.counters["m0"] = kind == 1 ? doc.m_PlaneM0 : doc.m_HeightM0;
    state.counters["messages"] = ui.messages;
    state.counters["exponent"] =
        GrowthExponent(Task::Command, kind, n, seconds / static_cast<double>(state.iterations()));
    SetDocUi(previous);
    state.counters["peakMB"] = PeakMegabytesAlone(Task::Command, kind, n);
}

void RunOpen(benchmark::State& state, int kind) {
    const int n = static_cast<int>(state.range(0));
    CPassCounter ui;
    CDocUi* previous = SetDocUi(&ui);
    const std::string path = WriteProject(gen::Make(n, kind), kind);
    CBreskDoc doc;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        doc.DeleteContents();
        doc.OpenDataFile(path);
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::remove(path.c_str());
    state.counters["ready"] = doc.m_ApproxReady;
    state.counters["messages"] = ui.messages;
    state.counters["exponent"] =
        GrowthExponent(Task::Open, kind, n, seconds / static_cast<double>(state.iterations()));
    SetDocUi(previous);
    state.counters["peakMB"] = PeakMegabytesAlone(Task::Open, kind, n);
}

// The approximation command on a generated plane network; maxErrorM is the largest distance of an
// approximate point from its truth (metres).
void RunApprox(benchmark::State& state, Task task) {
    const int n = static_cast<int>(state.range(0));
    const gen::Network net = ApproxNetwork(task, n);
    CPassCounter ui;
    CDocUi* previous = SetDocUi(&ui);
    CBreskDoc doc;
    doc.DeleteContents();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadForCommand(doc, net);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        doc.OnCalcApproxCoord();
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double worst = 0;
    for (size_t i = 0; i < net.stations.size(); ++i)
        worst = std::max(worst, std::hypot(doc.m_Stations[i].m_X - net.x[i], doc.m_Stations[i].m_Y - net.y[i]));
    state.counters["ready"] = doc.m_ApproxReady;
    state.counters["messages"] = ui.messages;
    state.counters["maxErrorM"] = worst;
    state.counters["exponent"] = GrowthExponent(task, 1, n, seconds / static_cast<double>(state.iterations()));
    SetDocUi(previous);
    double data = -1;
    state.counters["peakMB"] = PeakMegabytesAlone(task, 1, n, &data);
    state.counters["dataMB"] = data;
}

void BM_PlaneNetwork(benchmark::State& state) { RunCommand(state, 1); }
void BM_LevellingNetwork(benchmark::State& state) { RunCommand(state, 2); }
void BM_OpenPlaneProject(benchmark::State& state) { RunOpen(state, 1); }
void BM_OpenLevellingProject(benchmark::State& state) { RunOpen(state, 2); }
void BM_ApproxCornerPairs(benchmark::State& state) { RunApprox(state, Task::ApproxPairs); }
void BM_ApproxFourCorners(benchmark::State& state) { RunApprox(state, Task::ApproxCorners); }
void BM_ApproxStar(benchmark::State& state) { RunApprox(state, Task::ApproxStar); }

}  // namespace

BENCHMARK(BM_PlaneNetwork)
    ->Arg(500)->Arg(2000)->Arg(5000)->Arg(20000)->Arg(50000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LevellingNetwork)
    ->Arg(2000)->Arg(20000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenPlaneProject)
    ->Arg(5000)->Arg(20000)->Arg(50000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenLevellingProject)
    ->Arg(20000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ApproxCornerPairs)
    ->Arg(5000)->Arg(50000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ApproxFourCorners)
    ->Arg(5000)->Arg(50000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ApproxStar)
    ->Arg(5000)->Arg(50000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--peak-of") == 0)
        return RunOnceForPeak(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
