// Pictures of the dialogs, drawn rather than stored.
#pragma once
#include <QFont>
#include <QPixmap>

namespace res {

// The unit beside the levelling misclosure coefficient of the scheme dialog: "√L mm", the tolerance
// being the coefficient times the square root of the route length in kilometres, in millimetres.
// Drawn in the given font, black on transparent.
QPixmap LevellingLimitPicture(const QFont& font);

}  // namespace res
