#include "Language.h"

#include "TextLine.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QRawFont>
#include <QLocale>
#include <QTranslator>
#include <algorithm>

namespace bresk {

bool InstallChineseDialogs() {
    // Kept until the process ends: the application holds on to an installed translator.
    static QTranslator* translator = nullptr;
    if (!qApp) return false;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    if (!translator) {
        auto* t = new QTranslator;
        if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete t;
            return false;
        }
        translator = t;
    }
    // Installing the same translator again only moves it to the front.
    QCoreApplication::installTranslator(translator);
    return true;
}

void UseChineseUiFont() {
    if (qApp) QApplication::setFont(ChineseUiFont(QApplication::font()));
}

bool HasChineseFace() {
    // Common characters and the windows' own words (平差, 闭合差, 测站点, 观测边长, 确定, 取消 ...).
    static const QString sample = QStringLiteral("的一是不了在人有中大国到说们为和地出时年平差计算闭合测站点观边长"
                                                 "方向值高程坐标文件打开保存确定取消");
    const QList<uint> characters = sample.toUcs4();
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        const QRawFont face = QRawFont::fromFont(QFont(family), QFontDatabase::SimplifiedChinese);
        if (!face.isValid()) continue;
        if (std::all_of(characters.begin(), characters.end(), [&](uint c) { return face.supportsCharacter(c); }))
            return true;
    }
    return false;
}

}  // namespace bresk
