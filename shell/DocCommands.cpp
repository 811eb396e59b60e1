#include "DocCommands.h"

#include "breskDoc.h"
#include "resource.h"

CDocCommands::CDocCommands(CBreskDoc& doc) : m_Doc(doc) {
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
    OnUpdate(ID_RESULT_EXPORT_MISCLOSURE, [this](bresk::CCmdUI& ui) { ui.Enable(m_Doc.CanExportMisclosure()); });
    OnCommand(ID_CALC_TRIANGLE_CHAIN, [this] { m_Doc.OnCalcTriangleChain(); });
    OnCommand(ID_CALC_NONORIENTED_TRAVERSE, [this] { m_Doc.OnCalcNonorientedTraverse(); });
    OnCommand(ID_RESULT_EXPORT_COORD_FILE, [this] { m_Doc.OnResultExportCoordFile(); });
    OnUpdate(ID_RESULT_EXPORT_COORD_FILE,
             [this](bresk::CCmdUI& ui) { ui.Enable(m_Doc.OnUpdateResultExportCoordFile()); });
}
