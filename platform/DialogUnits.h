// Dialog units: a layout measure tied to the dialog's font. One horizontal unit is a quarter of the
// font's average character width, one vertical unit an eighth of its height. The dialogs' rectangles
// were drawn for a Chinese face whose character is one line high and two average characters wide; so
// the height is that of a line of Chinese text and the average width at least half an ideograph, in
// whatever faces draw them, and a control a line high holds a line of Chinese.
#pragma once
#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace bresk {

QSize DluToPixels(const QFont& font, int dluX, int dluY);
// A rectangle given in dialog units of the font, in pixels.
QRect DluRect(const QFont& font, int x, int y, int cx, int cy);
// Places a dialog's child by a rectangle in dialog units of its parent's font, as the fixed-layout
// dialogs lay out their controls.
void PlaceInDlu(QWidget* w, int x, int y, int cx, int cy);

}  // namespace bresk
