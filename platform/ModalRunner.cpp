#include "ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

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

// The keyboard's place is looked at again this often after it was given back, the window manager (or
// Qt) is told again when this long has passed without effect, and the watch ends after this long.
constexpr int kLookMs = 50;
constexpr qint64 kTellAgainMs = 100;
constexpr qint64 kWatchMs = 5000;

// The window that is to have the keyboard, watched until it has it.
struct KeyboardWatch {
    // The window, then the window it belongs to, and so on: a window that goes (the progress window a box
    // stood over) hands on to the one behind it.
    std::vector<QPointer<QWidget>> windows;
    QElapsedTimer clock;  // since the keyboard was given back
    qint64 asked = 0;     // the window manager was last asked to activate the window (ms on clock)
    qint64 told = 0;      // Qt was last told of the keyboard (ms on clock)
    unsigned round = 0;   // each hand-back ends the watch of the one before
};
KeyboardWatch& Watch() {
    static KeyboardWatch watch;
    return watch;
}

// The first window of the watch still shown.
QWidget* WatchedWindow() {
    for (const QPointer<QWidget>& w : Watch().windows)
        if (w && w->isVisible()) return w;
    return nullptr;
}

#ifdef BRESK_HAVE_XCB
xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window the X server gives the keys to: None, PointerRoot or a window.
xcb_window_t InputFocus(xcb_connection_t* connection) {
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply) return XCB_NONE;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    return focus;
}

// The X server tells a window that it has the keyboard only when the keyboard moves to it. If the window
// manager gives the keyboard back to the main window while an application-modal window of ours stands in
// front (the progress window of work that goes on after a message box, shown for an instant), Qt answers
// the notice by asking for the modal window to be activated and keeps no note of it. Once the modal
// window is gone before the manager acts on that, the keyboard stays with the main window, no further
// notice comes, and Qt, with no window active, routes no shortcut and no input method to it until a click.
// So the notice is sent again, to ourselves alone.
void TellFocusIn(xcb_connection_t* connection, xcb_window_t focus) {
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
}

// Whether the X server made the window for us: our connection's windows take their ids from its own
// range. A window of ours that Qt has already forgotten (the progress window just deleted, which the
// window manager still names active) is ours all the same.
bool OurWindow(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Whether the window manager's active window (_NET_ACTIVE_WINDOW on the root) is another program's: the
// user has gone there, and the keyboard is not ours to take back.
bool AnotherProgramActive(xcb_connection_t* connection, QWidget* window) {
    static const xcb_atom_t active = [connection] {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, true, 18, "_NET_ACTIVE_WINDOW"), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }();
    if (active == XCB_ATOM_NONE) return false;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        connection, xcb_query_tree(connection, static_cast<xcb_window_t>(window->winId())), nullptr);
    if (!tree) return false;
    const xcb_window_t root = tree->root;
    std::free(tree);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply) return false;
    xcb_window_t owner = XCB_NONE;
    if (xcb_get_property_value_length(reply) >= 4) std::memcpy(&owner, xcb_get_property_value(reply), 4);
    std::free(reply);
    return owner != XCB_NONE && !OurWindow(connection, owner);
}
#endif

// One look at where the keyboard is, on X11, and the next one planned while the watched window lacks it.
// The window manager acts on its own time, and one that drops the keyboard as a window it was asked to
// activate goes (the progress window behind a box, gone the instant the box is) leaves it to nobody: no
// key reaches any window of ours until a click. So the manager is asked again until the X server reports
// the keyboard on the window, and Qt, which may have missed the server's notice or counted a window
// active that never got the keyboard, is told again until it counts the window active.
void LookAtKeyboard() {
#ifdef BRESK_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    if (!connection) return;
    KeyboardWatch& watch = Watch();
    // A menu or another modal window has the keyboard now; the window a modal one goes from is watched
    // after it.
    if (QApplication::activePopupWidget()) return;
    QWidget* window = WatchedWindow();
    if (!window) return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) return;
    const qint64 now = watch.clock.elapsed();
    const xcb_window_t focus = InputFocus(connection);
    // None and PointerRoot name no window.
    const bool named = focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT;
    QWidget* held = named ? QWidget::find(focus) : nullptr;
    QWidget* holder = held ? held->window() : nullptr;
    if (holder == window) {
        if (QApplication::activeWindow() == window && QGuiApplication::focusWindow() == window->windowHandle())
            return;  // the keyboard is back
        if (now - watch.told >= kTellAgainMs) {
            TellFocusIn(connection, focus);
            watch.told = now;
        }
    } else if (holder ? holder->isVisible() && QApplication::activeModalWidget() != window
                      : named && !OurWindow(connection, focus) && AnotherProgramActive(connection, window)) {
        // Another window of ours has it (the user went there; a modal window would keep it from the others),
        // or another program's.
        return;
    } else if (now - watch.asked >= kTellAgainMs) {
        // Nobody has it (the window manager may hold it on a window of its own), or a window of ours that
        // has gone, or one that the modal window watched keeps from its keys.
        window->activateWindow();
        watch.asked = now;
    }
    if (now >= kWatchMs) return;
    const unsigned round = watch.round;
    QTimer::singleShot(kLookMs, qApp, [round] {
        if (round == Watch().round) LookAtKeyboard();
    });
#endif
}
}  // namespace

void GiveKeyboardBack(QWidget* window, QWidget* focus) {
    KeyboardWatch& watch = Watch();
    ++watch.round;
    watch.windows.clear();
    for (QWidget* w = window; w; w = w->parentWidget()) {
        w = w->window();
        watch.windows.emplace_back(w);
    }
    QWidget* target = WatchedWindow();
    if (!target) return;
    // Another modal dialog still open keeps the keyboard; the keyboard is given back once it goes.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != target) return;
    // Asked even when the window seems active still: the closed dialog may not have told yet.
    target->activateWindow();
    if (focus && focus->window() == target && focus->isVisible() && focus->isEnabled() &&
        QApplication::focusWidget() != focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
    watch.clock.start();
    watch.asked = 0;
    watch.told = -kTellAgainMs;
    LookAtKeyboard();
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
