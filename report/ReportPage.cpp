/*
 * Builds the drawing of one report page as text boxes and rules in logical units, with y negative
 * below the top edge. BuildReportPage makes a CReportPage that carries the page number and hands
 * it to CPageBuilder::Build. Build finds the page's section, either from a precomputed list or
 * through SectionPageCounts and LocatePage. It then adds the title page's text, the headings and
 * footer, and either the closure lines or the table grid with its cells. CPageBuilder reads the
 * content and document and writes only into the output page. SectionTitle and SectionHeaders give
 * each row table's title and column headings.
 */
#include "ReportPage.h"

#include "Numbers.h"
#include "ReportItems.h"
#include "ReportSettings.h"
#include "ReportTables.h"
#include "breskDoc.h"

#include <algorithm>
#include <array>
#include <cmath>

using bresk::Format;

namespace {

// Geometry of the table grid: the header row's top, the row height, rows of a page's grid.
constexpr int kGridTop = -1800;
constexpr int kRowHeight = 350;
// The first body row's top, one row height below the header row's top (-1800 - 350).
constexpr int kCellTop = -2150;
// The gap between a cell's text and the rules on either side.
constexpr int kCellInset = 50;

// Collects the texts and rules of one page into `out`; one builder serves one Build call.
class CPageBuilder {
public:
    // c.doc must not be null: BuildReportPage returns before constructing a builder when it is.
    CPageBuilder(const CReportContent& c, CReportPage& page)
        : c(c), doc(*c.doc), out(page), M(c.tableMargin), Wp(c.printableWidth), Hp(c.printableHeight),
          Wi(Wp - 2 * M) {}
    void Build(const std::vector<CPageSection>* sections);

private:
    void Text(int left, int top, int right, int bottom, const std::string& text, int flags = kTextLine,
              int font = kFontPage) {
        out.texts.push_back({{left, top, right, bottom}, flags, font, text});
    }
    void Rule(int x1, int y1, int x2, int y2, int width = 0) { out.rules.push_back({x1, y1, x2, y2, width}); }
    // Left edge of column m of nc equal columns across the tables' width, with a 64-bit product:
    // for Wi 10520 and nc 6, X(1, 6) = 500 + 1753 = 2253. X(nc, nc) is Wp - M.
    int X(int m, int nc) const { return M + static_cast<int>(static_cast<long long>(Wi) * m / nc); }

    void Overview(int overviewPage);
    void KnownHeights(int top, int first, int count);
    void TableHeader(int kind);
    void TableBody(const CPageSection& section);
    void Closure(const CPageSection& section);
    void ClosingBlock(int z, int nc);
    const CCustomReportTable* Custom(int kind) const { return CustomTable(c, kind - SECTION_CUSTOM); }
    std::vector<std::string> Cells(int kind, int row) const;

    const CReportContent& c;
    const CBreskDoc& doc;
    CReportPage& out;
    // M is the table margin, Wp and Hp the printable width and height (Hp negative), and Wi the
    // width between the two margins.
    const int M, Wp, Hp, Wi;
};

// Row r's cell strings in column order; r must be below the section's row count. Kinds 2 to 9 read
// their fixed row types; any other kind reads the custom table's row, or gives no cells when there
// is no such table.
std::vector<std::string> CPageBuilder::Cells(int kind, int r) const {
    const CReportTables& t = *c.tables;
    switch (kind) {
    case SECTION_DIRECTIONS: {
        const CDirectionRow& x = t.m_DirectionRows[r];
        return {x.m_Station, x.m_Target, x.m_Direction, x.m_Correction, x.m_Result, x.m_Remark};
    }
    case SECTION_DISTANCES: {
        const CDistanceRow& x = t.m_DistanceRows[r];
        return {x.m_Station, x.m_Target, x.m_Distance, x.m_Correction, x.m_Result, x.m_Azimuth, x.m_Remark};
    }
    case SECTION_TRIG_HEIGHTS: {
        const CTrigHeightRow& x = t.m_TrigHeightRows[r];
        return {x.m_Station, x.m_Target, x.m_Distance, x.m_VerticalAngle, x.m_InstrumentHeight, x.m_TargetHeight};
    }
    case SECTION_LEVELLING: {
        const CLevelRow& x = t.m_LevelRows[r];
        return {x.m_From, x.m_To, x.m_Length, x.m_HeightDiff, x.m_Remark};
    }
    case SECTION_POINT_ERRORS: {
        const CPointErrorRow& x = t.m_PointErrorRows[r];
        return {x.m_Point, x.m_MajorAxis, x.m_MinorAxis, x.m_MajorAzimuth, x.m_PointError, x.m_Remark};
    }
    case SECTION_HEIGHT_RESULTS: {
        const CHeightResultRow& x = t.m_HeightResultRows[r];
        return {x.m_Point, x.m_Correction, x.m_CorrectedDiff, x.m_HeightError, x.m_Height, x.m_Remark};
    }
    case SECTION_RELATIVE_ERRORS: {
        const CRelativeErrorRow& x = t.m_RelativeErrorRows[r];
        return {x.m_From, x.m_To, x.m_MT, x.m_MD, x.m_Ratio, x.m_Azimuth, x.m_Distance, x.m_Remark};
    }
    case SECTION_CONTROL_POINTS: {
        const CControlPointRow& x = t.m_ControlPointRows[r];
        return {x.m_Point, x.m_X, x.m_Y, x.m_H, x.m_Remark};
    }
    default: break;
    }
    const CCustomReportTable* table = Custom(kind);
    return table ? table->m_Rows[r] : std::vector<std::string>();
}

void CPageBuilder::Overview(int overviewPage) {
    const COverviewLayout layout = LayoutOverview(c);
    // LayoutOverview is recomputed on each call. A page outside its page list draws nothing.
    if (overviewPage < 0 || overviewPage >= layout.Pages()) return;
    if (overviewPage > 0) {
        // A further page of the known heights, from the top of the text.
        KnownHeights(1800, layout.firstHeight[overviewPage], layout.heightCount[overviewPage]);
        return;
    }
    Text(M, -500, Wp, -1000, "控 制 网 平 差 报 告", kTextCenter | kTextVCenter, kFontTitle);
    // The header fields and the result lines, each line within the tables' width.
    for (const COverviewLine& l : layout.lines) Text(l.left, l.top, Wp - M, l.top - 300, l.text);
    // The heading is drawn even with no heights on the page when the document has a height result
    // but lists no known heights; it then stands alone with a count of 0.
    if (layout.heightCount[0] > 0 || (doc.HasHeightResult() && layout.knownHeights == 0))
        KnownHeights(layout.heightsTop, 0, layout.heightCount[0]);
}

// The known heights in rows of 300 from y = -top: a heading, a rule of "=", then three to a row.
void CPageBuilder::KnownHeights(int top, int first, int count) {
    Text(M, -top, Wp - M, -top - 300, "起始点高程", kTextCenter | kTextLine);
    Text(M, -top - 300, Wp - M, -top - 600, std::string(92, '='), kTextLine);
    // Only the first m_PointCount stations count, and never more than the stations held. `index`
    // counts known heights only, so `first` skips known heights, not stations.
    const int n = std::min<int>(doc.m_PointCount, static_cast<int>(doc.m_Stations.size()));
    int index = 0, shown = 0;
    for (int i = 0; i < n && shown < count; ++i) {
        const CStation& st = doc.m_Stations[i];
        if (!st.HeightKnown()) continue;
        if (index++ < first) continue;
        // Heights start two rows below the heading. For example, shown = 4 gives row 3, column 1,
        // so y = -top - 900.
        const int row = 2 + shown / 3, col = shown % 3;
        const int y = -top - 300 * row;
        // Three columns across the tables' width, half an em apart.
        Text(M + Wi * col / 3, y, M + Wi * (col + 1) / 3 - 108, y - 300,
             Format("%s = %.*f(m)", st.m_Name.c_str(), ClampReportDecimals(g_CoordFormat), st.m_H));
        ++shown;
    }
}

void CPageBuilder::TableHeader(int kind) {
    std::vector<std::string> headers;
    std::string title;
    int titleFlags = kTextWordBreak;
    // The custom lookup is made only for kinds 11 and up; for the overview kind no branch applies,
    // so only the footer is drawn.
    const CCustomReportTable* custom = kind >= SECTION_CUSTOM ? Custom(kind) : nullptr;
    if (kind >= SECTION_DIRECTIONS && kind <= SECTION_CONTROL_POINTS) {
        headers = SectionHeaders(doc, kind);
        title = SectionTitle(kind);
    } else if (custom) {
        headers = custom->m_Columns;
        if (custom->m_Type == kLevellingTable) {
            title = custom->m_Title;
            titleFlags = kTextCenter | kTextWordBreak;
            // The notebook's header lines from the project remark, split at its first two commas.
            const std::string& remark = doc.m_NetProperty.m_Remark;
            std::string part[3];
            // For a remark "a,b,c" the parts are "a", "b" and "c". Without a comma the whole
            // remark is the grade and the other two stay empty; from a third comma onwards
            // everything stays in the third part.
            const size_t a = remark.find(',');
            const size_t b = a == std::string::npos ? std::string::npos : remark.find(',', a + 1);
            part[0] = remark.substr(0, a);
            if (a != std::string::npos) part[1] = remark.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
            if (b != std::string::npos) part[2] = remark.substr(b + 1);
            Text(M, -1200, (Wp - M) / 2, -1500, "等级:" + part[0], kTextLine, kFontHeader);
            Text(M, -1500, (Wp - M) / 2, -1800, "手簿编号:" + part[1], kTextLine, kFontHeader);
            Text((Wp - M) / 2, -1500, Wp - M, -1800, "起止页数:" + part[2], kTextLine, kFontHeader);
        }
    }
    const int nc = static_cast<int>(headers.size());
    // At most 15 headings, stopping at the first empty one. Each heading is centred in its 1/nc
    // share of the width, inset 50 on both sides.
    for (int u = 0; u < 15 && u < nc && !headers[u].empty(); ++u) {
        const float f0 = static_cast<float>(u) / nc, f1 = static_cast<float>(u + 1) / nc;
        Text(M + static_cast<int>(Wi * f0) + kCellInset, kGridTop, M + static_cast<int>(Wi * f1) - kCellInset,
             kGridTop - 350, headers[u], kTextCenter | kTextLine, kFontHeader);
    }
    if (!title.empty()) Text(M, -800, Wp - 2 * M, -1100, title, titleFlags, kFontHeader);
    // The footer, on every page.
    Rule(M, Hp + 500, Wp - M, Hp + 500);
    Text(0, Hp + 400, Wp, Hp, Format("第 %d 页,共 %d 页", out.page, out.pageCount), kTextCenter | kTextWordBreak,
         kFontHeader);
}

void CPageBuilder::TableBody(const CPageSection& section) {
    // Column counts of kinds 2 to 9, indexed kind - 2; they match the headings SectionHeaders
    // gives.
    static constexpr int kColumns[] = {6, 7, 6, 5, 6, 6, 8, 5};
    const int kind = section.kind, firstRow = section.firstRow;
    const CCustomReportTable* custom = kind >= SECTION_CUSTOM ? Custom(kind) : nullptr;
    // A custom kind without its table draws no grid at all.
    if (kind >= SECTION_CUSTOM && !custom) return;
    const bool levelling = custom && custom->m_Type == kLevellingTable;
    // A custom table with no columns still gets one, so X never divides by zero.
    const int nc = custom ? std::max<int>(1, static_cast<int>(custom->m_Columns.size())) : kColumns[kind - 2];
    const int rows = SectionRows(c, kind);
    // The page's rows from the first; a levelling table's closing block follows its last row when
    // there is room for it above the footer (otherwise it stands alone on the next page).
    const int shown = std::max(0, std::min({kReportRowsPerPage, section.rows, rows - firstRow}));
    for (int z = 0; z < shown; ++z) {
        const std::vector<std::string> cells = Cells(kind, firstRow + z);
        for (int m = 0; m < nc; ++m) {
            // Columns that stand between a row and the one above: the correction and the corrected
            // difference of the height results, and columns 1 to 3 of a levelling notebook.
            const bool raised = (kind == SECTION_HEIGHT_RESULTS && (m == 1 || m == 2)) || (levelling && m >= 1 && m <= 3);
            // A row carried over from the page before stands without the values above it: they belong
            // to the section that ended there.
            if (raised && z == 0 && section.carried) continue;
            // Raised cells start higher than their row: -2050 rather than -2150 on the first row,
            // and -2350 rather than -2500 on the second.
            const int top = raised ? (z == 0 ? -2050 : -350 * z - 2000) : -350 * z + kCellTop;
            const std::string text = m < static_cast<int>(cells.size()) ? cells[m] : std::string();
            if (text.empty()) continue;
            // Inset 50 from the rules on both sides: a text wider than that is narrowed to it.
            Text(X(m, nc) + kCellInset, top, X(m + 1, nc) - kCellInset, top - kRowHeight, text);
        }
    }
    // The block is drawn only on the page that reaches the table's last row, and only if it fits
    // below the shown rows.
    const bool closes = levelling && firstRow + shown >= rows && ClosingBlockFits(c, shown);
    // By default the grid is the full 38 rows (heading plus 37), whatever the number of rows
    // shown. Its rules run from -1800 down to -15100.
    int R = kReportRowsPerPage + 1;
    for (int z = 0; z <= R; ++z) {
        const int y = kGridTop - kRowHeight * z;
        if (z == 0 || z == R) {
            Rule(M, y, Wp - M, y, kThickRule);
        } else if (kind == SECTION_HEIGHT_RESULTS || levelling) {
            // The middle columns' rules stand half a row higher, between the two rows of an observation.
            const int a = kind == SECTION_HEIGHT_RESULTS ? X(1, 6) : X(1, nc);
            const int b = kind == SECTION_HEIGHT_RESULTS ? X(3, 6) : X(4, nc);
            Rule(M, y, a, y);
            Rule(b, y, Wp - M, y);
            // z is at least 1 here, so z < 2 is the rule under the heading, which stays level. The
            // later middle segments are raised by half a row (175).
            Rule(a, z < 2 ? y : y + 175, b, z < 2 ? y : y + 175);
        } else {
            Rule(M, y, Wp - M, y);
        }
        // Rule z is the top of the last row shown. The block draws that row's bottom rule, and R =
        // z + 1 ends the column rules there. For shown = 5, both end at -3900. On a page for the
        // block alone, shown is 0 and the block follows the heading row.
        if (closes && z == shown) {
            ClosingBlock(z, nc);
            R = z + 1;
            break;
        }
    }
    // The outer two verticals are thick; the inner ones stand on the column edges X(k, nc).
    for (int k = 0; k <= nc; ++k) {
        const int x = k == 0 ? M : k == nc ? Wp - M : X(k, nc);
        Rule(x, kGridTop, x, kGridTop - kRowHeight * R, k == 0 || k == nc ? kThickRule : 0);
    }
}

// Below a levelling table's last row: the two end heights, the line's misclosure and length from the
// closure report, and the computer's and checker's names, boxed by thick rules.
void CPageBuilder::ClosingBlock(int z, int nc) {
    // d moves the block down by the rows shown. Its lines start at -2200, -2550 and -2900 below
    // that, and the names stand under the box at -3250.
    const int d = 350 * z;
    // The box closes at the foot of its third line, clear of that line's text whatever the face's line
    // height.
    const int bottom = -3250 - d;
    Rule(M, -2150 - d, Wp - M, -2150 - d);
    Rule(M, bottom, Wp - M, bottom, kThickRule);
    Rule(M, kGridTop, M, bottom, kThickRule);
    Rule(Wp - M, kGridTop, Wp - M, bottom, kThickRule);
    // Only a six-column notebook shows the end heights and the closure lines; any other shows just
    // the box and the names.
    if (nc == 6) {
        const int n = std::min<int>(doc.m_PointCount, static_cast<int>(doc.m_Stations.size()));
        const int decimals = ClampReportDecimals(g_HeightFormat);
        if (n > 0) {
            // The end heights are those of the first and the last counted station.
            const CStation &a = doc.m_Stations[0], &b = doc.m_Stations[n - 1];
            Text(M + 50, -2200 - d, Wi / 2, -2550 - d, Format("起点高程 %s = %.*f(m)", a.m_Name.c_str(), decimals, a.m_H));
            Text(Wi / 2, -2200 - d, Wi, -2550 - d, Format("终点高程 %s = %.*f(m)", b.m_Name.c_str(), decimals, b.m_H));
        }
        const std::vector<std::string>& lines = doc.m_ClosureLines;
        // The closure lines are read only when there are more than three. rfind at 0 tests for a
        // prefix. The search ends at the first length line, so a misclosure line after it is not
        // drawn.
        if (lines.size() > 3) {
            for (const std::string& l : lines) {
                if (l.rfind("高差闭合差", 0) == 0) Text(M + 50, -2550 - d, Wi, -2900 - d, l);
                if (l.rfind("路线长度", 0) == 0) {
                    Text(M + 50, -2900 - d, Wi, -3250 - d, l);
                    break;
                }
            }
        }
    }
    // The names stand below the box's thick bottom rule; the checker's name comes from m_Recorder.
    Text(M, -3250 - d, Wi / 2, -3600 - d, "计算者：" + doc.m_NetProperty.m_Computer);
    Text(Wi / 2, -3250 - d, Wp - M, -3600 - d, "检查者：" + doc.m_NetProperty.m_Recorder);
}

void CPageBuilder::Closure(const CPageSection& section) {
    // With this switch off, a closure page keeps only its footer.
    if (!g_Errorchk) return;
    Text(M, -1200, Wp - M, -1500, "闭合差统计报告", kTextCenter | kTextVCenter);
    const std::vector<std::string>& lines = doc.m_ClosureLines;
    const int first = section.firstRow;
    // Bounded as in TableBody; lines go 350 apart from -2150, like table rows.
    const int shown = std::max(0, std::min({kReportRowsPerPage, section.rows, static_cast<int>(lines.size()) - first}));
    for (int z = 0; z < shown; ++z) Text(M, -2150 - 350 * z, Wp - M, -2500 - 350 * z, lines[first + z]);
}

void CPageBuilder::Build(const std::vector<CPageSection>* sections) {
    // With every part of the report switched off the view still shows one (empty) page; its footer
    // counts it rather than saying "of 0 pages".
    if (sections) {
        out.pageCount = std::max<int>(1, static_cast<int>(sections->size()));
        // A page outside the list keeps the default section: the overview kind with overviewPage
        // -1, which draws only the footer.
        if (out.page >= 1 && out.page <= static_cast<int>(sections->size())) out.section = (*sections)[out.page - 1];
    } else {
        // Without a list the section counts are worked out and the page located afresh on each
        // call.
        const std::vector<int> counts = SectionPageCounts(c);
        out.pageCount = std::max(1, ReportPageCount(counts));
        out.section = LocatePage(c, counts, out.page);
    }
    const int kind = out.section.kind;
    // g_Cllectchk decides whether the title page's text is drawn; its footer is drawn either way.
    if (kind == SECTION_OVERVIEW && g_Cllectchk) Overview(out.section.overviewPage);
    TableHeader(kind);
    if (kind == SECTION_OVERVIEW) return;
    if (kind == SECTION_CLOSURE) Closure(out.section);
    else TableBody(out.section);
}

}  // namespace

// Titles of kinds 2 to 9, indexed kind - 2; any other kind gets an empty title.
std::string SectionTitle(int kind) {
    static const char* const kTitles[] = {"[方向观测成果表]",     "[距离观测成果表]",   "[三角高程观测成果表]",
                                          "[高差观测成果表]",     "[平面点位误差成果表]", "[高程平差结果表]",
                                          "[点间误差成果表]",     "[控制点成果表]"};
    return kind >= SECTION_DIRECTIONS && kind <= SECTION_CONTROL_POINTS ? kTitles[kind - 2] : std::string();
}

std::vector<std::string> SectionHeaders(const CBreskDoc& doc, int kind) {
    switch (kind) {
    case SECTION_DIRECTIONS: return {"测站点", "照准点", "方向值(dms)", "改正数(s)", "平差值(dms)", "备注"};
    case SECTION_DISTANCES: return {"测站点", "照准点", "距离(m)", "改正数(m)", "平差值(m)", "方位角(dms)", "备注"};
    case SECTION_TRIG_HEIGHTS: return {"测站点", "照准点", "距离(m)", "垂直角(dms)", "仪器高(m)", "觇标高(m)"};
    case SECTION_LEVELLING:
        // The third heading is the station count when m_LevelMethod is set, otherwise the section
        // distance.
        return {"测段起点点号", "测段止点点号", doc.m_LevelMethod ? "测站数" : "测段距离", "测段高差(m)", "备注"};
    case SECTION_POINT_ERRORS: return {"点名", "长轴(m)", "短轴(m)", "长轴方位(dms)", "点位中误差(m)", "备注"};
    case SECTION_HEIGHT_RESULTS:
        return {"点号", "高差改正数(m)", "改正后高差(m)", "高程中误差(m)", "平差后高程(m)", "备注"};
    case SECTION_RELATIVE_ERRORS: return {"点名", "点名", "MT", "MD", "MD/D", "T", "D", "备注"};
    case SECTION_CONTROL_POINTS: return {"点名", "X(m)", "Y(m)", "H(m)", "备注"};
    default: return {};
    }
}

// page is 1-based. sections, when given, is the list of every page's section (as
// ReportPageSections gives it). Without a document the page carries only its number and holds no
// texts or rules.
CReportPage BuildReportPage(const CReportContent& content, int page, const std::vector<CPageSection>* sections) {
    CReportPage out;
    out.page = page;
    if (!content.doc) return out;
    CPageBuilder(content, out).Build(sections);
    return out;
}
