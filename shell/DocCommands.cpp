/*
 * Binds each document command id to a lambda that forwards it to the CBreskDoc held by reference,
 * and binds some ids to update rules that enable or check their menu items and buttons. The
 * lambdas capture this, so the document must outlive this object.
 */
#include "DocCommands.h"

#include "breskDoc.h"
#include "breskView.h"
#include "resource.h"

CDocCommands::CDocCommands(CBreskDoc& doc) : m_Doc(doc) {
    // OnCommand and OnUpdate come from bresk::CCmdTarget; every binding of this map is made once,
    // here at construction.
    OnCommand(ID_FILE_NEW_DATA, [this] { m_Doc.OnFileNewData(); });
    OnCommand(ID_FILE_OPEN_DATA, [this] { m_Doc.OnFileOpenData(); });
    OnCommand(ID_FILE_SAVE_DATA, [this] { m_Doc.OnFileSaveData(); });
    OnCommand(ID_FILE_SAVE_AS_DATA, [this] { m_Doc.OnFileSaveAsData(); });
    OnCommand(ID_FILE_LSQ_WIZARD, [this] { m_Doc.OnFileLsqWizard(); });
    OnCommand(ID_CALC_LSQ, [this] { m_Doc.OnCalcLsq(); });
    // The adjustment waits for approximate coordinates and heights.
    OnUpdate(ID_CALC_LSQ, [this](bresk::CCmdUI& ui) { ui.Enable(m_Doc.m_ApproxReady != 0); });
    OnCommand(ID_CALC_APPROX_COORD, [this] { m_Doc.OnCalcApproxCoord(); });
    OnCommand(ID_CALC_PRELIM_REDUCTION, [this] { m_Doc.OnCalcPrelimReduction(); });
    OnCommand(ID_CALC_MISCLOSURE, [this] { m_Doc.OnCalcMisclosure(); });
    OnCommand(ID_RESULT_EXPORT_MISCLOSURE, [this] { m_Doc.OnResultExportMisclosure(); });
    // The misclosure export is enabled only while CanExportMisclosure returns true.
    OnUpdate(ID_RESULT_EXPORT_MISCLOSURE, [this](bresk::CCmdUI& ui) { ui.Enable(m_Doc.CanExportMisclosure()); });
    OnCommand(ID_CALC_TRIANGLE_CHAIN, [this] { m_Doc.OnCalcTriangleChain(); });
    OnCommand(ID_CALC_NONORIENTED_TRAVERSE, [this] { m_Doc.OnCalcNonorientedTraverse(); });
    OnCommand(ID_RESULT_EXPORT_COORD_FILE, [this] { m_Doc.OnResultExportCoordFile(); });
    OnUpdate(ID_RESULT_EXPORT_COORD_FILE,
             [this](bresk::CCmdUI& ui) { ui.Enable(m_Doc.OnUpdateResultExportCoordFile()); });

    // Result and window commands.
    OnCommand(ID_CALC_NET_PROPERTY, [this] { m_Doc.OnCalcNetProperty(); });
    OnCommand(ID_RESULT_PRECISION_STAT, [this] { m_Doc.OnResultPrecisionStat(); });
    OnUpdate(ID_RESULT_PRECISION_STAT, [this](bresk::CCmdUI& ui) { ui.Enable(m_Doc.OnUpdateResultPrecisionStat()); });
    // The two exports of what the view holds are the view's work.
    OnCommand(ID_RESULT_EXPORT_WORD, [] {
        // g_BreskView is a global that may be null, and the command then does nothing.
        if (g_BreskView) g_BreskView->ExportReportToWord();
    });
    // Both ids share one enable rule; this map gives ID_RESULT_WORD_REPORT an update rule but no
    // command.
    for (int id : {ID_RESULT_EXPORT_WORD, ID_RESULT_WORD_REPORT})
        OnUpdate(id, [this](bresk::CCmdUI& ui) { ui.Enable(m_Doc.OnUpdateResultExportWord()); });
    OnCommand(ID_RESULT_EXPORT_SKETCH, [] {
        if (g_BreskView) g_BreskView->SaveNetworkBitmap();
    });
    OnCommand(ID_CALC_SHOW_MISCLOSURE, [this] { m_Doc.OnCalcShowMisclosure(); });
    OnUpdate(ID_CALC_SHOW_MISCLOSURE, [this](bresk::CCmdUI& ui) {
        ui.Enable(m_Doc.OnUpdateCalcShowMisclosure());
        // The check mark follows g_MisclosureMode separately from whether the item is enabled.
        ui.SetCheck(g_MisclosureMode != 0);
    });
    OnCommand(ID_FILE_IMPORT_CONTROL, [this] { m_Doc.OnFileImportControl(); });
}
