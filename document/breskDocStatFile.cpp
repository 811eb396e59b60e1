// The misclosure statistics file: one block per geometric condition of the last misclosure command, with
// its kind, its path, its misclosures and their tolerances. GBK text with CR LF line ends.
#include "DocUi.h"
#include "Numbers.h"
#include "TextFile.h"
#include "breskDoc.h"

namespace {

using bresk::Format;

// A file-dialog filter: description and pattern pairs separated by '|', ended by "||".
const char* const kStatFilter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||";
// Fifty '=' characters and a line end, written after the title and after every block.
const std::string kStatSeparator = std::string(50, '=') + "\n";

}  // namespace

// Every block starts with the 1-based number (condition 0 gives "序号:<1>") with no line end. Each
// misclosure line is added only when its computation succeeds, so a failed or unknown type leaves
// the block as just that number.
std::string CBreskDoc::StatisticsBlock(int cond) {
    std::string b = Format("序号:<%d>", cond + 1);
    const std::string path = "路径:" + m_Conditions[cond].PathText() + "\n";
    auto traverse = [&](bool lastFeed) {
        b += TraverseMisclosureLine() + "\n";
        b += TraverseLengthLine() + (lastFeed ? "\n" : "");
    };
    double w = 0, t = 0;
    switch (m_Conditions[cond].m_Type) {
    case 3:
        if (CentralPolygonMisclosure(cond, &w, &t))
            b += "\t几何条件:中点多边形\n" + path + PoleMisclosureLine(w, t) + "\n";
        break;
    case 2:
        if (QuadrilateralMisclosure(cond, &w, &t))
            b += "\t几何条件:大地四边形\n" + path + PoleMisclosureLine(w, t) + "\n";
        break;
    case 4:
        if (ClosedTraverseAngleMisclosure(cond, &w, &t))
            b += "\t几何条件:闭合导线\n" + path + "角度闭合差=" + Figure(w, 1) + "(s),限差=" + Figure(t, 1) + "(s)" + "\n";
        // The traverse misclosure calls take no condition, so the 1-based index of this one is set
        // first.
        g_SelectedLoop = cond + 1;
        if (ClosedTraverseMisclosure()) traverse(true);
        if (LevellingLoopMisclosure(cond, &w, &t))
            b += "\t\t几何条件:闭合水准\n" + path + HeightMisclosureLine(w, t) + "\n";
        break;
    case 5:
        if (ConnectingTraverseAngleMisclosure(cond, &w, &t))
            b += "\t几何条件:附合导线\n" + path + ConnectingAngleMisclosureLine(w, t) + "\n";
        g_SelectedLoop = cond + 1;
        if (ConnectingTraverseMisclosure()) traverse(true);
        break;
    case 6:
        if (LevellingLineMisclosure(cond, &w, &t))
            b += "\t几何条件:附合水准\n" + path + HeightMisclosureLine(w, t) + "\n";
        g_SelectedLoop = cond + 1;
        if (NonOrientedTraverseMisclosure()) {
            b += "\t\t几何条件:无定向导线\n" + path;
            // Without a final line end: the caller adds it before the separator.
            traverse(false);
        }
        break;
    default: break;
    }
    return b;
}

void CBreskDoc::OnResultExportMisclosure() {
    if (!CheckData()) return;
    if (m_Conditions.empty()) {
        DocUi().MessageBox("请先进行闭合差计算", std::string(), MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    std::string path;
    if (!DocUi().FileDialog(false, kStatFilter, "*.txt", std::string(), path)) return;

    auto cannotWrite = [&] {
        DocUi().MessageBox("无法写入文件“" + path + "”，闭合差统计表没有输出。\n请检查路径、磁盘空间和写入权限。",
                           std::string(), MsgButtons::Ok, MsgIcon::Stop);
    };
    bresk::CTextWriter out;
    if (!out.Open(path)) {
        cannotWrite();
        return;
    }
    out.WriteString("[闭合差统计表]\n" + kStatSeparator);
    // Points are counted before anything else is written; with none, the file keeps only its title
    // and separator.
    CountPoints();
    if (m_PointCount == 0) {
        if (!out.Commit()) cannotWrite();
        return;
    }

    // The Release guard turns condition names off again on every way out of this function,
    // exceptions included.
    UseConditionNames(true);
    struct Release {
        CBreskDoc& doc;
        ~Release() { doc.UseConditionNames(false); }
    } release{*this};

    CWaitCursor wait;
    const int count = static_cast<int>(m_Conditions.size());
    for (int i = 0; i < count; ++i) {
        std::string block = StatisticsBlock(i);
        // The separator always starts a line; the last block ends with an empty line before it.
        if (block.back() != '\n' || i == count - 1) block += "\n";
        out.WriteString(block + kStatSeparator);
    }
    // Only a failed commit is reported; success shows no message.
    if (!out.Commit()) cannotWrite();
}
