// Time of the whole adjustment command on generated networks of growing size: validation, counts, order
// of unknowns, the passes until the unit-weight error settles, side precision and the maximum errors.
//
// Plane networks: points on a jittered triangular lattice of 1 km sides, each point a station observing
// directions and distances to its (about 6) lattice neighbours; one point in twenty known. Levelling
// networks: the same lattice, each side levelled once; one height in twenty known. Approximate
// coordinates and heights are the truth plus up to 10 cm; the observations carry about 1" and 3 mm.
#include "DocUi.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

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

struct Network {
    std::vector<CStation> stations;
    int firstNew = -1;  // array index of a new point
};

// newPoints new points and one known point per twenty, kind 1 plane, kind 2 levelling.
Network MakeNetwork(int newPoints, int kind) {
    const int known = std::max(4, newPoints / 19);
    const int total = newPoints + known;
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(total))));
    const double side = 1000;
    std::mt19937 gen(20240601u + static_cast<unsigned>(newPoints) * 7u + static_cast<unsigned>(kind));
    std::uniform_real_distribution<double> u(-1, 1);
    std::normal_distribution<double> g(0, 1);

    struct True {
        double y, x, h;
    };
    std::vector<True> truth(total);
    Network net;
    net.stations.resize(total);
    const int stride = total / known;
    for (int k = 0; k < total; ++k) {
        const int r = k / cols, c = k % cols;
        truth[k] = {c * side + (r % 2) * side / 2 + u(gen) * 100, r * side * std::sqrt(3.0) / 2 + u(gen) * 100,
                    100 + 20 * std::sin(k * 0.37) + u(gen) * 5};
        CStation& st = net.stations[k];
        st.m_Name = bresk::Format("P%d", k + 1);
        const bool isKnown = k % stride == 0 && k / stride < known;
        st.m_Type = static_cast<short>(isKnown ? (kind == 1 ? 10 : 1) : 0);
        st.m_Y = truth[k].y + (isKnown || kind == 2 ? 0 : u(gen) * 0.1);
        st.m_X = truth[k].x + (isKnown || kind == 2 ? 0 : u(gen) * 0.1);
        st.m_H = truth[k].h + (isKnown || kind == 1 ? 0 : u(gen) * 0.1);
        if (!isKnown && net.firstNew < 0) net.firstNew = k;
    }
    // Lattice neighbours: same row left and right; in the rows above and below the two nearest points.
    auto neighbours = [&](int k) {
        std::vector<int> nb;
        const int r = k / cols, c = k % cols;
        auto add = [&](int rr, int cc) {
            if (cc < 0 || cc >= cols || rr < 0) return;
            const int i = rr * cols + cc;
            if (i < total) nb.push_back(i);
        };
        add(r, c + 1);
        for (int dr : {1, -1}) {
            add(r + dr, c + (r % 2));
            add(r + dr, c + (r % 2) - 1);
        }
        add(r, c - 1);
        return nb;
    };
    for (int k = 0; k < total; ++k) {
        CStation& st = net.stations[k];
        const std::vector<int> nb = neighbours(k);
        double zero = 0;
        for (size_t j = 0; j < nb.size(); ++j) {
            const int t = nb[j];
            const double dY = truth[t].y - truth[k].y, dX = truth[t].x - truth[k].x;
            CObservation o;
            o.m_Target = net.stations[t].m_Name;
            if (kind == 1) {
                const double az = CBreskDoc::Azimuth(dY, dX);
                if (j == 0) zero = az;
                double r = az - zero + g(gen) * 1.0 / kRho;
                if (r < 0) r += 2 * kPi;
                o.m_Direction = j == 0 ? 0 : CBreskDoc::RadToDms(r);
                o.m_Distance = std::hypot(dY, dX) + g(gen) * 0.003;
            } else {
                if (t < k) continue;  // each section levelled once
                o.m_Distance = std::hypot(dY, dX);
                o.m_HeightDiff = truth[t].h - truth[k].h + g(gen) * 0.001 * std::sqrt(o.m_Distance / 1000);
            }
            st.m_Obs.push_back(o);
        }
    }
    return net;
}

void RunCommand(benchmark::State& state, int kind) {
    const int n = static_cast<int>(state.range(0));
    const Network net = MakeNetwork(n, kind);
    CPassCounter ui;
    CDocUi* previous = SetDocUi(&ui);
    ui.watchRow = net.firstNew;
    ui.watchCol = kind == 1 ? 3 : 5;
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
    state.SetComplexityN(n);
    SetDocUi(previous);
}

void BM_PlaneNetwork(benchmark::State& state) { RunCommand(state, 1); }
void BM_LevellingNetwork(benchmark::State& state) { RunCommand(state, 2); }

}  // namespace

BENCHMARK(BM_PlaneNetwork)
    ->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(20000)->Arg(50000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto);
BENCHMARK(BM_LevellingNetwork)
    ->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto);

BENCHMARK_MAIN();
