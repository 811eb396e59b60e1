// The document's file commands: new, open, save, save as, and the question before a modified project is
// replaced or the program ends.
#include "DocUi.h"
#include "breskDoc.h"

namespace {

const char* const kProjectFilter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||";
const char* const kProjectExt = "*.txt";

}  // namespace

void CBreskDoc::OnFileNewData() {
    if (!SaveModified()) return;
    g_MisclosureMode = 0;
    DocUi().Notify(DocEvent::DataEntryMode);
    DocUi().Notify(DocEvent::FocusView);
    DeleteContents();
    SetPathName(std::string());
    SetModifiedFlag(false);
    // The header texts and the scheme stay as they were.
    DocUi().Notify(DocEvent::FillStationList);
    DocUi().Repaint();
}

void CBreskDoc::OnFileOpenData() {
    std::string path;
    if (!DocUi().FileDialog(true, kProjectFilter, kProjectExt, std::string(), path)) return;
    OpenDataFile(path);
}

bool CBreskDoc::OpenDataFile(const std::string& path) {
    if (!SaveModified()) return false;
    DocUi().Notify(DocEvent::FocusView);
    g_MisclosureMode = 0;
    DocUi().Notify(DocEvent::DataEntryMode);
    // Emptying the document also empties the misclosure list and makes the panes forget their current
    // station and observation.
    DeleteContents();

    // One progress window over the reading (which the user may stop: the project is then empty, as after
    // a file that could not be read) and the approximations (which run to their end).
    CProgress opening("正在打开数据文件……", 0, false);
    if (!ReadDataFile(path)) {
        // Nothing was read (the reader said why). The project is empty now, so it must not keep the name
        // of a file it does not hold: a later save would overwrite that file with an empty project.
        SetPathName(std::string());
        DocUi().Notify(DocEvent::FillStationList);
        DocUi().Repaint();
        return false;
    }
    SetPathName(path);
    DocUi().Notify(DocEvent::FillStationList);

    // Data with problems stay loaded for correction; nothing is computed from them.
    if (!CheckData()) return true;

    {
        CProgress computing("正在计算近似坐标和高程……", 0, false);
        CountPoints();
        ResetReducedValues();
        BuildConnection();
        RunApproximationCase();
    }
    DocUi().Notify(DocEvent::FillStationList);

    if (!m_Stations.empty()) DocUi().Notify(DocEvent::ZoomToAll);
    DocUi().Repaint();
    return true;
}

bool CBreskDoc::OnFileSaveData() {
    DocUi().Notify(DocEvent::FocusView);
    if (GetPathName().empty()) return OnFileSaveAsData();
    if (!WriteDataFile(GetPathName())) return false;  // the writer said why
    SetModifiedFlag(false);
    return true;
}

bool CBreskDoc::OnFileSaveAsData() {
    DocUi().Notify(DocEvent::FocusView);
    std::string path;
    if (!DocUi().FileDialog(false, kProjectFilter, kProjectExt, GetPathName(), path)) return false;
    if (!WriteDataFile(path)) return false;  // the writer said why
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CBreskDoc::SaveModified() {
    if (!IsModified()) return true;
    switch (DocUi().MessageBox("将改动保存到" + GetPathName() + "?", std::string(), MsgButtons::YesNoCancel,
                               MsgIcon::Exclamation)) {
    case MsgResult::Cancel: return false;
    case MsgResult::No: return true;
    default:
        // Going on after a save that did not happen would lose the changes.
        return OnFileSaveData();
    }
}
