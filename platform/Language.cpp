#include "Language.h"

#include "TextLine.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

}  // namespace bresk
