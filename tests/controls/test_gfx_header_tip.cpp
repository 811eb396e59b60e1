// The header (fixed and minimum widths, the column drag and its abandonment) and the tip of a
// truncated cell.
#include "GfxTestSupport.h"

namespace {

class GfxHeader : public GfxListFixture {
public:
    void SetUp() override { Build({0, 1, 2}, {40, 80, 80}, 3); }
    CGfxHeaderCtrl* Header() { return list->GetHeaderCtrl(); }
    QWidget* HeaderView() { return list->GetHeaderCtrl()->viewport(); }
    int Mid() { return Header()->height() / 2; }
    void Drag(int fromX, int toX) {
        QTest::mousePress(HeaderView(), Qt::LeftButton, {}, QPoint(fromX, Mid()));
        QTest::mouseMove(HeaderView(), QPoint((fromX + toX) / 2, Mid()));
        QTest::mouseMove(HeaderView(), QPoint(toX, Mid()));
        QTest::mouseRelease(HeaderView(), Qt::LeftButton, {}, QPoint(toX, Mid()));
    }
    void SendMove(int x, Qt::MouseButtons buttons) {
        const QPointF local(x, Mid());
        QMouseEvent move(QEvent::MouseMove, local, HeaderView()->mapToGlobal(local), Qt::NoButton, buttons, {});
        QApplication::sendEvent(HeaderView(), &move);
    }
};

TEST_F(GfxHeader, AFixedColumnCannotBeResizedAndNoOtherBelowSixteenPixels) {
    Drag(40, 90);
    EXPECT_EQ(list->GetColumnWidth(0), 40);
    EXPECT_FALSE(Header()->IsResizableAt(30));
    QTest::mouseDClick(HeaderView(), Qt::LeftButton, {}, QPoint(40, Mid()));
    EXPECT_EQ(list->GetColumnWidth(0), 40);

    Drag(120, 150);
    EXPECT_EQ(list->GetColumnWidth(1), 110);
    Drag(150, 45);
    EXPECT_EQ(list->GetColumnWidth(1), 16);
}

TEST_F(GfxHeader, DoubleClickingADividerFitsTheColumnToItsTexts) {
    list->SetItemText(1, 1, QStringLiteral("一个很长很长的点名 K1234567"));
    QTest::mouseDClick(HeaderView(), Qt::LeftButton, {}, QPoint(120, Mid()));
    const int needed = QFontMetrics(list->GetListFont()).horizontalAdvance(list->GetItemText(1, 1)) + 12;
    EXPECT_EQ(list->GetColumnWidth(1), needed);
}

TEST_F(GfxHeader, ADragShowsWhereTheColumnWouldGoAndMovesNothing) {
    QTest::mousePress(HeaderView(), Qt::LeftButton, {}, QPoint(80, Mid()));
    EXPECT_TRUE(Header()->m_DragArmed);
    QTest::mouseMove(HeaderView(), QPoint(150, Mid()));
    QTest::mouseMove(HeaderView(), QPoint(170, Mid()));
    EXPECT_TRUE(Header()->m_Dragging);
    EXPECT_EQ(Header()->m_DragTarget, 2);
    EXPECT_FALSE(Header()->m_MarkerRect.isNull());
    EXPECT_FALSE(list->GetHeaderDragRect().isNull());
    EXPECT_EQ(QWidget::mouseGrabber(), HeaderView());
    // The inverted dragged item and the red marker are on the header.
    const QImage header = Header()->viewport()->grab().toImage();
    const QPoint marker = Header()->m_MarkerRect.center();
    EXPECT_EQ(QColor(header.pixel(marker.x(), Header()->m_MarkerRect.bottom() - 1)), QColor(255, 0, 0));

    QTest::mouseRelease(HeaderView(), Qt::LeftButton, {}, QPoint(170, Mid()));
    EXPECT_FALSE(Header()->m_Dragging);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(list->GetHeaderDragRect().isNull());
    EXPECT_EQ(list->GetColumnId(1), 1);
    EXPECT_EQ(list->GetColumnId(2), 2);
    // From now on the header draws its items itself.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Header()->IsOwnerDrawn(i));
}

TEST_F(GfxHeader, AnAbandonedDragLeavesNothingBehind) {
    QTest::mousePress(HeaderView(), Qt::LeftButton, {}, QPoint(80, Mid()));
    SendMove(150, Qt::LeftButton);
    SendMove(170, Qt::LeftButton);
    ASSERT_TRUE(Header()->m_Dragging);
    // Something changed a width during the drag; the button then went up where the header did not see it.
    Header()->resizeSection(2, 50);
    SendMove(175, Qt::NoButton);
    EXPECT_FALSE(Header()->m_Dragging);
    EXPECT_FALSE(Header()->m_DragArmed);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(Header()->m_MarkerRect.isNull());
    EXPECT_TRUE(list->GetHeaderDragRect().isNull());
    EXPECT_TRUE(Header()->m_DragWidths.empty());
    EXPECT_EQ(list->GetColumnWidth(2), 80);
    // A later release starts nothing.
    QTest::mouseRelease(HeaderView(), Qt::LeftButton, {}, QPoint(175, Mid()));
    EXPECT_FALSE(Header()->m_Dragging);
}

class GfxTip : public GfxListFixture {
public:
    void SetUp() override {
        Build({0, 1, 2}, {40, 50, 120}, 3);
        list->SetItemText(0, 1, QStringLiteral("3456789.1234"));
        list->SetItemText(0, 2, QStringLiteral("12.5"));
    }
    void Hover(int row, int col, int dx = 0) {
        QTest::mouseMove(list->viewport(), CellCentre(row, col) + QPoint(dx, 0));
    }
};

TEST_F(GfxTip, ATruncatedCellShowsItsWholeTextExactlyOverTheCell) {
    CGfxListTip* tip = list->GetTip();
    Hover(0, 1);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->m_Text, QStringLiteral("3456789.1234"));
    QRect cell;
    list->GetCellRect(0, 1, cell);
    const QPoint origin = list->viewport()->mapToGlobal(cell.topLeft());
    const int textWidth = QFontMetrics(list->GetListFont()).horizontalAdvance(tip->m_Text);
    // The tip's border lies one pixel left of where the cell's text starts (6 in), its top one above the cell.
    EXPECT_EQ(tip->geometry(), QRect(origin.x() + 5, origin.y() - 1, textWidth + 3, cell.height() + 2));

    Hover(0, 1, 10);  // moving within the cell keeps it
    EXPECT_TRUE(tip->isVisible());
    Hover(0, 2);  // the next cell's text fits: no tip
    EXPECT_FALSE(tip->isVisible());
    Hover(0, 1);
    EXPECT_TRUE(tip->isVisible());
    Key(Qt::Key_Down);  // a key hides it
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(GfxTip, NoTipWhileTheListLacksTheFocus) {
    Open(1, 2);  // the editor has the focus now
    Hover(0, 1);
    EXPECT_FALSE(list->GetTip()->isVisible());
}

}  // namespace
