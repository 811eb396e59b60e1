// The report's page geometry, its pagination, the display lists of its pages and their painting.
#include "ReportFixture.h"
#include "ReportItems.h"
#include "ReportLayout.h"
#include "ReportPage.h"
#include "ReportPainter.h"
#include "TestUtil.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <tuple>

using netfix::Obs;
using netfix::Point;

// ---- geometry ----

TEST(ReportGeometry, DefaultPaperAndPageRects) {
    CReportGeometry g;  // twips, no printer: A4
    g.Layout(800, 600, 96, 96);
    EXPECT_EQ(g.m_PageGap.cx, 567);  // 1 cm
    EXPECT_EQ(g.m_HalfGapX, 283);
    EXPECT_EQ(g.m_PrintableRect, (CPageRect{451, -379, 11971, -16411}));
    EXPECT_EQ(g.m_WindowOrg.x, -451);
    EXPECT_EQ(g.m_WindowOrg.y, 379);
    EXPECT_EQ(g.m_PageExtent, (CPageRect{0, 0, 12471, -17401}));
    CPageRect margins, paper, printable;
    g.GetPageRects(&margins, &paper, &printable);
    EXPECT_EQ(printable, (CPageRect{0, 0, 11520, -16032}));
    EXPECT_EQ(paper, (CPageRect{-168, 96, 11736, -16738}));
    EXPECT_EQ(margins, (CPageRect{76, -148, 11492, -16436}));
    EXPECT_EQ(CReportGeometry().PaperOnPage(), paper);

    // The other mapping modes' A4 and margins.
    CReportGeometry lo(kMapLoMetric), hi(kMapHiEnglish);
    EXPECT_EQ(lo.m_PaperSize.cx, 2160);
    EXPECT_EQ(lo.m_PrintableOffset.y, -30);
    EXPECT_EQ(lo.m_Margins, (CPageRect{254, 254, 254, 254}));
    EXPECT_EQ(hi.m_PrintableSize.cy, 10333);
    EXPECT_EQ(hi.m_Margins, (CPageRect{1000, 1000, 1000, 1000}));

    // A printer's A4 with 12 pt margins, at 600 dpi.
    g.SetPrinterMetrics(595.28, 841.89, 12, 12, 12, 12, 600);
    EXPECT_EQ(g.m_PaperSize.cx, 11906);
    EXPECT_EQ(g.m_PaperSize.cy, 16838);
    EXPECT_EQ(g.m_PrintableOffset.x, 240);
    EXPECT_EQ(g.m_PrintableOffset.y, -240);
    EXPECT_EQ(g.m_PrintableSize.cx, 11426);
    EXPECT_EQ(g.m_PhysicalOffset.x, 100);
    EXPECT_EQ(g.m_PrintableSizeDev.cx, 4761);
}

// The scroll totals of the zoom modes for an 800 x 600 client at 96 dpi, rounded as MulDiv rounds.
TEST(ReportGeometry, ScrollTotalsByZoom) {
    CReportGeometry g;
    g.Layout(800, 600, 96, 96);
    struct Case {
        int fit, percent, cx, cy;
    } cases[] = {
        {kZoomPercent, 75, 9353, 13051}, {kZoomPercent, 150, 18707, 26102}, {kZoomPercent, 100, 12471, 17401},
        {kFitWidth, 0, 12000, 16744},    {kFitHeight, 0, 6450, 9000},
    };
    for (const Case& c : cases) {
        const CPageSize t = g.ScrollTotal(c.fit, c.percent);
        EXPECT_EQ(t.cx, c.cx) << c.fit << " " << c.percent;
        EXPECT_EQ(t.cy, c.cy) << c.fit << " " << c.percent;
    }
    // A very wide window fitted to the height: the width follows from the page, the height is the client's.
    g.Layout(3000, 600, 96, 96);
    EXPECT_EQ(g.ScrollTotal(kFitHeight, 0).cx, 6450);
    EXPECT_EQ(g.ScrollTotal(kFitHeight, 0).cy, 9000);
    EXPECT_EQ(MulDivRound(-7, 1, 2), -4);
    EXPECT_EQ(MulDivRound(7, 1, 0), 0);
}

// ---- pagination ----

namespace {

class PagesTest : public ReportTest {
protected:
    CReportContent Content() {
        CReportContent c;
        c.doc = &doc;
        c.tables = &tables;
        return c;
    }
    std::pair<int, int> Section(int page, int previous = -5) {
        const CReportContent c = Content();
        const CPageSection s = LocatePage(c, SectionPageCounts(c), page, previous);
        return {s.kind, s.firstRow};
    }
    int PageCount() { return ReportPageCount(SectionPageCounts(Content())); }
    CReportPage Page(int page) { return BuildReportPage(Content(), page); }
    void AddCustom(int kind, std::vector<std::string> items, int rows) {
        CReportTemplate tpl{"水准测量记录", kind, std::move(items)};
        tables.m_CustomTables.push_back(MakeCustomReportTable(tpl));
        for (int r = 0; r < rows; ++r) {
            Cells row(tables.m_CustomTables.back()->m_Columns.size(), std::to_string(r));
            row[0] = "P";
            row[0] += std::to_string(r);
            tables.m_CustomTables.back()->m_Rows.push_back(row);
        }
        tables.m_ShowCustomTables = true;
    }
};

const CPageText* FindText(const CReportPage& p, const std::string& text) {
    for (const CPageText& t : p.texts)
        if (t.text == text) return &t;
    return nullptr;
}
std::vector<const CPageRule*> RulesAt(const CReportPage& p, int y) {
    std::vector<const CPageRule*> out;
    for (const CPageRule& r : p.rules)
        if (r.y1 == y && r.y2 == y) out.push_back(&r);
    return out;
}
// Everything drawn stays above the footer rule, except the footer itself.
void ExpectAboveFooter(const CReportPage& p, int Hp = -16032) {
    const std::string footer = "第 " + std::to_string(p.page) + " 页,共 " + std::to_string(p.pageCount) + " 页";
    for (const CPageText& t : p.texts)
        if (t.text != footer) {
            EXPECT_GE(t.rect.bottom, Hp + 500) << "page " << p.page << ": " << t.text;
        }
    for (const CPageRule& r : p.rules) EXPECT_GE(std::min(r.y1, r.y2), Hp + 500) << "page " << p.page;
}

}  // namespace

// Pages of 37 rows: 37 rows take one page, 38 two; the user tables follow; beyond the end the overview
// kind with the first row left as it was.
TEST_F(PagesTest, PageSections) {
    tables.m_DirectionRows.resize(37);
    tables.m_DistanceRows.resize(38);
    AddCustom(kOnePointTable, {"坐标X"}, 1);
    AddCustom(kOnePointTable, {"坐标Y"}, 1);
    SetPoints({Point("A", 10)});
    const std::pair<int, int> expected[] = {{1, 0}, {2, 0}, {3, 0}, {3, 37}, {11, 0}, {12, 0}, {1, -5}};
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(Section(p), expected[p - 1]) << "page " << p;
    EXPECT_EQ(PageCount(), 6);

    // The observation tables switched off.
    g_Obserchk = 0;
    EXPECT_EQ(Section(2), (std::pair<int, int>{11, 0}));
    EXPECT_EQ(PageCount(), 3);
    // The user tables switched off.
    tables.m_ShowCustomTables = false;
    EXPECT_EQ(PageCount(), 1);
    // No title page and nothing else: no page at all, page 1 shows the overview kind.
    g_Cllectchk = 0;
    EXPECT_EQ(PageCount(), 0);
    EXPECT_EQ(Section(1).first, SECTION_OVERVIEW);
    // The empty page shown then counts itself in its footer.
    EXPECT_NE(FindText(Page(1), "第 1 页,共 1 页"), nullptr);
    // The closure report counts its lines.
    g_Errorchk = 1;
    doc.m_ClosureLines.assign(40, "line");
    EXPECT_EQ(PageCount(), 2);
    EXPECT_EQ(Section(2), (std::pair<int, int>{10, 37}));
}

// A table page: the header row and a grid of 37 body rows, whatever the rows on the page; outer rules
// thick; the cells and headers inset 50 from their column's rules; the footer.
TEST_F(PagesTest, TablePageGrid) {
    SetPoints({Point("A", 10)});
    for (int i = 0; i < 5; ++i) tables.m_DirectionRows.push_back({"A", "B" + std::to_string(i), "1.000000", "0.50", "1.000050", ""});
    const CReportPage p = Page(2);
    EXPECT_EQ(p.section.kind, SECTION_DIRECTIONS);
    EXPECT_EQ(p.pageCount, 2);
    const int M = 500, Wi = 11520 - 1000;
    for (int z = 0; z <= 38; ++z) {
        const auto rules = RulesAt(p, -1800 - 350 * z);
        ASSERT_EQ(rules.size(), 1u) << z;
        EXPECT_EQ(rules[0]->x1, M);
        EXPECT_EQ(rules[0]->x2, 11520 - M);
        EXPECT_EQ(rules[0]->width, z == 0 || z == 38 ? kThickRule : 0) << z;
    }
    int verticals = 0;
    for (const CPageRule& r : p.rules)
        if (r.x1 == r.x2) {
            ++verticals;
            EXPECT_EQ(r.y1, -1800);
            EXPECT_EQ(r.y2, -1800 - 350 * 38);
            EXPECT_EQ(r.width, r.x1 == M || r.x1 == 11520 - M ? kThickRule : 0) << r.x1;
        }
    EXPECT_EQ(verticals, 7);
    const CPageText* cell = FindText(p, "B4");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rect, (CPageRect{M + Wi / 6 + 50, -2150 - 350 * 4, M + Wi * 2 / 6 - 50, -2500 - 350 * 4}));
    EXPECT_EQ(cell->flags, kTextLine);
    const CPageText* header = FindText(p, "方向值(dms)");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->rect, (CPageRect{M + 3506 + 50, -1800, M + 5260 - 50, -2150}));
    EXPECT_EQ(header->font, kFontHeader);
    ASSERT_NE(FindText(p, "[方向观测成果表]"), nullptr);
    const CPageText* footer = FindText(p, "第 2 页,共 2 页");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->rect, (CPageRect{0, -15632, 11520, -16032}));
    EXPECT_EQ(RulesAt(p, -15532).size(), 1u);
    ExpectAboveFooter(p);
}

// The height results: the correction and corrected difference stand half a row above the target row,
// and the rules of their columns are raised by half a row too.
TEST_F(PagesTest, HeightResultPageHalfRows) {
    SetPoints({Point("H1", 1)});
    tables.m_HeightResultRows = {{"H1", "", "", "0.0000", "10.0000", "已知点"},
                                 {"P2", "0.0010", "1.0010", "0.0040", "11.0000", ""},
                                 {},
                                 {"P2", "", "", "0.0040", "11.0000", ""},
                                 {"P3", "-0.0020", "0.9980", "0.0080", "12.0000", ""}};
    const CReportPage p = Page(2);
    ASSERT_EQ(p.section.kind, SECTION_HEIGHT_RESULTS);
    const int M = 500, Wi = 10520;
    EXPECT_EQ(FindText(p, "P2")->rect.top, -2150 - 350);
    EXPECT_EQ(FindText(p, "0.0010")->rect.top, -350 - 2000);   // row 1, half a row up
    EXPECT_EQ(FindText(p, "-0.0020")->rect.top, -350 * 4 - 2000);
    EXPECT_EQ(FindText(p, "0.0080")->rect.top, -2150 - 350 * 4);  // not a raised column
    for (int z = 1; z <= 37; ++z) {
        const int y = -1800 - 350 * z;
        const int mid = z < 2 ? y : y + 175;
        bool left = false, right = false, middle = false;
        for (const CPageRule& r : p.rules) {
            if (r.y1 != r.y2) continue;
            left |= r.y1 == y && r.x1 == M && r.x2 == M + Wi / 6;
            right |= r.y1 == y && r.x1 == M + Wi / 2 && r.x2 == 11520 - M;
            middle |= r.y1 == mid && r.x1 == M + Wi / 6 && r.x2 == M + Wi / 2;
        }
        EXPECT_TRUE(left && right && middle) << z;
    }
    // Row 0 of the raised columns stays below the header row.
    tables.m_HeightResultRows[0].m_Correction = "x";
    EXPECT_EQ(FindText(Page(2), "x")->rect.top, -2050);
}

// A levelling notebook: below the last row the end heights, the misclosure and length lines and the
// signatures in a thick box; when the last page is too full for it, the block stands on a further page,
// which the page count includes.
TEST_F(PagesTest, LevellingClosingBlock) {
    SetPoints({Point("BM1", 1, 0, 0, 10.5), Point("P1", 0), Point("BM2", 1, 0, 0, 12.25)});
    doc.m_NetProperty.m_Computer = "郑秀兰";
    doc.m_NetProperty.m_Recorder = "马晓东";
    doc.m_NetProperty.m_Remark = "四等,A-07,1-12";
    doc.m_ClosureLines = {"1、几何条件:附合水准", "路径：[BM1-P1-BM2]", "高差闭合差=3.2(mm),限差=20.0(mm)",
                          "路线长度=2.400(km)", "====="};
    const std::vector<std::string> items = {"测段距离m", "测段高差m", "高差改正数m", "高差平差值m", "高程H"};
    struct Case {
        int rows;
        int pages;          // pages of the table
        int blockZ;         // rows above the block on its page
    } cases[] = {{30, 1, 30}, {34, 1, 34}, {35, 2, 0}, {36, 2, 0}, {37, 2, 0}, {73, 3, 0}, {38, 2, 2}, {70, 2, 34}};
    for (const Case& c : cases) {
        tables.m_CustomTables.clear();
        AddCustom(kLevellingTable, items, c.rows);
        // The title page and the closure report come first.
        ASSERT_EQ(PageCount(), 2 + c.pages) << c.rows;
        const int last = 2 + c.pages;
        const CReportPage p = Page(last);
        EXPECT_EQ(p.section.kind, SECTION_CUSTOM);
        const int d = 350 * c.blockZ;
        const CPageText* start = FindText(p, "起点高程 BM1 = 10.5000(m)");
        ASSERT_NE(start, nullptr) << c.rows;
        EXPECT_EQ(start->rect.top, -2200 - d) << c.rows;
        ASSERT_NE(FindText(p, "终点高程 BM2 = 12.2500(m)"), nullptr);
        ASSERT_NE(FindText(p, "高差闭合差=3.2(mm),限差=20.0(mm)"), nullptr);
        ASSERT_NE(FindText(p, "路线长度=2.400(km)"), nullptr);
        EXPECT_EQ(FindText(p, "计算者：郑秀兰")->rect.bottom, -3600 - d);
        ASSERT_NE(FindText(p, "检查者：马晓东"), nullptr);
        EXPECT_EQ(RulesAt(p, -3250 - d).size(), 1u);
        EXPECT_EQ(RulesAt(p, -3250 - d)[0]->width, kThickRule);
        // The grid stops at the last row; nothing passes the footer rule on any page.
        for (const CPageRule& r : p.rules)
            if (r.x1 == r.x2 && r.x1 != 500 && r.x1 != 11020) {
                EXPECT_EQ(r.y2, -2150 - d) << c.rows;
            }
        for (int page = 3; page <= last; ++page) ExpectAboveFooter(Page(page));
        // The notebook's header from the remark.
        ASSERT_NE(FindText(p, "等级:四等"), nullptr);
        ASSERT_NE(FindText(p, "手簿编号:A-07"), nullptr);
        ASSERT_NE(FindText(p, "起止页数:1-12"), nullptr);
        ASSERT_NE(FindText(p, "水准测量记录"), nullptr);
        if (c.pages > 1 && c.blockZ == 0) {
            // The page before holds rows up to the last and no block.
            const CReportPage before = Page(last - 1);
            EXPECT_EQ(FindText(before, "计算者：郑秀兰"), nullptr) << c.rows;
            EXPECT_NE(FindText(before, "P" + std::to_string(c.rows - 1)), nullptr) << c.rows;
        }
    }
    // With three closure lines or fewer the lines are not looked for.
    doc.m_ClosureLines.resize(3);
    const CReportPage last = Page(PageCount());
    EXPECT_NE(FindText(last, "计算者：郑秀兰"), nullptr);
    EXPECT_EQ(FindText(last, "高差闭合差=3.2(mm),限差=20.0(mm)"), nullptr);
}

namespace {

// The width a line of text takes at the report's character height of 216: a full width for a Chinese
// character, about half of it for the others.
int TextWidth(const std::string& text) {
    int w = 0;
    for (unsigned char ch : text)
        if (ch < 0x80) w += 120;
        else if (ch >= 0xC0) w += 216;
    return w;
}

// No line of text lies on a horizontal rule: the band of each single-line text (its centre ± half the
// character height) is crossed by no rule drawn under the text's width.
void ExpectNoTextOnARule(const CReportPage& p) {
    for (const CPageText& t : p.texts) {
        if (!(t.flags & kTextSingleLine) || t.text.empty()) continue;
        const int centre = (t.rect.top + t.rect.bottom) / 2;
        const int w = TextWidth(t.text);
        const int left = t.flags & kTextCenter ? (t.rect.left + t.rect.right - w) / 2 : t.rect.left;
        for (const CPageRule& r : p.rules) {
            if (r.y1 != r.y2 || std::max(r.x1, r.x2) <= left || std::min(r.x1, r.x2) >= left + w) continue;
            EXPECT_FALSE(r.y1 < centre + 108 && r.y1 > centre - 108)
                << "page " << p.page << ": “" << t.text << "” on the rule at " << r.y1;
        }
    }
}

// The texts of a page's body row z (0-based) whose cells stand at that row, raised ones included.
bool RowShown(const CReportPage& p, const std::string& name, int z) {
    for (const CPageText& t : p.texts)
        if (t.text == name && t.rect.top == -2150 - 350 * z) return true;
    return false;
}

}  // namespace

// The height results keep the station row and its target row on one page: the page ends one row early
// where a station row would be its last, a blank separator never opens a page, and nothing stands on
// the header rule. The rows of every block are shown once; the footers count the pages.
TEST_F(PagesTest, HeightResultBlocksStayOnOnePage) {
    SetPoints({Point("H1", 1)});
    // Blocks of one or two rows (a lone row, or a station and its target) with blank rows between.
    auto build = [this](const std::vector<int>& blocks) {
        tables.m_HeightResultRows.clear();
        int n = 0;
        for (int size : blocks) {
            if (!tables.m_HeightResultRows.empty()) tables.m_HeightResultRows.push_back({});
            const std::string s = std::to_string(n++);
            tables.m_HeightResultRows.push_back({"S" + s, "", "", "0.0040", "11.0000", ""});
            if (size == 2) tables.m_HeightResultRows.push_back({"T" + s, "0.001" + s, "1.00" + s, "0.0040", "12.0000", ""});
        }
    };
    struct Case {
        const char* what;
        std::vector<int> blocks;
        std::vector<std::pair<int, int>> pages;  // first row and rows shown of each page of the table
    };
    const std::vector<int> twelve(12, 2), thirteen(13, 2);
    std::vector<int> exact{1};  // a lone row, then twelve blocks: the page's last row ends a block
    exact.insert(exact.end(), 13, 2);
    const Case cases[] = {
        {"twelve blocks, 35 rows", twelve, {{0, 35}}},
        {"a station on the last row goes over with its target", thirteen, {{0, 36}, {36, 2}}},
        {"a block filling the page exactly", exact, {{0, 37}, {38, 2}}},
        {"a hundred blocks", std::vector<int>(100, 2), {{0, 36}, {36, 36}, {72, 36}, {108, 36}, {144, 36},
                                                        {180, 36}, {216, 36}, {252, 36}, {288, 11}}},
    };
    for (const Case& c : cases) {
        build(c.blocks);
        const CReportContent content = Content();
        const int pages = TablePageCount(content, SECTION_HEIGHT_RESULTS);
        ASSERT_EQ(pages, static_cast<int>(c.pages.size())) << c.what;
        ASSERT_EQ(PageCount(), 1 + pages) << c.what;
        std::vector<int> seen(tables.m_HeightResultRows.size(), 0);
        for (int i = 0; i < pages; ++i) {
            const CTablePage tp = LocateTablePage(content, SECTION_HEIGHT_RESULTS, i);
            EXPECT_EQ(std::make_pair(tp.first, tp.rows), c.pages[i]) << c.what << ", page " << i;
            for (int r = tp.first; r < tp.first + tp.rows; ++r) ++seen[r];
            const CReportPage p = Page(2 + i);
            ASSERT_EQ(p.section.kind, SECTION_HEIGHT_RESULTS);
            EXPECT_EQ(p.section.firstRow, tp.first);
            ExpectNoTextOnARule(p);
            ExpectAboveFooter(p);
            EXPECT_NE(FindText(p, "第 " + std::to_string(2 + i) + " 页,共 " + std::to_string(1 + pages) + " 页"), nullptr);
            // The page opens with a station row.
            EXPECT_EQ(tables.m_HeightResultRows[tp.first].m_Point[0], 'S') << c.what << ", page " << i;
        }
        for (size_t r = 0; r < seen.size(); ++r)
            EXPECT_EQ(seen[r], tables.m_HeightResultRows[r].m_Point.empty() ? seen[r] : 1) << c.what << ", row " << r;
        EXPECT_EQ(LocateTablePage(content, SECTION_HEIGHT_RESULTS, pages).rows, 0);
    }
    // The target of the station that went over stands under it at the top of the next page, its raised
    // values between the two rows.
    build(thirteen);
    const CReportPage second = Page(3);
    EXPECT_TRUE(RowShown(second, "S12", 0));
    EXPECT_TRUE(RowShown(second, "T12", 1));
    EXPECT_EQ(FindText(second, "0.00112")->rect.top, -350 - 2000);
    EXPECT_EQ(FindText(Page(2), "S12"), nullptr);
}

// The closure report keeps the lines of a condition, from its serial to its rule of "=", on one page:
// no page ends on a serial alone or opens with the rule that ends a block; a block longer than a page is
// cut where the page is full. Every line is shown once and the footers count the pages.
TEST_F(PagesTest, ClosureBlocksStayOnOnePage) {
    SetPoints({Point("A", 10)});
    g_Cllectchk = 0;
    auto build = [this](const std::vector<int>& blocks) {
        doc.m_ClosureLines.clear();
        for (size_t b = 0; b < blocks.size(); ++b) {
            doc.m_ClosureLines.push_back("序号:<" + std::to_string(b + 1) + ">");
            for (int k = 2; k < blocks[b]; ++k) doc.m_ClosureLines.push_back("几何条件:" + std::to_string(b + 1));
            doc.m_ClosureLines.push_back(std::string(94, '='));
        }
    };
    struct Case {
        const char* what;
        std::vector<int> blocks;                 // lines of each block
        std::vector<std::pair<int, int>> pages;  // first line and lines shown of each page
    };
    const std::vector<int> six(6, 6);
    auto with = [](std::vector<int> v, std::initializer_list<int> more) {
        v.insert(v.end(), more);
        return v;
    };
    const Case cases[] = {
        {"six blocks, 36 lines", six, {{0, 36}}},
        {"a serial that would end the page alone", with(six, {2}), {{0, 36}, {36, 2}}},
        {"a rule that would open the next page", with({5, 6, 6, 6, 6, 6}, {3}), {{0, 35}, {35, 3}}},
        {"blocks filling the page exactly", with({7, 6, 6, 6, 6, 6}, {6}), {{0, 37}, {37, 6}}},
        {"a block longer than a page", {6, 40, 6}, {{0, 6}, {6, 37}, {43, 9}}},
    };
    for (const Case& c : cases) {
        build(c.blocks);
        const CReportContent content = Content();
        const int pages = TablePageCount(content, SECTION_CLOSURE);
        ASSERT_EQ(pages, static_cast<int>(c.pages.size())) << c.what;
        ASSERT_EQ(PageCount(), pages) << c.what;
        std::vector<int> seen(doc.m_ClosureLines.size(), 0);
        for (int i = 0; i < pages; ++i) {
            const CTablePage tp = LocateTablePage(content, SECTION_CLOSURE, i);
            EXPECT_EQ(std::make_pair(tp.first, tp.rows), c.pages[i]) << c.what << ", page " << i;
            const CReportPage p = Page(1 + i);
            ASSERT_EQ(p.section.kind, SECTION_CLOSURE);
            int shown = 0;
            for (const CPageText& t : p.texts) {
                if (t.rect.top > -2150) continue;  // the title
                if (t.text.rfind("第 ", 0) == 0) continue;  // the footer
                EXPECT_EQ(t.text, doc.m_ClosureLines[tp.first + shown]) << c.what << ", page " << i;
                EXPECT_EQ(t.rect.top, -2150 - 350 * shown);
                ++seen[tp.first + shown++];
            }
            EXPECT_EQ(shown, tp.rows) << c.what << ", page " << i;
            EXPECT_NE(FindText(p, "第 " + std::to_string(1 + i) + " 页,共 " + std::to_string(pages) + " 页"), nullptr);
        }
        EXPECT_EQ(seen, std::vector<int>(seen.size(), 1)) << c.what;
    }
}

// The tables without such blocks keep 37 rows a page, a separator row at the top of a page included.
TEST_F(PagesTest, OtherTablesKeepThirtySevenRowsAPage) {
    SetPoints({Point("A", 10)});
    for (int i = 0; i < 80; ++i)
        tables.m_DirectionRows.push_back(i % 4 == 3 ? CDirectionRow{} : CDirectionRow{"A", "B", "1.0", "", "", ""});
    for (int i = 0; i < 40; ++i) tables.m_ControlPointRows.push_back({"P" + std::to_string(i), "1", "2", "3", ""});
    const CReportContent c = Content();
    for (int kind : {SECTION_DIRECTIONS, SECTION_CONTROL_POINTS}) {
        const int rows = SectionRows(c, kind);
        ASSERT_EQ(TablePageCount(c, kind), (rows + 36) / 37) << kind;
        for (int i = 0; i * 37 < rows; ++i) {
            const CTablePage tp = LocateTablePage(c, kind, i);
            EXPECT_EQ(tp.first, 37 * i);
            EXPECT_EQ(tp.rows, std::min(37, rows - 37 * i));
        }
    }
    // Direction row 74 is a separator; it still opens the third page.
    EXPECT_EQ(LocateTablePage(c, SECTION_DIRECTIONS, 2).first, 74);
    EXPECT_EQ(PageCount(), 1 + 3 + 2);
}

// A user-defined two-point table: a row without a first point (the target that the column shift put
// there) stays with the point row above it; where every row has its point, pages hold 37 rows.
TEST_F(PagesTest, TwoPointTableKeepsTheShiftedRowWithItsPoint) {
    SetPoints({Point("A", 10)});
    AddCustom(kTwoPointTable, {"方位角", "边长平差值m"}, 0);
    CCustomReportTable& t = *tables.m_CustomTables.back();
    // 25 stations with one observation each: a point row, then the row with its target.
    for (int i = 0; i < 25; ++i) {
        t.m_Rows.push_back({"P" + std::to_string(i), "", "", ""});
        t.m_Rows.push_back({"", "T" + std::to_string(i), "1.000000", "100.0000"});
    }
    const CReportContent c = Content();
    const int kind = SECTION_CUSTOM;
    ASSERT_EQ(TablePageCount(c, kind), 2);
    EXPECT_EQ(LocateTablePage(c, kind, 0).rows, 36);
    EXPECT_EQ(LocateTablePage(c, kind, 1).first, 36);
    EXPECT_EQ(LocateTablePage(c, kind, 1).rows, 14);
    const CReportPage second = Page(3);
    EXPECT_TRUE(RowShown(second, "P18", 0));
    EXPECT_TRUE(RowShown(second, "T18", 1));
    // Points with several observations have no target rows: 37 rows a page.
    t.m_Rows.clear();
    for (int i = 0; i < 50; ++i) t.m_Rows.push_back({"P" + std::to_string(i), "T", "1.000000", "100.0000"});
    EXPECT_EQ(LocateTablePage(c, kind, 1).first, 37);
    EXPECT_EQ(TablePageCount(c, kind), 2);
}

// A levelling notebook: every page after the first starts with the point the page before ended on,
// without the values of the section that ended there, so that each section's values stand between its
// two points on one page and never on the header rule.
TEST_F(PagesTest, LevellingNotebookCarriesItsLastPointOver) {
    SetPoints({Point("BM1", 1, 0, 0, 10.5), Point("BM2", 1, 0, 0, 12.25)});
    AddCustom(kLevellingTable, {"测段距离m", "测段高差m", "高差改正数m", "高差平差值m", "高程H"}, 80);
    // The first point has no section above it: the column shift leaves its section cells empty.
    for (int m = 1; m <= 3; ++m) tables.m_CustomTables.back()->m_Rows[0][m].clear();
    const CReportContent c = Content();
    const int kind = SECTION_CUSTOM;
    // 37 rows, then 36 new rows after the one carried over: 0-36, 36-72, 72-79 and the closing block.
    ASSERT_EQ(TablePageCount(c, kind), 3);
    const std::pair<int, int> expected[] = {{0, 37}, {36, 37}, {72, 8}};
    for (int i = 0; i < 3; ++i) {
        const CTablePage tp = LocateTablePage(c, kind, i);
        EXPECT_EQ(std::make_pair(tp.first, tp.rows), expected[i]) << i;
        EXPECT_EQ(tp.carried, i > 0) << i;
    }
    const CReportPage first = Page(2), second = Page(3);
    EXPECT_EQ(second.section.firstRow, 36);
    EXPECT_TRUE(second.section.carried);
    // Row 36 ends the first page with the values of section 35-36 above it; the second page repeats
    // the point alone, then row 37 with its section's values above it.
    EXPECT_TRUE(RowShown(first, "P36", 36));
    EXPECT_TRUE(RowShown(second, "P36", 0));
    int carried36 = 0, raised37 = 0;
    for (const CPageText& t : second.texts) {
        carried36 += t.text == "36";
        raised37 += t.text == "37" && t.rect.top == -350 - 2000;
    }
    EXPECT_EQ(carried36, 2);  // 高差平差值m and 高程H only
    EXPECT_EQ(raised37, 3);
    for (int page = 2; page <= PageCount(); ++page) {
        ExpectNoTextOnARule(Page(page));
        ExpectAboveFooter(Page(page));
    }
}

// The pages found in one pass (as printing finds them) are the pages located one by one, and build the
// same display lists: a report with a title page continued, tables with and without blocks, a levelling
// notebook whose closing block stands alone, and the closure report with its blocks.
TEST_F(PagesTest, OnePassOverThePagesAgreesWithEachPage) {
    std::vector<CStation> points;
    for (int i = 0; i < 200; ++i) points.push_back(Point(("BM" + std::to_string(i)).c_str(), 1, 0, 0, 10 + i));
    SetPoints(points);
    doc.m_HeightM0 = 0.002;
    for (int i = 0; i < 80; ++i) tables.m_DirectionRows.push_back({"A", "B", "1.0", "", "", ""});
    for (int i = 0; i < 40; ++i) {
        if (i) tables.m_HeightResultRows.push_back({});
        tables.m_HeightResultRows.push_back({"S", "", "", "0.0010", "10.0000", ""});
        if (i % 5) tables.m_HeightResultRows.push_back({"T", "0.0010", "1.0010", "0.0010", "11.0000", ""});
    }
    AddCustom(kLevellingTable, {"测段距离m", "测段高差m", "高差改正数m", "高差平差值m", "高程H"}, 72);
    AddCustom(kTwoPointTable, {"方位角"}, 0);
    for (int i = 0; i < 30; ++i) {
        tables.m_CustomTables.back()->m_Rows.push_back({"P", "", "", ""});
        tables.m_CustomTables.back()->m_Rows.push_back({"", "T", "1.000000", ""});
    }
    // Closure blocks of 3 to 9 lines, each ended by its rule.
    for (int b = 0; b < 20; ++b) {
        doc.m_ClosureLines.push_back("序号:<" + std::to_string(b + 1) + ">");
        doc.m_ClosureLines.insert(doc.m_ClosureLines.end(), 1 + b % 7, "line");
        doc.m_ClosureLines.push_back(std::string(94, '='));
    }
    const CReportContent c = Content();
    const std::vector<int> counts = SectionPageCounts(c);
    const std::vector<CPageSection> sections = ReportPageSections(c);
    ASSERT_EQ(static_cast<int>(sections.size()), ReportPageCount(counts));
    ASSERT_GT(counts[0], 1);
    for (int page = 1; page <= static_cast<int>(sections.size()); ++page) {
        const CPageSection one = LocatePage(c, counts, page), all = sections[page - 1];
        EXPECT_EQ(std::make_tuple(one.kind, one.firstRow, one.rows, one.carried, one.overviewPage),
                  std::make_tuple(all.kind, all.firstRow, all.rows, all.carried, all.overviewPage))
            << "page " << page;
        const CReportPage a = BuildReportPage(c, page), b = BuildReportPage(c, page, &sections);
        EXPECT_EQ(a.pageCount, b.pageCount);
        ASSERT_EQ(a.texts.size(), b.texts.size()) << "page " << page;
        for (size_t i = 0; i < a.texts.size(); ++i) EXPECT_EQ(a.texts[i].text, b.texts[i].text);
        EXPECT_EQ(a.rules.size(), b.rules.size());
    }
    // The levelling notebook's last page holds its closing block alone.
    EXPECT_EQ(sections[counts[0] + counts[1] + counts[6] + counts[9] + counts[10] - 1].rows, 0);
}

// The sample projects as a surveyor adjusts them: no page of their reports has text on a rule, every
// page of the height results opens with a station row, and every page of the closure report with a
// condition's serial and ends with the rule that closes a condition's lines.
TEST_F(PagesTest, SampleReportsKeepTheirBlocks) {
    const std::pair<const char*, int> samples[] = {{"combined", 14}, {"levelling", 6}, {"traverse", 7}, {"triangulation", 11}};
    for (auto [name, pages] : samples) {
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath(std::string("examples/") + name + ".txt")));
        doc.OnCalcMisclosure();
        doc.OnCalcLsq();
        Build();
        ASSERT_EQ(PageCount(), pages) << name << (ui.boxes.empty() ? "" : ui.boxes[0].text);
        for (int page = 1; page <= pages; ++page) {
            const CReportPage p = Page(page);
            ExpectNoTextOnARule(p);
            if (p.section.kind == SECTION_CLOSURE) {
                const std::vector<std::string>& lines = doc.m_ClosureLines;
                const int first = p.section.firstRow, last = first + p.section.rows - 1;
                EXPECT_EQ(lines[first].rfind("序号:<", 0), 0u) << name << ", page " << page;
                EXPECT_EQ(lines[last], std::string(94, '=')) << name << ", page " << page;
            }
            if (p.section.kind != SECTION_HEIGHT_RESULTS) continue;
            const auto& rows = tables.m_HeightResultRows;
            const int r = p.section.firstRow;
            EXPECT_TRUE(r == 0 || rows[r - 1].m_Point.empty()) << name << ", page " << page;
            EXPECT_FALSE(rows[r].m_Point.empty()) << name << ", page " << page;
        }
    }
}

// The title page: the header fields, the result lines of the results that exist, and the known heights
// three to a row, continued on further overview pages when they do not fit.
TEST_F(PagesTest, TitlePage) {
    std::vector<CStation> points;
    for (int i = 0; i < 40; ++i) points.push_back(Point(("BM" + std::to_string(i + 1)).c_str(), 11, 0, 0, 100 + i));
    points.push_back(Point("N1", 0));
    SetPoints(points);
    doc.m_NetProperty.m_Name = "城西控制网";
    doc.m_NetProperty.m_Date = 1700000000;  // 2023-11-14 or 15 by the time zone
    doc.m_PlaneM0 = 1.23;
    doc.m_HeightM0 = 0.0045;
    doc.m_MaxPointError = 0.0123;
    doc.m_MaxInterPointError = 0.015;
    doc.m_MaxSideRatioError = 45000;
    ASSERT_EQ(PageCount(), 2);
    const CReportPage first = Page(1), second = Page(2);
    EXPECT_EQ(first.section.overviewPage, 0);
    EXPECT_EQ(second.section.overviewPage, 1);
    EXPECT_EQ(FindText(first, "控 制 网 平 差 报 告")->font, kFontTitle);
    EXPECT_EQ(FindText(first, "网名：城西控制网")->rect, (CPageRect{500, -3000, 11020, -3300}));
    ASSERT_NE(FindText(first, "计算软件：VeyracTolvane2002"), nullptr);
    int dates = 0;
    for (const CPageText& t : first.texts) dates += t.text.rfind("计算日期：2023-11-1", 0) == 0 && t.text.size() == 25;
    EXPECT_EQ(dates, 1);
    const std::string lines[] = {"平面控制网等级：国家四等，验前单位权中误差：2.5(s)", "高程控制网等级：国家四等",
                                 "控制网中最大误差情况", "最大点位误差 = 0.0123 (m)", "最大点间误差 = 0.0150(m)",
                                 "最大边长比例误差 = 45000", "平面网验后单位权中误差 = 1.23 (s)",
                                 "每公里高差中误差 = 4.50 (mm)"};
    for (int q = 0; q < 8; ++q) {
        const CPageText* t = FindText(first, lines[q]);
        ASSERT_NE(t, nullptr) << lines[q];
        EXPECT_EQ(t->rect.top, -7200 - 600 * q) << lines[q];
    }
    // The known heights: every one once, on the first page below the lines, then from the top.
    EXPECT_EQ(FindText(first, "起始点高程")->rect.top, -12000);
    EXPECT_EQ(FindText(second, "起始点高程")->rect.top, -1800);
    EXPECT_EQ(FindText(first, "BM1 = 100.0000(m)")->rect, (CPageRect{500, -12600, 500 + 3506 - 108, -12900}));
    EXPECT_EQ(FindText(first, "BM2 = 101.0000(m)")->rect.left, 500 + 3506);
    EXPECT_EQ(FindText(first, "BM3 = 102.0000(m)")->rect.right, 11020 - 108);
    for (int i = 0; i < 40; ++i) {
        const std::string h = "BM" + std::to_string(i + 1) + " = " + std::to_string(100 + i) + ".0000(m)";
        EXPECT_EQ((FindText(first, h) != nullptr) + (FindText(second, h) != nullptr), 1) << h;
    }
    ExpectAboveFooter(first);
    ExpectAboveFooter(second);
    EXPECT_NE(FindText(second, "第 2 页,共 2 页"), nullptr);

    // A height result only: the height grade line, the error per set-up, no plane lines.
    doc.m_PlaneM0 = -1;
    doc.m_LevelMethod = 1;
    const CReportPage heights = Page(1);
    EXPECT_EQ(FindText(heights, "高程控制网等级：国家四等")->rect.top, -7200);
    EXPECT_EQ(FindText(heights, "每测站高差中误差 = 4.50 (mm)")->rect.top, -7800);
    EXPECT_EQ(FindText(heights, "控制网中最大误差情况"), nullptr);
    EXPECT_EQ(PageCount(), 1);  // 40 heights fit below two lines
    // A plane result only, with an unbounded point error: no known heights.
    doc.m_PlaneM0 = 1;
    doc.m_HeightM0 = -1;
    doc.m_MaxPointError = 2e10;
    const CReportPage plane = Page(1);
    EXPECT_NE(FindText(plane, "最大点位误差 = +∞"), nullptr);
    EXPECT_EQ(FindText(plane, "高程控制网等级：国家四等"), nullptr);
    EXPECT_EQ(FindText(plane, "起始点高程"), nullptr);
}

// Lines cut to a width by the widths of 宋体: between characters, before a word of letters and digits
// that fits a line of its own, blanks at a break left out, at least one character a line, and the rest
// on the last line allowed.
TEST(ReportText, WrapsToTheWidth) {
    EXPECT_EQ(ReportTextWidth("江城a1 "), 216 * 2 + 108 * 3);
    struct Case {
        const char* text;
        int first, width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 1000, 1000, {""}},
        {"控制网平差", 432, 432, {"控制", "网平", "差"}},
        {"控制网平差", 648, 432, {"控制网", "平差"}},
        {"ab cd", 324, 324, {"ab", "cd"}},
        {"江城Leica TS60", 756, 756, {"江城", "Leica", "TS60"}},
        {"Leica1234567", 540, 540, {"Leica", "12345", "67"}},
        {"江城 北区", 100, 100, {"江", "城", "北", "区"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapReportText(c.text, c.first, c.width), c.lines) << c.text;
    // The last line allowed holds the rest, blanks included.
    EXPECT_EQ(WrapReportText("江城 Leica TS60 北区", 648, 648, 2), (std::vector<std::string>{"江城", "Leica TS60 北区"}));
    EXPECT_EQ(WrapReportText("控制网", 216, 216, 1), (std::vector<std::string>{"控制网"}));
}

// A header field wider than the tables goes on over further lines of 300 set in under its value, and
// pushes the lines below it down; a field too long for the page holds the rest on its last line
// allowed, and nothing passes the footer. Nothing of the header fields reaches past the tables' width.
TEST_F(PagesTest, TitlePageWrapsLongFields) {
    SetPoints({Point("BM1", 11, 0, 0, 100), Point("N1", 0)});
    doc.m_PlaneM0 = 1.23;
    doc.m_HeightM0 = 0.0045;
    std::string remark;
    for (int i = 0; i < 60; ++i) remark += "测";
    doc.m_NetProperty.m_Remark = remark;
    // 45 characters fit beside "备注：" (10520 - 648 units), the other 15 on the next line under them.
    const CReportPage p = Page(1);
    const CPageText* first = FindText(p, "备注：" + remark.substr(0, 45 * 3));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect, (CPageRect{500, -6600, 11020, -6900}));
    const CPageText* second = FindText(p, remark.substr(45 * 3));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rect, (CPageRect{500 + 648, -6900, 11020, -7200}));
    const CPageText* grade = FindText(p, "平面控制网等级：国家四等，验前单位权中误差：2.5(s)");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->rect.top, -7500);
    const CPageText* heights = FindText(p, "起始点高程");
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(heights->rect.top, -7500 - 600 * 8);

    // Fields long beyond the page: the further lines stop where the result lines and the heights'
    // heading still fit; every character is drawn once.
    std::string name, organ;
    for (int i = 0; i < 200; ++i) name += "网", organ += "位";
    remark.clear();
    for (int i = 0; i < 2000; ++i) remark += "测";
    doc.m_NetProperty.m_Name = name;
    doc.m_NetProperty.m_Organ = organ;
    doc.m_NetProperty.m_Remark = remark;
    const CReportPage q = Page(1);
    ExpectAboveFooter(q);
    std::string all;
    for (const CPageText& t : q.texts) {
        all += t.text;
        if (t.font == kFontPage) {
            EXPECT_LE(t.rect.right, 11020) << t.text;
        }
    }
    for (const std::string& s : {name, organ, remark}) EXPECT_NE(all.find(s), std::string::npos);
    EXPECT_NE(FindText(q, "每公里高差中误差 = 4.50 (mm)"), nullptr);
    // The known heights go on the next page.
    EXPECT_EQ(PageCount(), 2);
    EXPECT_NE(FindText(Page(2), "BM1 = 100.0000(m)"), nullptr);
}

// The closure report: its title and lines, no grid, the footer.
TEST_F(PagesTest, ClosurePage) {
    SetPoints({Point("A", 10)});
    g_Cllectchk = 0;
    doc.m_ClosureLines = {"1、几何条件:闭合导线", "角度闭合差=-6.0(s)"};
    const CReportPage p = Page(1);
    EXPECT_EQ(p.section.kind, SECTION_CLOSURE);
    EXPECT_EQ(FindText(p, "闭合差统计报告")->rect, (CPageRect{500, -1200, 11020, -1500}));
    EXPECT_EQ(FindText(p, "角度闭合差=-6.0(s)")->rect, (CPageRect{500, -2500, 11020, -2850}));
    EXPECT_EQ(p.rules.size(), 1u);  // the footer rule
    EXPECT_NE(FindText(p, "第 1 页,共 1 页"), nullptr);
}

// ---- painting ----

namespace {

// The pixel row of a page y on an image of the paper at 144 dpi (10 twips a pixel).
int PixelY(int y) { return static_cast<int>((96 - y) / 10.0); }
int PixelX(int x) { return static_cast<int>((x + 168) / 10.0); }
bool Dark(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)).lightness() < 96; }
bool DarkNear(const QImage& img, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        if (Dark(img, x, y + dy)) return true;
    return false;
}

// Saves the page when BRESK_REPORT_PNG names a folder, to be looked at.
void Keep(const QImage& img, const char* name) {
    const QByteArray dir = qgetenv("BRESK_REPORT_PNG");
    if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)), "PNG");
}

}  // namespace

// Pages painted on images of the paper at 144 dpi: the rules where the display list puts them, white
// paper between them.
TEST_F(PagesTest, PagesPaintedAt144Dpi) {
    SetPoints({Point("南塔", 11, 500, 500, 86.4127), Point("北塔", 11, 600, 500, 213.5846), Point("石桥", 0)});
    doc.m_NetProperty.m_Name = "石桥水库首级控制网";
    doc.m_NetProperty.m_Obser = "黄志远";
    doc.m_PlaneM0 = 1.1;
    doc.m_HeightM0 = 0.004;
    for (int i = 0; i < 45; ++i)
        tables.m_DirectionRows.push_back({"南塔", "石桥", "92.451480", i % 2 ? "-1.25" : "0.73", "92.451553", ""});
    tables.m_DistanceRows = {{"南塔", "石桥", "631.6529", "0.0031", "631.6560", "92.451553", ""}};
    tables.m_TrigHeightRows = {{"南塔", "石桥", "631.6529", "1.392590", "1.4520", "1.8000"}};
    tables.m_LevelRows = {{"南塔", "石桥", "631.6529", "1.3926", ""}};
    tables.m_PointErrorRows = {{"石桥", "0.0052", "0.0031", "47.281530", "0.0061", ""}};
    tables.m_HeightResultRows = {{"南塔", "", "", "0.0000", "86.4127", "已知点"},
                                 {"石桥", "0.0012", "1.3938", "0.0031", "87.8077", ""}};
    tables.m_RelativeErrorRows = {{"南塔", "石桥", "0.0061", "0.0032", "197391", "92.451553", "631.6560", ""}};
    tables.m_ControlPointRows = {{"南塔", "3421012.4371", "467318.2694", "86.4127", "已知点"},
                                 {"石桥", "3421007.1183", "467949.8875", "87.8077", ""}};
    doc.m_ClosureLines = {"1、几何条件:闭合导线", "路径：[南塔-石桥-北塔]", "角度闭合差=-6.0(s),限差=20.0(s)"};
    AddCustom(kLevellingTable, {"测段距离m", "测段高差m", "高差改正数m", "高差平差值m", "高程H"}, 12);
    AddCustom(kOnePointTable, {"坐标X", "坐标Y", "高程H", "坐标中误差", "备注"}, 3);
    CReportGeometry g;
    std::vector<int> kinds;
    for (int page = 1; page <= PageCount(); ++page) {
        const CReportPage p = Page(page);
        const int kind = p.section.kind;
        kinds.push_back(kind);
        const QImage img = RenderReportPageImage(p, g, 144);
        const std::string file = "report-" + std::to_string(page) + "-kind" + std::to_string(kind) + ".png";
        Keep(img, file.c_str());
        ASSERT_EQ(img.width(), 1190);
        ASSERT_EQ(img.height(), 1683);
        // The paper's margin is white; the footer rule is dark.
        EXPECT_FALSE(Dark(img, 5, 5));
        EXPECT_FALSE(Dark(img, PixelX(200), PixelY(-8000)));
        EXPECT_TRUE(DarkNear(img, PixelX(5000), PixelY(-15532))) << file;
        if (kind == SECTION_OVERVIEW || kind == SECTION_CLOSURE) continue;
        // The grid's outer rules and a body rule, sampled right of the texts; no rule between the rows.
        const int x = PixelX(9400);
        EXPECT_TRUE(DarkNear(img, x, PixelY(-1800))) << file;
        EXPECT_TRUE(DarkNear(img, x, PixelY(-1800 - 350 * 5))) << file;
        EXPECT_FALSE(Dark(img, x, PixelY(-1800 - 350 * 30 - 175))) << file;
        EXPECT_TRUE(DarkNear(img, PixelX(500), PixelY(-5000))) << file;  // the left outer rule
        if (kind != SECTION_CUSTOM) {
            EXPECT_TRUE(DarkNear(img, x, PixelY(-1800 - 350 * 38))) << file;
        }
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}
