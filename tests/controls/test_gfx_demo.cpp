// The demo owner end to end: typing points into the entry row, coordinates that are stored only when
// they are numbers (the cell then shows what was stored), deleting a point by clearing its name, and the
// owner told of every change.
#include "GfxDemoOwner.h"
#include "GfxTestSupport.h"

#include <QClipboard>

namespace {

class GfxDemo : public ::testing::Test {
public:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(360, 160);
        owner = std::make_unique<CGfxDemoOwner>(host.get());
        list().setGeometry(0, 0, 360, 160);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        list().setFocus();
    }
    void TearDown() override {
        owner.reset();
        host.reset();
        Flush();
    }
    CGfxListCtrl& list() { return owner->List(); }
    void Key(int key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
        Flush();
    }
    void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void Click(int row, int col) {
        QRect cell;
        list().GetCellRect(row, col, cell);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cell.center());
    }
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Key(Qt::Key_V, Qt::ControlModifier);
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<CGfxDemoOwner> owner;
};

TEST_F(GfxDemo, PointsTypedIntoTheEntryRowAreStoredAsTheCellsShowThem) {
    ASSERT_EQ(list().GetItemCount(), 1);
    EXPECT_EQ(list().GetItemText(0, 0), QStringLiteral("001"));
    Click(0, 1);
    Key(Qt::Key_Return);
    Type("K1");
    Key(Qt::Key_Tab);
    ASSERT_EQ(owner->m_Points.size(), 1u);
    EXPECT_EQ(owner->m_Points[0].name, QStringLiteral("K1"));
    EXPECT_EQ(list().GetItemCount(), 2);
    EXPECT_EQ(list().GetItemText(1, 0), QStringLiteral("002"));
    EXPECT_TRUE(owner->m_Modified);

    // The editor went on to X; a number is stored and shown as the owner formats it.
    ASSERT_NE(list().GetInPlaceEdit(), nullptr);
    Type("3000.5");
    Key(Qt::Key_Tab);
    Type("12x");
    Key(Qt::Key_Return);
    EXPECT_EQ(owner->m_Points[0].x, 3000.5);
    EXPECT_EQ(owner->m_Points[0].y, 12.0);
    EXPECT_EQ(list().GetItemText(0, 2), QStringLiteral("3000.5000"));
    EXPECT_EQ(list().GetItemText(0, 3), QStringLiteral("12.0000"));

    // Pasted text goes through the filter: a paste holding a character no number has is refused whole
    // (never 1234.5 from "1,234.5"), a number with blanks and a line end around it is taken; what is
    // not a number is not stored and the cell shows the value the owner holds.
    list().m_CurColumn = 2;
    Key(Qt::Key_Return);
    Paste(QStringLiteral("1,234.5"));
    Key(Qt::Key_Return);
    EXPECT_EQ(owner->m_Points[0].x, 3000.5);
    EXPECT_EQ(list().GetItemText(0, 2), QStringLiteral("3000.5000"));
    list().m_CurColumn = 2;
    Key(Qt::Key_Return);
    Paste(QStringLiteral(" 1234.5\r\n"));
    Key(Qt::Key_Return);
    EXPECT_EQ(owner->m_Points[0].x, 1234.5);
    EXPECT_EQ(list().GetItemText(0, 2), QStringLiteral("1234.5000"));
    list().m_CurColumn = 2;
    Key(Qt::Key_Return);
    Paste(QStringLiteral("-"));
    Key(Qt::Key_Return);
    EXPECT_EQ(owner->m_Points[0].x, 1234.5);
    EXPECT_EQ(list().GetItemText(0, 2), QStringLiteral("1234.5000"));

    // A value typed into the entry row without a name is not taken.
    Click(1, 2);
    Key(Qt::Key_Return);
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_EQ(owner->m_Points.size(), 1u);
    EXPECT_EQ(list().GetItemText(1, 2), QString());

    // Clearing the name deletes the point.
    Click(0, 1);
    Key(Qt::Key_Return);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Return);
    EXPECT_TRUE(owner->m_Points.empty());
    EXPECT_EQ(list().GetItemCount(), 1);
}

}  // namespace
