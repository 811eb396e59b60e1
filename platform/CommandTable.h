// The command table: one QAction per command id, carrying the command's menu text, accelerators,
// toolbar image, status-bar text and tooltip. Menus, toolbars and accelerators all share these actions.
// Triggering an action runs its command through the router (view -> document -> frame -> application);
// the enable and check states are asked of the same router before a menu shows, after every command,
// and after each mouse-button or key release (so toolbar buttons follow the state without a timer).
#pragma once
#include "CmdTarget.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QIcon;
class QMenu;

namespace bresk {

class CCommandTable : public QObject {
    Q_OBJECT
public:
    // Offers a command (ui == nullptr) or asks for its state along the target chain.
    using Router = std::function<bool(int id, CCmdUI* ui)>;

    explicit CCommandTable(QObject* parent = nullptr);

    QAction* Add(int id, const QString& text, const QString& statusTip, const QString& toolTip,
                 const QList<QKeySequence>& keys, const QIcon& icon);
    // A further menu entry with its own text for a command already in the table; it follows the
    // command's state.
    QAction* AddAlias(int id, const QString& text);

    QAction* Action(int id) const;
    // Every id in the order they were added.
    const std::vector<int>& Ids() const { return m_Order; }
    // The command id an action carries, or 0.
    static int IdOf(const QAction* action);

    void SetRouter(Router router) { m_Router = std::move(router); }

    // Runs a command as a menu pick or an accelerator would: only when the command is handled and
    // enabled. A cell open in an editor is committed first, as Enter would, and a cell that refuses its
    // value stops the command (OpenEdit.h). Every command's state is refreshed afterwards. Returns
    // whether the command ran.
    bool Execute(int id);
    // Asks every command for its state and applies it to the actions.
    void UpdateAll();
    // Refreshes the states each time the menu is about to show.
    void WatchMenu(QMenu* menu);
    // Refreshes the states once the current event is done (several requests give one refresh).
    void RequestUpdate();
    // Refreshes after every mouse-button release and key release in the application.
    void InstallIdleUpdate();

signals:
    // Every command's state was just refreshed.
    void StatesUpdated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a target handles the command and has it enabled.
    bool Enabled(int id) const;
    void Apply(int id, const CCmdUI& ui);

    Router m_Router;
    std::map<int, QAction*> m_Actions;
    std::multimap<int, QAction*> m_Aliases;
    std::vector<int> m_Order;
    bool m_UpdatePending = false;
};

}  // namespace bresk
