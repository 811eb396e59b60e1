// The main frame's own commands: zoom of the drawing, the settings dialogs
// with their profile sections, the shape analysis, finding and deleting a point record.
#include "MainFrm.h"

#include "CalcScheme.h"
#include "DocUi.h"
#include "DrawingTools.h"
#include "FrameSettings.h"
#include "Gfxlistctrl.h"
#include "NetDrawing.h"
#include "NetDrawingPropDlg.h"
#include "Numbers.h"
#include "QtDocUi.h"
#include "ReportPropDlg.h"
#include "StationView.h"
#include "ViewTransform.h"
#include "breskDoc.h"
#include "breskView.h"
#include "dialogFind.h"
#include "dialogScheme.h"
#include "dialogShape.h"
#include "resource.h"

void CMainFrame::MapFrameCommands() {
    // The drawing highlights the station pane's current point in data entry and the condition last
    // selected in its misclosure list in misclosure display.
    m_View->m_HighlightSource = [](CDrawingOverlay& o) {
        o.misclosureMode = g_MisclosureMode;
        if (!g_StationView) return;
        o.curStation = g_StationView->m_CurStation;
        o.lastLoop = g_StationView->m_LastLoop;
    };
    auto whileDrawing = [this](bresk::CCmdUI& ui) { ui.Enable(m_View->m_DrawingMode != 0); };
    OnCommand(ID_DRAWING_ZOOM_IN, [this] { OnDrawingZoomIn(); });
    OnUpdate(ID_DRAWING_ZOOM_IN, whileDrawing);
    OnCommand(ID_DRAWING_ZOOM_OUT, [this] { OnDrawingZoomOut(); });
    OnUpdate(ID_DRAWING_ZOOM_OUT, whileDrawing);
    OnCommand(ID_DRAWING_ZOOM_ALL, [this] { OnDrawingZoomAll(); });
    OnUpdate(ID_DRAWING_ZOOM_ALL, whileDrawing);

    OnCommand(ID_CALC_SCHEME, [this] { OnCalcScheme(); });
    OnCommand(ID_WINDOW_DRAWING_SETTING, [this] { OnWindowDrawingSetting(); });
    OnCommand(ID_WINDOW_REPORT_SETTING, [this] { OnWindowReportSetting(); });
    OnCommand(ID_RESULT_NET_SHAPE, [this] { OnResultNetShape(); });
    OnCommand(ID_EDIT_FIND_RECORD, [this] { OnEditFindRecord(); });
    OnCommand(ID_EDIT_DELETE_RECORD, [this] { OnEditDeleteRecord(); });
}

void CMainFrame::ProfileNotWritten() {
    DocUi().Message("设置已生效，但未能保存到配置文件，下次启动时仍为原来的设置。\n请检查配置文件所在的目录是否可写。",
                    MsgIcon::Exclamation);
}

void CMainFrame::OnDrawingZoomIn() {
    ZoomViewAboutCentre(true, m_View->m_ClientCx, m_View->m_ClientCy);
    m_View->viewport()->update();
}

void CMainFrame::OnDrawingZoomOut() {
    ZoomViewAboutCentre(false, m_View->m_ClientCx, m_View->m_ClientCy);
    m_View->viewport()->update();
}

void CMainFrame::OnDrawingZoomAll() {
    if (ZoomToAllPoints(GetDocument(), m_View->m_ClientCx, m_View->m_ClientCy)) m_View->viewport()->update();
}

void CMainFrame::OnCalcScheme() {
    CBreskDoc& doc = GetDocument();
    CCalcScheme scheme = doc.GetCalcScheme();
    if (!RunCalcSchemeDlg(scheme, this)) return;
    doc.SetCalcScheme(scheme);
    if (!WriteCalcSchemeProfile(scheme)) ProfileNotWritten();
}

void CMainFrame::OnWindowDrawingSetting() {
    CNetDrawingProps props = CNetDrawingProps::FromSettings();
    if (!RunNetDrawingPropDlg(props, this)) return;
    props.ToSettings();
    const bool saved = SaveGridAttribute();
    // Relative error ellipses are drawn from the side table of the results.
    UpdateSideTableForDrawing(GetDocument());
    m_View->InvalidateDrawing();
    if (!saved) ProfileNotWritten();
}

void CMainFrame::OnWindowReportSetting() {
    CReportPropOptions options = ReportPropOptionsIn(m_View->m_TableMargin, *m_View->m_Tables);
    if (!RunReportPropDlg(options, this)) return;
    ApplyReportPropOptions(options, m_View->m_TableMargin, *m_View->m_Tables);
    const bool saved = SaveReportSetting();
    if (!m_View->m_DrawingMode) m_View->viewport()->update();
    if (!saved) ProfileNotWritten();
}

void CMainFrame::OnResultNetShape() { RunNetShapeAnalysisDlg(GetDocument(), this); }

void CMainFrame::OnEditFindRecord() { RunFindRecordDlg(GetDocument(), this); }

void CMainFrame::OnEditDeleteRecord() {
    // The record is a row of the station list: it is shown before the question names its row.
    CQtDocUi::ShowStationList();
    CGfxListCtrl* list = m_StationPane->m_StationList;
    const int s = list->GetSelectionMark();
    const int rows = list->GetItemCount();
    if (s < 0 || rows <= 1 || s >= rows - 1) {
        DocUi().MessageBox("请选定需要删除的记录！", std::string(), MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    if (DocUi().MessageBox(bresk::Format("确实要删除第：%d行数据吗？", s + 1), std::string(), MsgButtons::YesNo,
                           MsgIcon::Question) != MsgResult::Yes)
        return;
    // The rows below move up and show their new numbers; the current station is taken again from the
    // list's selection, the observation pane shows it, and the document is modified with stale results.
    m_StationPane->DeleteStationRow(s);
}
