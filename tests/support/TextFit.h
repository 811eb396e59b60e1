// Whether a window shows its texts whole: every label, button, check box, radio button, group-box title,
// tab, list header, list row, menu item and edit of a shown window has the room its text needs in the
// window's font (fallback faces included), and no two controls side by side overlap. Measured from the
// fonts and the widgets' own size hints, not from the pixels of glyphs, so that it holds whatever faces a
// machine offers.
#pragma once
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace textfit {

// The height of a line of text as the font lays it out, the faces that stand in for missing characters
// included (a Latin face's metrics say nothing of the Chinese face that draws the ideographs).
int LineHeight(const QFont& font, const QString& text);

// What does not fit in the shown window w and its visible descendants, one line each naming the widget
// and its text; empty when everything fits.
QStringList Misfits(QWidget& w);

// Shows w, checks it and, with BRESK_GRAB_DIR set, saves it there as file (a PNG) to look at.
QStringList ShowAndCheck(QWidget& w, const QString& file);

}  // namespace textfit
