// The column manager and the two numberings of columns: sets applied and switched, the masks rebuilt
// by column id, and the owner asked by column id while cells, editors and commits use display indices.
#include "GfxTestSupport.h"

#include <QFontMetrics>

namespace {

CGfxColumnManager& AddObservationColumns(CGfxListCtrl& list) {
    CGfxColumnManager* columns = list.CreateColumnManager();
    const char* headings[] = {"序号", "照准名", "方向值", "观测边长", "高差", "斜距", "垂直角", "觇标高", "偏心距", "偏心角", "零方向角"};
    const int widths[] = {50, 60, 100, 100, 100, 70, 70, 70, 70, 70, 70};
    for (int id = 0; id < 11; ++id)
        columns->AddColumn(id, QString::fromUtf8(headings[id]), QString(), GfxAlignLeft, widths[id],
                           id == 0 ? GFXCOL_ROWNUMBER : GFXCOL_DATA);
    return *columns;
}

TEST(GfxColumns, ApplyingASetReplacesTheColumnsInTheGivenOrder) {
    CGfxListCtrl list(nullptr, 15002);
    CGfxListTextData data;
    list.SetListData(&data);
    CGfxColumnManager& columns = AddObservationColumns(list);
    columns.SetCurrentColumns({0, 1, 2, 3, 4, 6, 7, 8, 9});
    list.ApplyColumnManager();
    list.InsertItem(0, QStringLiteral("001"));
    list.SetItemText(0, 1, QStringLiteral("K2"));
    ASSERT_EQ(list.GetColumnCount(), 9);

    const std::vector<int> eleven = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    columns.SetCurrentColumns(eleven);
    list.ApplyColumnManager();
    ASSERT_EQ(list.GetColumnCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(list.GetColumnId(i), eleven[i]);
        EXPECT_EQ(list.GetColumnWidth(i), columns.Definitions()[columns.FindColumnDef(eleven[i])].width);
    }
    EXPECT_EQ(list.GetColumnHeading(0), QStringLiteral("零方向角"));
    EXPECT_EQ(list.GetHeaderCtrl()->count(), 11);
    EXPECT_EQ(list.GetHeaderCtrl()->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("序号"));
    // The rows stay; the texts of the old columns went with them.
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 1), QString());
    list.SetListData(nullptr);
}

TEST(GfxColumns, SwitchingSetsLeavesExactlyTheMasksOfTheSetShownLast) {
    CGfxListCtrl list;
    CGfxColumnManager* columns = list.CreateColumnManager();
    columns->AddColumn(0, QStringLiteral("点号"), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER);
    columns->AddColumn(1, QStringLiteral("点名"), QString(), GfxAlignLeft, 60, GFXCOL_DATA);
    columns->AddColumn(2, QStringLiteral("X"), QString(), GfxAlignLeft, 90, GFXCOL_EDIT);
    columns->AddColumn(3, QStringLiteral("Y"), QString(), GfxAlignLeft, 90, GFXCOL_EDIT | GFXCOL_DOTSORT);
    columns->AddColumn(4, QStringLiteral("B"), QString(), GfxAlignLeft, 90, GFXCOL_DATA);
    columns->AddColumn(5, QStringLiteral("L"), QString(), GfxAlignLeft, 90, GFXCOL_DATA);
    const std::vector<int> a = {0, 1, 2, 3}, b = {0, 1, 4, 5};
    for (const auto& set : {a, b, a}) {
        columns->SetCurrentColumns(set);
        list.ApplyColumnManager();
    }
    EXPECT_EQ(list.m_EditMask, 0b1110u);
    EXPECT_EQ(list.m_NumSortMask, 0b0010u);
    EXPECT_EQ(list.m_DotSortMask, 0b1000u);
    EXPECT_EQ(list.EditableColumns(), 0b1110u);
    // The header's masks only gain bits; the fixed column stays fixed.
    EXPECT_EQ(list.GetHeaderCtrl()->m_FixedMask, 0b1u);
    EXPECT_EQ(list.GetHeaderCtrl()->m_AscendingMask, 0b110010u);
    EXPECT_EQ(list.GetHeaderCtrl()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(list.GetHeaderCtrl()->sectionResizeMode(1), QHeaderView::Interactive);
}

TEST(GfxColumns, DegenerateDefinitionsAndSets) {
    CGfxListCtrl list;
    CGfxColumnManager* columns = list.CreateColumnManager();
    EXPECT_EQ(columns->AddColumn(32, QStringLiteral("too far"), QString(), GfxAlignLeft, 50, GFXCOL_DATA), -1);
    EXPECT_EQ(columns->AddColumn(-1, QStringLiteral("negative"), QString(), GfxAlignLeft, 50, GFXCOL_DATA), -1);
    EXPECT_EQ(columns->AddColumn(0, QString(), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER), 0);
    EXPECT_EQ(columns->AddColumn(1, QStringLiteral("点名"), QString(), GfxAlignLeft, 50, GFXCOL_DATA), 1);
    // An id without a definition is skipped, the rest applied.
    columns->SetCurrentColumns({0, 7, 1});
    list.ApplyColumnManager();
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetColumnId(1), 1);
    EXPECT_EQ(list.GetColumnHeading(0), QString());
    // An empty set gives a list without columns.
    EXPECT_FALSE(columns->SetCurrentColumns(0, nullptr));
    list.ApplyColumnManager();
    EXPECT_EQ(list.GetColumnCount(), 0);
    EXPECT_EQ(list.GetColumnId(0), -1);
    EXPECT_EQ(list.m_EditMask, 0u);
}

// The Gauss calculator's inverse set: display index 2 shows column id 4.
class GfxColumnIds : public GfxListFixture {
public:
    void SetUp() override { Build({0, 1, 4, 5}, {40, 80, 80, 80}, 3); }
};

TEST_F(GfxColumnIds, RequestsCarryTheIdWhileCellsEditorsAndCommitsUseTheDisplayIndex) {
    EXPECT_EQ(list->GetColumnId(2), 4);
    EXPECT_EQ(list->FindColumn(5), 3);
    EXPECT_EQ(list->m_EditMask, GfxColumnBit(1) | GfxColumnBit(4) | GfxColumnBit(5));
    EXPECT_FALSE(list->HasEditor(0));
    EXPECT_TRUE(list->HasEditor(2));

    // Drawing row 1 asks for every cell by id.
    owner.recordDisplay = true;
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    list->DrawItem(painter, 1, image.rect());
    painter.end();
    EXPECT_EQ(owner.log, (std::vector<std::string>{"display 1,0", "display 1,1", "display 1,4", "display 1,5"}));

    // Editing display index 2: the editor, the commit and the cell by display index, the approval by id.
    owner.recordDisplay = false;
    owner.log.clear();
    CGfxInEdit* edit = Open(1, 2);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_Column, 2);
    Type("3");
    Key(Qt::Key_Tab);
    EXPECT_EQ(owner.log,
              (std::vector<std::string>{"changed 1,2", "approve 1,4 3", "approve 1,4 3", "commit 1,2 old=1.2 now=3"}));
    EXPECT_EQ(list->GetItemText(1, 2), QStringLiteral("3"));
}

// The row-number column holds the number of the last row whole however the rows came (all at once as
// the panes fill, one by one as the calculators append) and is as wide as it was made again when the
// rows are fewer; the data columns keep their widths, and the header follows.
TEST(GfxColumns, TheRowNumberColumnHoldsTheLastRowsNumber) {
    CGfxListCtrl list(nullptr, 15001);
    CGfxListTextData data;
    list.SetListData(&data);
    CGfxColumnManager* columns = list.CreateColumnManager();
    columns->AddColumn(0, QStringLiteral("序号"), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER);
    columns->AddColumn(1, QStringLiteral("点名"), QString(), GfxAlignLeft, 50, GFXCOL_DATA);
    columns->SetCurrentColumns({0, 1});
    list.ApplyColumnManager();
    const QFontMetrics fm(list.GetListFont());
    // Column 0 draws its text 2 pixels in from each side.
    auto expectWhole = [&](int lastRow) {
        const QString number = QString::asprintf("%3.3d", lastRow);
        EXPECT_LE(fm.horizontalAdvance(number) + 4, list.GetColumnWidth(0)) << lastRow;
        EXPECT_EQ(list.GetHeaderCtrl()->sectionSize(0), list.GetColumnWidth(0)) << lastRow;
        EXPECT_EQ(list.GetColumnWidth(1), 50) << lastRow;
    };
    ASSERT_GT(fm.horizontalAdvance(QStringLiteral("100000")) + 4, 40);  // the case: six digits cut at 40 pixels
    for (int rows : {1, 999, 100000, 100001, 2345678, 99, 0}) {
        list.SetItemCount(rows);
        expectWhole(rows);
        if (rows < 1000) {
            EXPECT_EQ(list.GetColumnWidth(0), 40) << rows;
        }
    }
    list.SetItemCount(99999);
    list.InsertItem(99999, QStringLiteral("100000"));
    expectWhole(100000);
    list.DeleteItem(0);
    list.DeleteItem(0);
    expectWhole(99998);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetColumnWidth(0), 40);
    // A column set applied again keeps to the rows there are.
    list.SetItemCount(123456);
    list.ApplyColumnManager();
    expectWhole(123456);
    list.SetListData(nullptr);
}

}  // namespace
