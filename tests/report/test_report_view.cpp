// The report view: its modes, keys, wheel and scroll bars, the zoom commands with their check marks,
// and the report on screen.
#include "ReportFixture.h"
#include "ReportPainter.h"
#include "TestUtil.h"
#include "breskView.h"
#include "resource.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class ViewTest : public ReportTest {
protected:
    ViewTest() : view(&doc) {
        view.resize(600, 400);
        view.show();
        QCoreApplication::processEvents();
    }
    // The check mark the view's update handler gives a command.
    bool Checked(int id) {
        bresk::CCmdUI ui(id);
        EXPECT_TRUE(view.OnCmdMsg(id, &ui));
        return ui.m_Check == 1;
    }
    void Run(int id) { EXPECT_TRUE(view.OnCmdMsg(id, nullptr)); }
    QPoint Scroll() { return {view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()}; }
    void Wheel(int delta) {
        QWheelEvent e(QPointF(100, 100), view.viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &e);
    }

    CBreskView view;
};

}  // namespace

TEST_F(ViewTest, ConstructionAndTheLentTables) {
    EXPECT_EQ(g_BreskView, &view);
    EXPECT_EQ(doc.m_ReportTables, view.m_Tables.get());
    EXPECT_EQ(view.m_DrawingMode, 1);
    EXPECT_EQ(view.m_CurPage, 1);
    EXPECT_EQ(view.m_PageCount, 1);
    EXPECT_EQ(view.m_FitMode, kFitWidth);
    EXPECT_EQ(view.m_ZoomPercent, 100);
    EXPECT_EQ(view.m_TableMargin, 500);
    EXPECT_EQ(view.m_Geometry.m_Margins, (CPageRect{244, 244, 244, 302}));
    EXPECT_EQ(view.m_Geometry.m_PaperSize.cx, 11904);  // no printer here
    EXPECT_EQ(view.m_ClientCx, view.viewport()->width());
    {
        CBreskDoc other;
        auto second = std::make_unique<CBreskView>(&other);
        EXPECT_EQ(other.m_ReportTables, second->m_Tables.get());
        second.reset();
        EXPECT_EQ(other.m_ReportTables, nullptr);
    }
    EXPECT_EQ(doc.m_ReportTables, view.m_Tables.get());
}

// Keys and the wheel move the report by the view's own steps; while the drawing shows nothing moves.
TEST_F(ViewTest, KeysWheelAndScrollBars) {
    view.OnReportZoom100();  // wider and higher than the window
    for (int key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Right}) {
        QTest::keyClick(&view, static_cast<Qt::Key>(key));
        EXPECT_EQ(Scroll(), QPoint(0, 0)) << key;
    }
    Wheel(-120);
    EXPECT_EQ(Scroll(), QPoint(0, 0));

    view.ShowReport();
    QCoreApplication::processEvents();
    QScrollBar* v = view.verticalScrollBar();
    QScrollBar* h = view.horizontalScrollBar();
    ASSERT_GT(v->maximum(), 500);
    ASSERT_GT(h->maximum(), 100);
    EXPECT_EQ(v->pageStep(), view.viewport()->height());
    struct Step {
        int key;
        QPoint to;
    } steps[] = {
        {Qt::Key_Down, {0, 20}},
        {Qt::Key_Down, {0, 40}},
        {Qt::Key_Up, {0, 20}},
        {Qt::Key_PageDown, {0, 20 + v->pageStep()}},
        {Qt::Key_PageUp, {0, 20}},
        {Qt::Key_Right, {h->singleStep(), 20}},
        {Qt::Key_Left, {0, 20}},
        {Qt::Key_End, {h->maximum(), v->maximum()}},
        {Qt::Key_Down, {h->maximum(), v->maximum()}},
        {Qt::Key_Home, {0, 0}},
    };
    for (const Step& s : steps) {
        QTest::keyClick(&view, static_cast<Qt::Key>(s.key));
        EXPECT_EQ(Scroll(), s.to) << s.key;
    }
    // One notch: the view's own 20 and then the scroll area's own step.
    const int base = v->singleStep() * QApplication::wheelScrollLines();
    Wheel(-120);
    EXPECT_EQ(Scroll().y(), 20 + base);
    Wheel(120);
    EXPECT_EQ(Scroll().y(), 0);

    // A step against the top repaints nothing; a step that moves repaints.
    PaintCounter counter(view.viewport());
    QCoreApplication::processEvents();
    counter.paints = 0;
    QTest::keyClick(&view, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    QTest::keyClick(&view, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);

    // Back to the drawing: no scroll range, the keys do nothing.
    view.ShowDrawing();
    EXPECT_EQ(v->maximum(), 0);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(Scroll(), QPoint(0, 0));
}

// The six zoom commands: their state, the layout they give, and a check mark only while the report shows.
TEST_F(ViewTest, ZoomCommandsAndCheckMarks) {
    struct Zoom {
        int id, fit, percent;
    } zooms[] = {{ID_REPORT_FIT_HEIGHT, kFitHeight, 100}, {ID_REPORT_FIT_WIDTH, kFitWidth, 100},
                 {ID_REPORT_ZOOM_75, kZoomPercent, 75},   {ID_REPORT_ZOOM_100, kZoomPercent, 100},
                 {ID_REPORT_ZOOM_125, kZoomPercent, 125}, {ID_REPORT_ZOOM_150, kZoomPercent, 150}};
    // Chosen while the drawing shows: the layout is made, no mark yet and no scroll range.
    Run(ID_REPORT_ZOOM_125);
    EXPECT_EQ(view.m_FitMode, kZoomPercent);
    EXPECT_EQ(view.m_ZoomPercent, 125);
    EXPECT_GT(view.m_Geometry.m_ClientRect.right, 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    for (const Zoom& z : zooms) EXPECT_FALSE(Checked(z.id)) << z.id;
    view.ShowReport();
    for (const Zoom& z : zooms) EXPECT_EQ(Checked(z.id), z.id == ID_REPORT_ZOOM_125) << z.id;

    const int dpi = view.viewport()->logicalDpiX();
    for (const Zoom& z : zooms) {
        Run(z.id);
        EXPECT_EQ(view.m_FitMode, z.fit);
        if (z.fit == kZoomPercent) {
            EXPECT_EQ(view.m_ZoomPercent, z.percent);
        }
        for (const Zoom& other : zooms) EXPECT_EQ(Checked(other.id), other.id == z.id) << z.id << " " << other.id;
        const double s = view.ScreenScale();
        switch (z.fit) {
        case kFitWidth:
            // The page and its gap fill the width: no horizontal range.
            EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
            EXPECT_NEAR(s * view.m_Geometry.m_PageExtent.right, view.viewport()->width(), 1);
            break;
        case kFitHeight:
            EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
            EXPECT_NEAR(-s * view.m_Geometry.m_PageExtent.bottom, view.viewport()->height(), 1);
            break;
        default:
            EXPECT_DOUBLE_EQ(s, dpi / 1440.0 * z.percent / 100);
            EXPECT_NEAR(view.verticalScrollBar()->maximum() + view.viewport()->height(),
                        -s * view.m_Geometry.m_PageExtent.bottom, 2);
        }
    }
    // A new size keeps the zoom mode.
    Run(ID_REPORT_FIT_HEIGHT);
    view.resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_FitMode, kFitHeight);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_NEAR(-view.ScreenScale() * view.m_Geometry.m_PageExtent.bottom, view.viewport()->height(), 1);
    EXPECT_TRUE(Checked(ID_REPORT_FIT_HEIGHT));
}

// Results that no longer describe the data send a shown report back to the drawing; a new adjustment
// builds the tables again and starts at page 1.
TEST_F(ViewTest, StaleResultsAndNewTables) {
    SetPoints({netfix::Point("A", 10, 0, 0, 5), netfix::Point("B", 0, 0, 100, 6)});
    doc.m_Stations[0].m_Obs = {netfix::Obs("B", 0, 100)};
    doc.CountPoints();
    doc.m_PlaneM0 = 1;
    view.m_CurPage = 3;
    view.OnReportChanged();
    EXPECT_EQ(view.m_CurPage, 1);
    EXPECT_EQ(view.m_Tables->m_ControlPointRows.size(), 2u);
    EXPECT_EQ(view.m_Tables->m_DistanceRows.size(), 1u);
    view.ShowReport();
    view.BuildPage(1);
    EXPECT_EQ(view.m_PageCount, 5);  // title, distances, point errors, inter-point errors, control points
    view.OnResultsStale();
    EXPECT_EQ(view.m_DrawingMode, 1);
    view.OnResultsStale();  // already the drawing
    EXPECT_EQ(view.m_DrawingMode, 1);
    int first = -7;
    view.m_CurPage = 2;
    EXPECT_EQ(view.GetPageSection(&first), SECTION_DISTANCES);
    EXPECT_EQ(first, 0);
}

// An adjusted sample shown as a report: grey around the page, white paper with its outline, the page's
// rules; saved for looking at when BRESK_REPORT_PNG names a folder.
TEST_F(ViewTest, ReportOnScreen) {
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/traverse.txt")));
    doc.OnCalcLsq();
    view.OnReportChanged();
    view.resize(900, 700);
    view.ShowReport();
    view.m_CurPage = 2;
    QCoreApplication::processEvents();
    const QImage shot = view.grab().toImage();
    const QByteArray dir = qgetenv("BRESK_REPORT_PNG");
    if (!dir.isEmpty()) shot.save(QDir(QString::fromLocal8Bit(dir)).filePath("report-view.png"), "PNG");
    EXPECT_EQ(view.m_PageCount, ReportPageCount(SectionPageCounts(view.ReportContent())));
    EXPECT_GT(view.m_PageCount, 3);
    // Fit width: the half gap at the left is grey, then the outline, then the paper.
    const CPageMapper map = view.ScreenMapper();
    const QRect paper = CPageMapper(view.ScreenScale(), QPointF(0, 0)).Map(view.m_Geometry.m_PaperRect).toAlignedRect();
    const int y = paper.top() + 200;
    EXPECT_EQ(shot.pixelColor(2, y), kReportSurround);
    EXPECT_EQ(shot.pixelColor(paper.left() - 1, y), kReportOutline);
    EXPECT_EQ(shot.pixelColor(paper.left() + 3, y), QColor(Qt::white));
    // The grid's top rule across the first column.
    const QPointF top = map.Map(600, -1800);
    bool dark = false;
    for (int dy = -2; dy <= 2; ++dy) dark |= shot.pixelColor(int(top.x()), int(top.y()) + dy).lightness() < 96;
    EXPECT_TRUE(dark);
}
