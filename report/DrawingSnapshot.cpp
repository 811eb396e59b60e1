/*
 * Keeps one rendered image of the network and redraws it only when its Key changes. CurrentKey
 * gathers the client size, pixel ratio, view transform, display switches and colours, together
 * with a digest of the document data. Image compares that key with the key of the last drawing.
 * PaintDrawingView copies the image into the view and draws the current point, condition outline
 * and rubber band over it; while panning it draws only the shifted image.
 */
#include "DrawingSnapshot.h"

#include "NetDrawing.h"
#include "ReportSettings.h"
#include "ViewTransform.h"
#include "breskDoc.h"

#include <QPainter>
#include <bit>
#include <functional>
#include <string_view>

namespace {

// Mixes each value into a running 64-bit hash, so the result depends on the order of the values as
// well as on the values themselves.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) {
        // A 64-bit mix of the running value with the next one (the finaliser of splitmix64).
        v += h + 0x9E3779B97F4A7C15ull;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        h = v ^ (v >> 31);
    }
    // A double is mixed by its bit pattern, so 0.0 and -0.0 give different digests.
    void Add(double v) { Add(std::bit_cast<std::uint64_t>(v)); }
    void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    // std::hash gives the same value for equal strings within one run of the program, which is
    // where the digests are compared.
    void Add(const std::string& s) { Add(static_cast<std::uint64_t>(std::hash<std::string_view>()(s))); }
};

}  // namespace

std::uint64_t DrawingFingerprint(const CBreskDoc& doc) {
    Digest d;
    // Each list's count goes in before its items, so stations with targets [A] and [B] digest
    // differently from stations with [A, B] and [].
    d.Add(static_cast<std::uint64_t>(doc.m_Stations.size()));
    for (const CStation& st : doc.m_Stations) {
        d.Add(st.m_Name);
        d.Add(static_cast<int>(st.m_Type));
        d.Add(st.m_Y);
        d.Add(st.m_X);
        d.Add(static_cast<std::uint64_t>(st.m_Obs.size()));
        for (const CObservation& o : st.m_Obs) d.Add(o.m_Target);
    }
    d.Add(doc.m_PlaneM0);
    d.Add(doc.m_PointCount);
    d.Add(doc.PlaneCofactorSize());
    const CResultTable& side = doc.m_SidePrecision;
    d.Add(static_cast<std::uint64_t>(side.GetRows()));
    d.Add(side.GetCols());
    // The side table's rows and columns are 1-based.
    for (size_t r = 1; r <= side.GetRows(); ++r)
        for (int c = 1; c <= side.GetCols(); ++c) d.Add(side.GetValue(r, c));
    return d.h;
}

CDrawingSnapshot::Key CDrawingSnapshot::CurrentKey(const CBreskDoc& doc, QSize size, qreal dpr) {
    Key k;
    k.size = size;
    k.dpr = dpr;
    k.scale = g_ViewScale;
    k.left = g_ViewLeft;
    k.top = g_ViewTop;
    k.showGrid = g_ShowGrid;
    k.showRato = g_ShowRato;
    k.showWC = g_ShowWC;
    k.bkScale = g_BkScale;
    k.ellipse = g_ElipseColor;
    k.back = g_BackColor;
    k.observe = g_AbserveColor;
    k.station = g_StationColor;
    k.data = DrawingFingerprint(doc);
    return k;
}

const QImage& CDrawingSnapshot::Image(const CBreskDoc& doc, QSize size, qreal dpr) {
    size = size.expandedTo(QSize(1, 1));
    // The negated test also turns a NaN ratio into 1.
    if (!(dpr > 0)) dpr = 1;
    const Key key = CurrentKey(doc, size, dpr);
    if (m_Valid && key == m_Key) return m_Image;
    // An 800 × 600 area at ratio 1.5 needs a 1200 × 900 image; the image is reallocated only when
    // that device size changes.
    const QSize device(qRound(size.width() * dpr), qRound(size.height() * dpr));
    if (m_Image.size() != device) m_Image = QImage(device, QImage::Format_RGB32);
    m_Image.setDevicePixelRatio(dpr);
    {
        // The painter is scoped so it ends before the image is handed out; the network is drawn in
        // logical pixels for the image's ratio.
        QPainter p(&m_Image);
        // Passing m_Texts keeps the laid-out names across redraws.
        CPainterDrawCanvas canvas(p, DrawingFont(), &m_Texts);
        DrawNetwork(canvas, doc, CDrawSurface::Screen(size.width(), size.height()));
    }
    m_Key = key;
    m_Valid = true;
    ++m_DrawCount;
    return m_Image;
}

void PaintDrawingView(QPainter& painter, const QImage& snapshot, const CBreskDoc& doc, QSize client,
                      const CDrawingOverlay& o) {
    // While panning nothing is drawn over the image.
    if (o.panning) {
        // The picture follows the mouse; what it uncovers shows the background.
        painter.fillRect(QRect(QPoint(0, 0), client), bresk::ToQColor(g_BackColor));
        painter.drawImage(QPoint(o.panOffset.x, o.panOffset.y), snapshot);
        return;
    }
    painter.drawImage(QPoint(0, 0), snapshot);
    CPainterDrawCanvas canvas(painter, DrawingFont());
    DrawHighlight(canvas, doc, o.curStation, o.lastLoop, o.misclosureMode);
    if (o.rubberBand) {
        // Sorting the corners lets the band be dragged in any direction; the rectangle is closed
        // by repeating its first corner.
        const int l = std::min(o.bandFrom.x, o.bandTo.x), r = std::max(o.bandFrom.x, o.bandTo.x);
        const int t = std::min(o.bandFrom.y, o.bandTo.y), b = std::max(o.bandFrom.y, o.bandTo.y);
        const CDrawPen pen{DrawingInk(), 1, DrawPenStyle::Solid};
        canvas.Polyline({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, pen);
    }
}
