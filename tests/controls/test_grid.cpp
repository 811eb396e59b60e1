// The editable grid's typing and moves, its scrolling, and the coloured static's black background.
#include "Grid.h"
#include "MyStatic.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Four rows and three columns of cells, each holding its own row and column ("21" for row 2,
// column 1), under a header row and column.
void Fill(CGrid& grid, int rows = 5, int cols = 4) {
    grid.SetRows(rows);
    grid.SetCols(cols);
    for (int c = 1; c < cols; ++c) grid.SetTextMatrix(0, c, QString("第%1列").arg(c));
    for (int r = 1; r < rows; ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c < cols; ++c) grid.SetTextMatrix(r, c, QString("%1%2").arg(r).arg(c));
    }
}

}  // namespace

// Each move commits the typed text first, then moves by one cell, or says it was not made (false) at the
// edge in its direction; by its key and called directly alike.
TEST(Grid, MovesCommitFirstAndStopAtTheEdges) {
    using Move = bool (CGrid::*)();
    struct Case { int row, col; Qt::Key key; Move move; bool made; int toRow, toCol; };
    const Case cases[] = {
        {1, 1, Qt::Key_Up, &CGrid::MoveUp, false, 1, 1},          {2, 1, Qt::Key_Up, &CGrid::MoveUp, true, 1, 1},
        {4, 2, Qt::Key_Down, &CGrid::MoveDown, false, 4, 2},      {3, 2, Qt::Key_Down, &CGrid::MoveDown, true, 4, 2},
        {2, 1, Qt::Key_Left, &CGrid::MoveLeft, false, 2, 1},      {2, 2, Qt::Key_Left, &CGrid::MoveLeft, true, 2, 1},
        {2, 3, Qt::Key_Right, &CGrid::MoveRight, false, 2, 3},    {2, 2, Qt::Key_Right, &CGrid::MoveRight, true, 2, 3},
        {2, 3, Qt::Key_Return, &CGrid::NextLine, true, 3, 1},     {4, 3, Qt::Key_Return, &CGrid::NextLine, false, 4, 3},
    };
    for (const bool byKey : {true, false}) {
        for (const Case& c : cases) {
            CGrid grid;
            Fill(grid);
            grid.resize(400, 300);
            grid.show();
            grid.SetCurrentCell(c.row, c.col);
            const QString start = grid.GetTextMatrix(c.row, c.col);
            QTest::keyClick(&grid, Qt::Key_X);
            SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " key " << c.key << (byKey ? " pressed" : " called"));
            if (byKey)
                QTest::keyClick(&grid, c.key);
            else
                EXPECT_EQ((grid.*c.move)(), c.made);
            // The typed text is in the cell it was typed into, whether or not the move was made.
            EXPECT_EQ(grid.GetTextMatrix(c.row, c.col), start + "x");
            EXPECT_EQ(grid.GetRow(), c.toRow);
            EXPECT_EQ(grid.GetCol(), c.toCol);
            EXPECT_EQ(grid.m_EditText, grid.GetTextMatrix(c.toRow, c.toCol));
        }
    }
    // Without a current cell nothing moves.
    CGrid empty;
    Fill(empty);
    empty.setCurrentCell(-1, -1);
    EXPECT_FALSE(empty.MoveDown());
    EXPECT_FALSE(empty.NextLine());
}

// Backspace takes off the last character whole, also one outside the BMP (a surrogate pair), whether it
// came as a key's text or from an input method.
TEST(Grid, BackspaceTakesOffAWholeCharacter) {
    const QString rare = QString::fromUtf8("\xF0\xA1\x88\xBC");  // U+2123C, a CJK Extension B character
    ASSERT_EQ(rare.size(), 2);
    struct Case { QString typed; QString left; bool byInputMethod; };
    const Case cases[] = {
        {"A" + rare, "A", false},
        {"A" + rare, "A", true},
        {rare + rare, rare, false},
        {QString::fromUtf8("A水"), "A", false},
        {"AB", "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.byInputMethod ? " by input method" : " by keys"));
        CGrid grid;
        Fill(grid);
        grid.show();
        grid.SetCurrentCell(2, 2);
        grid.m_EditText.clear();
        if (c.byInputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(c.typed);
            QCoreApplication::sendEvent(&grid, &commit);
        } else {
            for (const uint ch : c.typed.toUcs4()) {
                const char32_t one[] = {char32_t(ch)};
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(one, 1));
                QCoreApplication::sendEvent(&grid, &press);
            }
        }
        EXPECT_EQ(grid.GetTextMatrix(2, 2), c.typed);
        QTest::keyClick(&grid, Qt::Key_Backspace);
        EXPECT_EQ(grid.GetTextMatrix(2, 2), c.left);
        EXPECT_EQ(grid.m_EditText, c.left);
    }
}

// A row (column) cut by the view's bottom (right) edge is not shown in full; the one before it is.
TEST(Grid, ARowOrColumnShownInPartIsNotVisible) {
    CGrid grid;
    Fill(grid, 41, 21);
    grid.show();
    const int rowHeight = grid.rowHeight(0);
    const int colWidth = grid.columnWidth(0);
    // The viewport holds three rows and half of the fourth, three columns and half of the fourth.
    grid.resize(grid.size() - grid.viewport()->size() + QSize(3 * colWidth + colWidth / 2, 3 * rowHeight + rowHeight / 2));
    ASSERT_EQ(grid.viewport()->height(), 3 * rowHeight + rowHeight / 2);
    ASSERT_EQ(grid.viewport()->width(), 3 * colWidth + colWidth / 2);
    EXPECT_TRUE(grid.RowIsVisible(3));
    EXPECT_FALSE(grid.RowIsVisible(4));
    EXPECT_FALSE(grid.RowIsVisible(5));
    EXPECT_TRUE(grid.ColIsVisible(3));
    EXPECT_FALSE(grid.ColIsVisible(4));
    // Scrolled down by one row, row 1 lies above the view and row 4 is whole.
    grid.SetTopRow(2);
    EXPECT_FALSE(grid.RowIsVisible(1));
    EXPECT_TRUE(grid.RowIsVisible(4));
    // Moving onto the half-shown row scrolls it to the top.
    grid.SetTopRow(1);
    grid.SetCurrentCell(3, 1);
    ASSERT_TRUE(grid.MoveDown());
    EXPECT_EQ(grid.GetTopRow(), 4);
}

TEST(Grid, TypingGoesStraightIntoTheCell) {
    CGrid grid;
    Fill(grid);
    grid.show();
    grid.SetCurrentCell(2, 2);
    EXPECT_EQ(grid.m_EditText, "22");
    EXPECT_EQ(grid.palette().color(QPalette::Highlight), QColor(0, 255, 255));
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(grid.GetTextMatrix(2, 2), "2");
    QTest::keyClick(&grid, Qt::Key_Backspace);
    QTest::keyClick(&grid, Qt::Key_Backspace);  // nothing left to take off
    EXPECT_EQ(grid.GetTextMatrix(2, 2), "");
    QTest::keyClicks(&grid, "a1");
    grid.TypeChar(QChar(0x6C34));  // 水, as an input method delivers it
    EXPECT_EQ(grid.GetTextMatrix(2, 2), "a1水");
    grid.TypeChar(QChar('\r'));
    EXPECT_EQ(grid.GetTextMatrix(2, 2), "a1水");
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(grid.GetTextMatrix(2, 2), "a1");

    // Backspace with no text being typed leaves a cell that the program filled meanwhile alone.
    grid.SetCurrentCell(3, 3);
    grid.m_EditText.clear();
    grid.SetTextMatrix(3, 3, "程序写入");
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(grid.GetTextMatrix(3, 3), "程序写入");
    EXPECT_EQ(grid.m_EditText, "");
}

TEST(Grid, AMoveOntoACellNotShownInFullScrollsItToTheTop) {
    CGrid grid;
    Fill(grid, 41, 21);
    grid.resize(300, 200);
    grid.show();
    grid.SetCurrentCell(1, 1);
    int lastShown = 1;
    while (grid.RowIsVisible(lastShown + 1)) ++lastShown;
    ASSERT_LT(lastShown, 20);
    grid.SetCurrentCell(lastShown, 1);
    EXPECT_EQ(grid.GetTopRow(), 1);  // moving within the view does not scroll
    ASSERT_TRUE(grid.MoveDown());
    EXPECT_EQ(grid.GetTopRow(), lastShown + 1);
    ASSERT_TRUE(grid.MoveUp());
    EXPECT_EQ(grid.GetTopRow(), lastShown);
    EXPECT_TRUE(grid.RowIsVisible(lastShown));

    int lastCol = 1;
    while (grid.ColIsVisible(lastCol + 1)) ++lastCol;
    grid.SetCurrentCell(1, lastCol);
    ASSERT_TRUE(grid.MoveRight());
    EXPECT_EQ(grid.GetLeftCol(), lastCol + 1);
    ASSERT_TRUE(grid.NextLine());  // column 1 of the next row comes back into view
    EXPECT_EQ(grid.GetLeftCol(), 1);
    EXPECT_EQ(grid.GetRow(), 2);

    const QByteArray dir = qgetenv("BRESK_CONTROLS_SHOTS");
    if (!dir.isEmpty()) {
        CGrid shown;
        Fill(shown);
        shown.resize(320, 160);
        shown.show();
        shown.SetCurrentCell(2, 2);
        QTest::keyClicks(&shown, "x");
        shown.TypeChar(QChar(0x6C34));
        QKeyEvent rare(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xF0\xA1\x88\xBC"));
        QCoreApplication::sendEvent(&shown, &rare);
        shown.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("grid.png"));
    }
}

TEST(MyStatic, PaintsItsBackgroundBlackBehindTheText) {
    CMyStatic label;
    label.setText("颜色");
    label.resize(80, 30);
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    label.setPalette(pal);
    auto countIf = [&](auto test) {
        const QImage img = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += test(img.pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto count = [&](QRgb rgb) { return countIf([rgb](QRgb p) { return (p & 0xFFFFFF) == rgb; }); };
    auto reddish = [](QRgb p) { return qRed(p) > 100 && qGreen(p) < 60 && qBlue(p) < 60; };
    const QColor window = label.palette().color(QPalette::Window);
    EXPECT_EQ(count(window.rgb() & 0xFFFFFF), 0);
    EXPECT_GT(count(0x000000), 80 * 30 / 2);
    EXPECT_GT(countIf(reddish), 0);  // the text is drawn
    // A colour given behind the text shows round the letters only.
    label.m_BkColor = bresk::MakeColorRef(0, 0, 255);
    EXPECT_GT(count(0x0000FF), 0);
    EXPECT_GT(count(0x000000), 0);
}
