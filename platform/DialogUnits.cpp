#include "DialogUnits.h"

#include <QFontMetrics>

namespace bresk {

QSize DluToPixels(const QFont& font, int dluX, int dluY) {
    QFontMetrics fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int avgWidth = (fm.horizontalAdvance(letters) / 26 + 1) / 2;  // rounded average of 52 letters
    const int height = fm.height();
    return QSize((dluX * avgWidth + 2) / 4, (dluY * height + 4) / 8);
}

}  // namespace bresk
