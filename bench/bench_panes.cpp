// Speed of the data-entry panes on a 50,000-point project: filling the station list from the document
// (with a screen of rows painted), and switching the current station, which refills the observation
// list (both lists painted).
#include "Gfxlistctrl.h"
#include "ObserView.h"
#include "StationView.h"
#include "breskDoc.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kPoints = 50000;

// Points on a grid, every one observing its four neighbours with direction, distance and height
// difference; every twentieth point known.
void MakeProject(CBreskDoc& doc, int n) {
    doc.m_Stations.assign(n, CStation());
    const int side = 224;
    for (int i = 0; i < n; ++i) {
        CStation& st = doc.m_Stations[i];
        st.m_Name = (i % 7 == 0 ? "城西" : "N") + std::to_string(i + 1);
        st.m_Type = i % 20 == 0 ? 11 : 0;
        st.m_X = 3000000.0 + 250.0 * (i / side);
        st.m_Y = 500000.0 + 250.0 * (i % side);
        st.m_H = 40.0 + 0.0123 * i;
        st.m_InstHeight = 1.5;
        for (int k = 0; k < 4; ++k) {
            const int j = (i + (k == 0 ? 1 : k == 1 ? -1 : k == 2 ? side : -side) + n) % n;
            CObservation o;
            o.m_Target = (j % 7 == 0 ? "城西" : "N") + std::to_string(j + 1);
            o.m_Direction = o.m_RedDirection = 90.0 * k + 0.0123;
            o.m_Distance = o.m_RedDistance = 250.0 + 0.001 * k;
            o.m_HeightDiff = o.m_RedHeightDiff = 0.123 * (k - 1.5);
            st.m_Obs.push_back(o);
        }
    }
}

struct Panes {
    Panes() {
        MakeProject(doc, kPoints);
        station = std::make_unique<CStationView>(&doc);
        obser = std::make_unique<CObserView>(&doc);
        station->resize(350, 300);
        obser->resize(350, 450);
        station->show();
        obser->show();
        station->OnInitialUpdate();
        obser->OnInitialUpdate();
        QCoreApplication::processEvents();
    }
    CBreskDoc doc;
    std::unique_ptr<CStationView> station;
    std::unique_ptr<CObserView> obser;
};

void BM_FillStationList(benchmark::State& state) {
    Panes panes;
    for (auto _ : state) {
        panes.station->FillStationList();
        panes.station->m_StationList->viewport()->repaint();
        benchmark::DoNotOptimize(panes.station->m_StationList->GetItemCount());
    }
}
BENCHMARK(BM_FillStationList)->Unit(benchmark::kMillisecond);

void BM_SwitchStation(benchmark::State& state) {
    Panes panes;
    CGfxListCtrl* list = panes.station->m_StationList;
    int row = 0;
    for (auto _ : state) {
        row = (row + 9973) % kPoints;
        list->SetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
        list->EnsureVisible(row, false);
        list->viewport()->repaint();
        panes.obser->m_ObserList->viewport()->repaint();
        if (panes.station->m_CurStation != row) state.SkipWithError("the current station did not follow");
    }
}
BENCHMARK(BM_SwitchStation)->Unit(benchmark::kMillisecond);

}  // namespace
