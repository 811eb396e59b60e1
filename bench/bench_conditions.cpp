// Time of the condition search (the four searches the misclosure command runs) and of the whole
// misclosure command on generated networks of growing size.
//
// Plane networks: points on a jittered square grid of 1 km, each a station observing directions and
// distances to its 8 nearest points, in azimuth order; one point in twenty plane-known. Levelling
// networks: the same grid, every side between grid neighbours levelled once; one point in twenty
// height-known.
#include "DocUi.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

void MakeNetwork(CBreskDoc& doc, int points, bool levelling) {
    // The grid is as near square as the count allows: 500 points give 23 columns, 21 full rows and
    // a last row of 17.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(points))));
    // The seed depends on size and kind, so each run sees the same network and plane and levelling
    // networks differ.
    std::mt19937 gen(4242u + static_cast<unsigned>(points) + (levelling ? 1u : 0u));
    std::uniform_real_distribution<double> u(-150, 150);
    doc.m_Stations.assign(points, CStation());
    for (int k = 0; k < points; ++k) {
        CStation& st = doc.m_Stations[k];
        st.m_Name = bresk::Format("P%d", k + 1);
        st.m_Y = (k % cols) * 1000.0 + u(gen);
        st.m_X = (k / cols) * 1000.0 + u(gen);
        st.m_H = 100 + u(gen) / 10;
        // The known points are every twentieth from the eighth on.
        if (k % 20 == 7) st.m_Type = levelling ? 1 : 10;
    }
    for (int k = 0; k < points; ++k) {
        CStation& st = doc.m_Stations[k];
        std::vector<int> targets;
        if (levelling) {
            // Each side is levelled only from its left or upper end, so it appears once; the
            // column test keeps a row's last point from joining the next row's first.
            if (k % cols + 1 < cols && k + 1 < points) targets.push_back(k + 1);
            if (k + cols < points) targets.push_back(k + cols);
        } else {
            std::vector<std::pair<double, int>> near;
            const int r = k / cols, c = k % cols;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc) {
                    const int rr = r + dr, cc = c + dc, i = rr * cols + cc;
                    // The 5×5 window around the station; the column bounds stop wrapping across
                    // rows, and i < points guards the short last row.
                    if ((dr || dc) && rr >= 0 && cc >= 0 && cc < cols && i < points)
                        near.push_back({std::hypot(doc.m_Stations[i].m_Y - st.m_Y, doc.m_Stations[i].m_X - st.m_X), i});
                }
            std::sort(near.begin(), near.end());
            for (size_t j = 0; j < near.size() && j < 8; ++j) targets.push_back(near[j].second);
        }
        std::vector<std::pair<double, int>> byAzimuth;
        for (int t : targets) {
            const CStation& p = doc.m_Stations[t];
            byAzimuth.push_back({CBreskDoc::Azimuth(p.m_Y - st.m_Y, p.m_X - st.m_X), t});
        }
        std::sort(byAzimuth.begin(), byAzimuth.end());
        // Directions are read from the first target in azimuth order, so a set starts at zero.
        const double zero = byAzimuth.empty() ? 0 : byAzimuth.front().first;
        for (auto [az, t] : byAzimuth) {
            const CStation& p = doc.m_Stations[t];
            CObservation o;
            o.m_Target = p.m_Name;
            const double dist = std::hypot(p.m_Y - st.m_Y, p.m_X - st.m_X);
            if (levelling) {
                o.m_Distance = dist;
                // Each height difference carries an extra 1 mm, so the levelling loops do not
                // close exactly.
                o.m_HeightDiff = p.m_H - st.m_H + 0.001;
            } else {
                o.m_Direction = CBreskDoc::RadToDms(az - zero + 1e-9);
                // The first target gets exactly zero rather than the offset value.
                if (az == zero) o.m_Direction = 0;
                o.m_Distance = dist;
            }
            st.m_Obs.push_back(o);
        }
    }
    // Reduced values and counts are set once, outside the timed loop, because BM_ConditionSearch
    // calls the searches directly.
    doc.ResetReducedValues();
    doc.CountPoints();
}

void BM_ConditionSearch(benchmark::State& state) {
    CBreskDoc doc;
    MakeNetwork(doc, static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        // The searches add to the list, so it is emptied each time; the counter then holds one
        // run's conditions.
        doc.m_Conditions.clear();
        doc.FindCentralPolygons();
        doc.FindQuadrilaterals();
        doc.FindTraverses();
        doc.FindConnectingLines();
        benchmark::DoNotOptimize(doc.m_Conditions.data());
    }
    state.counters["conditions"] = static_cast<double>(doc.m_Conditions.size());
    state.SetComplexityN(state.range(0));
}

void BM_MisclosureCommand(benchmark::State& state) {
    CBreskDoc doc;
    MakeNetwork(doc, static_cast<int>(state.range(0)), state.range(1) != 0);
    // Each iteration runs the whole command on the same network; the counter reads the conditions
    // left by the last run.
    for (auto _ : state) doc.OnCalcMisclosure();
    state.counters["conditions"] = static_cast<double>(doc.m_Conditions.size());
}

}  // namespace

// Six runs: three sizes, each plane and levelling.
BENCHMARK(BM_ConditionSearch)
    ->ArgsProduct({{500, 2000, 5000}, {0, 1}})
    ->ArgNames({"points", "levelling"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MisclosureCommand)
    ->ArgsProduct({{500, 2000, 5000}, {0, 1}})
    ->ArgNames({"points", "levelling"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
