#include "DocCommands.h"

#include "breskDoc.h"
#include "resource.h"

CDocCommands::CDocCommands(CBreskDoc& doc) : m_Doc(doc) {
    OnCommand(ID_FILE_NEW_DATA, [this] { m_Doc.OnFileNewData(); });
    OnCommand(ID_FILE_OPEN_DATA, [this] { m_Doc.OnFileOpenData(); });
    OnCommand(ID_FILE_SAVE_DATA, [this] { m_Doc.OnFileSaveData(); });
    OnCommand(ID_FILE_SAVE_AS_DATA, [this] { m_Doc.OnFileSaveAsData(); });
    // ID_CALC_LSQ -> OnCalcLsq, ID_CALC_APPROX_COORD -> OnCalcApproxCoord and ID_CALC_PRELIM_REDUCTION ->
    // OnCalcPrelimReduction are mapped here once the adjustment, the approximation command and the
    // preliminary reductions are in; unmapped, the three commands stay disabled.
}
