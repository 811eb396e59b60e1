#include "Pictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace res {

QPixmap LevellingLimitPicture(const QFont& font) {
    const QFontMetrics fm(font);
    const QString unit = QStringLiteral("mm");
    const int h = fm.height() + 6;
    const int radical = fm.height() * 3 / 5;  // width of the root sign before the L
    const int lWidth = fm.horizontalAdvance(QLatin1Char('L'));
    const int w = 2 + radical + lWidth + 3 + fm.horizontalAdvance(QLatin1Char(' ')) + fm.horizontalAdvance(unit) + 2;
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1.0));

    // The root sign: a short tick, down to the baseline, up to the top, then the bar over the L.
    const qreal top = 1.5, base = h - 2.5, mid = top + (base - top) * 0.6;
    const qreal x0 = 2, x1 = x0 + radical * 0.3, x2 = x0 + radical * 0.55, x3 = x0 + radical;
    const QPointF sign[] = {{x0, mid}, {x1, mid - 1.5}, {x2, base}, {x3, top}, {x3 + lWidth + 2, top}};
    p.drawPolyline(sign, 5);

    const int baseline = h - 2 - fm.descent();
    p.drawText(QPointF(x3 + 1, baseline), QStringLiteral("L"));
    p.drawText(QPointF(x3 + lWidth + 3 + fm.horizontalAdvance(QLatin1Char(' ')), baseline), unit);
    return pm;
}

}  // namespace res
