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

// The information page's texts in drawing order, each in one of the page's rows at the place the fixed
// layout gives it. Place moves them from there only as far as they need to stand clear of each other.
class InfoTexts {
public:
    // The rows from the top of the page, in reading order; each row's texts share one y.
    enum Row { Heading, Path, Row13, Row15, Row17, Row21, Bottom };

    // A text of one line, or the path's lines (lineHeight apart), with its top-left corner at (x, y).
    void Add(Row row, int x, int y, std::vector<std::string> lines) {
        m_Pieces.push_back({row, x, y, std::move(lines), false});
    }
    void Add(Row row, int x, int y, const std::string& text) { Add(row, x, y, std::vector<std::string>{text}); }
    // A text that replaces the one added before it at the same place: it stands where that one stands
    // and is painted over it.
    void Cover(Row row, int x, int y, const std::string& text) { m_Pieces.push_back({row, x, y, {text}, true}); }

    // Appends the texts to the page in drawing order, the rows flowing down from top (the bottom of what
    // stands above them). A text stays where the fixed layout puts it unless something is in its way: a
    // row that would come closer than half a line to the rows above moves down, and every row after it
    // moves down as far, so the rows keep their spacing; a text that would come closer than half a line
    // to the one before it on its line, or reach past the page's right edge, starts a new line at x0
    // below. A covering text stands with the text it covers, the two measured as one.
    // A text at x0 wider than the page still stands there. right and bottom receive the right and bottom
    // edges of all the texts (right at least its value on entry).
    void Place(CPageModel& page, int W, int x0, int top, const CPageTextMeasure& measure, int& right, int& bottom) const {
        const int lh = measure.lineHeight, gap = lh / 2;
        auto width = [&](const std::string& text) { return measure.width ? measure.width(text) : 0; };
        // Reading order: by row, then from the left; texts at one place keep their drawing order.
        std::vector<size_t> order(m_Pieces.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const Piece& pa = m_Pieces[a];
            const Piece& pb = m_Pieces[b];
            return pa.row != pb.row ? pa.row < pb.row : pa.x < pb.x;
        });
        std::vector<std::pair<int, int>> at(m_Pieces.size());
        bottom = top - gap;  // the title's box holds its own margin
        int shift = 0;  // how far the rows placed so far moved down
        for (size_t i = 0; i < order.size();) {
            const Row row = m_Pieces[order[i]].row;
            const int rowTop = std::max(m_Pieces[order[i]].y + shift, bottom + gap);
            shift = rowTop - m_Pieces[order[i]].y;
            int lineTop = rowTop, rowBottom = rowTop;
            bool lineUsed = false;
            int lineRight = 0;
            while (i < order.size() && m_Pieces[order[i]].row == row) {
                // A text with those that cover it, measured as one: the widest and tallest of them.
                size_t end = i;
                int w = 0, lines = 0;
                do {
                    for (const std::string& line : m_Pieces[order[end]].lines) w = std::max(w, width(line));
                    lines = std::max(lines, static_cast<int>(m_Pieces[order[end]].lines.size()));
                    ++end;
                } while (end < order.size() && m_Pieces[order[end]].covers && m_Pieces[order[end]].row == row &&
                         m_Pieces[order[end]].x == m_Pieces[order[i]].x);
                int x = m_Pieces[order[i]].x;
                if (x + w > W || (lineUsed && x < lineRight + gap)) {
                    x = x0;
                    if (lineUsed) lineTop = rowBottom;
                }
                for (; i < end; ++i) at[order[i]] = {x, lineTop};
                lineUsed = true;
                lineRight = x + w;
                right = std::max(right, lineRight);
                rowBottom = std::max(rowBottom, lineTop + lines * lh);
            }
            bottom = std::max(bottom, rowBottom);
        }
        for (size_t i = 0; i < m_Pieces.size(); ++i) {
            int y = at[i].second;
            for (const std::string& line : m_Pieces[i].lines) {
                Text(page, line, at[i].first, y);
                y += lh;
            }
        }
    }

private:
    struct Piece {
        Row row;
        int x, y;
        std::vector<std::string> lines;
        bool covers;
    };
    std::vector<Piece> m_Pieces;
};

// The coordinate block of a traverse.
void CoordinateBlock(InfoTexts& texts, const CTraverseFigures& f, int W, int u, int x0) {
    texts.Add(InfoTexts::Row13, x0, 13 * u, "fx=" + CBreskDoc::Figure(f.m_Fx, 3) + "(m)");
    texts.Add(InfoTexts::Row13, W / 3, 13 * u, "fy=" + CBreskDoc::Figure(f.m_Fy, 3) + "(m)");
    texts.Add(InfoTexts::Row13, 2 * W / 3, 13 * u, "fd=" + CBreskDoc::Figure(f.m_Fd, 3) + "(m)");
    texts.Add(InfoTexts::Row17, x0, 17 * u, Format("[s]=%.3f(m)", f.m_SumS));
    texts.Add(InfoTexts::Row17, W / 2, 17 * u, Format("k=1/%.f", f.m_K));
    texts.Add(InfoTexts::Row21, x0, 21 * u, Format("平均边长=%.3f(m)", f.m_AvgSide));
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
    const int u = H / 25, x0 = W / 25, lh = measure.lineHeight;
    // The last row stands at 24u, unless a line there would reach below the page: then it ends at the
    // page's bottom (a tall Chinese face in a low pane).
    const int lastRow = std::min(24 * u, H - lh);
    // The title in its box, the box at least a line high and as wide as the title.
    const std::string title = "闭合差信息如下";
    const int titleRight = std::max(W, measure.width ? measure.width(title) : 0);
    const int titleBottom = std::max(4 * u, u + lh);
    Boxed(page, Kind::CentredText, title, 0, u, titleRight, titleBottom);

    InfoTexts texts;
    using Row = InfoTexts::Row;
    texts.Add(Row::Heading, x0, 5 * u, Format("序号：<%d>", info.m_Loop));
    auto kindLine = [&](const char* text) { texts.Add(Row::Heading, W / 3, 5 * u, text); };
    auto pathLines = [&] { texts.Add(Row::Path, x0, 9 * u, PathLines(info.m_Path, W - 2 * x0, measure)); };
    const std::string angleLine = "角度闭合差：" + info.m_Misclosure + "(s)";
    const std::string heightLine = "高差闭合差：" + CBreskDoc::Figure(info.m_Height, 1) + "(mm)";

    switch (info.m_Kind) {
    case 2:
        kindLine("几何条件：大地四边形");
        pathLines();
        texts.Add(Row::Row13, x0, 13 * u, "闭合差：" + info.m_Misclosure);
        break;
    case 3:
        kindLine("几何条件：中点多边形");
        pathLines();
        texts.Add(Row::Row13, x0, 13 * u, "极条件闭合差：" + info.m_Misclosure);
        break;
    case 4: {
        kindLine("几何条件：闭合导线");
        pathLines();
        bool angleAt13 = false;
        if (info.m_TraverseOk) {
            texts.Add(Row::Bottom, x0, lastRow, angleLine);
            CoordinateBlock(texts, info.m_Traverse, W, u, x0);
        } else if (info.m_AngleOk) {
            texts.Add(Row::Row13, x0, 13 * u, angleLine);
            angleAt13 = true;
        }
        if (info.m_HeightOk) {
            const bool both = info.m_KnownPlane && info.m_KnownHeight;
            texts.Cover(Row::Heading, W / 3, 5 * u, both ? "几何条件：闭合导线、闭合水准" : "几何条件：闭合水准");
            // Beside the angle line at the bottom when the coordinate block stands at 13u, below the
            // angle line when that stands at 13u.
            if (both || info.m_TraverseOk) texts.Add(Row::Bottom, W / 2, lastRow, heightLine);
            else if (angleAt13) texts.Add(Row::Row15, x0, 15 * u, heightLine);
            else texts.Add(Row::Row13, x0, 13 * u, heightLine);
        }
        break;
    }
    case 5:
        kindLine("几何条件：附合导线");
        pathLines();
        texts.Add(Row::Bottom, x0, lastRow, angleLine);
        if (info.m_TraverseOk) CoordinateBlock(texts, info.m_Traverse, W, u, x0);
        break;
    case 6:
        kindLine(info.m_KnownHeight ? "几何条件：附合水准、不定向导线" : "几何条件：不定向导线");
        pathLines();
        if (info.m_HeightOk) texts.Add(Row::Bottom, x0, lastRow, heightLine);
        if (info.m_TraverseOk) CoordinateBlock(texts, info.m_Traverse, W, u, x0);
        break;
    default: break;
    }
    int right = titleRight, bottom = 0;
    texts.Place(page, W, x0, titleBottom, measure, right, bottom);
    page.m_Width = std::max(W, right);
    page.m_Height = std::max(H, bottom);
    return page;
}

CPageModel BuildMisclosureInfoPage(CBreskDoc& doc, int loop, int W, int H, const CPageTextMeasure& measure) {
    return LayoutMisclosureInfo(GatherMisclosureInfo(doc, loop), W, H, measure);
}

CPageModel BuildPlaneErrorCheckPage(CBreskDoc& doc, int loop, int W, int H) {
    CPageModel page;
    if (!ValidLoop(doc, loop)) return page;
    // The grid's texts are cut at their boxes: the page fits the pane.
    page.m_Width = W;
    page.m_Height = H;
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
