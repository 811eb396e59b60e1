// Toolbar images and the application icon, drawn on a 16 x 16 grid.
#include "Resources.h"
#include "resource.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

namespace res {

namespace {

// Colours shared by the images. Every drawing below is in units of the 16 × 16 grid, and the
// painter it is given is already scaled to the pixmap.
const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 190);
const QColor kRed(200, 40, 40);
const QColor kGreen(30, 140, 60);
const QColor kYellow(240, 200, 60);
const QColor kPaper(255, 255, 255);

// A pen with round caps and joins, so that short strokes and the points drawn with drawPoint come
// out as round dots as wide as the pen, rather than squares.
QPen Pen(const QColor& c, double w = 1.0) {
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A sheet with its top right corner folded. The outline stops 3 units short along the top and cuts
// down diagonally, and the two lines draw the fold's edges. With r = (3.5, 1.5, 9, 13), right() is
// 12.5, so the cut runs from (9.5, 1.5) to (12.5, 4.5).
void Page(QPainter& p, const QRectF& r) {
    QPolygonF sheet;
    sheet << QPointF(r.left(), r.top()) << QPointF(r.right() - 3, r.top()) << QPointF(r.right(), r.top() + 3)
          << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom());
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawPolygon(sheet);
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

// The text on a page: n grey rules 2 units apart from y0 downward, from x0 to x1. With n = 3 and
// y0 = 5 they stand at y 5, 7 and 9.
void TextLines(QPainter& p, double x0, double x1, double y0, int n) {
    p.setPen(Pen(QColor(120, 120, 120)));
    for (int i = 0; i < n; ++i) p.drawLine(QPointF(x0, y0 + 2 * i), QPointF(x1, y0 + 2 * i));
}

// A lens of radius r with its handle pointing down to the right. The handle starts 0.7 r along
// each axis, which is about on the rim since 0.7 · √2 ≈ 0.99, and reaches 4 units further in x and
// in y.
void Magnifier(QPainter& p, double cx, double cy, double r) {
    p.setPen(Pen(kInk, 1.4));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setPen(Pen(kInk, 2.2));
    p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 0.7 + 4, cy + r * 0.7 + 4));
}

// A small triangulation network: the symbol of the drawing.
void Network(QPainter& p, const QColor& line) {
    // Three outer points joined in a triangle, and an inner point d joined to each of them: six
    // lines in all.
    const QPointF a(2.5, 12.5), b(8, 2.5), c(13.5, 11), d(8, 8.5);
    p.setPen(Pen(line));
    p.drawLine(a, b);
    p.drawLine(b, c);
    p.drawLine(c, a);
    p.drawLine(a, d);
    p.drawLine(b, d);
    p.drawLine(c, d);
    // The red triangles at the outer points are drawn after the lines, so they cover the lines'
    // ends. The inner point gets a small dark disc.
    p.setPen(Pen(kInk));
    p.setBrush(kRed);
    for (QPointF q : {a, b, c}) {
        QPolygonF t;
        // The mark around q: apex 2 units above it, base 1.2 below it and 3.6 wide.
        t << q + QPointF(0, -2) << q + QPointF(1.8, 1.2) << q + QPointF(-1.8, 1.2);
        p.drawPolygon(t);
    }
    p.setBrush(kInk);
    p.drawEllipse(d, 1.0, 1.0);
}

// Outlined with the caller's current pen. The brush stays set to fill afterwards, so a caller that
// fills something else sets its brush again.
void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& fill) {
    QPolygonF t;
    t << a << b << c;
    p.setBrush(fill);
    p.drawPolygon(t);
}

// A page arrow: a head pointing left or right, a second head behind it when twoHeads is set, and a
// bar at the tip's end for the first or last page. With a bar, the tip moves half a unit outward
// so the head and bar still fit the grid.
void PageArrow(QPainter& p, bool left, bool bar, bool twoHeads) {
    p.setPen(Pen(kBlue));
    p.setBrush(kBlue);
    // The head's tip is at tipX. It is 5 units deep and 9 tall, and opens away from the way the
    // arrow points.
    auto head = [&](double tipX) {
        if (left) Triangle(p, QPointF(tipX, 8), QPointF(tipX + 5, 3.5), QPointF(tipX + 5, 12.5), kBlue);
        else Triangle(p, QPointF(tipX, 8), QPointF(tipX - 5, 3.5), QPointF(tipX - 5, 12.5), kBlue);
    };
    if (left) {
        head(bar ? 5 : 5.5);
        if (twoHeads) head(9);
        if (bar) p.fillRect(QRectF(2.5, 3.5, 1.6, 9), kBlue);
    } else {
        // The right-pointing arrow mirrors the left one about x = 8: tip 5 becomes 11, 5.5 becomes
        // 10.5, and the bar at 2.5–4.1 becomes 11.9–13.5.
        head(bar ? 11 : 10.5);
        if (twoHeads) head(7);
        if (bar) p.fillRect(QRectF(11.9, 3.5, 1.6, 9), kBlue);
    }
}

// Paints the image of command id in grid units and tells whether it has one. An id with no image
// returns false before anything is drawn, and Render turns that into a null icon.
bool PaintCommand(int id, QPainter& p) {
    switch (id) {
    case ID_FILE_NEW_DATA:
        Page(p, QRectF(3.5, 1.5, 9, 13));
        p.setPen(Pen(kYellow.darker(130), 1.2));
        p.drawLine(QPointF(12, 9), QPointF(15, 12));
        p.drawLine(QPointF(15, 9), QPointF(12, 12));
        return true;
    case ID_FILE_OPEN_DATA: {
        p.setPen(Pen(kInk));
        p.setBrush(kYellow.darker(110));
        p.drawRect(QRectF(1.5, 3.5, 12, 10));
        QPolygonF front;
        front << QPointF(1.5, 13.5) << QPointF(4, 6.5) << QPointF(15, 6.5) << QPointF(12.5, 13.5);
        p.setBrush(kYellow);
        p.drawPolygon(front);
        return true;
    }
    case ID_FILE_SAVE_DATA:
        p.setPen(Pen(kInk));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4, 9.5, 8, 5));
        return true;
    case ID_FILE_LSQ_WIZARD:
        p.setPen(Pen(kInk, 1.8));
        p.drawLine(QPointF(2, 14), QPointF(10, 6));
        p.setPen(Pen(kYellow.darker(120), 1.2));
        // Four rays of 3.5 units from (11.5, 4.5), drawn as a spark at the tip of the wand.
        for (auto [dx, dy] : {std::pair{0.0, -3.5}, {0.0, 3.5}, {-3.5, 0.0}, {3.5, 0.0}})
            p.drawLine(QPointF(11.5, 4.5), QPointF(11.5 + dx, 4.5 + dy));
        p.setPen(Pen(kRed));
        p.drawPoint(QPointF(14.5, 8.5));
        return true;
    case ID_FILE_PRINT_PREVIEW:
        Page(p, QRectF(1.5, 1.5, 9, 12));
        TextLines(p, 3, 8, 5, 3);
        Magnifier(p, 10, 9, 3.2);
        return true;
    case ID_FILE_PRINT:
        p.setPen(Pen(kInk));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(1.5, 6.5, 13, 5));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(Pen(kGreen));
        p.drawPoint(QPointF(12.5, 8.5));
        return true;
    case ID_HELP_FINDER: {
        p.setPen(Pen(kBlue.darker(120)));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(Pen(kPaper, 1.8));
        QPainterPath q;
        q.moveTo(5.8, 6.2);
        q.cubicTo(5.8, 3.2, 10.6, 3.2, 10.4, 6.2);
        q.cubicTo(10.3, 7.8, 8, 7.8, 8, 10);
        p.setBrush(Qt::NoBrush);
        p.drawPath(q);
        p.drawPoint(QPointF(8, 12.5));
        return true;
    }
    // Both zoom commands share the lens and its horizontal stroke; only zoom in adds the vertical
    // stroke that makes a plus.
    case ID_DRAWING_ZOOM_IN:
    case ID_DRAWING_ZOOM_OUT:
        Magnifier(p, 6.5, 6.5, 5);
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
        if (id == ID_DRAWING_ZOOM_IN) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
        return true;
    case ID_DRAWING_PAN:
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(kInk);
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
        Triangle(p, QPointF(8, 1), QPointF(6, 4), QPointF(10, 4), kInk);
        Triangle(p, QPointF(8, 15), QPointF(6, 12), QPointF(10, 12), kInk);
        Triangle(p, QPointF(1, 8), QPointF(4, 6), QPointF(4, 10), kInk);
        Triangle(p, QPointF(15, 8), QPointF(12, 6), QPointF(12, 10), kInk);
        return true;
    case ID_DRAWING_ZOOM_WINDOW: {
        QPen dash = Pen(kInk);
        dash.setStyle(Qt::DashLine);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 10, 8));
        Magnifier(p, 10, 10, 3);
        return true;
    }
    case ID_DRAWING_ZOOM_ALL:
        p.setPen(Pen(kBlue, 1.3));
        // A bracket in each corner of the grid. The signs sx and sy turn each bracket's two 4-unit
        // arms inward from its corner.
        for (auto [x, y, sx, sy] : {std::tuple{1.5, 1.5, 1, 1}, {14.5, 1.5, -1, 1}, {1.5, 14.5, 1, -1}, {14.5, 14.5, -1, -1}}) {
            p.drawLine(QPointF(x, y), QPointF(x + 4 * sx, y));
            p.drawLine(QPointF(x, y), QPointF(x, y + 4 * sy));
        }
        p.setPen(Pen(kInk));
        // A transparent fill, so only the triangle's outline shows between the brackets.
        Triangle(p, QPointF(8, 4), QPointF(4.5, 11), QPointF(11.5, 11), Qt::transparent);
        return true;
    case ID_DRAWING_MARK_POINT:
        p.setPen(Pen(kInk));
        Triangle(p, QPointF(8, 3), QPointF(3, 12), QPointF(13, 12), kRed);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(8, 9), 1.2, 1.2);
        return true;
    case ID_DRAWING_FULL_SCREEN:
        p.setPen(Pen(kInk));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.fillRect(QRectF(2, 3, 12, 2), kBlue);
        p.setPen(Pen(kBlue, 1.2));
        p.drawLine(QPointF(5, 9), QPointF(11, 9));
        Triangle(p, QPointF(4, 9), QPointF(6.5, 7), QPointF(6.5, 11), kBlue);
        Triangle(p, QPointF(12, 9), QPointF(9.5, 7), QPointF(9.5, 11), kBlue);
        return true;
    case ID_CALC_SCHEME:
        Page(p, QRectF(2.5, 1.5, 11, 13));
        p.setPen(Pen(kInk));
        p.setBrush(kPaper);
        for (int i = 0; i < 3; ++i) p.drawRect(QRectF(4.5, 4.5 + 3 * i, 2, 2));
        p.setPen(Pen(kGreen, 1.2));
        p.drawLine(QPointF(4.6, 5.5), QPointF(5.5, 6.4));
        p.drawLine(QPointF(5.5, 6.4), QPointF(7, 4));
        TextLines(p, 8, 11.5, 5.5, 3);
        return true;
    case ID_CALC_MISCLOSURE:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(2, 13), QPointF(8, 2.5));
        p.drawLine(QPointF(8, 2.5), QPointF(14, 13));
        p.drawLine(QPointF(14, 13), QPointF(6, 13));
        p.setPen(Pen(kRed, 1.4));
        p.drawLine(QPointF(2.5, 11), QPointF(4.5, 15));  // the gap that does not close
        return true;
    case ID_CALC_SHOW_MISCLOSURE:
        p.setPen(Pen(kInk));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.fillRect(QRectF(2, 2, 12, 3), QColor(200, 200, 200));
        TextLines(p, 3.5, 12.5, 7.5, 3);
        p.setPen(Pen(kRed, 1.4));
        p.drawLine(QPointF(9.5, 7.5), QPointF(12.5, 7.5));
        return true;
    case ID_CALC_APPROX_COORD:
        p.setPen(Pen(kInk));
        Triangle(p, QPointF(3.5, 3), QPointF(1, 7.5), QPointF(6, 7.5), kRed);
        p.setPen(Pen(kBlue, 1.3));
        p.drawLine(QPointF(5, 7), QPointF(12, 12));
        Triangle(p, QPointF(14, 13.5), QPointF(10.5, 12.8), QPointF(12.6, 10), kBlue);
        p.setPen(Pen(kInk));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(13, 4), 2, 2);
        return true;
    case ID_CALC_LSQ:
        Network(p, kBlue);
        p.setPen(Pen(kGreen, 1.6));
        p.drawLine(QPointF(10, 14), QPointF(11.5, 15.5));
        p.drawLine(QPointF(11.5, 15.5), QPointF(15.5, 10.5));
        return true;
    case ID_RESULT_PRECISION_STAT:
        p.setPen(Pen(kInk));
        p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.fillRect(QRectF(3.5, 8, 2.5, 6), kBlue);
        p.fillRect(QRectF(7, 4, 2.5, 10), kGreen);
        p.fillRect(QRectF(10.5, 10, 2.5, 4), kRed);
        return true;
    case ID_WINDOW_REPORT:
        Page(p, QRectF(2.5, 1.5, 11, 13));
        p.setPen(Pen(kInk));
        p.drawLine(QPointF(5, 4.5), QPointF(11, 4.5));
        TextLines(p, 4.5, 11.5, 7, 4);
        return true;
    case ID_WINDOW_DRAWING:
        p.setPen(Pen(kInk));
        p.setBrush(kPaper);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        Network(p, kGreen);
        return true;
    // The four page commands differ only in direction and bar: first and last carry the bar,
    // previous and next do not.
    case ID_PAGE_FIRST: PageArrow(p, true, true, false); return true;
    case ID_PAGE_PREV: PageArrow(p, true, false, false); return true;
    case ID_PAGE_NEXT: PageArrow(p, false, false, false); return true;
    case ID_PAGE_LAST: PageArrow(p, false, true, false); return true;
    default: return false;
    }
}

// Builds one icon from a 16-pixel and a 32-pixel rendering. The 32-pixel one is tagged with a
// device pixel ratio of 2, so a high-density screen draws it at the same logical size with sharper
// lines. Scaling the painter lets paint work in grid units at either size. Because paint answers
// for the id and not the size, a false comes at the first size and the result is a null QIcon.
QIcon Render(const std::function<bool(QPainter&)>& paint) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(16 * scale, 16 * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        if (!paint(p)) return QIcon();
        // The painter is ended before the pixmap's ratio is set and the pixmap is added, so the
        // icon takes the finished image.
        p.end();
        pm.setDevicePixelRatio(scale);
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace

// The id is captured by value, so the painting function depends on nothing else. An id without an
// image yields a null icon, which a caller can test with isNull().
QIcon CommandIcon(int id) {
    return Render([id](QPainter& p) { return PaintCommand(id, p); });
}

// The application icon at 16, 32 and 48 pixels. Each is drawn on the 16-unit grid, scaled by size
// / 16 (3 for 48), and left at a device pixel ratio of 1, so each size is an image of its own. The
// image is a pale rounded tile with the blue network on it.
QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        // The tile's border is a darker shade of the network's blue, and its fill is a pale tint,
        // so the network's lines stand out against it.
        p.setPen(Pen(kBlue.darker(130)));
        p.setBrush(QColor(225, 238, 255));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
        Network(p, kBlue);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace res
