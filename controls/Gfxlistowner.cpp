/*
 * Keeps the process-wide map from list control id to edit target, and the guard that fills and
 * empties it, and gives a list with no owner callback its default answers. Registering by id
 * replaces any earlier target; removal compares the target, so a guard destroyed after a newer
 * registration leaves that one in place.
 */
#include "Gfxlistowner.h"

#include <map>

CGfxItemDrawInfo::CGfxItemDrawInfo(const CGfxItemInfo& from) {
    m_Request = from.m_Request;
    m_CtrlId = from.m_CtrlId;
    m_Item = from.m_Item;
    m_Column = from.m_Column;
    m_ItemData = from.m_ItemData;
}

int GfxDefaultItemInfo(CGfxItemInfo* info) {
    if (!info) return 0;
    return info->m_Request == GFXREQ_DISPLAY || info->m_Request == GFXREQ_APPROVE ? 1 : 0;
}

namespace {

// Built on first use, so a registration made during another static object's construction still
// finds the map.
std::map<int, CGfxEditTarget*>& Targets() {
    static std::map<int, CGfxEditTarget*> targets;
    return targets;
}

}  // namespace

void GfxRegisterEditTarget(int listId, CGfxEditTarget* target) {
    if (target)
        Targets()[listId] = target;
    else
        Targets().erase(listId);
}

void GfxUnregisterEditTarget(int listId, const CGfxEditTarget* target) {
    auto it = Targets().find(listId);
    if (it != Targets().end() && it->second == target) Targets().erase(it);
}

CGfxEditTarget* GfxFindEditTarget(int listId) {
    auto it = Targets().find(listId);
    return it == Targets().end() ? nullptr : it->second;
}

CGfxEditTargetRegistration::CGfxEditTargetRegistration(CGfxEditTarget* target, std::initializer_list<int> listIds)
    : m_Target(target), m_Ids(listIds) {
    for (int id : m_Ids) GfxRegisterEditTarget(id, m_Target);
}

CGfxEditTargetRegistration::~CGfxEditTargetRegistration() {
    for (int id : m_Ids) GfxUnregisterEditTarget(id, m_Target);
}
