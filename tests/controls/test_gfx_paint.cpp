// Pixels of the grid list as it draws itself: grid lines, the selected row filled to the client width,
// the focus cell and the focused row's frame, the empty list's text, and an owner's font and colour.
#include "GfxTestSupport.h"
#include "TextLine.h"

namespace {

const QRgb kGrid = qRgb(192, 192, 192);

class GfxPaint : public GfxListFixture {
public:
    void SetUp() override { Build({0, 1, 2}, {40, 80, 80}, 3, QSize(320, 120)); }
    QImage Grab() { return list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRgb Base() const { return list->m_TextBkColor.rgb(); }
    QRgb Highlight() const { return list->m_HighlightColor.rgb(); }
    // Pixels in a rectangle that differ from the given colour.
    static int Ink(const QImage& image, const QRect& rect, QRgb background) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixel(x, y) != background) ++n;
        return n;
    }
};

TEST_F(GfxPaint, GridLinesSelectionAndTheFocusCell) {
    ASSERT_EQ(list->GetGfxStyle(), 0x5937u);
    list->SetItemState(1, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    list->m_CurColumn = 2;
    const QImage image = Grab();
    const int width = image.width();
    ASSERT_GE(width, 300);
    // Rows are 17 pixels, or where the face that draws Chinese has a taller line, that line and the grid
    // line: row 0 is y 0..h-1, row 1 y h..2h-1, row 2 from 2h.
    const int h = list->GetRowHeight();
    EXPECT_EQ(h, std::max(17, bresk::ChineseTextLine(list->GetListFont()).height + 1));
    struct Pixel {
        const char* what;
        int x, y;
        QRgb colour;
    };
    const Pixel pixels[] = {
        {"column 0's line, 3 pixels in from its edge", 37, 5, kGrid},
        {"right of column 0's line", 39, 5, Base()},
        {"column 1's line on its last pixel", 119, 5, kGrid},
        {"column 2's line on its last pixel", 199, 5, kGrid},
        {"inside column 1 before its line", 118, 5, Base()},
        {"row 0's bottom line", 60, h - 1, kGrid},
        {"row 0's bottom line beyond the columns", width - 20, h - 1, kGrid},
        {"the bottom line stops 2 pixels short of the edge", width - 1, h - 1, Base()},
        {"selected row beside the focus cell", 100, h + 8, Highlight()},
        {"selected row beyond the columns", width - 20, h + 8, Highlight()},
        {"the focus cell keeps the window colour", 190, h + 8, Base()},
        {"the focus cell fill covers the line at its left", 120, h + 8, Base()},
        {"unselected row beyond the columns", width - 20, 2 * h + 6, Base()},
        {"below the rows", 60, 3 * h + 9, list->m_BkColor.rgb()},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.what;

    // The focused row's frame: black dots and the highlight colour along its top edge.
    int black = 0, back = 0;
    for (int x = 230; x < 260; ++x) {
        const QRgb c = image.pixel(x, h);
        black += c == qRgb(0, 0, 0);
        back += c == Highlight();
    }
    EXPECT_EQ(black, 15);
    EXPECT_EQ(back, 15);
    // The frame's bottom edge lies one pixel above the row's bottom line.
    EXPECT_EQ(image.pixel(width - 20, 2 * h - 1), kGrid);
    const QRgb above = image.pixel(width - 20, 2 * h - 2);
    EXPECT_TRUE(above == qRgb(0, 0, 0) || above == Highlight());
}

// A row holds a line of Chinese text with Latin descenders, whatever face draws the ideographs: the text's
// ink stands clear of the grid lines above and below, centred in its row. A font taller than the set
// 17 pixels makes the rows taller; a set height above what the font needs stands, in either mode.
TEST_F(GfxPaint, ChineseTextStandsWholeInItsRow) {
    const QFont desktop = QApplication::font();
    for (const int pixels : {12, 16, 30}) {
        SCOPED_TRACE(pixels);
        TearDown();
        QFont font = desktop;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        Build({0, 1, 2}, {40, 180, 80}, 3, QSize(400, 200));
        QApplication::setFont(desktop);
        const int h = list->GetRowHeight();
        EXPECT_GE(h, pixels == 30 ? 18 : 17);
        const QString texts[] = {QStringLiteral("凤凰山gy"), QStringLiteral("Ⅲ宁12-导7"), QStringLiteral("國Jpq")};
        for (int row = 0; row < 3; ++row) list->SetItemText(row, 1, texts[row]);
        list->viewport()->repaint();
        const QImage image = Grab();
        for (int row = 0; row < 3; ++row) {
            int top = -1, bottom = -1;
            for (int y = row * h; y < (row + 1) * h; ++y)
                for (int x = 46; x < 214; ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        if (top < 0) top = y;
                        bottom = y;
                    }
            ASSERT_GE(top, 0) << row;
            const QString what = texts[row] + QStringLiteral(" in row %1 of %2 pixels").arg(row).arg(h);
            EXPECT_GT(top, row * h) << what.toStdString();           // below the line over the row
            EXPECT_LT(bottom, (row + 1) * h - 1) << what.toStdString();  // above the row's own line
            EXPECT_NEAR((top + bottom) / 2.0, row * h + (h - 1) / 2.0, 0.15 * h) << what.toStdString();
        }
        list->SetRowHeight(60);
        EXPECT_EQ(list->GetRowHeight(), 60);
        list->SetRowHeight(60, true);
        list->EnableCategoryView(true);
        EXPECT_EQ(list->GetRowHeight(), 60);
        list->SetRowHeight(1, true);
        EXPECT_GT(list->GetRowHeight(), pixels);
        list->EnableCategoryView(false);
    }
}

TEST_F(GfxPaint, AnEmptyListSaysSoInGreyOnOneLineUnderTheHeader) {
    list->DeleteAllItems();
    const QImage image = Grab();
    const QRgb base = Base();
    int top = -1, bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != base) {
                if (top < 0) top = y;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(top, 2);
    EXPECT_LT(bottom, 2 + QFontMetrics(list->GetListFont()).height());
    EXPECT_NEAR((left + right) / 2.0, image.width() / 2.0, 3);
    const int textWidth = QFontMetrics(list->GetListFont()).horizontalAdvance(CGfxListCtrl::kEmptyListText);
    EXPECT_NEAR(right - left + 1, textWidth, 3);
}

TEST_F(GfxPaint, AnOwnersBoldColourLeavesItsFontButNotItsColourToTheCellsThatFollow) {
    const QRect cell2(126, 1, 68, 15);  // the text area of row 0, column 2
    const QRect cell1(46, 1, 68, 15);
    list->SetItemText(0, 1, QStringLiteral("8888"));
    list->SetItemText(0, 2, QStringLiteral("8888"));
    owner.displayAnswer = [](CGfxItemInfo*) { return 0; };
    list->viewport()->repaint();
    const QImage plain = Grab();

    owner.displayAnswer = [](CGfxItemInfo* info) {
        if (info->m_Column != 1) return 0;
        info->m_Flags = GFXINFO_BOLD | GFXINFO_COLOR;
        info->m_Color = QColor(255, 0, 0);
        return 1;
    };
    list->viewport()->repaint();
    const QImage answered = Grab();

    auto hasRed = [](const QImage& image, const QRect& rect) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 80) return true;
        return false;
    };
    EXPECT_TRUE(hasRed(answered, cell1));
    EXPECT_FALSE(hasRed(answered, cell2));
    // Cell 2 was not answered yet is drawn bolder than before: the bold font stayed selected.
    EXPECT_GT(Ink(answered, cell2, Base()), Ink(plain, cell2, Base()));
}

// A column's alignment places its cells' texts, its open editor's text and its header item's text
// (drawn by the header itself, and by the list's header when it shows the sort column) alike.
TEST_F(GfxPaint, ACellsHeaderAndEditorFollowTheColumnsAlignment) {
    // The columns of the text in a band of an image, as the leftmost and rightmost dark pixel (the
    // texts are black; frames, dividers and shading are not).
    auto inkSpan = [](const QImage& image, int left, int right, int top, int bottom) {
        int first = -1, last = -1;
        for (int x = left + 3; x < right - 3; ++x)
            for (int y = top + 1; y < bottom - 1; ++y)
                if (qGray(image.pixel(x, y)) < 96) {
                    if (first < 0) first = x;
                    last = x;
                }
        return std::pair<int, int>(first, last);
    };
    struct Case {
        int align;
        const char* what;
    };
    for (const Case& c : {Case{GfxAlignLeft, "left"}, Case{GfxAlignCenter, "centre"}, Case{GfxAlignRight, "right"}}) {
        SCOPED_TRACE(c.what);
        CGfxColumnManager* columns = list->CreateColumnManager();
        columns->AddColumn(0, QStringLiteral("序号"), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER);
        columns->AddColumn(1, QStringLiteral("高"), QString(), c.align, 180, GFXCOL_DATA);
        columns->SetCurrentColumns({0, 1});
        list->ApplyColumnManager();
        list->SetItemText(0, 1, QStringLiteral("12"));
        const int left = 40;
        // The text's span within the box from left to right: in its left, middle or right third.
        auto check = [&](std::pair<int, int> span, int right, const char* where) {
            ASSERT_GE(span.first, 0) << where;
            const int middle = (span.first + span.second) / 2, third = (right - left) / 3;
            if (c.align == GfxAlignLeft) {
                EXPECT_LT(span.second, left + third) << where;
            } else if (c.align == GfxAlignRight) {
                EXPECT_GT(span.first, right - third) << where;
            } else {
                EXPECT_NEAR(middle, (left + right) / 2, 20) << where;
            }
        };
        check(inkSpan(Grab(), left, 220, 0, 17), 220, "cell");
        CGfxHeaderCtrl* header = list->GetHeaderCtrl();
        const int headerHeight = header->height();
        check(inkSpan(header->grab().toImage().convertToFormat(QImage::Format_RGB32), left, 220, 0, headerHeight), 220,
              "header");
        if (!qEnvironmentVariableIsEmpty("BRESK_CONTROLS_SHOTS"))
            header->grab().save(qEnvironmentVariable("BRESK_CONTROLS_SHOTS") + "/header-" + c.what + ".png");
        header->SetSortColumn(1, true);
        if (!qEnvironmentVariableIsEmpty("BRESK_CONTROLS_SHOTS"))
            header->grab().save(qEnvironmentVariable("BRESK_CONTROLS_SHOTS") + "/header-sort-" + c.what + ".png");
        // The sort column's header keeps room for its triangle at the right: three times twice the width
        // of the header font's space.
        const int room = 3 * 2 * QFontMetrics(header->font()).horizontalAdvance(QLatin1Char(' '));
        check(inkSpan(header->grab().toImage().convertToFormat(QImage::Format_RGB32), left, 220 - room, 0, headerHeight),
              220 - room, "sort column's header");
        header->SetSortColumn(-1, true);
        CGfxInEdit* edit = list->EditCell(0, 1, false);
        ASSERT_NE(edit, nullptr);
        edit->deselect();
        const QImage editor = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        check(inkSpan(editor, left, 220, 0, 17), 220, "editor");
        list->TakeFocus();
        Flush();
    }
}

}  // namespace
