#include "ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef BRESK_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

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
    CatchUpKeyboardFocus();
}
}  // namespace

// The X server tells a window that it has the keyboard only when the keyboard moves to it. If the window
// manager gives the keyboard back to the main window while an application-modal window of ours stands in
// front (the progress window of work that goes on after a message box, shown for an instant), Qt answers
// the notice by asking for the modal window to be activated and keeps no note of it. Once the modal
// window is gone before the manager acts on that, the keyboard stays with the main window, no further
// notice comes, and Qt, with no window active, routes no shortcut and no input method to it until a click.
// So the server is asked where the keyboard is, and the notice is sent again, to ourselves alone.
void CatchUpKeyboardFocus() {
#ifdef BRESK_HAVE_XCB
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply) return;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    // None and PointerRoot name no window.
    QWidget* widget = focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT ? nullptr : QWidget::find(focus);
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window || !window->isVisible()) return;
    if (QApplication::activeWindow() == window && QGuiApplication::focusWindow() == window->windowHandle()) return;
    xcb_focus_in_event_t notice{};
    notice.response_type = XCB_FOCUS_IN;
    notice.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    notice.event = focus;
    notice.mode = XCB_NOTIFY_MODE_NORMAL;
    char event[32] = {};  // every event travels in 32 bytes
    std::memcpy(event, &notice, sizeof notice);
    // Without an event mask the server delivers it to the client that made the window (us), and to no
    // window manager.
    xcb_send_event(connection, false, focus, XCB_EVENT_MASK_NO_EVENT, event);
    xcb_flush(connection);
#endif
}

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
