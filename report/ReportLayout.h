// The report's page geometry and pagination.
//
// The report is laid out on a logical page that matches the default printer's paper, so that the screen
// shows what the printer produces. Logical units are those of a mapping mode (twips, 1/1440 inch, in the
// report's own use; 0.1 mm and 0.001 inch are handled by the same code) with y growing upwards: page
// content lies at negative y below the top edge. Pixels are reached only through CPageMapper
// (ReportPainter.h), never through a mirrored scale.
//
// Plain C++ without Qt.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct CPagePoint {
    int x = 0, y = 0;
};
struct CPageSize {
    int cx = 0, cy = 0;
};
// A rectangle in logical units: top above bottom, so the height (bottom - top) is negative.
struct CPageRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    void Offset(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    bool operator==(const CPageRect&) const = default;
};

// The mapping modes of the report layout, with their logical units.
enum : int {
    kMapLoMetric = 2,   // 0.1 mm
    kMapHiEnglish = 5,  // 0.001 inch
    kMapTwips = 6,      // 1/1440 inch
};
// Logical units per inch of a mapping mode (twips for any other value).
int LogicalUnitsPerInch(int mapMode);

// a * b / c with a 64-bit product, rounded half away from zero; 0 when c is 0.
int MulDivRound(int a, int b, int c);

// Zoom modes of the report.
enum : int {
    kFitHeight = 0,
    kFitWidth = 1,
    kZoomPercent = 2,
};

// The page geometry of the report view, in logical units unless named otherwise.
struct CReportGeometry {
    // The margins and the default paper metrics of the mapping mode.
    explicit CReportGeometry(int mapMode = kMapTwips);

    int m_MapMode = kMapTwips;
    CPageSize m_PaperSize;         // paper width and height
    CPageSize m_PrintableSize;     // printable area width and height
    CPageSize m_PrintableSizeDev;  // printable area in printer device units
    CPagePoint m_PrintableOffset;  // printable area's offset from the paper's corner (y negative)
    CPagePoint m_PhysicalOffset;   // the same in printer device units
    CPageRect m_ClientRectLP;      // the view's client area in logical units
    CPageRect m_ClientRect;        // the view's client area in pixels
    CPageSize m_PageGap;           // the gap around the page on screen: 1 cm by 1 cm
    CPageRect m_PaperRect;         // the paper within the layout
    CPageRect m_PrintableRect;     // the printable area within the layout
    CPageRect m_PageExtent;        // the whole layout: paper plus gap
    int m_HalfGapY = 0;
    int m_HalfGapX = 0;
    CPagePoint m_WindowOrg;        // minus the printable area's top-left corner
    CPageRect m_Margins;           // margins inside the paper: left, top, right, bottom amounts
    CPageRect m_LayoutRect;        // left and top of the client area; right, bottom the paper size

    // A4 metrics of the mapping mode, for when no printer tells its own (twips: paper 11904 x 16834,
    // printable 11520 x 16032 at (168, -96)). Another mode leaves the fields unchanged.
    void SetDefaultPaperMetrics();
    // Metrics of a printer's paper: its size and the printable area's margins in points (1/72 inch), and
    // its resolution in dots per inch.
    void SetPrinterMetrics(double paperWidthPt, double paperHeightPt, double leftPt, double topPt, double rightPt,
                           double bottomPt, int resolution);
    // The layout for a client area of the given pixel size and resolution: the client rectangles, the
    // gap, the layout rectangle and the page rectangles.
    void Layout(int clientWidthPx, int clientHeightPx, int dpiX, int dpiY);
    // m_PageExtent, m_PaperRect, m_PrintableRect and m_WindowOrg from m_LayoutRect, the metrics and the gap.
    void CalcPageRects();
    // The three page rectangles relative to the printable area's top-left corner: the paper, the
    // printable area (left and top 0) and the paper inset by the margins.
    void GetPageRects(CPageRect* margins, CPageRect* paper, CPageRect* printable) const;
    // The paper relative to the printable area's top-left corner, from the metrics alone (what
    // GetPageRects gives as the paper once a layout was made).
    CPageRect PaperOnPage() const {
        return {-m_PrintableOffset.x, -m_PrintableOffset.y, m_PaperSize.cx - m_PrintableOffset.x,
                -m_PaperSize.cy - m_PrintableOffset.y};
    }
    // The layout's total scroll size in logical units for a zoom mode (both positive).
    CPageSize ScrollTotal(int fitMode, int zoomPercent) const;
    // Pixels per logical unit on screen for a zoom mode, the client's pixel size and resolution.
    double PixelsPerUnit(int fitMode, int zoomPercent, int clientWidthPx, int clientHeightPx, int dpi) const;
};

// ---- pagination ----

// Section kinds, as the pages number them.
enum : int {
    SECTION_OVERVIEW = 1,
    SECTION_DIRECTIONS = 2,
    SECTION_DISTANCES = 3,
    SECTION_TRIG_HEIGHTS = 4,
    SECTION_LEVELLING = 5,
    SECTION_POINT_ERRORS = 6,
    SECTION_HEIGHT_RESULTS = 7,
    SECTION_RELATIVE_ERRORS = 8,
    SECTION_CONTROL_POINTS = 9,
    SECTION_CLOSURE = 10,
    SECTION_CUSTOM = 11,  // user-defined table t is kind 11 + t
};
// Rows of a table section or closure lines per page (a page holds fewer where a block of rows that
// belong together would otherwise be cut; see LocateTablePage).
inline constexpr int kReportRowsPerPage = 37;
// User-defined tables the report can show.
inline constexpr int kMaxReportCustomTables = 10;

class CBreskDoc;
struct CReportTables;

// What the report's pages are made of: the document (header, points, results, closure lines), the row
// tables, the printable area's height (negative) and the table margin, both in logical units.
struct CReportContent {
    const CBreskDoc* doc = nullptr;
    const CReportTables* tables = nullptr;
    int printableWidth = 11520;
    int printableHeight = -16032;
    int tableMargin = 500;
};

// One line of text of the title page, drawn as a single line in the box from (left, top) to the right
// end of the tables and 300 units down.
struct COverviewLine {
    std::string text;
    int left = 0;
    int top = 0;
};
// The title page's lines and where its known heights go: how many heights each overview page holds and
// the number of overview pages (1 when the list fits the first page).
//
// The header fields stand one per 600 units from 1800 below the top. A field wider than the tables
// goes on over further lines of 300, set in under its value, and pushes what follows down; the further
// lines of all fields together are limited to what leaves the result lines and the heading of the
// known heights above the footer, and a field's last line allowed holds the rest of it (the painter
// narrows it). The result lines follow, one per 600.
struct COverviewLayout {
    std::vector<COverviewLine> lines;  // the header fields and the result lines of the first page
    int heightsTop = 0;                // units below the top where the known heights start
    std::vector<int> firstHeight;      // per overview page: index of its first known height
    std::vector<int> heightCount;      // per overview page: how many it shows
    int knownHeights = 0;              // the known heights listed (0 without a height result)
    int Pages() const { return static_cast<int>(firstHeight.size()); }
};
COverviewLayout LayoutOverview(const CReportContent& content);

// The width of a line of text in the report's page font by the widths of 宋体 (an em of 216 units for
// a Chinese character, half of it for ASCII), which the pages are laid out with.
int ReportTextWidth(const std::string& text);
// The text cut into lines of at most `width` units (ReportTextWidth), the first `firstWidth`: between
// characters, before a word of ASCII letters and digits where the line holds more than that word, the
// blanks at a break left out. With maxLines above 0 the last line allowed holds the rest of the text
// whatever its width. An empty text is one empty line.
std::vector<std::string> WrapReportText(const std::string& text, int firstWidth, int width, int maxLines = 0);

// The header fields of the title page as label and value ("[控制网概况]" a label without a value).
std::vector<std::pair<std::string, std::string>> OverviewHeaderFields(const CBreskDoc& doc);
// The title lines of the first overview page below the header fields (grade lines, maximum errors,
// unit-weight errors), in order.
std::vector<std::string> OverviewResultLines(const CBreskDoc& doc);

// Pages of each section with the report settings' switches applied: [0] the overview, [1..8] the eight
// row tables in kind order, [9] the closure report, [10 + t] user-defined table t (only while the
// report shows them). A levelling table whose closing block does not fit below its last row gets one
// more page for it; known heights that do not fit the title page continue on further overview pages.
std::vector<int> SectionPageCounts(const CReportContent& content);

// One page of a table section or of the closure report (kind 2..10, or 11 + t): its first row, how many
// rows it shows from there, and whether that first row repeats the last row of the page before.
struct CTablePage {
    int first = 0;
    int rows = 0;
    bool carried = false;
};
// Page `index` (0-based) of a table section; past its last row {rows of the section, 0}.
//
// Pages hold 37 rows, except where rows belong together across a row boundary:
// - the height results: a station row and the target row below it (whose correction and corrected
//   difference stand between the two) stay on one page; a page that would end on a station row ends
//   one row earlier, and the blank row that separates two observations never opens a page;
// - a user-defined two-point table: a row without a first point (the target row that the column shift
//   filled) stays with the point row above it;
// - a levelling notebook: each row's section values stand between it and the row above, so every page
//   after the first starts with the point the page before ended on (without its section values again).
// - the closure report: the lines of one condition, which end with a rule of "=", stay on one page.
// A block longer than a page is cut where the page is full.
CTablePage LocateTablePage(const CReportContent& content, int kind, int index);
// The pages a table section's rows take (a levelling table's page for its closing block alone not
// counted).
int TablePageCount(const CReportContent& content, int kind);
// The number of pages: the sum of the section counts.
int ReportPageCount(const std::vector<int>& counts);
struct CPageSection;
// Every page of the report in order with its section, as LocatePage gives it page by page, found in one
// pass over the sections: for work that goes through all the pages (printing), where locating each page
// afresh would walk the tables with blocks over and over.
std::vector<CPageSection> ReportPageSections(const CReportContent& content);

// The section a page shows.
struct CPageSection {
    int kind = SECTION_OVERVIEW;
    int firstRow = 0;       // first row (or closure line) on the page
    int rows = 0;           // rows (or closure lines) the page shows from the first
    bool carried = false;   // the first row repeats the last row of the page before (LocateTablePage)
    int overviewPage = -1;  // for an overview page, which one (0 the title page); -1 otherwise
};
// The section of page (1-based) and its first row. A page beyond every section gives the overview kind
// with overviewPage -1 and firstRow unchanged from `previousFirstRow`.
CPageSection LocatePage(const CReportContent& content, const std::vector<int>& counts, int page,
                        int previousFirstRow = 0);
// Whether a levelling table's closing block fits below rowsOnPage rows of a page, above the footer.
bool ClosingBlockFits(const CReportContent& content, int rowsOnPage);
class CCustomReportTable;
// User-defined table t (0-based) of the content, or null when the report has no such table.
const CCustomReportTable* CustomTable(const CReportContent& content, int t);
// Rows of a section (kind 2..10, or 11 + t).
int SectionRows(const CReportContent& content, int kind);
