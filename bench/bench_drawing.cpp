// Time of the network drawing on a generated plane network of 5,000 points with 30,000 observation
// lines (tests/support/GeneratedNetwork.h, six observations kept per station), adjusted, fitted into a
// 1,600 × 1,000 image: the whole picture with point or relative error ellipses; the repaint of the
// view from its kept picture as the flag moves, a pan drag steps or the rubber band grows; and the fit
// of the network with its names to the printed page.
#include "DocUi.h"
#include "DrawingSnapshot.h"
#include "GeneratedNetwork.h"
#include "NetDrawing.h"
#include "ReportSettings.h"
#include "ViewTransform.h"
#include "breskDoc.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

const QSize kClient(1600, 1000);

// The adjusted network, made once.
CBreskDoc& Network() {
    static std::unique_ptr<CBreskDoc> doc;
    if (doc) return *doc;
    SetDocUi(nullptr);  // the document's own silent answers: no boxes, no dialogs
    gen::Network net = gen::Make(5000, 1);
    gen::Perturb(net, 1, 0.1);
    for (CStation& st : net.stations)
        if (st.m_Obs.size() > 6) st.m_Obs.resize(6);
    doc = std::make_unique<CBreskDoc>();
    doc->DeleteContents();
    doc->m_Stations = net.stations;
    doc->ResetReducedValues();
    doc->OnCalcLsq();
    ZoomToAllPoints(*doc, kClient.width(), kClient.height());
    return *doc;
}

void Counters(benchmark::State& state, const CBreskDoc& doc) {
    size_t lines = 0;
    for (const CStation& st : doc.m_Stations) lines += st.m_Obs.size();
    state.counters["points"] = static_cast<double>(doc.m_Stations.size());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["m0"] = doc.m_PlaneM0;
}

// The kept picture drawn again (after a zoom, a new result or new settings): the names are laid out
// from the first drawing on.
void BM_DrawNetwork(benchmark::State& state) {
    CBreskDoc& doc = Network();
    g_ShowWC = static_cast<int>(state.range(0));
    g_ShowGrid = 1;
    g_ShowRato = 1;
    g_BkScale = 2000;
    CDrawingSnapshot snapshot;
    snapshot.Image(doc, kClient);
    for (auto _ : state) {
        snapshot.Invalidate();
        benchmark::DoNotOptimize(snapshot.Image(doc, kClient).bits());
    }
    Counters(state, doc);
}

// The first drawing, every name laid out.
void BM_DrawNetworkFirst(benchmark::State& state) {
    CBreskDoc& doc = Network();
    g_ShowWC = 1;
    g_ShowGrid = 1;
    g_ShowRato = 1;
    g_BkScale = 2000;
    for (auto _ : state) {
        CDrawingSnapshot snapshot;
        benchmark::DoNotOptimize(snapshot.Image(doc, kClient).bits());
    }
    Counters(state, doc);
}

// One repaint of the view: the kept picture checked against the document and painted, and the
// overlay drawn over it.
void Repaint(benchmark::State& state, const CDrawingOverlay& overlay) {
    CBreskDoc& doc = Network();
    g_ShowWC = 1;
    CDrawingSnapshot snapshot;
    snapshot.Image(doc, kClient);
    QImage screen(kClient, QImage::Format_RGB32);
    for (auto _ : state) {
        const QImage& picture = snapshot.Image(doc, kClient);
        QPainter p(&screen);
        PaintDrawingView(p, picture, doc, kClient, overlay);
    }
    state.counters["draws"] = snapshot.DrawCount();
    Counters(state, doc);
}

void BM_RepaintFlag(benchmark::State& state) {
    CDrawingOverlay o;
    o.curStation = 2500;
    Repaint(state, o);
}

void BM_RepaintPan(benchmark::State& state) {
    CDrawingOverlay o;
    o.panning = true;
    o.panOffset = {37, -21};
    Repaint(state, o);
}

void BM_RepaintRubberBand(benchmark::State& state) {
    CDrawingOverlay o;
    o.rubberBand = true;
    o.bandFrom = {100, 100};
    o.bandTo = {900, 700};
    Repaint(state, o);
}

// The printed page's fit: every name measured, every point a bound of the scale.
void BM_FitDrawingToPage(benchmark::State& state) {
    CBreskDoc& doc = Network();
    const CKeptViewTransform screen;
    for (auto _ : state) benchmark::DoNotOptimize(FitDrawingToPage(doc, CDrawSurface::PrinterPage(), kDrawingPageMargin));
    Counters(state, doc);
}

}  // namespace

BENCHMARK(BM_DrawNetwork)->ArgName("ellipses")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawNetworkFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFlag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintPan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintRubberBand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitDrawingToPage)->Unit(benchmark::kMillisecond);
