// The coordinate file for the CAD product Tessora: a count line, then one line per point in the order of
// the point list, "name,131100,Y,X,H" (east, north, height in metres, three decimals), GBK with CR LF.
#include "breskDoc.h"

#include "DocUi.h"
#include "Gbk.h"
#include "MessageList.h"
#include "Numbers.h"
#include "TextFile.h"

#include <algorithm>
#include <cmath>

using bresk::Format;

namespace {

const char* const kCoordFileFilter = "Tessora坐标数据(*.dat)|*.dat|所有文件(*.*)|*.*||";
const char* const kCoordFileExt = "*.dat";

// The fixed code of the second field, the same for every point.
constexpr int kTessoraPointCode = 131100;

// Why the file cannot carry the point, or "" when it can. The CAD program splits a line at its commas
// and reads GBK, so a name must hold no comma, no line break and only characters GBK has; a value that is
// not finite has no decimal form.
std::string Unwritable(const CStation& st) {
    if (st.m_Name.find(',') != std::string::npos) return "点名中含有逗号“,”";
    if (st.m_Name.find_first_of("\r\n") != std::string::npos) return "点名中含有换行符";
    const std::string bad = bresk::FirstNonGbkChar(st.m_Name);
    if (!bad.empty()) return "点名中含有GBK编码不能表示的字符“" + bad + "”";
    if (!std::isfinite(st.m_Y) || !std::isfinite(st.m_X) || !std::isfinite(st.m_H)) return "坐标或高程不是有限的数";
    return {};
}

}  // namespace

bool CBreskDoc::OnUpdateResultExportCoordFile() const { return HasPlaneResult() || HasHeightResult(); }

void CBreskDoc::OnResultExportCoordFile() {
    // Every point that the file cannot carry is named before the user picks a file, and nothing is written.
    CMessageList refused;
    for (const CStation& st : m_Stations)
        if (const std::string why = Unwritable(st); !why.empty()) refused.Add("“" + bresk::QuotedText(st.m_Name) + "”：" + why);
    if (!refused.Empty()) {
        const std::string text = "下列点不能写入Tessora坐标文件，坐标文件没有输出：\n" + refused.Text("个点");
        DocUi().MessageBox(text + "请修改后再输出。", std::string(), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }

    std::string path;
    if (!DocUi().FileDialog(false, kCoordFileFilter, kCoordFileExt, std::string(), path)) return;

    // Written beside the target and put in its place only when complete, so a failed export leaves no
    // partial file and an older file stays as it was.
    bresk::CTextWriter out;
    if (out.Open(path)) {
        out.WriteString(Format("%d\n", static_cast<int>(m_Stations.size())));
        for (const CStation& st : m_Stations)
            out.WriteString(st.m_Name + Format(",%d,%.3f,%.3f,%.3f\n", kTessoraPointCode, st.m_Y, st.m_X, st.m_H));
        if (out.Commit()) return;
    }
    DocUi().MessageBox("无法写入文件“" + path + "”，坐标文件没有输出。\n" + out.ErrorText(), std::string(), MsgButtons::Ok,
                       MsgIcon::Stop);
}
