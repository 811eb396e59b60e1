// Dialog units: a layout measure tied to the dialog's font. One horizontal unit is a quarter of the
// font's average character width, one vertical unit an eighth of its height.
#pragma once
#include <QFont>
#include <QSize>

namespace bresk {

QSize DluToPixels(const QFont& font, int dluX, int dluY);

}  // namespace bresk
