#include "ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace bresk {

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}

// Once a modal dialog has closed, the window it was shown over takes the keyboard back, with the widget
// that had the focus in it. Some window managers leave the keyboard to nobody then, and the window
// would hear no key, not even its shortcuts, until it is clicked.
void GiveKeyboardBack(QWidget* window, QWidget* focus) {
    if (!window || !window->isVisible()) return;
    // Another modal dialog still open keeps the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) return;
    // Asked even when the window seems active still: the closed dialog may not have told yet.
    window->activateWindow();
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled() &&
        QApplication::focusWidget() != focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}
}  // namespace

int RunModal(QDialog& dialog) {
    if (Runner()) return Runner()(dialog);
    // The window with the keyboard now, or else the one the dialog belongs to (a dialog may come up
    // before the window manager has activated the main window).
    QPointer<QWidget> window = QApplication::activeWindow();
    if (!window || window == &dialog) window = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const int result = dialog.exec();
    GiveKeyboardBack(window, focus);
    return result;
}

ModalRunner SetModalRunner(ModalRunner runner) {
    ModalRunner old = std::move(Runner());
    Runner() = std::move(runner);
    return old;
}

}  // namespace bresk
