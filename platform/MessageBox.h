// A modal message box for the windows and controls of the application (the document's own messages go
// through its seam). It runs through RunModal, so tests answer it like any other dialog.
#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

namespace bresk {

// Shows text with the given buttons and icon, over parent. An empty caption gives the application's
// name. Returns the button pressed; closing the box without one answers Cancel where there is one, No
// for Yes/No, OK for a box with OK alone.
QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption = QString(),
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::Warning);

}  // namespace bresk
