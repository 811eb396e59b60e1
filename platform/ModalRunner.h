// Every modal dialog of the application runs through RunModal, so that tests can answer a dialog
// without an event loop: a test installs a runner that inspects the dialog, fills or presses what it
// wants and returns the dialog's result instead of exec().
#pragma once
#include <functional>

class QDialog;
class QWidget;

namespace bresk {

using ModalRunner = std::function<int(QDialog&)>;

// Runs the dialog modally (QDialog::exec unless a runner is installed) and returns its result code.
// Afterwards the window that had the keyboard before (or the dialog's own window) has it again, with the
// same widget focused (see GiveKeyboardBack).
int RunModal(QDialog& dialog);
// Once a modal window of ours has gone (a dialog, the progress window of long work), `window`, the one it
// stood over, takes the keyboard back, with `focus` focused again when that is one of its widgets; a
// window that has gone meanwhile hands on to the window it belongs to. On X11 the program then watches,
// for a few seconds and from the event loop, until the X server reports the keyboard on that window and
// Qt counts it active, and asks again while neither the window manager nor Qt has done so. It stops
// early once another modal window, a popup or another program's window has the keyboard.
void GiveKeyboardBack(QWidget* window, QWidget* focus);
// Installs a runner; an empty one restores exec(). Returns the previous runner.
ModalRunner SetModalRunner(ModalRunner runner);

}  // namespace bresk
