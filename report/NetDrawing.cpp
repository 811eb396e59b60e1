#include "NetDrawing.h"

#include "Numbers.h"
#include "PdfTextLayer.h"
#include "ReportSettings.h"
#include "SongFont.h"
#include "ViewTransform.h"
#include "breskDoc.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr COLORREF kRed = bresk::MakeColorRef(255, 0, 0);
constexpr COLORREF kBlack = 0;

// Figures are drawn around positions within ±kMaxViewPixel; a coordinate derived from one (an end of
// an ellipse axis, a side of the double line) stays within this bound before it becomes an int.
constexpr double kMaxFigure = 4.0 * kMaxViewPixel;

int Px(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kMaxFigure, kMaxFigure));
}

CDrawPoint Pixel(double east, double north) {
    CDrawPoint p;
    WorldToPixel(east, north, &p.x, &p.y);
    return p;
}

// A value in whole metres as "%d" prints a truncated number, without an int conversion that could
// overflow for a far view.
std::string WholeMetres(double v) {
    const double t = std::trunc(v);
    return bresk::Format("%.0f", t == 0 ? 0.0 : t);
}

// Which points carry a point error ellipse and where their cofactors are: the plane unknowns belong,
// in array order, to the counted points without known plane coordinates. The ellipses are drawn only
// while a plane result with a unit-weight error describes exactly these points.
struct CEllipseSource {
    bool valid = false;
    int counted = 0;
    std::vector<int> rank;  // per point: its place among the plane unknowns, -1 known or not counted
};

CEllipseSource EllipseSource(const CBreskDoc& doc) {
    CEllipseSource s;
    if (!(doc.m_PlaneM0 >= 0) || !doc.HasPlaneResult()) return s;
    s.counted = std::clamp(doc.m_PointCount, 0, static_cast<int>(doc.m_Stations.size()));
    s.rank.assign(doc.m_Stations.size(), -1);
    int k = 0;
    for (int i = 0; i < s.counted; ++i)
        if (!doc.m_Stations[i].PlaneKnown()) s.rank[i] = k++;
    s.valid = k > 0 && doc.PlaneCofactorSize() == 2 * k;
    return s;
}

void DrawPointEllipse(CDrawCanvas& dc, const CBreskDoc& doc, const CStation& st, int k) {
    // Rows 2k + 1 (east) and 2k + 2 (north) of the plane cofactors.
    const double qyy = doc.PlaneCofactor(2 * k + 1, 2 * k + 1);
    const double qxx = doc.PlaneCofactor(2 * k + 2, 2 * k + 2);
    const double qxy = doc.PlaneCofactor(2 * k + 2, 2 * k + 1);
    const CBreskDoc::CErrorEllipse e = CBreskDoc::ErrorEllipse(doc.m_PlaneM0, qxx, qyy, qxy);
    DrawErrorEllipse(dc, st.m_Y, st.m_X, e.E, e.F, e.Phi);
}

// The relative error ellipses at the middles of the observed sides with a new end, row by row of the
// side table: the rows follow the counted points and their observations, the target being the first
// point of its name, a side between two known points having no row.
void DrawRelativeEllipses(CDrawCanvas& dc, const CBreskDoc& doc, const CEllipseSource& src) {
    const CResultTable& table = doc.m_SidePrecision;
    if (table.GetCols() < 4) return;
    size_t m = 0;
    for (int p = 0; p < src.counted; ++p) {
        const CStation& st = doc.m_Stations[p];
        for (const CObservation& obs : st.m_Obs) {
            const int t = doc.PointIndex(obs.m_Target);
            if (t < 0 || t >= src.counted) continue;
            const CStation& tg = doc.m_Stations[t];
            if (st.PlaneKnown() && tg.PlaneKnown()) continue;
            if (++m > table.GetRows()) return;
            const double a = table.GetValue(m, 1), b = table.GetValue(m, 2);
            const double azimuth = CBreskDoc::DmsToRad(table.GetValue(m, 4));
            DrawErrorEllipse(dc, (st.m_Y + tg.m_Y) / 2, (st.m_X + tg.m_X) / 2, a, b, azimuth);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The painter canvas

CPainterDrawCanvas::CPainterDrawCanvas(QPainter& painter, const QFont& font, CDrawTextCache* texts)
    : m_Painter(painter), m_Font(font), m_Scaled(painter.transform().isScaling()), m_Texts(texts ? texts : &m_OwnTexts) {
    m_Painter.setFont(m_Font);
    m_Painter.setRenderHint(QPainter::Antialiasing, false);
    m_Painter.setBrush(Qt::NoBrush);
    // Lines of one pixel on an image of 32-bit pixels, painted as they are, are set pixel by pixel
    // here: the painter's own path costs several times as much for the many short lines of a network.
    QPaintDevice* device = painter.device();
    if (device && device->devType() == QInternal::Image && painter.transform().isIdentity() && !painter.hasClipping() &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        auto* image = static_cast<QImage*>(device);
        if (image->isDetached() && image->devicePixelRatio() == 1 &&
            (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied))
            m_Image = image;
    }
}

// The pixels of the image a batch of one-pixel lines is set into, taken once a batch: asking the image for
// them at each short segment cost a fifth of a drawing.
struct CLineRaster {
    uchar* bits;
    qsizetype stride;
    int w, h;
    QRgb rgb;
};

namespace {

void SetLinePixels(const CLineRaster& raster, int x1, int y1, int x2, int y2) {
    // The part of the line within the image (Liang-Barsky), then the pixels along it (Bresenham). A line
    // with both ends inside, the usual case, needs no clipping: its ends are its own.
    const int w = raster.w, h = raster.h;
    int ax = x1, ay = y1, bx = x2, by = y2;
    const bool inside = x1 >= 0 && x1 < w && x2 >= 0 && x2 < w && y1 >= 0 && y1 < h && y2 >= 0 && y2 < h;
    if (!inside) {
        const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {static_cast<double>(x1), w - 1.0 - x1, static_cast<double>(y1), h - 1.0 - y1};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, r);
            else t1 = std::min(t1, r);
            if (t0 > t1) return;
        }
        ax = static_cast<int>(std::lround(x1 + t0 * dx)), ay = static_cast<int>(std::lround(y1 + t0 * dy));
        bx = static_cast<int>(std::lround(x1 + t1 * dx)), by = static_cast<int>(std::lround(y1 + t1 * dy));
    }
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    const int ex = std::abs(bx - ax), ey = -std::abs(by - ay);
    int err = ex + ey;
    uchar* const bits = raster.bits;
    const qsizetype stride = raster.stride;
    for (int n = 0; n <= ex - ey + 1; ++n) {
        if (ax >= 0 && ax < w && ay >= 0 && ay < h) reinterpret_cast<QRgb*>(bits + ay * stride)[ax] = raster.rgb;
        if (ax == bx && ay == by) break;
        const int e2 = 2 * err;
        if (e2 >= ey) err += ey, ax += sx;
        if (e2 <= ex) err += ex, ay += sy;
    }
}

}  // namespace

CLineRaster CPainterDrawCanvas::LineRaster() {
    return {m_Image->bits(), m_Image->bytesPerLine(), m_Image->width(), m_Image->height(), m_LineRgb};
}

bool CPainterDrawCanvas::DirectPen() const {
    return m_Image && m_HavePen && m_Pen.width == 1 && m_Pen.style == DrawPenStyle::Solid;
}

CPainterDrawCanvas::~CPainterDrawCanvas() { Flush(); }

void CPainterDrawCanvas::Flush() {
    if (m_Lines.empty()) return;
    if (DirectPen()) {
        const CLineRaster raster = LineRaster();
        for (const QLine& l : m_Lines) SetLinePixels(raster, l.x1(), l.y1(), l.x2(), l.y2());
    } else {
        m_Painter.drawLines(m_Lines.data(), static_cast<int>(m_Lines.size()));
    }
    m_Lines.clear();
}

void CPainterDrawCanvas::UsePen(const CDrawPen& pen) {
    if (m_HavePen && pen == m_Pen) return;
    Flush();
    QPen p(bresk::ToQColor(pen.color), pen.width);
    // On an unscaled surface a line of one unit is one pixel: the painter draws those fastest as a
    // cosmetic pen.
    if (pen.width == 1 && !m_Scaled) p.setCosmetic(true);
    if (pen.width > 1) {
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    if (pen.style == DrawPenStyle::Dash) p.setDashPattern({18.0 / pen.width, 6.0 / pen.width});
    m_Painter.setPen(p);
    m_Pen = pen;
    m_HavePen = true;
    m_LineRgb = 0xFF000000u | bresk::ToQColor(pen.color).rgb();
}

void CPainterDrawCanvas::FillRect(int left, int top, int right, int bottom, COLORREF color) {
    Flush();
    m_Painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), bresk::ToQColor(color));
}

void CPainterDrawCanvas::Line(int x1, int y1, int x2, int y2, const CDrawPen& pen) {
    UsePen(pen);
    m_Lines.emplace_back(x1, y1, x2, y2);
}

void CPainterDrawCanvas::Polyline(const std::vector<CDrawPoint>& points, const CDrawPen& pen) {
    UsePen(pen);
    Flush();
    if (DirectPen()) {
        const CLineRaster raster = LineRaster();
        for (size_t i = 1; i < points.size(); ++i)
            SetLinePixels(raster, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        return;
    }
    m_Poly.resize(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) m_Poly[static_cast<int>(i)] = QPoint(points[i].x, points[i].y);
    m_Painter.drawPolyline(m_Poly);
}

void CPainterDrawCanvas::Polygon(const std::vector<CDrawPoint>& points, const CDrawPen& pen, COLORREF fill) {
    UsePen(pen);
    Flush();
    QPolygon poly(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) poly.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    m_Painter.setBrush(bresk::ToQColor(fill));
    m_Painter.drawPolygon(poly);
    m_Painter.setBrush(Qt::NoBrush);
}

void CPainterDrawCanvas::Ellipse(int left, int top, int right, int bottom, const CDrawPen& pen, COLORREF fill) {
    UsePen(pen);
    Flush();
    m_Painter.setBrush(bresk::ToQColor(fill));
    // The painter's outline covers one unit beyond the rectangle's width; the box excludes its right
    // and bottom edges.
    m_Painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    m_Painter.setBrush(Qt::NoBrush);
}

void CPainterDrawCanvas::SetPixel(int x, int y, COLORREF color) {
    Flush();
    m_Painter.fillRect(QRect(x, y, 1, 1), bresk::ToQColor(color));
}

const QStaticText& CPainterDrawCanvas::Laid(const std::string& text) {
    auto it = m_Texts->find(text);
    if (it == m_Texts->end()) {
        // A kept cache lays out each name once; it is not let grow without end.
        if (m_Texts->size() >= 200000) m_Texts->clear();
        QStaticText st(QString::fromStdString(text));
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(m_Painter.transform(), m_Font);
        it = m_Texts->emplace(text, std::move(st)).first;
    }
    return it->second;
}

void CPainterDrawCanvas::Text(int x, int y, const std::string& text, COLORREF color, bool opaque, COLORREF background) {
    Flush();
    const QStaticText& st = Laid(text);
    if (opaque) {
        const QSizeF size = st.size();
        m_Painter.fillRect(QRectF(QPointF(x, y), size), bresk::ToQColor(background));
    }
    m_Painter.setPen(bresk::ToQColor(color));
    m_HavePen = false;
    bresk::NoteDrawnText(st.text());
    m_Painter.drawStaticText(QPoint(x, y), st);
}

void CPainterDrawCanvas::FittedText(int x, int y, int width, const std::string& text, COLORREF color) {
    const QStaticText& st = Laid(text);
    const double w = st.size().width();
    if (width <= 0 || w <= width) {
        Text(x, y, text, color, false, 0);
        return;
    }
    Flush();
    m_Painter.setPen(bresk::ToQColor(color));
    m_HavePen = false;
    bresk::NoteDrawnText(st.text());
    m_Painter.save();
    m_Painter.translate(x, y);
    m_Painter.scale(width / w, 1);
    m_Painter.drawStaticText(QPointF(0, 0), st);
    m_Painter.restore();
}

QFont DrawingFont() { return bresk::HeiFont(12); }

// ---------------------------------------------------------------------------------------------------
// The drawing

COLORREF DrawingInk() { return ~g_BackColor & 0x00FFFFFF; }

void DrawNetwork(CDrawCanvas& dc, const CBreskDoc& doc, const CDrawSurface& surface) {
    dc.FillRect(0, 0, surface.width, surface.height, g_BackColor);
    DrawGridAndScaleBar(dc, surface);

    const CEllipseSource src = EllipseSource(doc);
    const bool pointEllipses = src.valid && g_ShowWC == 1;
    for (size_t i = 0; i < doc.m_Stations.size(); ++i) {
        const CStation& st = doc.m_Stations[i];
        if (pointEllipses && src.rank[i] >= 0) DrawPointEllipse(dc, doc, st, src.rank[i]);
        for (const CObservation& obs : st.m_Obs) DrawObservation(dc, doc, st, obs);
    }
    if (src.valid && g_ShowWC == 2) DrawRelativeEllipses(dc, doc, src);
    const int nameRight = surface.fitted ? surface.width - kDrawingPageMargin : kNoNameLimit;
    for (const CStation& st : doc.m_Stations) DrawStation(dc, st, false, nameRight);
}

void DrawHighlight(CDrawCanvas& dc, const CBreskDoc& doc, int curStation, int lastLoop, int misclosureMode) {
    if (misclosureMode == 0) {
        if (curStation >= 0 && curStation < static_cast<int>(doc.m_Stations.size()))
            DrawStation(dc, doc.m_Stations[curStation], true);
    } else if (lastLoop != -1) {
        DrawLoopOutline(dc, doc, lastLoop);
    }
}

void DrawErrorEllipse(CDrawCanvas& dc, double east, double north, double a, double b, double azimuth) {
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(azimuth)) return;
    const CDrawPen pen{g_ElipseColor, 1, DrawPenStyle::Solid};
    const double limit = kMaxViewPixel;
    const int A = static_cast<int>(std::clamp(g_BkScale * a, -limit, limit));
    const int B = static_cast<int>(std::clamp(g_BkScale * b, -limit, limit));
    const double theta = kPi / 2 - azimuth;
    const double c = std::cos(theta), s = std::sin(theta);
    const CDrawPoint centre = Pixel(east, north);
    const double cx = centre.x, cy = centre.y;

    const CDrawPoint majorStart{Px(cx + A * c), Px(cy - A * s)};
    dc.Line(majorStart.x, majorStart.y, Px(cx - A * c), Px(cy + A * s), pen);
    dc.Line(Px(cx - B * s), Px(cy - B * c), Px(cx + B * s), Px(cy + B * c), pen);

    // cos t and sin t of t = 0, 0.1, ..., 6.2, worked out once.
    struct Steps {
        double cos[63], sin[63];
        Steps() {
            for (int i = 0; i < 63; ++i) cos[i] = std::cos(i * 0.1), sin[i] = std::sin(i * 0.1);
        }
    };
    static const Steps steps;
    std::vector<CDrawPoint> outline;
    outline.reserve(65);
    outline.push_back(majorStart);
    for (int i = 0; i <= 62; ++i) {
        const double ct = steps.cos[i], st = steps.sin[i];
        outline.push_back({Px(cx + A * ct * c - B * st * s), Px(cy - B * st * c - A * ct * s)});
    }
    outline.push_back(majorStart);
    dc.Polyline(outline, pen);
}

void DrawGridAndScaleBar(CDrawCanvas& dc, const CDrawSurface& surface) {
    const COLORREF ink = DrawingInk();
    const int r = surface.width, b = surface.height;
    if (g_ShowGrid) {
        const CDrawPen dash{ink, 1, DrawPenStyle::Dash};
        // Every 100 units: on the page within its sides; on the screen to 1100 at least, and on to the
        // edges of a larger client area.
        const int end = surface.printer ? std::max(r, b) : std::max(1119, std::max(r, b));
        for (int k = 100; k < end; k += 100) {
            double e = 0, n = 0;
            PixelToWorld(k, k, &e, &n);
            const bool vertical = !surface.printer || k < r, horizontal = !surface.printer || k < b;
            if (vertical) dc.Line(k, 0, k, b, dash);
            if (horizontal) dc.Line(0, k, r, k, dash);
            if (vertical) dc.Text(k + 1, 0, WholeMetres(e), ink, true, g_BackColor);
            if (horizontal) dc.Text(0, surface.printer ? k - 1 : k + 1, WholeMetres(n), ink, true, g_BackColor);
        }
    }
    if (g_ShowRato) {
        const CDrawPen bar{ink, 4, DrawPenStyle::Solid};
        const CDrawPen tick{ink, 1, DrawPenStyle::Solid};
        // The bar covers 100 units; the labels give the metres of 0, 50 and 100 units.
        const std::string half = WholeMetres(static_cast<double>(g_ViewScale * 50));
        const std::string whole = WholeMetres(static_cast<double>(g_ViewScale * 100));
        // In the corner of the client area or of the page, within the 50 units that fitting the network
        // leaves free: the lowest point's name, which reaches 13 below the point, stays above the labels.
        const int barY = b - 12, labelY = b - 34;
        dc.Line(r - 140, barY, r - 40, barY, bar);
        for (int x : {r - 141, r - 90, r - 39}) dc.Line(x, barY, x, barY - 5, tick);
        dc.Text(r - 143, labelY, "0", ink, true, g_BackColor);
        dc.Text(r - 100, labelY, half, ink, true, g_BackColor);
        dc.Text(r - 50, labelY, whole, ink, true, g_BackColor);
    }
}

void DrawStation(CDrawCanvas& dc, const CStation& station, bool selected, int nameRight) {
    const CDrawPen pen{g_StationColor, 1, DrawPenStyle::Solid};
    const CDrawPoint p = Pixel(station.m_Y, station.m_X);
    const int x = p.x, y = p.y;
    if (station.m_Type != 0) {
        dc.Polygon({{x, y - 8}, {x + 5, y + 5}, {x - 5, y + 5}}, pen, g_BackColor);
        dc.SetPixel(x, y, kBlack);
    } else {
        dc.Ellipse(x - 2, y - 2, x + 3, y + 3, pen, g_BackColor);
    }
    if (nameRight == kNoNameLimit) dc.Text(x + 10, y - 4, station.m_Name, g_StationColor, false, g_BackColor);
    else dc.FittedText(x + 10, y - 4, nameRight - (x + 10), station.m_Name, g_StationColor);
    if (selected) dc.Polyline({{x, y}, {x, y - 20}, {x + 12, y - 12}, {x, y - 12}}, CDrawPen{kRed, 3, DrawPenStyle::Solid});
}

void DrawObservation(CDrawCanvas& dc, const CBreskDoc& doc, const CStation& station, const CObservation& obs) {
    const int t = doc.PointIndex(obs.m_Target);
    if (t < 0) return;
    const CStation& target = doc.m_Stations[t];
    const CDrawPen pen{g_AbserveColor, 1, DrawPenStyle::Solid};
    const CDrawPoint p1 = Pixel(station.m_Y, station.m_X);
    const CDrawPoint p2 = Pixel(target.m_Y, target.m_X);
    if (station.m_Type != 0 && target.m_Type != 0) {
        // A side between two known points: two lines 2 units either side of it, none along it.
        const double dx = static_cast<double>(p1.x) - p2.x, dy = static_cast<double>(p1.y) - p2.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (!(d > 0)) return;
        const double ux = dx / d, uy = dy / d;
        dc.Line(Px(p1.x + 2 * uy), Px(p1.y - 2 * ux), Px(p2.x + 2 * uy), Px(p2.y - 2 * ux), pen);
        dc.Line(Px(p1.x - 2 * uy), Px(p1.y + 2 * ux), Px(p2.x - 2 * uy), Px(p2.y + 2 * ux), pen);
    } else {
        dc.Line(p1.x, p1.y, p2.x, p2.y, pen);
    }
}

bool FitDrawingToPage(const CBreskDoc& doc, const CDrawSurface& page, int top) {
    // A page is measured without hinting: it is drawn at several device pixels to the unit, where the
    // text takes the advances of the face's outlines, not of its hinted 12-pixel glyphs. A sketch is
    // drawn in pixels, as the screen draws.
    QFont font = DrawingFont();
    if (page.printer) font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    CPrintFit fit;
    fit.width = page.width, fit.height = page.height;
    fit.top = top;
    // The symbol (the triangle from 8 above to 5 below the point, 5 either side) and the name from 10
    // right of and 4 above the point, one unit more each way for the truncation of positions.
    fit.left = 6;
    fit.above = 9;
    fit.below = std::max(6.0, std::ceil(metrics.height() - 4) + 1);
    fit.right.reserve(doc.m_Stations.size());
    for (const CStation& st : doc.m_Stations)
        fit.right.push_back(std::ceil(10 + metrics.horizontalAdvance(QString::fromStdString(st.m_Name))) + 1);
    return FitToPrintPage(doc, fit);
}

bool HitTest(const CStation& station, int x, int y) {
    const CDrawPoint p = Pixel(station.m_Y, station.m_X);
    const std::int64_t dx = static_cast<std::int64_t>(x) - p.x, dy = static_cast<std::int64_t>(y) - p.y;
    return dx * dx + dy * dy <= 100;
}

void DrawLoopOutline(CDrawCanvas& dc, const CBreskDoc& doc, int loop) {
    if (loop <= 0 || loop > static_cast<int>(doc.m_Conditions.size())) return;
    const CGeoCondition& cond = doc.m_Conditions[loop - 1];
    std::vector<CDrawPoint> P;
    P.reserve(cond.m_Path.size());
    for (const std::string& name : cond.m_Path) {
        const int i = doc.PointIndex(name);
        if (i >= 0) P.push_back(Pixel(doc.m_Stations[i].m_Y, doc.m_Stations[i].m_X));
    }
    const int n = static_cast<int>(P.size());
    if (n == 0) return;
    auto seg = [&](int i, int j) { DrawLoopSegment(dc, P[i].x, P[i].y, P[j].x, P[j].y); };
    auto open = [&] {
        for (int k = 0; k + 1 < n; ++k) seg(k, k + 1);
    };
    switch (cond.m_Type) {
    case 2:  // braced quadrilateral: every pair
        for (int m = 0; m < n; ++m)
            for (int j = 1; j < n; ++j) seg(m, j);
        break;
    case 3:  // central-point polygon, the centre last: the ring and the spokes
        if (n < 3) {
            open();
            break;
        }
        for (int l = 0; l <= n - 3; ++l) {
            seg(l, l + 1);
            seg(l, n - 1);
        }
        seg(0, n - 2);
        seg(n - 1, n - 2);
        break;
    case 4:  // closed traverse or levelling loop
        open();
        seg(0, n - 1);
        break;
    case 5:
    case 6:  // connecting traverse, levelling line or non-oriented traverse
        open();
        break;
    default: break;
    }
}

void DrawLoopSegment(CDrawCanvas& dc, int x1, int y1, int x2, int y2) {
    dc.Line(x1, y1, x2, y2, CDrawPen{kRed, 3, DrawPenStyle::Solid});
}

void UpdateSideTableForDrawing(CBreskDoc& doc) {
    if (g_ShowWC == 2 && doc.m_PlaneM0 >= 0 && doc.HasPlaneResult()) doc.ComputeSidePrecision();
}
