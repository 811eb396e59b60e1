// The grid list's category mode: rows grouped by the owner's callbacks under header rows
// "Categoria: ... (n elemento|elementi)", opened and closed by click, double click or Enter, items added
// while grouped, sorting within the groups, and the header rows that clicks, Tab and editors leave alone.
#include "GfxTestSupport.h"
#include "TextLine.h"

#include <QDateTime>
#include <QHeaderView>

namespace {

// Item data: the region times 100 plus the point's number.
enum Region { kSouth = 1, kNorth = 2, kWest = 3, kEast = 4 };
QString RegionName(int region) {
    switch (region) {
    case kSouth: return QStringLiteral("南区");
    case kNorth: return QStringLiteral("北区");
    case kWest: return QStringLiteral("西区");
    default: return QStringLiteral("东区");
    }
}

class GfxCategory : public GfxListFixture {
public:
    void SetUp() override {
        // Points N1..N5 with heights, in the regions south, north, south, west, south.
        Build({0, 1, 2}, {40, 80, 80}, 5, QSize(360, 220));
        const int regions[] = {kSouth, kNorth, kSouth, kWest, kSouth};
        const char* heights[] = {"5", "8", "7", "2", "6"};
        for (int row = 0; row < 5; ++row) {
            list->SetItemText(row, 1, QStringLiteral("N%1").arg(row + 1));
            list->SetItemText(row, 2, QString::fromLatin1(heights[row]));
            list->SetItemData(row, regions[row] * 100 + row + 1);
        }
    }
    // Category mode with the regions as categories of text, placed item by item.
    void Group() {
        list->EnableCategoryView(true);
        list->GetCategoryManager()->SetItemCallback([](CGfxCategoryManager* m, int item, quintptr data) {
            const QString region = RegionName(static_cast<int>(data / 100));
            int k = m->FindTextCategory(region);
            if (k < 0) k = m->AddTextCategory(region, region);
            m->AddItemToCategory(k, item);
        });
        list->EnableCategoryView(true);
        Flush();
    }
    // The rows as shown: a header row as its text in brackets, an item's row as its name.
    std::vector<std::string> Shown() {
        std::vector<std::string> rows;
        for (int row = 0; row < list->GetItemCount(); ++row)
            rows.push_back((list->IsCategoryRow(row) ? QLatin1Char('[') + list->GetItemText(row, 0) + QLatin1Char(']')
                                                     : list->GetItemText(row, 1))
                               .toStdString());
        return rows;
    }
    void ClickAt(int row, int col, bool twice = false) {
        const QPoint at = CellCentre(row, col);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        Flush();
    }
};

using Rows = std::vector<std::string>;

TEST_F(GfxCategory, HeaderRowsCountTheirItems) {
    Group();
    EXPECT_EQ(Shown(), (Rows{"[Categoria: 南区 (3 elementi)]", "[Categoria: 北区 (1 elemento)]",
                            "[Categoria: 西区 (1 elemento)]"}));
    // Rows 16 pixels high in category mode where the face's Chinese line fits them, else as high as it
    // needs (17 with WenQuanYi): no row cuts its text.
    const int line = bresk::ChineseTextLine(list->GetListFont()).height;
    EXPECT_EQ(list->GetRowHeight(), std::max(16, line + 1));
    // An empty category says so too.
    CGfxCategoryManager* m = list->GetCategoryManager();
    const int k = m->AddTextCategory(RegionName(kEast), RegionName(kEast));
    EXPECT_EQ(m->GetCategoryText(k).toStdString(), "Categoria: 东区 (0 elementi)");
}

TEST_F(GfxCategory, ClickDoubleClickAndEnterOpenAndClose) {
    Group();
    ClickAt(0, 0);  // a click in the first column opens
    EXPECT_EQ(Shown(), (Rows{"[Categoria: 南区 (3 elementi)]", "N1", "N3", "N5", "[Categoria: 北区 (1 elemento)]",
                            "[Categoria: 西区 (1 elemento)]"}));
    EXPECT_EQ(list->GetItemData(2), 103u);
    EXPECT_EQ(list->GetDataRow(2), 2);
    EXPECT_EQ(list->GetItemText(2, 2), "7");

    ClickAt(0, 2, true);  // a double click elsewhere closes
    EXPECT_EQ(list->GetItemCount(), 3);
    ClickAt(0, 2);  // a single click there only selects the row
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_TRUE(list->GetItemState(0, GFXIS_SELECTED));

    // Enter on the last category opens it; a click closes it again, which deletes its rows to the end.
    ClickAt(2, 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(), (Rows{"[Categoria: 南区 (3 elementi)]", "[Categoria: 北区 (1 elemento)]",
                            "[Categoria: 西区 (1 elemento)]", "N4"}));
    ClickAt(0, 0);
    ClickAt(4, 0);  // the first category's rows stand in between now
    EXPECT_EQ(Shown(), (Rows{"[Categoria: 南区 (3 elementi)]", "N1", "N3", "N5", "[Categoria: 北区 (1 elemento)]", "N2",
                            "[Categoria: 西区 (1 elemento)]", "N4"}));
    list->ToggleCategory(4);  // north closes again
    list->ToggleCategory(5);  // the last category closes: its rows go, to the end of the list
    EXPECT_EQ(Shown(), (Rows{"[Categoria: 南区 (3 elementi)]", "N1", "N3", "N5", "[Categoria: 北区 (1 elemento)]",
                            "[Categoria: 西区 (1 elemento)]"}));
}

// Items added while grouped: under an open header right below it, under a closed one only counted, in a
// new category with a header row at the end.
TEST_F(GfxCategory, ItemsAddedWhileGrouped) {
    Group();
    list->ToggleCategory(0);
    EXPECT_EQ(list->InsertItem(-1, QStringLiteral("006"), kSouth * 100 + 6), 1);
    list->SetItemText(1, 1, QStringLiteral("N6"));
    EXPECT_EQ(list->InsertItem(-1, QStringLiteral("007"), kNorth * 100 + 7), -1);
    EXPECT_EQ(list->InsertItem(-1, QStringLiteral("008"), kEast * 100 + 8), -1);
    EXPECT_EQ(Shown(), (Rows{"[Categoria: 南区 (4 elementi)]", "N6", "N1", "N3", "N5", "[Categoria: 北区 (2 elementi)]",
                            "[Categoria: 西区 (1 elemento)]", "[Categoria: 东区 (1 elemento)]"}));
    // The owner holds the new rows after its others; a text set on a shown row reaches its own row.
    EXPECT_EQ(owner.RowCount(), 8);
    EXPECT_EQ(owner.GetCellText(5, 1, 1), "N6");
    EXPECT_EQ(owner.GetItemData(7), static_cast<quintptr>(kEast * 100 + 8));
    // Taken out of category mode, the rows are the owner's rows in their order.
    list->EnableCategoryView(false);
    EXPECT_EQ(Shown(), (Rows{"N1", "N2", "N3", "N4", "N5", "N6", "", ""}));
    EXPECT_EQ(list->GetRowHeight(), std::max(17, bresk::ChineseTextLine(list->GetListFont()).height + 1));
}

TEST_F(GfxCategory, FirstColumnWidthFollowsTheMode) {
    list->SetColumnWidth(0, 0);
    Group();
    EXPECT_EQ(list->GetColumnWidth(0), 18);
    list->EnableCategoryView(false);
    EXPECT_EQ(list->GetColumnWidth(0), 0);
    EXPECT_EQ(list->GetCategoryManager(), nullptr);
    list->SetColumnWidth(0, 40);
    Group();
    list->EnableCategoryView(false);
    EXPECT_EQ(list->GetColumnWidth(0), 40);
}

// Header rows have no cells to edit: clicks and Tab select them and open nothing.
TEST_F(GfxCategory, HeaderRowsOpenNoEditor) {
    Group();
    list->ToggleCategory(0);  // 南区, N1, N3, N5, 北区, 西区
    ClickAt(1, 1);
    ClickAt(1, 1);
    ASSERT_NE(list->GetInPlaceEdit(), nullptr);
    Key(Qt::Key_Escape);
    ClickAt(0, 1);
    ClickAt(0, 1);
    EXPECT_EQ(list->GetInPlaceEdit(), nullptr);
    // Nor when the owner asks for an editor over a header row itself, of either kind.
    EXPECT_EQ(list->EditCell(0, 1, false), nullptr);
    EXPECT_EQ(list->ComboCell(0, 1, true, false), nullptr);
    EXPECT_EQ(list->GetInPlaceEdit(), nullptr);
    // Tab from the last cell of the last item of a group lands on the next header row: selected only.
    ClickAt(3, 2);
    ClickAt(3, 2);
    ASSERT_NE(list->GetInPlaceEdit(), nullptr);
    Key(Qt::Key_Tab);
    EXPECT_EQ(list->GetInPlaceEdit(), nullptr);
    EXPECT_EQ(list->GetFirstSelectedItem(), 4);
    EXPECT_TRUE(list->IsCategoryRow(4));
}

// A header click sorts the items and groups them again, the open categories staying open.
TEST_F(GfxCategory, SortingRegroupsTheItems) {
    list->ModifyGfxStyle(0, GFXS_SORTHEADER);
    Group();
    list->ToggleCategory(0);
    QHeaderView* header = list->GetHeaderCtrl();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    Flush();
    EXPECT_EQ(Shown(), (Rows{"[Categoria: 南区 (3 elementi)]", "N3", "N5", "N1", "[Categoria: 北区 (1 elemento)]",
                            "[Categoria: 西区 (1 elemento)]"}));
    // The owner's rows are sorted too (descending heights).
    EXPECT_EQ(owner.GetCellText(0, 1, 1), "N2");
    EXPECT_EQ(owner.GetCellText(4, 1, 1), "N4");
}

// Date and number ranges take from <= value < to; the whole-list callback classifies all items at once.
TEST_F(GfxCategory, RangesAndTheWholeListCallback) {
    list->EnableCategoryView(true);
    CGfxCategoryManager* m = list->GetCategoryManager();
    const int low = m->AddNumberCategory(QStringLiteral("低"), 0, 6);
    const int high = m->AddNumberCategory(QStringLiteral("高"), 6, 10);
    const struct {
        double x;
        int k;
    } numbers[] = {{0, low}, {5.999, low}, {6, high}, {9.5, high}, {10, -1}, {-0.1, -1}};
    for (const auto& c : numbers) EXPECT_EQ(m->FindNumberCategory(c.x), c.k) << c.x;
    const QDateTime start(QDate(2002, 5, 1), QTime(0, 0));
    const int may = m->AddDateCategory(QStringLiteral("五月"), start, start.addMonths(1));
    EXPECT_EQ(m->FindDateCategory(start), may);
    EXPECT_EQ(m->FindDateCategory(start.addMonths(1)), -1);
    EXPECT_EQ(m->FindDateCategory(start.addSecs(-1)), -1);
    EXPECT_EQ(m->FindTextCategory(QStringLiteral("低")), -1);  // a number category holds no text

    // By height: every item through the whole-list callback.
    m->SetListCallback([this](CGfxCategoryManager* manager) {
        for (int item = 0; item < manager->GetItemCount(); ++item)
            manager->AddItemToCategory(manager->FindNumberCategory(owner.GetCellText(item, 2, 2).toDouble()), item);
    });
    list->EnableCategoryView(true);
    list->ToggleCategory(0);
    EXPECT_EQ(Shown(), (Rows{"[Categoria: 低 (2 elementi)]", "N1", "N4", "[Categoria: 高 (3 elementi)]",
                            "[Categoria: 五月 (0 elementi)]"}));
}

}  // namespace
