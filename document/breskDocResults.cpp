// The document's result and window commands: the network properties, the precision statistics, the
// switch between data entry and the misclosure display, the control-import placeholder, and the enable
// rule of the report window.
#include "DocUi.h"
#include "breskDoc.h"

namespace {

bool SameHeader(const CNetProperty& a, const CNetProperty& b) {
    return a.m_Name == b.m_Name && a.m_Date == b.m_Date && a.m_Obser == b.m_Obser && a.m_Recorder == b.m_Recorder &&
           a.m_Computer == b.m_Computer && a.m_Software == b.m_Software && a.m_Organ == b.m_Organ &&
           a.m_Remark == b.m_Remark;
}

}  // namespace

void CBreskDoc::OnCalcNetProperty() {
    CNetProperty property = m_NetProperty;
    if (!DocUi().NetPropertyDialog(property)) return;
    // The header is part of the project file: a change must not be lost without the question to save.
    if (!SameHeader(property, m_NetProperty)) SetModifiedFlag();
    m_NetProperty = property;
}

void CBreskDoc::OnResultPrecisionStat() {
    // The statistics count plane point errors: a network adjusted for its heights alone has none, and
    // asking for an adjustment it already had would send the user in a circle.
    if (m_PointCount != 0 && !HasPlaneResult() && HasHeightResult()) {
        DocUi().Message("精度统计只统计平面点位误差，本网没有平面平差成果！");
        return;
    }
    if (m_PointCount == 0 || !HasPlaneResult()) {
        DocUi().Message("请先进行平差，再使用此功能！");
        return;
    }
    // Solved without redundant observations: there is no unit-weight error, so no point error to count.
    if (m_PlaneM0 < 0) {
        DocUi().Message("平差无多余观测，不能统计精度！");
        return;
    }
    DocUi().PrecisionStatDialog(*this);
}

void CBreskDoc::OnCalcShowMisclosure() {
    g_MisclosureMode = 1 - (g_MisclosureMode != 0 ? 1 : 0);
    DocUi().Notify(g_MisclosureMode ? DocEvent::MisclosureMode : DocEvent::DataEntryMode);
}

void CBreskDoc::OnFileImportControl() { DocUi().Message(kImportControlText); }

bool CBreskDoc::OnUpdateWindowReport() const {
    if (!HasPlaneResult() && !HasHeightResult()) return false;
    if (m_KnownPlane == 0 && m_KnownHeight == 0) return false;
    if (m_KnownPlane != 0 && m_UnknownPlane > 0 && !HasPlaneResult()) return false;
    if (m_KnownHeight != 0 && m_UnknownHeight > 0 && !HasHeightResult()) return false;
    return true;
}
