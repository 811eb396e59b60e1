/*
 * Paints the adjustment wizard's page pictures in a logical space 150 pixels wide.
 * DrawWizardPicture saves the painter, turns antialiasing on, stretches only the x axis to the
 * target width, paints the common background and then the one scene chosen by id, and restores the
 * painter. Scenes use fixed coordinates from the top, except the hills and theodolites, which hang
 * from the bottom edge H so that a taller picture adds sky above them. Point and Theodolite are
 * shared by the scenes and leave the brush off when they return.
 */
#include "WizardPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace res {

namespace {

constexpr int W = kWizardPictureWidth;
const QColor kInk(255, 255, 255);
const QColor kAccent(255, 214, 92);
// Semi-transparent dark blue for drop shadows, painted four pixels down and right before the shape
// itself.
const QColor kShade(20, 40, 80, 110);

// The common ground: a deep blue fading downwards with a faint map grid and a horizon of hills along the
// bottom edge H.
void Background(QPainter& p, int H) {
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, QColor(22, 52, 102));
    g.setColorAt(1, QColor(70, 128, 190));
    p.fillRect(0, 0, W, H, g);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // With W = 150 the vertical lines fall at x = 15, 45, 75, 105 and 135; the horizontal ones run
    // on to H, so a taller picture gets more of them.
    for (int x = 15; x < W; x += 30) p.drawLine(x, 0, x, H);
    for (int y = 15; y < H; y += 30) p.drawLine(0, y, W, y);
    QPainterPath hills;
    hills.moveTo(0, H - 40);
    hills.cubicTo(35, H - 62, 70, H - 30, 100, H - 48);
    // The ridge starts 40 pixels above the bottom at the left and ends 44 above it at the right
    // edge; the path is then closed along the bottom.
    hills.cubicTo(120, H - 58, 138, H - 52, W, H - 44);
    hills.lineTo(W, H);
    hills.lineTo(0, H);
    hills.closeSubpath();
    p.fillPath(hills, QColor(30, 70, 60, 150));
}

// A known point (filled triangle) or a new point (ring).
void Point(QPainter& p, QPointF c, bool known) {
    if (known) {
        const QPointF t[] = {c + QPointF(0, -6), c + QPointF(5.5, 4), c + QPointF(-5.5, 4)};
        p.setPen(QPen(kAccent, 1.2));
        p.setBrush(kAccent);
        p.drawPolygon(t, 3);
    } else {
        p.setPen(QPen(kInk, 1.6));
        // The ring is filled with the background's top colour so that lines ending at a new point
        // stop at its edge.
        p.setBrush(QColor(22, 52, 102));
        p.drawEllipse(c, 4, 4);
    }
    // Callers stroke outlines after this, so the brush is cleared to keep them unfilled.
    p.setBrush(Qt::NoBrush);
}

// A theodolite on its tripod, standing at (x, ground).
void Theodolite(QPainter& p, qreal x, qreal ground) {
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The head sits 62 pixels above the ground; the legs spread from 14 pixels below its top, the
    // middle one reaching 2 pixels under the ground line.
    const qreal head = ground - 62;
    p.drawLine(QPointF(x, head + 14), QPointF(x - 20, ground));
    p.drawLine(QPointF(x, head + 14), QPointF(x + 20, ground));
    p.drawLine(QPointF(x, head + 14), QPointF(x, ground + 2));
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(x - 9, head - 4, 18, 18), 3, 3);
    p.setBrush(kAccent);
    p.setPen(QPen(kAccent, 1));
    p.drawRoundedRect(QRectF(x - 14, head - 10, 28, 7), 2, 2);  // the telescope
    p.setBrush(Qt::NoBrush);
}

void Welcome(QPainter& p, int H) {
    // A small triangulation network over the hills, observed from a station in the foreground.
    const QPointF pts[] = {{30, 60}, {115, 45}, {75, 110}, {128, 135}, {28, 160}, {82, 190}};
    const bool known[] = {true, true, false, false, false, true};
    // Each pair indexes pts; lines are drawn before the points so the markers cover their ends.
    const int lines[][2] = {{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}, {0, 4}, {2, 4}, {4, 5}, {2, 5}, {3, 5}};
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
    for (const auto& l : lines) p.drawLine(pts[l[0]], pts[l[1]]);
    for (int i = 0; i < 6; ++i) Point(p, pts[i], known[i]);
    // Anchored to H, so the station stays on the hills however tall the picture is.
    Theodolite(p, 75, H - 50);
}

void DataFile(QPainter& p) {
    // A sheet of a project file: section markers and rows of values.
    const QRectF sheet(28, 40, 94, 124);
    QPainterPath page;
    page.moveTo(sheet.topLeft());
    page.lineTo(sheet.right() - 18, sheet.top());
    page.lineTo(sheet.right(), sheet.top() + 18);
    page.lineTo(sheet.bottomRight());
    page.lineTo(sheet.bottomLeft());
    page.closeSubpath();
    p.fillPath(page.translated(4, 4), kShade);
    p.fillPath(page, QColor(248, 250, 255));
    p.setPen(QPen(QColor(150, 160, 180), 1));
    p.drawPath(page);
    p.drawLine(QPointF(sheet.right() - 18, sheet.top()), QPointF(sheet.right() - 18, sheet.top() + 18));
    p.drawLine(QPointF(sheet.right() - 18, sheet.top() + 18), QPointF(sheet.right(), sheet.top() + 18));
    qreal y = sheet.top() + 16;
    for (int block = 0; block < 3; ++block) {
        p.setPen(QPen(QColor(200, 60, 50), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(sheet.left() + 8, y), QPointF(sheet.left() + 36, y));
        y += 9;
        p.setPen(QPen(QColor(80, 95, 125), 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int row = 0; row < 3; ++row, y += 8)
            p.drawLine(QPointF(sheet.left() + 8, y), QPointF(sheet.left() + 58 + 12 * ((row + block) % 3), y));
        y += 4;
    }
    // The folder it is chosen from.
    QPainterPath folder;
    folder.moveTo(40, 200);
    folder.lineTo(68, 200);
    folder.lineTo(76, 208);
    folder.lineTo(118, 208);
    folder.lineTo(118, 250);
    folder.lineTo(40, 250);
    folder.closeSubpath();
    p.fillPath(folder, kAccent);
    p.fillRect(QRectF(40, 216, 78, 34), QColor(240, 190, 70));
}

void Header(QPainter& p) {
    // A clipboard with the header's form: labelled lines and a pencil.
    p.fillRect(QRectF(34, 44, 86, 150).translated(4, 4), kShade);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 130, 80));
    p.drawRoundedRect(QRectF(34, 44, 86, 150), 6, 6);
    p.setBrush(QColor(250, 250, 246));
    p.drawRect(QRectF(41, 56, 72, 130));
    p.setBrush(QColor(190, 195, 205));
    p.drawRoundedRect(QRectF(62, 38, 30, 14), 3, 3);
    for (int i = 0; i < 6; ++i) {
        const qreal y = 72 + i * 19;
        p.setPen(QPen(QColor(60, 90, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(47, y), QPointF(62, y));
        p.setPen(QPen(QColor(170, 175, 185), 1));
        p.drawLine(QPointF(66, y + 2), QPointF(106, y + 2));
    }
    p.setBrush(Qt::NoBrush);
    // The pencil is drawn in a translated, rotated frame; save and restore keep that rotation from
    // reaching later drawing and the caller's horizontal scale.
    p.save();
    p.translate(112, 200);
    p.rotate(-50);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRect(QRectF(0, -4, 54, 8));
    p.setBrush(QColor(240, 220, 190));
    const QPointF tip[] = {{0, -4}, {0, 4}, {-10, 0}};
    p.drawPolygon(tip, 3);
    p.restore();
}

void Scheme(QPainter& p) {
    // The error model: a normal curve over its axis, and an error ellipse about a point.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawLine(20, 120, 130, 120);
    QPainterPath bell;
    for (int i = 0; i <= 100; ++i) {
        // i runs from 0 to 100, so u spans about ±3.1 at 16 pixels per unit, x goes from 25 to 125
        // and the 70-pixel peak lies at x = 75.
        const qreal u = (i - 50) / 16.0;
        const QPointF q(25 + i * 1.0, 120 - 70 * std::exp(-u * u / 2));
        if (i == 0) bell.moveTo(q);
        else bell.lineTo(q);
    }
    p.setPen(QPen(kAccent, 2.2));
    p.drawPath(bell);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1, Qt::DashLine));
    // Dashed verticals at u = ±1, x = 59 and 91, rising to the curve's height there, 70·e^−0.5 ≈
    // 42.5 pixels.
    for (int k : {-1, 1}) p.drawLine(QPointF(75 + 16 * k, 120), QPointF(75 + 16 * k, 120 - 70 * std::exp(-0.5)));

    p.save();
    p.translate(75, 190);
    p.rotate(-30);
    p.setPen(QPen(kInk, 2));
    p.drawEllipse(QPointF(0, 0), 46, 22);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    p.drawLine(-52, 0, 52, 0);
    p.drawLine(0, -28, 0, 28);
    p.restore();
    // Drawn after restore, so the marker is not rotated with the ellipse.
    Point(p, QPointF(75, 190), false);
}

void Reduction(QPainter& p, int H) {
    // The reference ellipsoid with meridians and parallels, and a thermometer for the weather.
    const QPointF c(66, 110);
    const qreal a = 48, b = 40;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 130, 200));
    p.drawEllipse(c, a, b);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    for (qreal f : {-0.66, -0.33, 0.33, 0.66}) {
        // half is the ellipse's half-width at that height, so each parallel meets the outline: for
        // f = 0.66, 48·√(1 − 0.4356) ≈ 36. The 0.16 factor flattens it into a ring seen from the
        // side.
        const qreal y = c.y() + f * b, half = a * std::sqrt(1 - f * f);
        p.drawEllipse(QPointF(c.x(), y), half, half * 0.16);
    }
    for (qreal f : {0.35, 0.7}) p.drawEllipse(c, a * f, b);
    p.drawLine(QPointF(c.x(), c.y() - b), QPointF(c.x(), c.y() + b));
    p.setPen(QPen(kInk, 2));
    // The outline is stroked again after the grid so it stays on top.
    p.drawEllipse(c, a, b);
    p.setPen(QPen(kAccent, 2, Qt::DashLine));
    p.drawLine(c, c + QPointF(a, 0));
    p.drawLine(c, c + QPointF(0, -b));

    // Thermometer.
    const qreal x = 112, top = 168, bottom = 238;
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(x - 6, top, 12, bottom - top), 6, 6);
    p.setBrush(QColor(220, 60, 50));
    p.drawEllipse(QPointF(x, bottom + 4), 10, 10);
    p.setPen(Qt::NoPen);
    // The brush is still the bulb's red; the column runs from top + 22 down to 242, the bulb's
    // centre, so it joins the bulb.
    p.drawRect(QRectF(x - 2.5, top + 22, 5, bottom - top - 18));
    p.setPen(QPen(kInk, 1));
    for (int i = 0; i < 6; ++i) p.drawLine(QPointF(x + 7, top + 8 + i * 10), QPointF(x + 12, top + 8 + i * 10));
    Theodolite(p, 45, H - 50);
}

}  // namespace

void DrawWizardPicture(QPainter& p, int id, const QSize& size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Only x is scaled: a 300-wide size draws everything twice as wide, while heights stay in
    // pixels.
    p.scale(size.width() / double(W), 1.0);
    // A size shorter than 300 is still drawn 300 high, so its lower part, hills included, falls
    // below the rectangle.
    const int H = std::max(size.height(), kWizardPictureHeight);
    Background(p, H);
    switch (id) {
    case 161: Welcome(p, H); break;
    case 162: DataFile(p); break;
    case 163: Header(p); break;
    case 164: Scheme(p); break;
    case 165: Reduction(p, H); break;
    default: break;
    }
    p.restore();
}

QPixmap WizardPicture(int id, const QSize& size) {
    // No fill is needed first: the background gradient covers the whole width and at least the
    // full height.
    QPixmap pm(size);
    QPainter p(&pm);
    DrawWizardPicture(p, id, size);
    return pm;
}

}  // namespace res
