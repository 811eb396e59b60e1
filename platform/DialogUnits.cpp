/*
 * Converts dialog units to pixels from the font's metrics; DluRect and PlaceInDlu build on
 * DluToPixels.
 */
#include "DialogUnits.h"

#include "TextLine.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace bresk {

QSize DluToPixels(const QFont& font, int dluX, int dluY) {
    QFontMetrics fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int ideograph = fm.horizontalAdvance(QStringLiteral("国"));
    // The advance of 52 letters divided by 26 is twice the average width, e.g. 364/26 = 14, then
    // (14+1)/2 = 7.
    const int avgWidth = std::max((fm.horizontalAdvance(letters) / 26 + 1) / 2,  // rounded average of 52 letters
                                  (ideograph + 1) / 2);
    const int height = std::max(fm.height(), ChineseTextLine(font).height);
    // Both products are rounded to nearest, e.g. 10 units at width 7 give (70+2)/4 = 18 pixels.
    return QSize((dluX * avgWidth + 2) / 4, (dluY * height + 4) / 8);
}

QRect DluRect(const QFont& font, int x, int y, int cx, int cy) {
    const QSize topLeft = DluToPixels(font, x, y);
    return QRect(QPoint(topLeft.width(), topLeft.height()), DluToPixels(font, cx, cy));
}

void PlaceInDlu(QWidget* w, int x, int y, int cx, int cy) {
    w->setGeometry(DluRect(w->parentWidget()->font(), x, y, cx, cy));
}

}  // namespace bresk
