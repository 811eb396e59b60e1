#include "MisclosurePageModel.h"

#include "AngleText.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <algorithm>

namespace {

using bresk::Format;
using Kind = CPageItem::Kind;

void Text(CPageModel& page, const std::string& text, int x, int y) {
    page.m_Items.push_back({Kind::Text, text, x, y, x, y});
}

void Boxed(CPageModel& page, Kind kind, const std::string& text, int x1, int y1, int x2, int y2) {
    page.m_Items.push_back({kind, text, x1, y1, x2, y2});
}

void Line(CPageModel& page, int x1, int y1, int x2, int y2) {
    page.m_Items.push_back({Kind::Line, std::string(), x1, y1, x2, y2});
}

bool ValidLoop(const CBreskDoc& doc, int loop) {
    return loop >= 1 && loop <= static_cast<int>(doc.m_Conditions.size());
}

// Makes loop the selected condition while the computations that read g_SelectedLoop run.
struct SelectedLoopScope {
    explicit SelectedLoopScope(int loop) : saved(g_SelectedLoop) { g_SelectedLoop = loop; }
    ~SelectedLoopScope() { g_SelectedLoop = saved; }
    int saved;
};

CTraverseFigures Figures(const CBreskDoc& doc) {
    return {doc.m_Fx, doc.m_Fy, doc.m_Fd, doc.m_SumS, doc.m_K, doc.m_AvgSide};
}

// The coordinate block of a traverse.
void CoordinateBlock(CPageModel& page, const CTraverseFigures& f, int W, int u, int x0) {
    Text(page, "fx=" + CBreskDoc::Figure(f.m_Fx, 3) + "(m)", x0, 13 * u);
    Text(page, "fy=" + CBreskDoc::Figure(f.m_Fy, 3) + "(m)", W / 3, 13 * u);
    Text(page, "fd=" + CBreskDoc::Figure(f.m_Fd, 3) + "(m)", 2 * W / 3, 13 * u);
    Text(page, Format("[s]=%.3f(m)", f.m_SumS), x0, 17 * u);
    Text(page, Format("k=1/%.f", f.m_K), W / 2, 17 * u);
    Text(page, Format("平均边长=%.3f(m)", f.m_AvgSide), x0, 21 * u);
}

// The path in lines no wider than width: each line whole names joined by "-", a line that breaks ending
// in its "-". A name wider than the line stands alone on its line.
std::vector<std::string> PathLines(const std::string& path, int width, const CPageTextMeasure& measure) {
    if (!measure.width || measure.width(path) <= width) return {path};
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dash = path.find('-', start);
        // The next name with the dash after it, if any.
        const std::string piece = path.substr(start, dash == std::string::npos ? std::string::npos : dash + 1 - start);
        if (!line.empty() && measure.width(line + piece) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += piece;
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void PathText(CPageModel& page, const std::string& path, int W, int u, int x0, const CPageTextMeasure& measure) {
    int y = 9 * u;
    for (const std::string& line : PathLines(path, W - 2 * x0, measure)) {
        Text(page, line, x0, y);
        y += measure.lineHeight;
    }
}

}  // namespace

CMisclosureInfo GatherMisclosureInfo(CBreskDoc& doc, int loop) {
    CMisclosureInfo info;
    if (!ValidLoop(doc, loop)) return info;
    const int cond = loop - 1;
    CBreskDoc::CQuietScope quiet(doc);
    SelectedLoopScope selected(loop);

    info.m_Loop = loop;
    const CGeoCondition& c = doc.m_Conditions[cond];
    info.m_Kind = c.m_Type;
    // The path as it stands before the computations (a closed traverse over a known side may leave it
    // rotated, which the next page shows).
    info.m_Path = c.PathText();
    if (cond < static_cast<int>(doc.m_MisclosureRows.size())) info.m_Misclosure = doc.m_MisclosureRows[cond].m_Text[1];
    info.m_KnownPlane = doc.m_KnownPlane != 0;
    info.m_KnownHeight = doc.m_KnownHeight != 0;

    double f = 0, t = 0;
    switch (info.m_Kind) {
    case 4:
        info.m_TraverseOk = doc.ClosedTraverseMisclosure();
        if (info.m_TraverseOk) info.m_Traverse = Figures(doc);
        else info.m_AngleOk = doc.ClosedTraverseAngleMisclosure(cond, &f, &t);
        info.m_HeightOk = doc.LevellingLoopMisclosure(cond, &f, &t);
        if (info.m_HeightOk) info.m_Height = f;
        break;
    case 5:
        info.m_TraverseOk = doc.ConnectingTraverseMisclosure();
        if (info.m_TraverseOk) info.m_Traverse = Figures(doc);
        break;
    case 6:
        info.m_HeightOk = doc.LevellingLineMisclosure(cond, &f, &t);
        if (info.m_HeightOk) info.m_Height = f;
        info.m_TraverseOk = doc.NonOrientedTraverseMisclosure();
        if (info.m_TraverseOk) info.m_Traverse = Figures(doc);
        break;
    default: break;
    }
    return info;
}

CPageModel LayoutMisclosureInfo(const CMisclosureInfo& info, int W, int H, const CPageTextMeasure& measure) {
    CPageModel page;
    if (info.m_Loop <= 0) return page;
    const int u = H / 25, x0 = W / 25;
    // The last row stands at 24u, unless a line there would reach below the page: then it ends at the
    // page's bottom (a tall Chinese face in a low pane).
    const int lastRow = std::min(24 * u, H - measure.lineHeight);
    Boxed(page, Kind::CentredText, "闭合差信息如下", 0, u, W, 4 * u);
    Text(page, Format("序号：<%d>", info.m_Loop), x0, 5 * u);
    const std::string angleLine = "角度闭合差：" + info.m_Misclosure + "(s)";
    const std::string heightLine = "高差闭合差：" + CBreskDoc::Figure(info.m_Height, 1) + "(mm)";

    switch (info.m_Kind) {
    case 2:
        Text(page, "几何条件：大地四边形", W / 3, 5 * u);
        PathText(page, info.m_Path, W, u, x0, measure);
        Text(page, "闭合差：" + info.m_Misclosure, x0, 13 * u);
        break;
    case 3:
        Text(page, "几何条件：中点多边形", W / 3, 5 * u);
        PathText(page, info.m_Path, W, u, x0, measure);
        Text(page, "极条件闭合差：" + info.m_Misclosure, x0, 13 * u);
        break;
    case 4: {
        Text(page, "几何条件：闭合导线", W / 3, 5 * u);
        PathText(page, info.m_Path, W, u, x0, measure);
        bool angleAt13 = false;
        if (info.m_TraverseOk) {
            Text(page, angleLine, x0, lastRow);
            CoordinateBlock(page, info.m_Traverse, W, u, x0);
        } else if (info.m_AngleOk) {
            Text(page, angleLine, x0, 13 * u);
            angleAt13 = true;
        }
        if (info.m_HeightOk) {
            if (info.m_KnownPlane && info.m_KnownHeight) {
                Text(page, "几何条件：闭合导线、闭合水准", W / 3, 5 * u);
                Text(page, heightLine, W / 2, lastRow);
            } else {
                Text(page, "几何条件：闭合水准", W / 3, 5 * u);
                // Below the angle line when that stands at the same place.
                Text(page, heightLine, x0, (angleAt13 ? 15 : 13) * u);
            }
        }
        break;
    }
    case 5:
        Text(page, "几何条件：附合导线", W / 3, 5 * u);
        PathText(page, info.m_Path, W, u, x0, measure);
        Text(page, angleLine, x0, lastRow);
        if (info.m_TraverseOk) CoordinateBlock(page, info.m_Traverse, W, u, x0);
        break;
    case 6:
        Text(page, info.m_KnownHeight ? "几何条件：附合水准、不定向导线" : "几何条件：不定向导线", W / 3, 5 * u);
        PathText(page, info.m_Path, W, u, x0, measure);
        if (info.m_HeightOk) Text(page, heightLine, x0, lastRow);
        if (info.m_TraverseOk) CoordinateBlock(page, info.m_Traverse, W, u, x0);
        break;
    default: break;
    }
    return page;
}

CPageModel BuildMisclosureInfoPage(CBreskDoc& doc, int loop, int W, int H, const CPageTextMeasure& measure) {
    return LayoutMisclosureInfo(GatherMisclosureInfo(doc, loop), W, H, measure);
}

CPageModel BuildPlaneErrorCheckPage(CBreskDoc& doc, int loop, int W, int H) {
    CPageModel page;
    if (!ValidLoop(doc, loop)) return page;
    const int u = H / 25, x0 = W / 25, r = H / 14;
    Boxed(page, Kind::CentredText, "平面角度、边长查错信息", 0, u, W, 4 * u);

    // Two grids side by side, each a header row and nine rows.
    for (int i = 0; i <= 10; ++i) {
        const int y = (i + 2) * r;
        Line(page, x0, y, W / 2 - x0, y);
        Line(page, W / 2, y, W - x0, y);
    }
    for (int x : {x0, (W / 2 - 2 * x0) / 2 + x0, W / 2 - x0, W / 2, W / 2 + (W / 2 - x0) / 2, W - x0})
        Line(page, x, 2 * r, x, 12 * r);
    const int angleCoefLeft = W / 4, sideCoefLeft = 3 * W / 4 - x0 / 2;
    Boxed(page, Kind::CentredText, "角", x0, 2 * r + 1, angleCoefLeft, 3 * r);
    Boxed(page, Kind::CentredText, "角检系数", angleCoefLeft, 2 * r + 1, W / 2 - x0, 3 * r);
    Boxed(page, Kind::CentredText, "边", W / 2, 2 * r + 1, sideCoefLeft, 3 * r);
    Boxed(page, Kind::CentredText, "边检系数", sideCoefLeft, 2 * r + 1, W - x0, 3 * r);

    CPlaneErrorCheck check;
    if (!doc.PlaneErrorCheck(loop - 1, &check)) return page;
    for (int F = 0; F < check.m_Rows; ++F) {
        const int top = (F + 3) * r + 1, bottom = (F + 4) * r;
        Boxed(page, Kind::BoxText, check.m_AngleNames[F], x0 + 1, top, angleCoefLeft, bottom);
        Boxed(page, Kind::BoxText, check.m_SideNames[F], W / 2 + 1, top, sideCoefLeft, bottom);
        if (check.m_AngleCoef[F] >= 0)
            Boxed(page, Kind::BoxText, Format("%.3f", check.m_AngleCoef[F]), angleCoefLeft + 1, top, W / 2 - x0, bottom);
        if (check.m_SideCoef[F] >= 0)
            Boxed(page, Kind::BoxText, FormatDms(check.m_SideCoef[F], 4), sideCoefLeft + 1, top, W - x0, bottom);
    }
    Boxed(page, Kind::BoxText, "最大误差角：" + check.m_WorstAngle + " 最大误差边：" + check.m_WorstSide, x0, 13 * r,
          W - x0, 14 * r);
    return page;
}
