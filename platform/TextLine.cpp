#include "TextLine.h"

#include "SongFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace bresk {

TextLineMetrics ChineseTextLine(const QFont& font) {
    // Laid out once per font: the lists ask at every paint.
    static QHash<QString, TextLineMetrics> cache;
    // The key names the first family only; the families after it choose the faces standing in.
    const QString key = font.key() + font.families().join(QLatin1Char(','));
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QTextLayout layout(QStringLiteral("国Agy"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int ascent = static_cast<int>(std::ceil(line.ascent()));
    const int descent = static_cast<int>(std::ceil(line.descent()));
    const TextLineMetrics m{ascent, descent, std::max(ascent + descent, static_cast<int>(std::ceil(line.height())))};
    if (cache.size() > 256) cache.clear();  // fonts are few; a cap all the same
    cache.insert(key, m);
    return m;
}

namespace {

// A CJK face made for Japanese, Korean or traditional Chinese (Noto Sans CJK JP, Source Han Sans K, ...):
// it holds the ideographs of simplified Chinese but draws many in its own region's forms (骨, 令, 户).
bool IsOtherRegionsFace(const QString& family) {
    static const QRegularExpression region(QStringLiteral("\\b(JP|J|KR|K|TC|HK)$"));
    return region.match(family.trimmed()).hasMatch();
}

// The first installed face that draws the simplified forms, the drawing's list of them in its order.
QString InstalledSimplifiedFace() {
    for (const QString& face : HeiFaces())
        if (QFontDatabase::hasFamily(face)) return face;
    return QString();
}

}  // namespace

QFont ChineseUiFont(const QFont& desktop) {
    const QString face = QFontInfo(desktop).family();
    if (QFontDatabase::writingSystems(face).contains(QFontDatabase::SimplifiedChinese) && !IsOtherRegionsFace(face))
        return desktop;
    // Without a Chinese face installed there is nothing better to offer; the raw font that then stands
    // in for one has no family to name, and asking it for one crashes.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) return desktop;
    // A face of the simplified forms by name first: the face fontconfig offers for Chinese follows the
    // language, and outside a Chinese locale it is often a Japanese one.
    QString chinese = InstalledSimplifiedFace();
    if (chinese.isEmpty()) {
        const QRawFont raw = QRawFont::fromFont(desktop, QFontDatabase::SimplifiedChinese);
        if (!raw.isValid()) return desktop;
        chinese = raw.familyName();
    }
    if (chinese.isEmpty()) return desktop;
    QFont ui = desktop;
    QStringList families = QStringList{chinese} + desktop.families() + QStringList{desktop.family()};
    families.removeDuplicates();
    ui.setFamilies(families);
    return ui;
}

}  // namespace bresk
