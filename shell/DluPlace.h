// Places a dialog's child by a rectangle in dialog units of its parent's font, as the fixed-layout
// dialogs lay out their controls.
#pragma once
#include "DialogUnits.h"

#include <QWidget>

namespace bresk {

inline void PlaceInDlu(QWidget* w, int x, int y, int cx, int cy) {
    const QFont& f = w->parentWidget()->font();
    const QSize pos = DluToPixels(f, x, y);
    const QSize size = DluToPixels(f, cx, cy);
    w->setGeometry(pos.width(), pos.height(), size.width(), size.height());
}

}  // namespace bresk
