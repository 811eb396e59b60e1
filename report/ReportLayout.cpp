/*
 * Computes the page geometry and pagination of an adjustment report in logical units, where y runs
 * negative downward. CReportGeometry turns paper, printer and window sizes into the paper,
 * printable and margin rectangles and into scroll and zoom scales; Layout must follow
 * SetPrinterMetrics or the defaults before the page rectangles are read. The pagination part
 * splits each section's rows into pages with ForEachTablePage, keeping linked rows together. The
 * title page's header fields and result lines are laid out, and SectionPageCounts,
 * ReportPageSections and LocatePage map a 1-based page number to a section and a row range.
 */
#include "ReportLayout.h"

#include "Numbers.h"
#include "ReportItems.h"
#include "ReportSettings.h"
#include "ReportTables.h"
#include "breskDoc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>

using bresk::Format;

// Used both to scale device pixels and printer points into the mapping mode's units and to derive
// the page gap; any unknown mode counts as 1440 per inch.
int LogicalUnitsPerInch(int mapMode) {
    switch (mapMode) {
    case kMapLoMetric: return 254;
    case kMapHiEnglish: return 1000;
    default: return 1440;
    }
}

// Returns a*b/c, rounded half away from zero, using a 64-bit product so large coordinates do not
// overflow, and 0 when c is 0. For example, (1000, 1440, 2540) gives (1440000 + 1270) / 2540 =
// 567.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return 0;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t q = std::llabs(p), d = std::llabs(static_cast<std::int64_t>(c));
    const std::int64_t r = (q + d / 2) / d;
    return static_cast<int>((p < 0) != (c < 0) ? -r : r);
}

// Margins are set only for the three known modes, in the order left, top, right, bottom; any other
// mode keeps the default margins of CPageRect.
CReportGeometry::CReportGeometry(int mapMode) : m_MapMode(mapMode) {
    switch (mapMode) {
    case kMapTwips: m_Margins = {244, 244, 244, 302}; break;
    case kMapLoMetric: m_Margins = {254, 254, 254, 254}; break;
    case kMapHiEnglish: m_Margins = {1000, 1000, 1000, 1000}; break;
    default: break;
    }
    SetDefaultPaperMetrics();
}

// Fallback paper metrics used until SetPrinterMetrics supplies real ones; the y offsets are
// negative because y grows upward in these units.
void CReportGeometry::SetDefaultPaperMetrics() {
    switch (m_MapMode) {
    case kMapTwips:
        m_PaperSize = {11904, 16834};
        m_PrintableOffset = {168, -96};
        m_PrintableSize = {11520, 16032};
        break;
    case kMapHiEnglish:
        m_PaperSize = {8503, 11003};
        m_PrintableOffset = {117, -117};
        m_PrintableSize = {8267, 10333};
        break;
    case kMapLoMetric:
        m_PaperSize = {2160, 2795};
        m_PrintableOffset = {30, -30};
        m_PrintableSize = {2100, 2625};
        break;
    default: break;
    }
}

void CReportGeometry::SetPrinterMetrics(double paperWidthPt, double paperHeightPt, double leftPt, double topPt,
                                        double rightPt, double bottomPt, int resolution) {
    const double upi = LogicalUnitsPerInch(m_MapMode);
    // Points convert at 72 per inch. In twips (1440 per inch) 1 pt becomes 20 units, so a 595.3 pt
    // paper width becomes 11906.
    auto logical = [&](double pt) { return static_cast<int>(std::lround(pt * upi / 72.0)); };
    auto device = [&](double pt) { return static_cast<int>(std::lround(pt * resolution / 72.0)); };
    const double w = paperWidthPt - leftPt - rightPt, h = paperHeightPt - topPt - bottomPt;
    m_PaperSize = {logical(paperWidthPt), logical(paperHeightPt)};
    // The top offset is negated to match the downward-negative y axis; the device offset keeps a
    // positive y.
    m_PrintableOffset = {logical(leftPt), -logical(topPt)};
    m_PrintableSize = {logical(w), logical(h)};
    m_PhysicalOffset = {device(leftPt), device(topPt)};
    m_PrintableSizeDev = {device(w), device(h)};
}

void CReportGeometry::Layout(int clientWidthPx, int clientHeightPx, int dpiX, int dpiY) {
    const int upi = LogicalUnitsPerInch(m_MapMode);
    m_ClientRect = {0, 0, clientWidthPx, clientHeightPx};
    // The client height in logical units is stored negative, like every other downward extent
    // here.
    m_ClientRectLP = {0, 0, MulDivRound(clientWidthPx, upi, dpiX), -MulDivRound(clientHeightPx, upi, dpiY)};
    // 1 cm in logical units.
    const int gap = MulDivRound(1000, upi, 2540);
    m_PageGap = {gap, gap};
    // Half of the gap surrounds each side of the paper. In twips the gap is 567, so each half is
    // 283.
    m_HalfGapY = m_PageGap.cy / 2;
    m_HalfGapX = m_PageGap.cx / 2;
    // right and bottom hold the paper width and height, not coordinates; CalcPageRects reads them
    // as sizes.
    m_LayoutRect = {m_ClientRectLP.left, m_ClientRectLP.top, m_PaperSize.cx, m_PaperSize.cy};
    CalcPageRects();
}

// With default twips metrics and hx = hy = 283, the paper runs from (283, -283) and the printable
// area from (451, -379) to (11971, -16411). The window origin (-451, 379) puts that printable
// corner at logical (0, 0).
void CReportGeometry::CalcPageRects() {
    const int PW = m_LayoutRect.right, PH = m_LayoutRect.bottom;
    const int hx = m_HalfGapX, hy = m_HalfGapY;
    const int ox = m_PrintableOffset.x, oy = m_PrintableOffset.y;
    const int sw = m_PrintableSize.cx, sh = m_PrintableSize.cy;
    m_PageExtent = {m_LayoutRect.left, m_LayoutRect.top, PW + m_PageGap.cx, -PH - m_PageGap.cy};
    m_PaperRect = {hx, -hy, PW + hx, -PH - hy};
    m_PrintableRect = {hx + ox, oy - hy, hx + ox + sw, oy - hy - sh};
    m_WindowOrg = {-(hx + ox), -(oy - hy)};
}

// Returns the rectangles relative to the printable area's top-left corner. The margin rectangle is
// the paper rectangle shrunk by m_Margins, where top moves down (minus) and bottom moves up
// (plus). Any output pointer may be null.
void CReportGeometry::GetPageRects(CPageRect* margins, CPageRect* paper, CPageRect* printable) const {
    const int a = m_PrintableRect.left, b = m_PrintableRect.top;
    CPageRect p = m_PaperRect;
    p.Offset(-a, -b);
    CPageRect q = m_PrintableRect;
    q.Offset(-a, -b);
    if (paper) *paper = p;
    if (printable) *printable = q;
    if (margins)
        *margins = {p.left + m_Margins.left, p.top - m_Margins.top, p.right - m_Margins.right,
                    p.bottom + m_Margins.bottom};
}

// Fit-width keeps the client width and scales the page height by the same ratio; fit-height does
// the reverse. Zoom scales the whole extent, so 150% of 12471 gives 18707. abs() removes the
// negative sign of the heights.
CPageSize CReportGeometry::ScrollTotal(int fitMode, int zoomPercent) const {
    const int W = m_PageExtent.right, H = m_PageExtent.bottom;
    const int CW = m_ClientRectLP.right, CH = m_ClientRectLP.bottom;
    CPageSize total;
    switch (fitMode) {
    case kFitWidth: total = {CW, MulDivRound(H, CW, W)}; break;
    case kFitHeight: total = {MulDivRound(W, CH, H), CH}; break;
    default: total = {MulDivRound(W, zoomPercent, 100), MulDivRound(H, zoomPercent, 100)}; break;
    }
    total.cx = std::abs(total.cx);
    total.cy = std::abs(total.cy);
    return total;
}

// Returns 0 for an empty extent instead of dividing by zero. At 96 dpi, twips and 100%, the scale
// is 96 / 1440 ≈ 0.067 pixels per unit.
double CReportGeometry::PixelsPerUnit(int fitMode, int zoomPercent, int clientWidthPx, int clientHeightPx,
                                      int dpi) const {
    const double W = m_PageExtent.right, H = std::abs(m_PageExtent.bottom);
    switch (fitMode) {
    case kFitWidth: return W > 0 ? clientWidthPx / W : 0;
    case kFitHeight: return H > 0 ? clientHeightPx / H : 0;
    default: return static_cast<double>(dpi) / LogicalUnitsPerInch(m_MapMode) * zoomPercent / 100.0;
    }
}

// ---- pagination ----

namespace {

// Rounds up: with K rows a page, K + 1 rows take two pages, and 0 rows take none.
int PagesOf(int rows) { return rows > 0 ? (rows + kReportRowsPerPage - 1) / kReportRowsPerPage : 0; }

// How a table's rows hang together across a page break (LocateTablePage).
enum class RowBlocks {
    None,   // every row stands alone
    Pairs,  // some rows continue the row above them
    Chain,  // every row continues the row above it
};

// Only the height results, the closure lines and custom two-point or levelling tables have linked
// rows; one-point custom tables and all other sections break at fixed counts.
RowBlocks BlocksOf(const CReportContent& c, int kind) {
    if (kind == SECTION_HEIGHT_RESULTS || kind == SECTION_CLOSURE) return RowBlocks::Pairs;
    if (const CCustomReportTable* t = kind >= SECTION_CUSTOM ? CustomTable(c, kind - SECTION_CUSTOM) : nullptr) {
        if (t->m_Type == kTwoPointTable) return RowBlocks::Pairs;
        if (t->m_Type == kLevellingTable) return RowBlocks::Chain;
    }
    return RowBlocks::None;
}

bool AllEmpty(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& s) { return s.empty(); });
}

// Whether a closure line is the rule of "=" that ends a condition's lines.
bool ClosureRule(const std::string& line) {
    // Example: "====" is a rule, while "" and "==x" are not.
    return !line.empty() && line.find_first_not_of('=') == std::string::npos;
}

// Whether row r of a table with pairs of rows is blank (a separator between two blocks).
bool RowBlank(const CReportContent& c, int kind, int r) {
    // Closure lines are never treated as separators; their blocks end with a rule instead.
    if (kind == SECTION_CLOSURE) return false;
    if (kind == SECTION_HEIGHT_RESULTS) {
        const CHeightResultRow& x = c.tables->m_HeightResultRows[r];
        return x.m_Point.empty() && x.m_Correction.empty() && x.m_CorrectedDiff.empty() && x.m_HeightError.empty() &&
               x.m_Height.empty() && x.m_Remark.empty();
    }
    return AllEmpty(CustomTable(c, kind - SECTION_CUSTOM)->m_Rows[r]);
}

// Whether a page may start at row r of a table with pairs of rows: r is blank or does not continue the
// row above it. A height result row continues a non-blank row above it (the target row below its
// station row); a two-point table's row without a first point continues the point row above it; a
// closure line continues the lines of its condition, which end with a rule of "=".
bool OpensPage(const CReportContent& c, int kind, int r) {
    if (r == 0 || RowBlank(c, kind, r)) return true;
    if (kind == SECTION_CLOSURE) return ClosureRule(c.doc->m_ClosureLines[r - 1]);
    if (kind == SECTION_HEIGHT_RESULTS) return RowBlank(c, kind, r - 1);
    const std::vector<std::string>& cells = CustomTable(c, kind - SECTION_CUSTOM)->m_Rows[r];
    // A custom two-point row opens a page when its first cell is filled; a row with no cells does
    // not.
    return !cells.empty() && !cells[0].empty();
}

// Visits the pages of a table section in order until visit returns false.
void ForEachTablePage(const CReportContent& c, int kind, const std::function<bool(const CTablePage&)>& visit) {
    constexpr int K = kReportRowsPerPage;
    const int total = SectionRows(c, kind);
    const RowBlocks blocks = BlocksOf(c, kind);
    int first = 0;
    bool carried = false;
    // Chain tables overlap by one row. With total 80 and K 37, the pages start at rows 0, 36 and
    // 72 with 37, 37 and 8 rows, and every page after the first is marked carried.
    while (first < total) {
        CTablePage page{first, std::min(K, total - first), carried};
        int next = total;
        const int end = first + K;
        if (end < total) {
            if (blocks == RowBlocks::Chain) {
                // The page's last point opens the next page again.
                next = end - 1;
            } else if (blocks == RowBlocks::Pairs) {
                // Searches back from the natural break for the last row that may open a page, but
                // never below first + 1. If none qualifies, the page is cut at the full K rows.
                int b = end;
                while (b > first + 1 && !OpensPage(c, kind, b)) --b;
                if (!OpensPage(c, kind, b)) b = end;
                page.rows = b - first;
                while (b < total && RowBlank(c, kind, b)) ++b;
                next = b;
            } else {
                next = end;
            }
        }
        // The visitor may stop early, which LocateTablePage uses to avoid walking the whole table.
        if (!visit(page)) return;
        first = next;
        carried = blocks == RowBlocks::Chain;
    }
}

int CustomTableCount(const CReportContent& c) {
    // Hidden custom tables count as none, and never more than kMaxReportCustomTables are counted.
    if (!c.tables || !c.tables->m_ShowCustomTables) return 0;
    return std::min<int>(kMaxReportCustomTables, static_cast<int>(c.tables->m_CustomTables.size()));
}

// Rows of 300 units the known heights can use on a page from y = -top down to the footer rule.
int HeightRowsFrom(const CReportContent& c, int top) {
    // printableHeight is negative, so with printableHeight -16000 and top 1800 there are (16000 -
    // 500 - 1800) / 300 = 45 rows. A result below zero becomes 0.
    return std::max(0, (-c.printableHeight - 500 - top) / 300);
}

}  // namespace

const CCustomReportTable* CustomTable(const CReportContent& c, int t) {
    // Returns null for a missing table list, a negative index, or an index beyond the cap or the
    // stored tables.
    if (!c.tables || t < 0 || t >= kMaxReportCustomTables || t >= static_cast<int>(c.tables->m_CustomTables.size()))
        return nullptr;
    return c.tables->m_CustomTables[t].get();
}

namespace {
// Whether a table's last page leaves its closing block to a page of its own: a levelling table's block
// that does not fit below the last row.
bool ClosingBlockAlone(const CReportContent& c, int kind, const CTablePage& last) {
    const CCustomReportTable* t = CustomTable(c, kind - SECTION_CUSTOM);
    return t && t->m_Type == kLevellingTable && !ClosingBlockFits(c, last.rows);
}
}  // namespace

// With printableHeight -16000 the block fits while -3600 - 350r ≥ -15500, that is, up to 34 rows
// on the last page.
bool ClosingBlockFits(const CReportContent& c, int rowsOnPage) {
    // Its lowest text ends 3600 below the grid's top plus the rows; the footer rule stands 500 above the
    // printable area's bottom.
    return -3600 - 350 * rowsOnPage >= c.printableHeight + 500;
}

std::vector<std::string> OverviewResultLines(const CBreskDoc& doc) {
    const bool plane = doc.HasPlaneResult(), height = doc.HasHeightResult();
    const char* none = "无多余观测";
    std::vector<std::string> lines;
    const std::string planeGrade = Format("平面控制网等级：%s，验前单位权中误差：%.1f(s)",
                                          GradeName(g_PlaneGradeNames, doc.m_Level), doc.m_MO);
    const std::string heightGrade = Format("高程控制网等级：%s", GradeName(g_HeightGradeNames, doc.m_Level1));
    // When both results exist, or when neither does, both grade lines are shown.
    if (plane && !height) lines.push_back(planeGrade);
    else if (height && !plane) lines.push_back(heightGrade);
    else lines.push_back(planeGrade), lines.push_back(heightGrade);
    if (plane) {
        const bool m0 = doc.m_PlaneM0 >= 0;
        lines.push_back("控制网中最大误差情况");
        // A negative plane m0 means every plane error line reads as having no redundant
        // observation; a point error above 1e10 is printed as infinity.
        if (!m0) lines.push_back(std::string("最大点位误差 = ") + none);
        else if (doc.m_MaxPointError > 1e10) lines.push_back("最大点位误差 = +∞");
        else lines.push_back(Format("最大点位误差 = %.4f (m)", doc.m_MaxPointError));
        lines.push_back(m0 ? Format("最大点间误差 = %.4f(m)", doc.m_MaxInterPointError) : std::string("最大点间误差 = ") + none);
        lines.push_back(m0 ? Format("最大边长比例误差 = %.f", doc.m_MaxSideRatioError)
                           : std::string("最大边长比例误差 = ") + none);
        lines.push_back(m0 ? Format("平面网验后单位权中误差 = %.2f (s)", doc.m_PlaneM0)
                           : std::string("平面网验后单位权中误差 = ") + none);
    }
    if (height) {
        const char* label = doc.m_LevelMethod ? "每测站高差中误差 = " : "每公里高差中误差 = ";
        // The height m0 is in metres and is printed in millimetres; m_LevelMethod chooses the
        // per-station or the per-kilometre label.
        lines.push_back(doc.m_HeightM0 >= 0 ? label + Format("%.2f (mm)", doc.m_HeightM0 * 1000) : label + std::string(none));
    }
    return lines;
}

namespace {

// The bytes of the UTF-8 character that starts at s[i] (1 for a stray byte).
size_t CharBytes(const std::string& s, size_t i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // Reads the length from the lead byte and clamps it to the bytes left, so a truncated
    // character cannot step past the end.
    size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}
// ASCII characters count half as wide as any other character, so "AB中" measures 108 + 108 + 216 =
// 432.
int CharWidth(unsigned char lead) { return lead < 0x80 ? 108 : 216; }
bool WordChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }

}  // namespace

int ReportTextWidth(const std::string& text) {
    int w = 0;
    for (size_t i = 0; i < text.size(); i += CharBytes(text, i)) w += CharWidth(static_cast<unsigned char>(text[i]));
    return w;
}

std::vector<std::string> WrapReportText(const std::string& text, int firstWidth, int width, int maxLines) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty text still yields one empty line, so a caller can always read the first element.
    while (start < text.size() || lines.empty()) {
        // Once the limit is one line away, the rest of the text goes on the last line unwrapped,
        // however long it is.
        if (maxLines > 0 && static_cast<int>(lines.size()) == maxLines - 1) {
            lines.push_back(text.substr(start));
            break;
        }
        const int room = lines.empty() ? firstWidth : width;
        size_t end = start;
        int used = 0;
        while (end < text.size()) {
            const int w = CharWidth(static_cast<unsigned char>(text[end]));
            // Every line takes at least one character, however narrow the room.
            if (used + w > room && end > start) break;
            used += w;
            end += CharBytes(text, end);
        }
        size_t next = end;
        // Example: "ab cdef" with room for five ASCII characters first takes "ab cd". The break
        // falls inside "cdef", so the line is cut back to "ab", and "cdef" starts the next line.
        if (end < text.size() && WordChar(text[end]) && WordChar(text[end - 1])) {
            // Not inside a word of letters and digits, unless the word fills the line.
            size_t word = end;
            while (word > start && WordChar(text[word - 1])) --word;
            if (word > start) end = next = word;
        }
        while (end > start && text[end - 1] == ' ') --end;
        lines.push_back(text.substr(start, end - start));
        while (next < text.size() && text[next] == ' ') ++next;
        start = next;
    }
    return lines;
}

std::vector<std::pair<std::string, std::string>> OverviewHeaderFields(const CBreskDoc& doc) {
    const CNetProperty& h = doc.m_NetProperty;
    std::tm date{};
    const std::time_t when = h.m_Date;
    // m_Date is read as a time_t and broken down in local time. The first entry is a heading with
    // an empty value.
    localtime_r(&when, &date);
    return {
        {"[控制网概况]", ""},
        {"计算软件：", kSoftwareName},
        {"网名：", h.m_Name},
        {"计算日期：", Format("%4d-%.2d-%.2d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday)},
        {"观测人：", h.m_Obser},
        {"记录人：", h.m_Recorder},
        {"计算者：", h.m_Computer},
        {"测量单位：", h.m_Organ},
        {"备注：", h.m_Remark},
    };
}

COverviewLayout LayoutOverview(const CReportContent& c) {
    COverviewLayout o;
    const CBreskDoc& doc = *c.doc;
    const int M = c.tableMargin, width = c.printableWidth - 2 * M;
    const std::vector<std::string> results = OverviewResultLines(doc);
    const int resultRows = static_cast<int>(results.size());
    // The further lines the fields may take: the result lines and the heading and rule of the known
    // heights stay above the footer rule.
    int spare = std::max(0, (-c.printableHeight - 500 - (7200 + 600 * resultRows) - 600) / 300);
    int top = 1800;
    for (const auto& [label, value] : OverviewHeaderFields(doc)) {
        const int indent = ReportTextWidth(label);
        // The line limit spare + 1 lets a field use only the wrapping lines still left, and each
        // extra line is taken from spare. parts[0] always exists because wrapping returns at least
        // one line.
        const std::vector<std::string> parts = WrapReportText(value, width - indent, width - indent, spare + 1);
        const int further = static_cast<int>(parts.size()) - 1;
        spare -= further;
        o.lines.push_back({label + parts[0], M, -top});
        // Continuation lines are indented past the label and spaced 300 apart; the next field
        // starts 600 below the last line.
        for (int k = 1; k <= further; ++k) o.lines.push_back({parts[k], M + indent, -top - 300 * k});
        top += 600 + 300 * further;
    }
    for (const std::string& line : results) {
        o.lines.push_back({line, M, -top});
        top += 600;
    }
    o.heightsTop = top;
    if (doc.HasHeightResult()) {
        // Only the first m_PointCount stations are counted, limited to the stations actually
        // stored.
        const int n = std::min<int>(doc.m_PointCount, static_cast<int>(doc.m_Stations.size()));
        for (int i = 0; i < n; ++i)
            if (doc.m_Stations[i].HeightKnown()) ++o.knownHeights;
    }
    // Three heights to a row, below a heading row and a rule of "=": on the title page below its
    // lines, on each further page from the top of the text.
    const int firstRows = HeightRowsFrom(c, o.heightsTop) - 2;
    int placed = std::min(o.knownHeights, std::max(0, firstRows) * 3);
    // The title page always gets an entry, even when it holds no heights.
    o.firstHeight.push_back(0);
    o.heightCount.push_back(placed);
    // Each further page holds at least one row of three heights, so the loop always advances.
    const int perPage = std::max(1, HeightRowsFrom(c, 1800) - 2) * 3;
    while (placed < o.knownHeights) {
        const int count = std::min(perPage, o.knownHeights - placed);
        o.firstHeight.push_back(placed);
        o.heightCount.push_back(count);
        placed += count;
    }
    return o;
}

int SectionRows(const CReportContent& c, int kind) {
    const CReportTables* t = c.tables;
    switch (kind) {
    case SECTION_DIRECTIONS: return t ? static_cast<int>(t->m_DirectionRows.size()) : 0;
    case SECTION_DISTANCES: return t ? static_cast<int>(t->m_DistanceRows.size()) : 0;
    case SECTION_TRIG_HEIGHTS: return t ? static_cast<int>(t->m_TrigHeightRows.size()) : 0;
    case SECTION_LEVELLING: return t ? static_cast<int>(t->m_LevelRows.size()) : 0;
    case SECTION_POINT_ERRORS: return t ? static_cast<int>(t->m_PointErrorRows.size()) : 0;
    case SECTION_HEIGHT_RESULTS: return t ? static_cast<int>(t->m_HeightResultRows.size()) : 0;
    case SECTION_RELATIVE_ERRORS: return t ? static_cast<int>(t->m_RelativeErrorRows.size()) : 0;
    case SECTION_CONTROL_POINTS: return t ? static_cast<int>(t->m_ControlPointRows.size()) : 0;
    case SECTION_CLOSURE: return c.doc ? static_cast<int>(c.doc->m_ClosureLines.size()) : 0;
    default: break;
    }
    // Any kind past the fixed sections is read as a custom table; a kind without a table gives 0
    // rows.
    const CCustomReportTable* table = CustomTable(c, kind - SECTION_CUSTOM);
    return table ? static_cast<int>(table->m_Rows.size()) : 0;
}

std::vector<int> SectionPageCounts(const CReportContent& c) {
    const int custom = CustomTableCount(c);
    // Index i holds the page count of section kind i + 1, with index 0 for the overview and index
    // 10 + t for custom table t; ReportPageSections and LocatePage read it the same way.
    std::vector<int> q(10 + static_cast<size_t>(custom), 0);
    q[0] = g_Cllectchk ? LayoutOverview(c).Pages() : 0;
    for (int kind = SECTION_DIRECTIONS; kind <= SECTION_CLOSURE; ++kind) q[kind - 1] = TablePageCount(c, kind);
    // The global switches drop whole groups of sections by zeroing their counts; the pages are
    // still computed first.
    if (!g_Obserchk) q[1] = q[2] = q[3] = q[4] = 0;
    if (!g_Precisionchk) q[5] = q[6] = q[7] = 0;
    if (!g_Coorchk) q[8] = 0;
    if (!g_Errorchk) q[9] = 0;
    for (int t = 0; t < custom; ++t) {
        const int kind = SECTION_CUSTOM + t;
        int pages = 0;
        CTablePage last;
        ForEachTablePage(c, kind, [&](const CTablePage& p) {
            last = p;
            return ++pages > 0;
        });
        // The one extra page holds only the closing block of a levelling table.
        if (pages > 0 && ClosingBlockAlone(c, kind, last)) ++pages;
        q[10 + t] = pages;
    }
    return q;
}

CTablePage LocateTablePage(const CReportContent& c, int kind, int index) {
    if (index < 0) return {};
    // Tables without blocks: 37 rows a page, found at once.
    if (BlocksOf(c, kind) == RowBlocks::None) {
        const int total = SectionRows(c, kind);
        const long long first = static_cast<long long>(index) * kReportRowsPerPage;
        // An index past the last page returns the empty page {total, 0}, which is also the form of
        // a levelling table's closing-block page.
        if (first >= total) return {total, 0, false};
        return {static_cast<int>(first), std::min<int>(kReportRowsPerPage, total - static_cast<int>(first)), false};
    }
    // If the visitor never reaches index, the empty page after the last row is returned.
    CTablePage found{SectionRows(c, kind), 0, false};
    int i = 0;
    ForEachTablePage(c, kind, [&](const CTablePage& p) {
        if (i++ < index) return true;
        found = p;
        return false;
    });
    return found;
}

int TablePageCount(const CReportContent& c, int kind) {
    if (BlocksOf(c, kind) == RowBlocks::None) return PagesOf(SectionRows(c, kind));
    int pages = 0;
    ForEachTablePage(c, kind, [&pages](const CTablePage&) { return ++pages > 0; });
    return pages;
}

std::vector<CPageSection> ReportPageSections(const CReportContent& c) {
    const std::vector<int> counts = SectionPageCounts(c);
    std::vector<CPageSection> pages;
    pages.reserve(static_cast<size_t>(ReportPageCount(counts)));
    // Overview pages carry their page index; table pages carry -1 there.
    for (int i = 0; i < counts[0]; ++i) pages.push_back({SECTION_OVERVIEW, 0, 0, false, i});
    for (size_t i = 1; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        const int kind = static_cast<int>(i) + 1;
        const size_t start = pages.size();
        ForEachTablePage(c, kind, [&pages, kind](const CTablePage& p) {
            pages.push_back({kind, p.first, p.rows, p.carried, -1});
            return true;
        });
        // A levelling table's closing block alone.
        while (pages.size() - start < static_cast<size_t>(counts[i]))
            pages.push_back({kind, SectionRows(c, kind), 0, false, -1});
    }
    return pages;
}

int ReportPageCount(const std::vector<int>& counts) {
    int n = 0;
    for (int q : counts) n += q;
    return n;
}

CPageSection LocatePage(const CReportContent& c, const std::vector<int>& counts, int page, int previousFirstRow) {
    CPageSection s;
    // Page numbers are 1-based. With counts {2, 3, 0, …}, pages 1–2 are overview pages 0–1 and
    // pages 3–5 are pages 0–2 of section kind 2.
    int start = 1;  // first page of section i
    for (size_t i = 0; i < counts.size(); ++i) {
        if (page >= start && page < start + counts[i]) {
            const int offset = page - start;
            if (i == 0) {
                s.kind = SECTION_OVERVIEW;
                s.overviewPage = offset;
                s.firstRow = 0;
            } else {
                s.kind = static_cast<int>(i) + 1;
                // A page after the last row holds a levelling table's closing block alone.
                const CTablePage t = LocateTablePage(c, s.kind, offset);
                s.firstRow = t.first;
                s.rows = t.rows;
                s.carried = t.carried;
            }
            return s;
        }
        start += counts[i];
    }
    // A page past the end of the report falls back to the overview and keeps the caller's previous
    // first row.
    s.kind = SECTION_OVERVIEW;
    s.firstRow = previousFirstRow;
    return s;
}
