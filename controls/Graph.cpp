#include "Graph.h"

#include "Gbk.h"
#include "PdfTextLayer.h"
#include "Printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QPrinter>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

using bresk::MakeColorRef;
using bresk::ToQColor;

std::array<QString, 10> g_GraphLineLabels;
int g_GraphLineLabelsOn = 0;

void SetGraphLineLabel(int nIndex, const QString& label) {
    assert(nIndex >= 0 && nIndex < 10);
    if (nIndex < 0 || nIndex >= 10) return;
    g_GraphLineLabels[nIndex] = label;
    g_GraphLineLabelsOn = 1;
}

QString GetGraphLineLabel(int nIndex) {
    assert(nIndex >= 0 && nIndex < 10);
    return nIndex >= 0 && nIndex < 10 ? g_GraphLineLabels[nIndex] : QString();
}

void SetGraphLineLabelsOn(int on) { g_GraphLineLabelsOn = on; }
int GetGraphLineLabelsOn() { return g_GraphLineLabelsOn; }

namespace {

// GBK bytes of a text: the unit in which the layout estimates text widths.
int Len(const QString& s) { return bresk::GbkLength(s.toStdString()); }

// A floating position becomes a pixel coordinate by truncation toward zero. Values far outside any
// target are held at a bound first, so a huge value cannot overflow the conversion.
int ToPixel(double v) {
    if (std::isnan(v)) return 0;
    constexpr double kBound = 1.0e6;
    return static_cast<int>(std::clamp(v, -kBound, kBound));
}

// At most this many ticks are drawn on the Y axis; with more, every k-th tick and the last one are.
constexpr int kMaxTicksDrawn = 1000;

}  // namespace

// Drawing in the manner the layout is written for: lines leave out their end point, rectangles and
// ellipses cover left..right-1 and top..bottom-1, texts are placed by their top-left corner.
class CGraph::Painter {
public:
    Painter(QPainter& painter, int unit, const QString& family, std::vector<TextSpot>& spots)
        : q(painter), u(unit), m_Family(family), m_Spots(spots), pen(painter.pen()), font(painter.font()) {
        q.setRenderHint(QPainter::Antialiasing, false);
        q.setRenderHint(QPainter::TextAntialiasing, true);
    }

    // A font whose cell (ascent + descent) is height screen pixels, scaled to the target's unit.
    QFont Font(int height, bool bold) const {
        const int h = std::max(1, height * u);
        QFont f(m_Family);
        f.setStyleHint(m_Family.startsWith("Times") ? QFont::Serif : QFont::SansSerif);
        f = bresk::TextLayerFont(f);
        f.setPixelSize(h);
        f.setBold(bold);
        const int cell = QFontMetrics(f).height();
        if (cell > h) f.setPixelSize(std::max(1, h * h / cell));
        return f;
    }

    void Line(int x1, int y1, int x2, int y2, const QPen& linePen) {
        if (x1 == x2 && y1 == y2) return;
        const int dx = x2 - x1, dy = y2 - y1;
        const double steps = std::max(std::abs(dx), std::abs(dy));
        q.setPen(linePen);
        if (dx == 0 || dy == 0) {
            q.drawLine(x1, y1, x2 - (dx > 0) + (dx < 0), y2 - (dy > 0) + (dy < 0));
        } else {
            q.drawLine(QPointF(x1, y1), QPointF(x2 - dx / steps, y2 - dy / steps));
        }
    }

    void Rectangle(int l, int t, int r, int b, const QBrush& brush) {
        if (r < l) std::swap(l, r);
        if (b < t) std::swap(t, b);
        if (r - l < 1 || b - t < 1) return;
        q.setPen(pen);
        q.setBrush(brush);
        q.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    }

    void Ellipse(int l, int t, int r, int b, const QBrush& brush) {
        q.setPen(pen);
        q.setBrush(brush);
        q.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    }

    // A slice of the ellipse in l, t, r, b, counter-clockwise from startDeg over spanDeg degrees.
    void Pie(int l, int t, int r, int b, double startDeg, double spanDeg, const QBrush& brush) {
        q.setPen(pen);
        q.setBrush(brush);
        const QRect box(l, t, r - l - 1, b - t - 1);
        if (spanDeg >= 360.0) {
            q.drawEllipse(box);
        } else {
            q.drawPie(box, static_cast<int>(std::lround(startDeg * 16)), static_cast<int>(std::lround(spanDeg * 16)));
        }
    }

    // An arrowhead: on the white chart the polygon drawn in the pen and then inverted is a solid
    // arrowhead in the pen's colour, which is what is drawn, on every target alike.
    void ArrowHead(const QPolygon& poly) {
        q.setPen(pen);
        q.setBrush(pen.color());
        q.drawPolygon(poly, Qt::WindingFill);
    }

    // The width of text in f on the target.
    int TextWidth(const QString& text, const QFont& f) const { return QFontMetrics(f, q.device()).horizontalAdvance(text); }

    void Text(int x, int y, const QString& text, const QFont& f, int angle = 0) {
        m_Spots.push_back({text, x, y, angle, QFontMetrics(f, q.device()).size(Qt::TextSingleLine, text)});
        if (text.isEmpty()) return;
        q.save();
        q.setFont(f);
        q.setPen(textColor);
        q.translate(x, y);
        if (angle != 0) q.rotate(-angle);
        bresk::NoteDrawnText(text);
        q.drawText(QRectF(0, 0, 1.0e6, 1.0e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
        q.restore();
    }

    QPainter& q;
    const int u;

private:
    QString m_Family;
    std::vector<TextSpot>& m_Spots;

public:
    QPen pen;    // the target's own pen: frames, axes, bar and circle outlines
    QFont font;  // the target's own font: X title, unrotated X labels, line labels
    QColor textColor = Qt::black;
};

CGraph::CGraph() : CGraph(kBar, 0) { m_LegendFontSize = 12; }

CGraph::CGraph(int nType, int nTickScale) : m_GraphType(nType), m_TickScale(nTickScale) {
    m_Colors = {MakeColorRef(0, 255, 0),   MakeColorRef(0, 0, 255),    MakeColorRef(255, 0, 0),
                MakeColorRef(255, 255, 0), MakeColorRef(255, 153, 51), MakeColorRef(255, 51, 153),
                MakeColorRef(153, 0, 204), MakeColorRef(0, 255, 255),  MakeColorRef(0, 0, 0),
                MakeColorRef(205, 25, 25)};
}

CGraph::~CGraph() = default;

void CGraph::AddSeries(std::unique_ptr<CGraphSeries> series) {
    assert(series);
    if (!series) return;
    m_ValuesPerSlot = std::max(m_ValuesPerSlot, series->PositiveCount());
    m_MaxLabelLength = std::max(m_MaxLabelLength, Len(series->GetLabel()));
    m_SeriesList.push_back(std::move(series));
}

COLORREF CGraph::GetColor(int nIndex) const {
    assert(nIndex >= 0 && nIndex < 10);
    return nIndex >= 0 && nIndex < 10 ? m_Colors[nIndex] : 0;
}

void CGraph::SetColor(int nIndex, COLORREF color) {
    assert(nIndex >= 0 && nIndex < 10);
    if (nIndex >= 0 && nIndex < 10) m_Colors[nIndex] = color;
}

void CGraph::SetLegendText(int nIndex, const QString& text) {
    m_Legend.SetLegendText(nIndex, text);
    m_LegendOn = 1;
}

bool CGraph::ContractHolds() const {
    return !m_SeriesList.empty() && m_TickStep >= 1 && m_MaxValue >= m_TickStep;
}

CGraph::Layout CGraph::GetLayout() const {
    Layout l;
    l.areaWidth = m_AreaWidth;
    l.areaHeight = m_AreaHeight;
    l.originX = m_OriginX;
    l.originY = m_OriginY;
    l.plotWidth = m_PlotWidth;
    l.plotHeight = m_PlotHeight;
    l.tickPixels = m_TickPixels;
    l.ticks = m_TickStep >= 1 ? m_MaxValue / m_TickStep : 0;
    l.slotWidth = SlotWidth();
    l.legendWidth = m_LegendOn ? m_LegendWidth : 0;
    l.valuesPerSlot = m_ValuesPerSlot;
    return l;
}

void CGraph::DrawGraph(QPainter& painter, QSize size) {
    painter.save();
    m_Unit = 1;
    Painter p(painter, m_Unit, "Arial", m_TextSpots);
    Draw(p, size);
    painter.restore();
}

bool CGraph::PrintGraph(QPrinter& printer) {
    return bresk::RunPrintJob(printer, [this](QPrinter& target) { return PrintGraphOn(target); }, nullptr);
}

bool CGraph::PrintGraphOn(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const int dpiX = std::max(1, printer.logicalDpiX());
    const int dpiY = std::max(1, printer.logicalDpiY());
    // The printable area in twips; the chart stands half an inch in from its top left, as wide as
    // the area allows and three quarters as high as it is wide.
    const int pageW = static_cast<int>(qint64(printer.width()) * 1440 / dpiX);
    const int pageH = static_cast<int>(qint64(printer.height()) * 1440 / dpiY);
    constexpr int kMargin = 720;
    const int chartW = std::max(0, pageW - 2 * kMargin);
    const int chartH = std::max(0, std::min(pageH - 2 * kMargin, chartW * 3 / 4));
    m_PrintArea = {pageW, pageH, kMargin, kMargin, chartW, chartH, dpiX, dpiY};

    m_Unit = 15;  // twips per screen pixel
    painter.scale(dpiX / 1440.0, dpiY / 1440.0);
    painter.translate(kMargin, kMargin);
    painter.setPen(QPen(Qt::black, 0));  // hairlines, as thin as the printer draws
    Painter p(painter, m_Unit, "Times New Roman", m_TextSpots);
    p.font = p.Font(12, false);
    Draw(p, QSize(chartW, chartH));
    m_Unit = 1;
    return painter.end();
}

void CGraph::Draw(Painter& p, QSize size) {
    const int u = m_Unit;
    m_TextSpots.clear();
    const int W = size.width(), H = size.height();

    m_BackColor = MakeColorRef(255, 255, 255);
    p.Rectangle(0, 0, W, H, QBrush(ToQColor(m_BackColor)));
    m_AreaHeight = H - 20 * u;
    m_AreaWidth = W - 5 * u;

    p.textColor = Qt::black;
    p.Text(m_AreaWidth / 2 - (Len(m_GraphTitle) * 12 * u) / 2, 10 * u, m_GraphTitle, p.Font(22, true));

    assert(ContractHolds() && "a chart needs a series, a tick step of 1 or more and a maximum of one step or more");
    if (!ContractHolds()) return;

    if (m_GraphType == kPie) {
        m_PlotWidth = m_AreaWidth - 10 * u;
        m_PlotHeight = m_AreaHeight - 20 * u;
        m_OriginX = 5 * u;
        m_OriginY = m_AreaHeight - 5 * u;
    } else {
        const int digits = static_cast<int>(QString::number(m_MaxValue).size());
        m_OriginX = digits * (m_TickFontSize / 2) * u + 50 * u;
        m_PlotWidth = m_AreaWidth - 5 * u - m_OriginX;
    }

    // The legend first: the slots share what it leaves of the X axis.
    if (m_LegendOn) DrawLegend(p);
    if (m_GraphType != kPie) {
        const int rows = PlaceXLabels(p, W);
        m_OriginY = m_XLabelAngle == 0 ? m_AreaHeight - 50 * u - (rows - 1) * QFontMetrics(p.font, p.q.device()).height()
                                       : m_AreaHeight - 15 * u - (m_XLabelFontSize / 2) * u * m_MaxLabelLength;
        m_PlotHeight = m_OriginY - 40 * u;
        DrawAxes(p);
    }
    switch (m_GraphType) {
    case kBar: DrawBars(p); break;
    case kLine: DrawLines(p); break;
    case kPie: DrawPies(p); break;
    default: break;
    }
}

void CGraph::DrawLegend(Painter& p) {
    const int u = m_Unit;
    const bool print = u != 1;
    std::array<QString, 10> rows;
    int longest = m_Legend.GetLegendLength();
    if (print) longest = 0;
    for (int i = 0; i < 10; ++i) {
        rows[i] = print ? QString("value %1").arg(i + 1) : m_Legend.GetLegendText(i);
        if (print) longest = std::max(longest, Len(rows[i]));
    }
    const int height = 10 * 18 * u + 26 * u;
    const int top = (m_AreaHeight - height) / 2;
    const int right = m_AreaWidth - 5 * u;
    const int width = ToPixel(longest * m_LegendFontSize * u * 0.66 + 25 * u);
    const int left = right - width;
    m_LegendWidth = width;

    p.Rectangle(left, top, right, top + height, QBrush(Qt::white));
    const QFont font = p.Font(m_LegendFontSize, false);
    p.textColor = Qt::black;
    p.Text(left + width / 2 - 24 * u, top + 3 * u, QStringLiteral("图例"), font);
    for (int i = 0; i < 10; ++i) {
        const int y = top + 24 * u + 18 * u * i;
        p.Text(left + 5 * u, y, rows[i], font);
        p.Rectangle(left + Len(rows[i]) * 6 * u + 10 * u, y, right - 5 * u, y + 12 * u, QBrush(ToQColor(m_Colors[i])));
    }
    m_ValuesPerSlot = 10;
}

double CGraph::Scale() const {
    return double(m_MaxValue) * m_Unit > m_PlotHeight ? double(m_PlotHeight) / m_MaxValue : double(m_Unit);
}

int CGraph::SlotWidth() const {
    if (m_SeriesList.empty()) return 0;
    const int room = m_PlotWidth - (m_LegendOn ? m_LegendWidth + 10 * m_Unit : 0);
    return room / SeriesCount();
}

int CGraph::SlotCentre(int j) const {
    const int w = SlotWidth();
    return m_OriginX + j * w - w / 2;
}

double CGraph::ValueHeight(int value, bool clampToMax) const {
    if (m_TickScale == 1) {
        if (value >= m_MaxValue) return m_PlotHeight;
        const float h = value * m_TickPixels / m_TickStep;
        return h;
    }
    return (clampToMax ? std::min(value, m_MaxValue) : value) * Scale();
}

void CGraph::DrawAxes(Painter& p) {
    const int u = m_Unit;
    const int x0 = m_OriginX, y0 = m_OriginY;
    const double scale = Scale();
    const double tickSpace = scale * m_TickStep;
    const int n = m_MaxValue / m_TickStep;
    m_TickPixels = static_cast<float>(m_PlotHeight) / n;

    p.Line(x0, y0, x0, m_TickScale ? y0 - m_PlotHeight : ToPixel(y0 - n * tickSpace), p.pen);

    const int e = x0 + m_PlotWidth - (m_LegendOn ? m_LegendWidth + 10 * u : 0);
    p.Line(x0, y0, e, y0, p.pen);
    p.ArrowHead(QPolygon({QPoint(e, y0), QPoint(e - 10 * u, y0 + 4 * u), QPoint(e - 8 * u, y0), QPoint(e - 10 * u, y0 - 4 * u)}));

    p.textColor = Qt::black;
    p.Text(10 * u, m_AreaHeight / 2 + (Len(m_YAxisTitle) / 2) * 4 * u, m_YAxisTitle, p.Font(16, true), 90);
    p.Text(x0 + m_PlotWidth / 2 - (Len(m_XAxisTitle) / 2) * 19 * u, m_AreaHeight - 11 * u, m_XAxisTitle, p.font);

    auto yArrow = [&](int t) {
        p.ArrowHead(QPolygon({QPoint(x0, t - 6 * u), QPoint(x0 - 4 * u, t + 6 * u), QPoint(x0, t + 2 * u), QPoint(x0 + 4 * u, t + 6 * u)}));
    };
    const QFont tickFont = p.Font(m_TickFontSize, true);
    const int stride = n / kMaxTicksDrawn + (n % kMaxTicksDrawn != 0 ? 1 : 0);
    if (m_TickScale) yArrow(y0 - m_PlotHeight);
    // The ticks drawn, from the axis up, and where each stands.
    std::vector<std::pair<int, int>> ticks;  // (tick number, pixel row)
    for (int i = std::min(stride, n);; i = static_cast<int>(std::min<qint64>(qint64(i) + stride, n))) {
        int y;
        if (m_TickScale) {
            y = ToPixel(y0 - i * m_TickPixels);
            p.Line(x0 - 4 * u, y, x0 + 4 * u, y, p.pen);
        } else {
            y = ToPixel(y0 - i * tickSpace);
            if (i < n) p.Line(x0 - 4 * u, y, x0 + 4 * u, y, p.pen);
            else yArrow(y);
        }
        ticks.emplace_back(i, y);
        if (i == n) break;
    }
    // Each label is a line of the tick font high, from 6 pixels above its tick. Where the ticks stand
    // closer than that line (a chart in a small window: 精度统计 laid out for a face whose line is its
    // em has ticks 9 pixels apart under labels 12 high), a tick is labelled only when it stands a line
    // below the label above it, counted down from the top one: no label lies on another, and the top of
    // the axis always has its value.
    const int labelHeight = QFontMetrics(tickFont, p.q.device()).height();
    std::vector<bool> labelled(ticks.size(), false);
    int lastLabelled = std::numeric_limits<int>::min() / 2;
    for (size_t k = ticks.size(); k-- > 0;) {
        if (ticks[k].second - lastLabelled < labelHeight) continue;
        labelled[k] = true;
        lastLabelled = ticks[k].second;
    }
    for (size_t k = 0; k < ticks.size(); ++k) {
        if (!labelled[k]) continue;
        const auto [i, y] = ticks[k];
        const QString label = QString::number(qint64(i) * m_TickStep);
        p.Text(x0 - 10 * u - Len(label) * (m_TickFontSize / 2) * u, y - 6 * u, label, tickFont);
    }

    const QFont labelFont = p.Font(m_XLabelFontSize, true);
    const int rowHeight = QFontMetrics(p.font, p.q.device()).height();
    for (int j = 1; j <= SeriesCount(); ++j) {
        const int c = SlotCentre(j);
        p.Line(c, y0 - 4 * u, c, y0 + 4 * u, p.pen);
        const QString label = m_SeriesList[j - 1]->GetLabel();
        if (m_XLabelAngle == 0) {
            const XLabelPlace& at = m_XLabelPlaces[j - 1];
            p.Text(at.x, y0 + 8 * u + at.row * rowHeight, label, p.font);
        } else if (m_XLabelAngle < 180) {
            p.Text(c - 8 * u, y0 + (m_XLabelFontSize / 2) * u * m_MaxLabelLength + 8 * u, label, labelFont, m_XLabelAngle);
        } else {
            p.Text(c + 2 * u, y0 + 8 * u, label, labelFont, m_XLabelAngle);
        }
    }
}

int CGraph::PlaceXLabels(Painter& p, int targetWidth) {
    m_XLabelPlaces.clear();
    if (m_XLabelAngle != 0) return 1;
    // Each label is centred on its slot by its width in the face that draws it. One that would run into
    // the label before it (a label wider than the slots, ">9(cm)" beside "9") goes to a second row, moved
    // in from the chart's right edge where it would cross it.
    const int u = m_Unit;
    const int gap = 4 * u;
    const int right = targetWidth - 2 * u;
    int rowEnd[2] = {std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::min() / 2};
    int rows = 1;
    for (int j = 1; j <= SeriesCount(); ++j) {
        const int w = p.TextWidth(m_SeriesList[j - 1]->GetLabel(), p.font);
        int x = SlotCentre(j) - w / 2;
        int row = 0;
        if (x < rowEnd[0] + gap) {
            const int x2 = std::max(std::min(x, right - w), rowEnd[1] + gap);
            if (x2 + w <= right) {
                row = 1;
                x = x2;
                rows = 2;
            }
        }
        rowEnd[row] = x + w;
        m_XLabelPlaces.push_back({x, row});
    }
    return rows;
}

void CGraph::DrawBars(Painter& p) {
    if (m_ValuesPerSlot <= 0) return;
    const int y0 = m_OriginY;
    const int b = ToPixel(SlotWidth() * 0.6 / m_ValuesPerSlot);
    const int g = m_ValuesPerSlot * b;
    for (int j = 1; j <= SeriesCount(); ++j) {
        const int c = SlotCentre(j);
        for (int v = 0; v < m_ValuesPerSlot; ++v) {
            const int left = c - g / 2 + v * b;
            const int top = ToPixel(y0 - ValueHeight(m_SeriesList[j - 1]->GetValue(v), true));
            p.Rectangle(left, top, left + b, y0, QBrush(ToQColor(m_Colors[v])));
        }
    }
}

void CGraph::DrawLines(Painter& p) {
    const int u = m_Unit;
    const int y0 = m_OriginY;
    const int count = SeriesCount();
    std::vector<QPoint> placed;  // label spots of the value indices drawn so far
    for (int v = 0; v < m_ValuesPerSlot; ++v) {
        const QColor colour = ToQColor(m_Colors[v]);
        std::vector<QPoint> points;
        for (int j = 1; j <= count; ++j) {
            const QPoint pt(SlotCentre(j), ToPixel(y0 - ValueHeight(m_SeriesList[j - 1]->GetValue(v), false)));
            if (j > 1) {
                const QPoint prev = points.back();
                p.Line(prev.x() + 2 * u, prev.y() - 1 * u, pt.x() - 3 * u, pt.y() - 1 * u, QPen(colour, u));
            }
            p.Ellipse(pt.x() - 3 * u, pt.y() - 3 * u, pt.x() + 3 * u, pt.y() + 3 * u, QBrush(colour));
            points.push_back(pt);
        }
        if (count < 2) continue;
        p.textColor = colour;
        if (!g_GraphLineLabelsOn) continue;
        // The label stands right of the line's last point, or at the nearest earlier point whose
        // spot keeps 30 pixels clear of the labels already written.
        auto spotAt = [&](const QPoint& pt) { return QPoint(pt.x() + 6 * u, pt.y() - 8 * u); };
        auto clear = [&](const QPoint& s) {
            return std::none_of(placed.begin(), placed.end(), [&](const QPoint& o) {
                return std::abs(s.x() - o.x()) < 30 * u && std::abs(s.y() - o.y()) < 30 * u;
            });
        };
        QPoint spot = spotAt(points.back());
        for (int k = count - 1; k >= 0; --k) {
            if (clear(spotAt(points[k]))) {
                spot = spotAt(points[k]);
                break;
            }
        }
        p.Text(spot.x(), spot.y(), g_GraphLineLabels[v], p.font);
        placed.push_back(spot);
    }
}

void CGraph::DrawPies(Painter& p) {
    const int u = m_Unit;
    const int count = SeriesCount();
    const int legend = m_LegendOn ? m_LegendWidth : 0;
    const int s = m_LegendOn ? std::min(m_PlotHeight - 10 * u, (m_PlotWidth - legend) / count)
                             : std::min(m_PlotHeight, m_PlotWidth / count);
    const int r = ToPixel((s - 20 * u) * 0.8 / 2);
    const int m = (m_PlotHeight + 60 * u) / 2;
    if (r <= 0) return;
    p.textColor = Qt::black;
    for (int j = 1; j <= count; ++j) {
        const CGraphSeries& series = *m_SeriesList[j - 1];
        const int t = count == 1 ? (m_PlotWidth - legend - 10 * u) / 2 - r : m_OriginX + 20 * u * j + (j - 1) * 2 * r + 15 * u;
        const QString label = series.GetLabel();
        p.Text(t + r - Len(label) * 4 * u, m + r + 15 * u, label, p.font);

        qint64 total = 0;
        for (int v = 0; v < CGraphSeries::kValueCount; ++v) total += std::max(0, series.GetValue(v));
        if (total == 0) continue;
        // Slices run counter-clockwise from the left end of the horizontal diameter; each ends at the
        // point of the inscribed square's outline that its running sum of degrees gives.
        auto angleOf = [&](const QPoint& pt) {
            return std::atan2(-double(pt.y() - m), double(pt.x() - (t + r))) * 180.0 / std::numbers::pi;
        };
        QPoint from(t, m - 1);
        qint64 running = 0;
        for (int v = 0; v < CGraphSeries::kValueCount; ++v) {
            const int value = series.GetValue(v);
            if (value <= 0) continue;
            running += value;
            const int a = static_cast<int>(360 * running / total);
            const int d = static_cast<int>(qint64(a) * r / 90);
            QPoint to;
            switch (a / 90) {
            case 0: to = QPoint(t + d, m + d); break;
            case 1: to = QPoint(t + d, m + 2 * r - d); break;
            case 2: to = QPoint(t + 4 * r - d, m + 2 * r - d); break;
            case 3: to = QPoint(t + 4 * r - d, m + d - 4 * r); break;
            default: to = QPoint(t, m - 1); break;
            }
            double span = angleOf(to) - angleOf(from);
            while (span < 0) span += 360.0;
            // A value that is the whole total is the full circle; one too small to move the end point
            // is no slice at all.
            if (value == total) span = 360.0;
            if (span > 0) p.Pie(t, m - r, t + 2 * r, m + r, angleOf(from), span, QBrush(ToQColor(m_Colors[v])));
            from = to;
        }
    }
}
