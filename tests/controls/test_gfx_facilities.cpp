// The grid list's other facilities: copying rows to the clipboard, the row selection commands, the
// selection kept on its rows as rows come and go, the background bitmap, printing the list, columns
// inserted directly, image numbers, the column set read back from the header, and texts shortened
// with "...".
#include "GfxTestSupport.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <set>

namespace {

class GfxFacilities : public GfxListFixture {
public:
    void SetUp() override { Build({0, 1, 2}, {40, 80, 80}, 12, QSize(360, 240)); }
    void Select(std::initializer_list<int> rows) {
        list->DeselectAll();
        for (int row : rows) list->SetItemState(row, GFXIS_SELECTED, GFXIS_SELECTED);
    }
};

TEST_F(GfxFacilities, ClipboardTextOfTheSelectedRowsOrTheFirstTen) {
    list->SetSingleSelection(false);
    list->SetItemText(3, 1, QStringLiteral("城西"));
    Select({1, 3});
    const QString two = QStringLiteral("002\t1.1\t1.2\n004\t城西\t3.2");
    EXPECT_EQ(list->CopyToClipboard(), two);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), two);

    list->DeselectAll();
    const QStringList lines = list->CopyToClipboard().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.front(), "001\t0.1\t0.2");
    EXPECT_EQ(lines.back(), "010\t9.1\t9.2");
}

// A plain click selects one row even where several may be selected; Ctrl+click adds and removes rows.
TEST_F(GfxFacilities, SeveralSelectedRows) {
    list->SetSingleSelection(false);
    Click(1, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(4, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(6, 1));
    EXPECT_EQ(list->GetSelectedCount(), 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(4, 1));
    EXPECT_EQ(list->GetSelectedCount(), 2);
    EXPECT_EQ(list->GetFocusedItem(), 4);
    Click(2, 1);
    EXPECT_EQ(list->GetSelectedCount(), 1);
    list->SetSingleSelection(true);
    Select({5, 7});
    EXPECT_EQ(list->GetSelectedCount(), 1);
}

// The selection commands: what each does from a selected row, and when next and previous are possible.
TEST_F(GfxFacilities, SelectionCommands) {
    enum Command { First, Last, Next, Prev };
    struct Case {
        int from;  // the selected row, -1 none
        Command command;
        int selected;
        bool canNext, canPrev;  // from the start row
    };
    const Case cases[] = {
        {-1, First, 0, false, false}, {5, Last, 11, true, true},  {5, Next, 6, true, true},
        {5, Prev, 4, true, true},     {0, Prev, 0, true, false},  {11, Next, 11, false, true},
        {-1, Next, -1, false, false},
    };
    for (const Case& c : cases) {
        list->DeselectAll();
        if (c.from >= 0) list->SetItemState(c.from, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
        EXPECT_EQ(list->CanSelectNext(), c.canNext) << c.from;
        EXPECT_EQ(list->CanSelectPrev(), c.canPrev) << c.from;
        switch (c.command) {
        case First: list->SelectFirst(); break;
        case Last: list->SelectLast(); break;
        case Next: list->SelectNext(); break;
        case Prev: list->SelectPrev(); break;
        }
        EXPECT_EQ(list->GetFirstSelectedItem(), c.selected) << c.from;
        if (c.selected >= 0) {
            EXPECT_EQ(list->GetFocusedItem(), c.selected);
            EXPECT_LE(list->GetTopIndex(), c.selected);
            EXPECT_GT(list->GetTopIndex() + list->GetCountPerPage(), c.selected);
        }
    }
}

// A row deleted or inserted leaves the selection, the focus and the selection mark on the rows they were
// on (the panes read the current record back from the selection after a deletion): rows above the
// change move with it, a deleted row takes its states along. Rows are told by what they were before,
// as their texts ("r.1") show it; -1 is none.
TEST_F(GfxFacilities, SelectionFocusAndMarkStayOnTheirRowsAsRowsComeAndGo) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        int focus;  // set last, a selected row: the mark
        bool insert;  // else delete
        int at;
        std::set<int> selectedAfter;
        int focusAfter, markAfter;
    };
    const Case cases[] = {
        {"a row above deleted", {5}, 5, false, 2, {5}, 5, 5},
        {"the first row deleted", {11}, 11, false, 0, {11}, 11, 11},
        {"a row below deleted", {5}, 5, false, 8, {5}, 5, 5},
        {"the selected row deleted", {5}, 5, false, 5, {}, -1, -1},
        {"the selected last row deleted", {11}, 11, false, 11, {}, -1, -1},
        {"one of several deleted", {1, 4, 9}, 4, false, 4, {1, 9}, -1, -1},
        {"a row above several deleted", {1, 4, 9}, 9, false, 0, {1, 4, 9}, 9, 9},
        {"a row inserted above", {5}, 5, true, 2, {5}, 5, 5},
        {"a row inserted at the selected one", {5}, 5, true, 5, {5}, 5, 5},
        {"a row inserted below", {5}, 5, true, 6, {5}, 5, 5},
    };
    // The row a row was before the change, by its text; an inserted row has none.
    auto before = [&](int row) {
        if (row < 0) return -1;
        const QString text = list->GetItemText(row, 1);
        return text.isEmpty() ? 100 : text.section(QLatin1Char('.'), 0, 0).toInt();
    };
    for (const Case& c : cases) {
        list->DeleteAllItems();
        for (int r = 0; r < 12; ++r) {
            list->InsertItem(r, QString::asprintf("%3.3d", r + 1));
            list->SetItemText(r, 1, QStringLiteral("%1.1").arg(r));
        }
        list->SetSingleSelection(c.selected.size() == 1);
        for (int row : c.selected) list->SetItemState(row, GFXIS_SELECTED, GFXIS_SELECTED);
        list->SetItemState(c.focus, GFXIS_FOCUSED, GFXIS_FOCUSED);
        if (c.insert)
            list->InsertItem(c.at, QStringLiteral("new"));
        else
            ASSERT_TRUE(list->DeleteItem(c.at)) << c.what;

        std::set<int> selected;
        for (int r = 0; r < list->GetItemCount(); ++r)
            if (list->GetItemState(r, GFXIS_SELECTED)) selected.insert(before(r));
        EXPECT_EQ(selected, c.selectedAfter) << c.what;
        EXPECT_EQ(list->GetSelectedCount(), static_cast<int>(c.selectedAfter.size())) << c.what;
        EXPECT_EQ(before(list->GetFirstSelectedItem()), c.selectedAfter.empty() ? -1 : *c.selectedAfter.begin())
            << c.what;
        EXPECT_EQ(before(list->GetFocusedItem()), c.focusAfter) << c.what;
        EXPECT_EQ(before(list->GetSelectionMark()), c.markAfter) << c.what;
    }
}

// Rows drawn over the tiled bitmap, from the first row's corner; selected rows blend it with the
// selection colour, or take that colour when blending is off.
TEST_F(GfxFacilities, BackgroundBitmap) {
    EXPECT_FALSE(list->SetBkImage(4711));
    EXPECT_FALSE(list->HasBkImage());
    ASSERT_TRUE(list->SetBkImage(IDB_GFX_LISTBK));
    const QImage tile = QImage(QStringLiteral(":/gfx/gfxlistbk.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(tile.isNull());
    list->SetItemText(2, 1, QString());
    list->SetItemText(2, 2, QString());
    list->SetItemState(1, GFXIS_SELECTED, GFXIS_SELECTED);
    list->m_CurColumn = -1;
    auto grab = [&] { return list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage image = grab();
    // Inside row 2's empty cells, beside the rows, and below them: the tile.
    ASSERT_GT(list->viewport()->height(), 210);
    for (const QPoint p : {QPoint(60, 40), QPoint(150, 45), QPoint(300, 40), QPoint(250, 210)})
        EXPECT_EQ(image.pixel(p), tile.pixel(p.x() % tile.width(), p.y() % tile.height())) << p.x() << "," << p.y();
    // A selected row: half the tile, half the selection colour.
    const QColor under = tile.pixelColor(300 % tile.width(), 25 % tile.height());
    const QColor blend = image.pixelColor(300, 25);
    const QColor high = list->m_HighlightColor;
    EXPECT_NEAR(blend.red(), (under.red() + high.red()) / 2, 2);
    EXPECT_NEAR(blend.blue(), (under.blue() + high.blue()) / 2, 2);
    list->m_BlendSelection = false;
    list->viewport()->update();
    EXPECT_EQ(grab().pixel(300, 25), high.rgb());

    // Scrolled by a row, the picture moves with the rows.
    for (int row = 12; row < 30; ++row) list->InsertItem(row, QString::asprintf("%3.3d", row + 1));
    list->verticalScrollBar()->setValue(1);
    ASSERT_EQ(list->GetTopIndex(), 1);
    image = grab();
    EXPECT_EQ(image.pixel(300, 40), tile.pixel(300 % tile.width(), (40 + 17) % tile.height()));

    EXPECT_TRUE(list->SetBkImage(-1));
    EXPECT_EQ(grab().pixel(300, 40), list->m_TextBkColor.rgb());
}

// The list printed to PDF: the title, the date, the page numbers, the header and the cells, the rows
// spread over pages; the first page as a picture has ink on it.
TEST_F(GfxFacilities, PrintListToPdf) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils (scripts/install-deps.sh) is needed";
    ASSERT_FALSE(pdftoppm.isEmpty());
    for (int row = 12; row < 90; ++row) list->InsertItem(row, QString::asprintf("%3.3d", row + 1));
    list->SetItemText(0, 1, QStringLiteral("城西一号"));
    list->SetItemText(1, 1, QStringLiteral("城西一号控制点很长的名字"));  // wider than its column
    list->SetItemText(89, 2, QStringLiteral("最后"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A5));
    list->m_PrintFlags = GFXPRINT_TITLE | GFXPRINT_PAGENUMBER | GFXPRINT_DATE;
    list->m_PrintMargins = QMargins(15, 10, 15, 10);
    ASSERT_TRUE(list->PrintList(printer));
    const int perPage = list->GetPrintRowsPerPage();
    const int pages = (90 + perPage - 1) / perPage;
    ASSERT_GE(pages, 2);

    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QStringList printed = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(printed.size(), pages);
    const QDate today = QDate::currentDate();
    const QString date = QString::asprintf("%02d/%02d/%d", today.day(), today.month(), today.year());
    for (int page = 0; page < pages; ++page) {
        EXPECT_TRUE(printed[page].contains(QStringLiteral("Gfx list Control"))) << page;
        EXPECT_TRUE(printed[page].contains(date)) << page;
        EXPECT_TRUE(printed[page].contains(QStringLiteral("列1"))) << page;
        EXPECT_TRUE(printed[page].trimmed().endsWith(QString::number(page + 1))) << page;
    }
    EXPECT_TRUE(printed.front().contains(QStringLiteral("城西一号")));
    EXPECT_TRUE(printed.front().contains(QStringLiteral("...")));
    // The first page ends with row perPage (its number printed at the start of its line).
    auto startsALine = [](const QString& page, int number) {
        return page.contains(QRegularExpression(QString::asprintf("(^|\\n)\\s*%3.3d\\s", number)));
    };
    EXPECT_TRUE(startsALine(printed.front(), perPage));
    EXPECT_FALSE(startsALine(printed.front(), perPage + 1));
    EXPECT_TRUE(startsALine(printed[1], perPage + 1));
    EXPECT_TRUE(printed.back().contains(QStringLiteral("最后")));

    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), QStringLiteral("-f"),
                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(pngs.size(), 1);
    const QImage page = QImage(dir.filePath(pngs.front())).convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) ink += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(ink, 2000);
}

// A column inserted directly takes its display index as id and sets the masks of that id; an image
// column's cell takes an image number.
TEST_F(GfxFacilities, ColumnsInsertedDirectly) {
    EXPECT_EQ(list->InsertColumn(3, QStringLiteral("图"), GfxAlignLeft, 30, GFXCOL_IMAGE | GFXCOL_SORTABLE), 3);
    EXPECT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(list->GetColumnId(3), 3);
    EXPECT_EQ(list->GetColumnHeading(3), "图");
    EXPECT_EQ(list->m_ImageColumnMask, 1u << 3);
    EXPECT_TRUE(list->GetHeaderCtrl()->IsAscending(3));
    EXPECT_TRUE(list->SetItemImage(0, 3, 7));
    EXPECT_EQ(list->GetItemText(0, 3), "7");
    EXPECT_FALSE(list->SetItemImage(0, 2, 7));
    list->DeleteAllColumns();
    EXPECT_EQ(list->GetColumnCount(), 0);
}

TEST_F(GfxFacilities, ColumnSetReadBackFromTheHeader) {
    list->GetHeaderCtrl()->resizeSection(2, 123);
    ASSERT_TRUE(list->CanReadColumnSet());
    ASSERT_TRUE(list->ReadColumnSetFromHeader());
    const CGfxColumnManager* columns = list->GetColumnManager();
    EXPECT_EQ(columns->Definitions()[columns->FindColumnDef(2)].width, 123);
    EXPECT_EQ(columns->CurrentColumns(), (std::vector<int>{0, 1, 2}));
    list->m_ExternalSort = true;
    EXPECT_FALSE(list->CanReadColumnSet());
    EXPECT_FALSE(list->ReadColumnSetFromHeader());
}

TEST(GfxShortString, CutWithDotsToFit) {
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("城西一号控制点 ABCDEFGH");
    const int full = metrics.horizontalAdvance(text);
    EXPECT_EQ(CGfxListCtrl::MakeShortString(metrics, text, full), text);
    for (int width : {full - 1, full / 2, metrics.horizontalAdvance(QStringLiteral("城...")), 3}) {
        const QString cut = CGfxListCtrl::MakeShortString(metrics, text, width);
        EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << width;
        EXPECT_TRUE(text.startsWith(cut.chopped(3))) << width;
        if (cut != QStringLiteral("...")) {
            EXPECT_LE(metrics.horizontalAdvance(cut), width);
        }
    }
    EXPECT_EQ(CGfxListCtrl::MakeShortString(metrics, text, metrics.horizontalAdvance(QStringLiteral("城..."))),
              QStringLiteral("城..."));
}

}  // namespace
