// The network drawing in the result view of a running main window: the mouse tools driven by mouse
// events, the flag following the station list's selection without the network being drawn again, the
// outline of a selected condition.
#include "DocUi.h"
#include "DrawingFixture.h"
#include "Gfxlistctrl.h"
#include "NetFixture.h"
#include "ObserView.h"
#include "ReportSettings.h"
#include "ShellFixture.h"
#include "StationView.h"
#include "ViewTransform.h"
#include "breskView.h"
#include "resource.h"

#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

namespace {

using netfix::Point;

void Flush() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class DrawingViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frame = Start();
        frame->resize(1280, 800);
        frame->show();
        Flush();
        doc = theApp.Document();
        view = g_BreskView;
        vp = view->viewport();
        onDialog = [](QDialog& d) {
            if (qobject_cast<QMessageBox*>(&d)) return int(QMessageBox::Ok);
            return int(QDialog::Rejected);
        };
        SetTestDrawingSettings(0, 0x00FFFFFF, 0x00FF0000, 0);
        // Three points at pixels (100, 100), (300, 100) and (200, 250) at 1 m per pixel.
        doc->m_Stations = {Point("A", 10, 100, -100), Point("B", 10, 300, -100), Point("C", 0, 200, -250)};
        doc->m_Stations[0].m_Obs.resize(1);
        doc->m_Stations[0].m_Obs[0].m_Target = "C";
        g_StationView->FillStationList();
        SetView(1.0f, 0, 0);
    }
    static void SetView(float scale, double left, double top) {
        g_ViewScale = scale;
        g_ViewLeft = left;
        g_ViewTop = top;
    }
    QImage Screen() { return vp->grab().toImage(); }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        Flush();
    }

    CMainFrame* frame = nullptr;
    CBreskDoc* doc = nullptr;
    CBreskView* view = nullptr;
    QWidget* vp = nullptr;
};

TEST_F(DrawingViewTest, PanFollowsTheMouseAndMovesTheView) {
    ASSERT_TRUE(Run(ID_DRAWING_PAN));
    // While the button is down the picture follows by the whole drag distance over the background.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(150, 150));
    QMouseEvent move(QEvent::MouseMove, QPointF(190, 170), vp->mapToGlobal(QPointF(190, 170)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &move);
    EXPECT_EQ(vp->cursor().shape(), Qt::ClosedHandCursor);
    QImage im = Screen();
    EXPECT_EQ(im.pixelColor(140, 112), QColor(0, 0, 0));   // A's triangle apex (100, 92) moved by (40, 20)
    EXPECT_EQ(im.pixelColor(100, 92), QColor(255, 255, 255));
    EXPECT_EQ(g_ViewLeft, 0);  // the view changes at the release
    // Released outside the view: the drag ends there.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(-60, 2000));
    Flush();
    EXPECT_FALSE(view->Drag().Dragging());
    EXPECT_EQ(g_ViewLeft, 210);
    EXPECT_EQ(g_ViewTop, 1850);
    EXPECT_EQ(g_PrevViewLeft, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_NE(vp->cursor().shape(), Qt::ClosedHandCursor);

    // A click without movement changes nothing and holds nothing.
    SetView(1.0f, 0, 0);
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(50, 60));
    Flush();
    EXPECT_EQ(g_ViewLeft, 0);
    EXPECT_EQ(g_ViewTop, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(DrawingViewTest, WindowZoomOnlyWhileTheDrawingShows) {
    ASSERT_TRUE(Run(ID_DRAWING_ZOOM_WINDOW));
    const int w = vp->width(), h = vp->height();
    // While dragging, the rubber band in the complement of the background.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(300, 200));
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 150), vp->mapToGlobal(QPointF(100, 150)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &move);
    EXPECT_EQ(Screen().pixelColor(200, 150), QColor(0, 0, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 100));
    Flush();
    EXPECT_EQ(g_ViewLeft, 100);
    EXPECT_EQ(g_ViewTop, -100);
    EXPECT_EQ(g_ViewScale, std::max(static_cast<float>(200.0 / w), static_cast<float>(100.0 / h)));
    EXPECT_EQ(Screen().pixelColor(200, 150), QColor(255, 255, 255));  // no band left behind

    // With the report on the right the tool does nothing.
    SetView(1.0f, 0, 0);
    view->m_DrawingMode = 0;
    Drag({300, 200}, {100, 100});
    EXPECT_EQ(g_ViewLeft, 0);
    EXPECT_EQ(g_ViewScale, 1.0f);
    view->m_DrawingMode = 1;
}

TEST_F(DrawingViewTest, LocateSelectsThePointAndTheFlagFollowsWithoutRedrawing) {
    ASSERT_TRUE(Run(ID_DRAWING_MARK_POINT));
    (void)Screen();
    const int draws = view->Snapshot().DrawCount();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(206, 256));  // 6 right, 6 down of C
    Flush();
    EXPECT_EQ(g_StationView->m_CurStation, 2);
    EXPECT_EQ(g_StationView->m_StationList->GetFirstSelectedItem(), 2);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "C");
    QImage im = Screen();
    EXPECT_EQ(im.pixelColor(200, 235), QColor(255, 0, 0));  // C's flag
    // The station list's selection moves the flag; the network is not drawn again.
    g_StationView->m_StationList->SetItemState(0, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    Flush();
    im = Screen();
    EXPECT_EQ(im.pixelColor(100, 85), QColor(255, 0, 0));  // A's flag
    EXPECT_NE(im.pixelColor(200, 235), QColor(255, 0, 0));
    EXPECT_EQ(view->Snapshot().DrawCount(), draws);
    // A click beside every point selects nothing new.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(20, 20));
    Flush();
    EXPECT_EQ(g_StationView->m_CurStation, 0);
}

TEST_F(DrawingViewTest, SelectedConditionIsOutlined) {
    ASSERT_TRUE(doc->OpenDataFile(testutil::SourcePath("examples/triangulation.txt")));
    Flush();
    ASSERT_TRUE(Run(ID_CALC_MISCLOSURE));
    Flush();
    ASSERT_EQ(g_MisclosureMode, 1);
    ASSERT_GT(g_StationView->m_MisclosureList->rowCount(), 0);
    g_StationView->m_MisclosureList->selectRow(0);
    Flush();
    ASSERT_EQ(g_StationView->m_LastLoop, 1);
    // A red pixel half way along the first side of the condition.
    const CGeoCondition& c = doc->m_Conditions[0];
    const CStation* p = doc->FindPoint(c.m_Path[0]);
    const CStation* q = doc->FindPoint(c.m_Path[1]);
    ASSERT_TRUE(p && q);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    WorldToPixel(p->m_Y, p->m_X, &x1, &y1);
    WorldToPixel(q->m_Y, q->m_X, &x2, &y2);
    const QImage im = Screen();
    EXPECT_EQ(im.pixelColor((x1 + x2) / 2, (y1 + y2) / 2), QColor(255, 0, 0));
}

}  // namespace
