// Sorting the grid list's rows by a header click: the keys of numeric and dot-numeric columns, the
// direction kept per column id, the rows' item data, the selection, and the lists that do not sort.
#include "GfxTestSupport.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <algorithm>

namespace {

// ---- The keys ----

struct KeyCase {
    const char* a;
    const char* b;
    int expected;  // sign of compare(a, b)
};

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(GfxSortKeys, NumbersCompareByTheirValueWhateverTheirLength) {
    const KeyCase cases[] = {
        {"1.5", "1.7", -1},                 // decimals count
        {"1.70", "1.7", 0},
        {"10", "9", 1},
        {"-3", "-2.5", -1},
        {"-0", "0", 0},
        {"abc", "0", 0},                    // no number: 0
        {"", "-0.001", 1},
        {"12abc", "12", 0},                 // the number the text starts with
        {"  7", "7", 0},
        {"+7", "7", 0},
        {".5", "0.4", 1},
        {"2e1", "19.99", 1},
        {"1E-3", "0.001", 0},
        {"99999999999999999999999", "99999999999999999999998", 1},  // beyond any integer type
        {"0.000000000000000000000001", "0.000000000000000000000002", -1},
        {"1e99999999999", "1e999999999999999", 0},  // exponents held at a bound, no overflow
        {"-99999999999999999999999", "-1", -1},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(Sign(gfx::CompareNumberKeys(gfx::MakeNumberKey(c.a), gfx::MakeNumberKey(c.b))), c.expected)
            << c.a << " vs " << c.b;
}

TEST(GfxSortKeys, DotNumbersComparePartByPart) {
    const KeyCase cases[] = {
        {"1.2.9", "1.2.10", -1},
        {"1.2.10", "2.1", -1},
        {"1.10", "1.9", 1},
        {"1.2", "1.2.0", -1},      // a shorter key before a longer one that starts the same
        {"01.002", "1.2", 0},
        {"abc", "0", 0},
        {"-1.2", "0", -1},
        {"-1.3", "-1.2", -1},
        {"123456789012345678901234.1", "123456789012345678901233.9", 1},
        {"3.4 (old)", "3.4", 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(Sign(gfx::CompareDotKeys(gfx::MakeDotKey(c.a), gfx::MakeDotKey(c.b))), c.expected)
            << c.a << " vs " << c.b;
}

// ---- A sorting owner ----

// Points with a name, a number path and a height, one per row, each with its own item data; the rows can
// be reordered. The row-number column counts rows, as a pane's does.
class SortOwner : public CGfxListData {
public:
    struct Point {
        QString name, path, height, note;
        quintptr id = 0;
    };
    QString GetCellText(int row, int, int columnId) const override {
        if (columnId == 0) return QString::asprintf("%3.3d", row + 1);
        if (row < 0 || row >= static_cast<int>(points.size())) return QString();
        const Point& p = points[row];
        switch (columnId) {
        case 1: return p.name;
        case 4: return p.path;
        case 5: return p.height;
        case 6: return p.note;
        default: return QString();
        }
    }
    void SetCellText(int row, int, int columnId, const QString& text) override {
        if (row < 0 || row >= static_cast<int>(points.size())) return;
        if (columnId == 1) points[row].name = text;
    }
    quintptr GetItemData(int row) const override { return row >= 0 && row < int(points.size()) ? points[row].id : 0; }
    void SetItemData(int row, quintptr data) override {
        if (row >= 0 && row < static_cast<int>(points.size())) points[row].id = data;
    }
    bool ReorderRows(const std::vector<int>& order) override {
        if (!canReorder || order.size() != points.size()) return false;
        std::vector<Point> sorted;
        for (int from : order) sorted.push_back(points[from]);
        points.swap(sorted);
        return true;
    }
    std::vector<Point> points;
    bool canReorder = true;
};

// Column ids 0, 1, 4, 5, 6 at display positions 0 to 4: the ids differ from the positions.
class GfxSort : public ::testing::Test {
public:
    enum { kName = 1, kPath = 2, kHeight = 3, kNote = 4 };  // display positions

    void Build(unsigned extraStyle = GFXS_SORTHEADER, QSize size = QSize(460, 200)) {
        host = std::make_unique<QWidget>();
        host->resize(size);
        list = new CGfxListCtrl(host.get(), 4712);
        list->setGeometry(0, 0, size.width(), size.height());
        CGfxColumnManager* columns = list->CreateColumnManager();
        columns->AddColumn(0, QStringLiteral("序号"), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER);
        columns->AddColumn(1, QStringLiteral("点名"), QString(), GfxAlignLeft, 90, GFXCOL_EDIT | GFXCOL_SORTABLE);
        columns->AddColumn(4, QStringLiteral("编号"), QString(), GfxAlignLeft, 80, GFXCOL_EDIT | GFXCOL_DOTSORT | GFXCOL_SORTABLE);
        columns->AddColumn(5, QStringLiteral("高程"), QString(), GfxAlignLeft, 90, GFXCOL_EDIT | GFXCOL_NUMSORT | GFXCOL_SORTABLE);
        columns->AddColumn(6, QStringLiteral("备注"), QString(), GfxAlignLeft, 90, GFXCOL_EDIT);
        columns->SetCurrentColumns({0, 1, 4, 5, 6});
        list->SubclassHeader();
        list->ModifyGfxStyle(0, GFXS_OWNERBITS | extraStyle);
        list->ApplyColumnManager();
        list->SetListData(&owner);
        list->SetItemCount(static_cast<int>(owner.points.size()));
        list->SetRowHeight(17);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        Flush();
    }
    void Add(const char* name, const char* path, const char* height, const char* note = "") {
        owner.points.push_back({QString::fromUtf8(name), QString::fromUtf8(path), QString::fromUtf8(height),
                                QString::fromUtf8(note), 100 + owner.points.size()});
    }
    void AddFive() {
        Add("beta", "1.2.10", "1.7");
        Add("Alpha", "2.1", "10");
        Add("BETA0", "1.2.9", "1.5");
        Add("gamma", "1.10", "-3");
        Add("alpha2", "1.9", "9.99");
    }
    void ClickHeader(int item) {
        QHeaderView* header = list->GetHeaderCtrl();
        const QPoint at(header->sectionViewportPosition(item) + header->sectionSize(item) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        Flush();
    }
    // A column's texts from the top row down.
    std::vector<std::string> Column(int displayIndex) {
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetItemCount(); ++row) texts.push_back(list->GetItemText(row, displayIndex).toStdString());
        return texts;
    }
    // Every row's item data is its own point's.
    void ExpectItemDataKept() {
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const QString name = list->GetItemText(row, kName);
            const auto it = std::find_if(owner.points.begin(), owner.points.end(),
                                         [&](const SortOwner::Point& p) { return p.name == name; });
            ASSERT_NE(it, owner.points.end());
            EXPECT_EQ(list->GetItemData(row), it->id) << name.toStdString();
        }
    }
    void TearDown() override {
        host.reset();
        Flush();
    }

    std::unique_ptr<QWidget> host;
    CGfxListCtrl* list = nullptr;
    SortOwner owner;
};

using Texts = std::vector<std::string>;

TEST_F(GfxSort, FirstClickDescendingThenAscendingKeepingItemData) {
    AddFive();
    Build();
    ClickHeader(kHeight);
    EXPECT_EQ(Column(kHeight), (Texts{"10", "9.99", "1.7", "1.5", "-3"}));
    EXPECT_EQ(list->GetHeaderCtrl()->GetSortColumn(), kHeight);
    EXPECT_FALSE(list->GetHeaderCtrl()->GetSortAscending());
    ExpectItemDataKept();

    ClickHeader(kHeight);
    EXPECT_EQ(Column(kHeight), (Texts{"-3", "1.5", "1.7", "9.99", "10"}));
    EXPECT_TRUE(list->GetHeaderCtrl()->GetSortAscending());
    ExpectItemDataKept();
    // The row-number column counts the rows where they now stand.
    EXPECT_EQ(Column(0), (Texts{"001", "002", "003", "004", "005"}));
}

// Each kind of column, clicked twice (descending, then ascending), from the same rows.
TEST_F(GfxSort, EachKindOfColumnInBothDirections) {
    AddFive();
    Build();
    struct Case {
        int column;
        Texts descending, ascending;
    };
    const Case cases[] = {
        {kPath, {"2.1", "1.10", "1.9", "1.2.10", "1.2.9"}, {"1.2.9", "1.2.10", "1.9", "1.10", "2.1"}},
        {kName, {"gamma", "BETA0", "beta", "alpha2", "Alpha"}, {"Alpha", "alpha2", "beta", "BETA0", "gamma"}},
    };
    for (const Case& c : cases) {
        ClickHeader(c.column);
        EXPECT_EQ(Column(c.column), c.descending) << c.column;
        ClickHeader(c.column);
        EXPECT_EQ(Column(c.column), c.ascending) << c.column;
        ExpectItemDataKept();
    }
}

// The direction bit belongs to the column id: columns whose id is not their position start descending
// too, and clicking one leaves the others' bits alone.
TEST_F(GfxSort, DirectionsAreKeptByColumnId) {
    AddFive();
    Build();
    CGfxHeaderCtrl* header = list->GetHeaderCtrl();
    EXPECT_EQ(header->m_AscendingMask, (1u << 1) | (1u << 4) | (1u << 5));
    ClickHeader(kPath);  // display 2, id 4
    EXPECT_EQ(header->m_AscendingMask, (1u << 1) | (1u << 5));
    EXPECT_EQ(Column(kPath).front(), "2.1");
    ClickHeader(kHeight);  // display 3, id 5
    EXPECT_EQ(header->m_AscendingMask, 1u << 1);
    EXPECT_EQ(Column(kHeight).front(), "10");
    ClickHeader(kPath);
    EXPECT_EQ(header->m_AscendingMask, (1u << 1) | (1u << 4));
    EXPECT_EQ(Column(kPath).front(), "1.2.9");
}

TEST_F(GfxSort, EqualKeysKeepTheirOrderInBothDirections) {
    Add("P1", "", "1");
    Add("P2", "", "abc");
    Add("P3", "", "1.0");
    Add("P4", "", "0");
    Add("P5", "", "01");
    Build();
    ClickHeader(kHeight);
    EXPECT_EQ(Column(kName), (Texts{"P1", "P3", "P5", "P2", "P4"}));
    ClickHeader(kHeight);
    EXPECT_EQ(Column(kName), (Texts{"P2", "P4", "P1", "P3", "P5"}));
}

// The selected row goes with its point and is scrolled fully into view.
TEST_F(GfxSort, TheSelectedRowFollowsAndIsScrolledIntoView) {
    for (int i = 0; i < 40; ++i) {
        Add(QByteArray("N").append(QByteArray::number(i)).constData(), "", QByteArray::number(i).constData());
    }
    Build(GFXS_SORTHEADER, QSize(460, 120));
    list->SetItemState(1, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    ClickHeader(kHeight);  // descending: N1 goes to row 38
    EXPECT_EQ(list->GetFirstSelectedItem(), 38);
    EXPECT_EQ(list->GetFocusedItem(), 38);
    EXPECT_EQ(list->GetItemText(38, kName), "N1");
    EXPECT_LE(list->GetTopIndex(), 38);
    EXPECT_GT(list->GetTopIndex() + list->GetCountPerPage(), 38);
}

// Lists that do not sort on a click: without the style, a column without GFXCOL_SORTABLE, an owner that
// cannot reorder its rows; with an external sort the direction alone changes and the owner is told.
TEST_F(GfxSort, ClicksThatMoveNoRow) {
    AddFive();
    Build(0);
    const Texts unsorted = Column(kHeight);
    ClickHeader(kHeight);
    EXPECT_EQ(Column(kHeight), unsorted);
    EXPECT_EQ(list->GetHeaderCtrl()->GetSortColumn(), -1);

    list->ModifyGfxStyle(0, GFXS_SORTHEADER);
    QSignalSpy clicked(list, &CGfxListCtrl::columnClicked);
    ClickHeader(kNote);
    EXPECT_EQ(Column(kHeight), unsorted);
    EXPECT_EQ(list->GetHeaderCtrl()->GetSortColumn(), -1);
    EXPECT_EQ(clicked.count(), 1);

    owner.canReorder = false;
    ClickHeader(kHeight);
    EXPECT_EQ(Column(kHeight), unsorted);
    owner.canReorder = true;

    list->m_ExternalSort = true;
    const bool before = list->GetHeaderCtrl()->IsAscending(5);
    ClickHeader(kHeight);
    EXPECT_EQ(Column(kHeight), unsorted);
    EXPECT_EQ(list->GetHeaderCtrl()->IsAscending(5), !before);
    EXPECT_EQ(list->GetHeaderCtrl()->GetSortColumn(), kHeight);
    ClickHeader(0);  // column 0 keeps its direction
    EXPECT_EQ(list->GetHeaderCtrl()->GetSortColumn(), kHeight);
    EXPECT_EQ(clicked.count(), 4);
    EXPECT_EQ(clicked.last().at(0).toInt(), 0);
}

// A header drag that ends on the item it started from is no click.
TEST_F(GfxSort, AHeaderDragSortsNothing) {
    AddFive();
    Build();
    const Texts unsorted = Column(kHeight);
    QHeaderView* header = list->GetHeaderCtrl();
    const int x = header->sectionViewportPosition(kHeight) + header->sectionSize(kHeight) / 2;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(x, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 30, y), header->viewport()->mapToGlobal(QPointF(x + 30, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QMouseEvent back(QEvent::MouseMove, QPointF(x, y), header->viewport()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &back);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(x, y));
    Flush();
    EXPECT_EQ(Column(kHeight), unsorted);
}

}  // namespace
