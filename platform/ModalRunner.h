// Every modal dialog of the application runs through RunModal, so that tests can answer a dialog
// without an event loop: a test installs a runner that inspects the dialog, fills or presses what it
// wants and returns the dialog's result instead of exec().
#pragma once
#include <functional>

class QDialog;

namespace bresk {

using ModalRunner = std::function<int(QDialog&)>;

// Runs the dialog modally (QDialog::exec unless a runner is installed) and returns its result code.
// Afterwards the window that had the keyboard before (or the dialog's own window) has it again, with the
// same widget focused.
int RunModal(QDialog& dialog);
// When the X server has given the keyboard to one of our windows that Qt does not count as active (its
// notice came while an application-modal window of ours stood in front and was then forgotten), tells Qt
// again. Called once such a window has gone; does nothing on other displays.
void CatchUpKeyboardFocus();
// Installs a runner; an empty one restores exec(). Returns the previous runner.
ModalRunner SetModalRunner(ModalRunner runner);

}  // namespace bresk
