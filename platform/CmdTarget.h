// Command routing: every menu item, toolbar button and accelerator carries a command id. A command is
// offered to a chain of targets (the active view, its document, the main frame, the application) and
// the first target that has a handler for the id runs it. Before a menu or toolbar shows a command,
// the same chain is asked for the command's state: the first target with an update handler sets
// enable and check; a target with only a command handler leaves the command enabled; a command that no
// target handles is disabled.
#pragma once
#include <functional>
#include <initializer_list>
#include <map>

namespace bresk {

// The state of one command, filled by an update handler.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_ID(id) {}
    void Enable(bool on = true) { m_Enabled = on; }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) {
        m_Check = check;
        m_CheckSet = true;
    }

    int m_ID;
    bool m_Enabled = true;
    int m_Check = 0;
    bool m_CheckSet = false;  // whether the handler said anything about the check mark
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Offers the command to this target: with ui == nullptr runs the handler, otherwise asks for the
    // command's state. Returns false when this target has nothing for the id (the next target is asked).
    virtual bool OnCmdMsg(int id, CCmdUI* ui);

    // The target's command map.
    void OnCommand(int id, std::function<void()> handler) { m_Commands[id] = std::move(handler); }
    void OnUpdate(int id, std::function<void(CCmdUI&)> handler) { m_Updates[id] = std::move(handler); }
    void RemoveCommand(int id) {
        m_Commands.erase(id);
        m_Updates.erase(id);
    }
    bool HasCommand(int id) const { return m_Commands.count(id) != 0; }

private:
    std::map<int, std::function<void()>> m_Commands;
    std::map<int, std::function<void(CCmdUI&)>> m_Updates;
};

// Offers the command to each target in turn (null targets are skipped); true when one took it.
bool RouteCmdMsg(std::initializer_list<CCmdTarget*> chain, int id, CCmdUI* ui);

}  // namespace bresk
