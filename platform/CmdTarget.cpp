#include "CmdTarget.h"

namespace bresk {

bool CCmdTarget::OnCmdMsg(int id, CCmdUI* ui) {
    if (!ui) {
        auto it = m_Commands.find(id);
        if (it == m_Commands.end()) return false;
        // Copy the handler: it may replace or remove its own entry while it runs.
        auto handler = it->second;
        handler();
        return true;
    }
    auto up = m_Updates.find(id);
    if (up != m_Updates.end()) {
        auto handler = up->second;
        handler(*ui);
        return true;
    }
    if (m_Commands.count(id)) {
        ui->Enable(true);
        return true;
    }
    return false;
}

bool RouteCmdMsg(std::initializer_list<CCmdTarget*> chain, int id, CCmdUI* ui) {
    for (CCmdTarget* t : chain)
        if (t && t->OnCmdMsg(id, ui)) return true;
    return false;
}

}  // namespace bresk
