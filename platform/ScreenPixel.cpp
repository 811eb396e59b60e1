/*
 * Returns one screen pixel's colour from the installed reader when there is one, else from a 1×1
 * grab of the screen under the point.
 */
#include "ScreenPixel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace bresk {
namespace {

ScreenPixelReader& Installed() {
    static ScreenPixelReader reader;
    return reader;
}

bool ReadFromDisplay(QPoint global, QColor* colour) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen) return false;
    // grabWindow takes coordinates relative to the screen, so the global point is shifted by the
    // screen's top-left: (2000, 300) on a screen starting at (1920, 0) reads (80, 300).
    const QPoint local = global - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (pixel.isNull()) return false;
    *colour = pixel.toImage().pixelColor(0, 0);
    return true;
}

}  // namespace

bool ReadScreenPixel(QPoint global, QColor* colour) {
    if (Installed()) return Installed()(global, colour);
    return ReadFromDisplay(global, colour);
}

ScreenPixelReader SetScreenPixelReader(ScreenPixelReader reader) {
    ScreenPixelReader previous = std::move(Installed());
    Installed() = std::move(reader);
    return previous;
}

}  // namespace bresk
