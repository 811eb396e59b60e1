// Reading the colour of one pixel of the screen, for the colour picker's eyedropper. Only an X11
// display lets a program read what other windows show; under Wayland and on the offscreen platform
// nothing can be read.
#pragma once
#include <QColor>
#include <QPoint>
#include <functional>

namespace bresk {

using ScreenPixelReader = std::function<bool(QPoint global, QColor* colour)>;

// The colour of the screen pixel at a global position; false where the screen cannot be read.
bool ReadScreenPixel(QPoint global, QColor* colour);
// Installs a reader (tests give the screen a known content); an empty one restores the screen.
// Returns the previous reader.
ScreenPixelReader SetScreenPixelReader(ScreenPixelReader reader);

}  // namespace bresk
