/*
 * Builds one QAction per command id, and each action runs Execute through the router when
 * triggered. Aliases carry the same id and take the same state as the main action. Menus about to
 * show, queued requests and the application-wide event filter all lead to UpdateAll. UpdateAll
 * asks the router about each id in insertion order and applies the answer. SetRouter must come
 * first: without a router every command is disabled and none runs.
 */
#include "CommandTable.h"

#include "OpenEdit.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>

namespace bresk {

CCommandTable::CCommandTable(QObject* parent) : QObject(parent) {}

QAction* CCommandTable::Add(int id, const QString& text, const QString& statusTip, const QString& toolTip,
                            const QList<QKeySequence>& keys, const QIcon& icon) {
    auto* a = new QAction(icon, text, this);
    a->setData(id);
    a->setStatusTip(statusTip);
    // With no tooltip given, the menu text is used with its '&' mnemonic markers removed, e.g.
    // "&Open" gives "Open".
    a->setToolTip(toolTip.isEmpty() ? QString(text).remove('&') : toolTip);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, id] { Execute(id); });
    m_Actions[id] = a;
    m_Order.push_back(id);
    return a;
}

QAction* CCommandTable::AddAlias(int id, const QString& text) {
    QAction* main = Action(id);
    auto* a = new QAction(text, this);
    a->setData(id);
    if (main) a->setStatusTip(main->statusTip());
    connect(a, &QAction::triggered, this, [this, id] { Execute(id); });
    // A multimap, so one id may have any number of aliases, and Apply updates them all.
    m_Aliases.emplace(id, a);
    return a;
}

QAction* CCommandTable::Action(int id) const {
    auto it = m_Actions.find(id);
    return it == m_Actions.end() ? nullptr : it->second;
}

int CCommandTable::IdOf(const QAction* action) {
    // An action not created here carries no int data, so toInt() yields 0.
    return action ? action->data().toInt() : 0;
}

bool CCommandTable::Enabled(int id) const {
    if (!m_Router) return false;
    CCmdUI ui(id);
    // The router returning false means no target has the command, which counts as disabled
    // whatever ui holds.
    return m_Router(id, &ui) && ui.m_Enabled;
}

bool CCommandTable::Execute(int id) {
    // A cell being edited is committed first, as Enter would; the commit may change what is enabled
    // (typing withdraws the approximations), so the state is asked again before the command runs.
    const bool ran = Enabled(id) && CommitOpenEdit() && Enabled(id) && m_Router(id, nullptr);
    // States are refreshed even when the command did not run, since a refused commit may have
    // changed them.
    UpdateAll();
    return ran;
}

void CCommandTable::Apply(int id, const CCmdUI& ui) {
    auto set = [&](QAction* a) {
        a->setEnabled(ui.m_Enabled);
        if (ui.m_CheckSet) {
            a->setCheckable(true);
            a->setChecked(ui.m_Check != 0);
        } else if (a->isCheckable() && !ui.m_Enabled) {
            a->setChecked(false);
        }
    };
    if (QAction* a = Action(id)) set(a);
    auto range = m_Aliases.equal_range(id);
    for (auto it = range.first; it != range.second; ++it) set(it->second);
}

void CCommandTable::UpdateAll() {
    for (int id : m_Order) {
        CCmdUI ui(id);
        // A command that no target handles is disabled.
        if (!m_Router || !m_Router(id, &ui)) ui.Enable(false);
        Apply(id, ui);
    }
    emit StatesUpdated();
}

void CCommandTable::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &CCommandTable::UpdateAll);
}

void CCommandTable::RequestUpdate() {
    // Requests arriving before the queued call runs are absorbed; the flag is cleared just before
    // UpdateAll.
    if (m_UpdatePending) return;
    m_UpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_UpdatePending = false;
            UpdateAll();
        },
        Qt::QueuedConnection);
}

void CCommandTable::InstallIdleUpdate() {
    if (qApp) qApp->installEventFilter(this);
}

bool CCommandTable::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
        RequestUpdate();
        break;
    default:
        break;
    }
    // The filter only watches and never consumes an event.
    return QObject::eventFilter(watched, event);
}

}  // namespace bresk
