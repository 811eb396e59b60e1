// The document's file commands: new, open, save, save as, and the question before a modified project is
// replaced or the program ends.
#include "DocUi.h"
#include "breskDoc.h"

#include <algorithm>
#include <filesystem>

namespace {

const char* const kProjectFilter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||";
const char* const kProjectExt = "*.txt";

// Whether two paths name one file (another spelling of the path, a link to it).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || (std::filesystem::equivalent(a, b, ec) && !ec);
}

// At most this many line numbers are named in the question before a file is overwritten.
constexpr size_t kLinesNamed = 10;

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

bool CBreskDoc::SaveProjectFile(const std::string& path) {
    const bool readFile = !m_ReadLosses.empty() && SameFile(path, m_ReadPath);
    if (readFile) {
        std::string lines;
        for (size_t i = 0; i < std::min(m_ReadLosses.size(), kLinesNamed); ++i)
            lines += (i ? "、" : "") + std::to_string(m_ReadLosses[i]);
        if (m_ReadLosses.size() > kLinesNamed) lines += "……";
        const std::string text = "打开文件“" + path + "”时，其中有 " + std::to_string(m_ReadLosses.size()) +
                                 " 行没有读入或没有照原样读入（第 " + lines +
                                 " 行，打开时已列出），保存后文件中这些行的内容将不再保留。\n是否仍然保存到这个文件？"
                                 "（可以选“否”，再用“另存为”保存到其他文件。）";
        if (DocUi().MessageBox(text, "保存数据文件", MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
            return false;
    }
    if (!WriteDataFile(path)) return false;  // the writer said why
    // The file now holds the project as it is.
    if (readFile) m_ReadLosses.clear();
    return true;
}

bool CBreskDoc::OnFileSaveData() {
    DocUi().Notify(DocEvent::FocusView);
    if (GetPathName().empty()) return OnFileSaveAsData();
    if (!SaveProjectFile(GetPathName())) return false;
    SetModifiedFlag(false);
    return true;
}

bool CBreskDoc::OnFileSaveAsData() {
    DocUi().Notify(DocEvent::FocusView);
    std::string path;
    if (!DocUi().FileDialog(false, kProjectFilter, kProjectExt, GetPathName(), path)) return false;
    if (!SaveProjectFile(path)) return false;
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
