// Command routing: view, document, frame, application; update states before menus show, after every
// command and after user input.
#include "ShellFixture.h"
#include "ShownOnScreen.h"
#include "dialog.h"
#include "DocCommands.h"
#include "StationView.h"
#include "breskDoc.h"
#include "breskView.h"
#include "resource.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>

namespace {
constexpr int kProbe = 40001;  // an id no target has
}

TEST_F(ShellTest, CommandsGoToTheActiveViewThenDocumentThenFrameThenApplication) {
    CMainFrame* frame = Start();
    frame->Commands().Add(kProbe, "probe", "", "", {}, QIcon());
    std::vector<std::string> ran;
    bresk::CCmdTarget* chain[] = {g_BreskView, theApp.DocumentCommands(), frame, &theApp};
    const char* names[] = {"view", "document", "frame", "application"};
    for (int i = 0; i < 4; ++i) {
        std::string name = names[i];
        chain[i]->OnCommand(kProbe, [&ran, name] { ran.push_back(name); });
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Run(kProbe));
        chain[i]->RemoveCommand(kProbe);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"view", "document", "frame", "application"}));
    // Nobody left: disabled, and not run.
    EXPECT_FALSE(Run(kProbe));
    EXPECT_FALSE(frame->Commands().Action(kProbe)->isEnabled());

    // The update handler of the first target that knows the command decides, even over a later handler.
    theApp.OnCommand(kProbe, [&ran] { ran.push_back("app again"); });
    theApp.DocumentCommands()->OnUpdate(kProbe, [](bresk::CCmdUI& ui) { ui.Enable(false); });
    frame->Commands().UpdateAll();
    EXPECT_FALSE(frame->Commands().Action(kProbe)->isEnabled());
    EXPECT_FALSE(Run(kProbe));
    theApp.DocumentCommands()->RemoveCommand(kProbe);
    frame->Commands().UpdateAll();
    EXPECT_TRUE(frame->Commands().Action(kProbe)->isEnabled());
    theApp.RemoveCommand(kProbe);

    // The pane with the focus is the view that comes first.
    g_StationView->OnCommand(kProbe, [&ran] { ran.push_back("station pane"); });
    g_BreskView->OnCommand(kProbe, [&ran] { ran.push_back("view"); });
    frame->activateWindow();
    g_StationView->m_StationList->setFocus();
    QCoreApplication::processEvents();
    ran.clear();
    EXPECT_TRUE(Run(kProbe));
    EXPECT_EQ(ran, std::vector<std::string>{"station pane"});
    g_StationView->RemoveCommand(kProbe);
    g_BreskView->RemoveCommand(kProbe);
}

// The rules the drawing and page commands follow while the right pane shows the drawing and the report.
TEST_F(ShellTest, DrawingToolsFollowTheDrawingMode) {
    CMainFrame* frame = Start();
    frame->Commands().UpdateAll();
    QAction* pan = Action(ID_DRAWING_PAN);
    ASSERT_EQ(g_BreskView->m_DrawingMode, 1);
    EXPECT_TRUE(pan->isEnabled());
    EXPECT_FALSE(pan->isChecked());
    // The state is refreshed after the command itself.
    EXPECT_TRUE(Run(ID_DRAWING_PAN));
    EXPECT_EQ(g_BreskView->m_MouseTool, 1);
    EXPECT_TRUE(pan->isChecked());
    EXPECT_TRUE(Run(ID_DRAWING_ZOOM_WINDOW));
    EXPECT_FALSE(pan->isChecked());
    EXPECT_TRUE(Action(ID_DRAWING_ZOOM_WINDOW)->isChecked());
    EXPECT_TRUE(Run(ID_DRAWING_ZOOM_WINDOW));
    EXPECT_EQ(g_BreskView->m_MouseTool, 0);

    // The report on the right: drawing tools off, page commands within the pages.
    g_BreskView->m_DrawingMode = 0;
    g_BreskView->m_PageCount = 3;
    // Before a menu shows...
    QMenu* window = frame->menuBar()->actions().at(4)->menu();
    QMetaObject::invokeMethod(window, "aboutToShow");
    EXPECT_FALSE(pan->isEnabled());
    EXPECT_FALSE(Action(ID_WINDOW_DRAWING)->isChecked());
    EXPECT_FALSE(Action(ID_PAGE_FIRST)->isEnabled());
    EXPECT_TRUE(Action(ID_PAGE_NEXT)->isEnabled());
    EXPECT_FALSE(Run(ID_DRAWING_PAN));  // a disabled command does not run
    EXPECT_EQ(g_BreskView->m_MouseTool, 0);
    EXPECT_TRUE(Run(ID_PAGE_LAST));
    EXPECT_EQ(g_BreskView->m_CurPage, 3);
    EXPECT_FALSE(Action(ID_PAGE_NEXT)->isEnabled());
    EXPECT_TRUE(Action(ID_PAGE_PREV)->isEnabled());

    // ...and after user input, for the toolbar buttons.
    g_BreskView->m_DrawingMode = 1;
    QTest::mouseClick(g_BreskView, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pan->isEnabled());
    EXPECT_FALSE(Action(ID_PAGE_PREV)->isEnabled());
    EXPECT_TRUE(Run(ID_WINDOW_DRAWING));
    EXPECT_TRUE(Action(ID_WINDOW_DRAWING)->isChecked());
}

TEST_F(ShellTest, CommandsNotBuiltYetArePresentAndDisabled) {
    CMainFrame* frame = Start();
    frame->resize(1280, 800);
    QCoreApplication::processEvents();
    for (int id : {ID_CALC_LSQ, ID_EDIT_COPY, ID_WINDOW_SPLIT}) {
        ASSERT_NE(Action(id), nullptr) << id;
        EXPECT_FALSE(Action(id)->isEnabled()) << Action(id)->text().toStdString();
    }

    // The page commands are disabled by their own rule while the drawing shows, and do nothing.
    ASSERT_EQ(g_BreskView->m_DrawingMode, 1);
    g_BreskView->m_PageCount = 3;
    g_BreskView->m_CurPage = 2;
    for (int id : {ID_PAGE_FIRST, ID_PAGE_PREV, ID_PAGE_NEXT, ID_PAGE_LAST}) {
        ASSERT_TRUE(frame->HasCommand(id)) << id;
        EXPECT_FALSE(Action(id)->isEnabled()) << Action(id)->text().toStdString();
        EXPECT_FALSE(Run(id)) << Action(id)->text().toStdString();
    }
    EXPECT_EQ(g_BreskView->m_MouseTool, 0);
    EXPECT_EQ(g_BreskView->m_CurPage, 2);
    // The check marks still tell the state: the drawing is shown, the lists are shown.
    g_BreskView->m_DrawingMode = 1;
    frame->Commands().UpdateAll();
    EXPECT_TRUE(Action(ID_WINDOW_DRAWING)->isChecked());
    EXPECT_TRUE(Action(ID_DRAWING_FULL_SCREEN)->isChecked());
    for (int id : {ID_FILE_NEW_DATA, ID_FILE_OPEN_DATA, ID_FILE_SAVE_DATA, ID_FILE_SAVE_AS_DATA, ID_FILE_LSQ_WIZARD,
                   ID_FILE_PRINT_SETUP, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                   ID_CALC_APPROX_COORD, ID_CALC_PRELIM_REDUCTION, ID_CALC_MISCLOSURE, ID_CALC_TRIANGLE_CHAIN,
                   ID_CALC_NONORIENTED_TRAVERSE, ID_CALC_SCHEME, ID_DRAWING_ZOOM_IN, ID_DRAWING_ZOOM_OUT,
                   ID_DRAWING_ZOOM_ALL, ID_DRAWING_PAN, ID_DRAWING_ZOOM_WINDOW, ID_DRAWING_MARK_POINT,
                   ID_DRAWING_FULL_SCREEN, ID_WINDOW_DRAWING, ID_WINDOW_DRAWING_SETTING, ID_WINDOW_REPORT_SETTING,
                   ID_RESULT_NET_SHAPE, ID_EDIT_FIND_RECORD, ID_EDIT_DELETE_RECORD,
                   ID_CALC_NET_PROPERTY, ID_RESULT_EXPORT_SKETCH, ID_FILE_IMPORT_CONTROL,
                   ID_APP_EXIT, ID_APP_ABOUT, ID_HELP_FINDER, ID_NEXT_PANE, ID_VIEW_TOOLBAR})
        EXPECT_TRUE(Action(id)->isEnabled()) << Action(id)->text().toStdString();
    // The second menu entry of the open command follows its state.
    QMenu* file = theApp.MainFrame()->menuBar()->actions().at(0)->menu();
    QAction* import = file->actions().at(5);
    EXPECT_EQ(import->text(), "导入控制精灵...");
    EXPECT_TRUE(import->isEnabled());
}

// 打印预览 reaches the result view whichever pane has the focus, and the preview stands over the
// main window.
TEST_F(ShellTest, PrintingWhereverTheFocusIs) {
    CMainFrame* frame = Start();
    QWidget* parent = nullptr;
    onDialog = [&](QDialog& d) {
        parent = d.parentWidget();
        return int(QDialog::Rejected);
    };
    for (bresk::CCmdTarget* active : {static_cast<bresk::CCmdTarget*>(frame->m_StationPane),
                                      static_cast<bresk::CCmdTarget*>(frame->m_View)}) {
        frame->SetActiveView(active);
        frame->Commands().UpdateAll();
        EXPECT_TRUE(Action(ID_FILE_PRINT)->isEnabled());
        dialogs.clear();
        EXPECT_TRUE(Run(ID_FILE_PRINT_PREVIEW));
        EXPECT_EQ(dialogs, std::vector<std::string>{"打印预览"});
        EXPECT_EQ(parent, frame);
    }
}

TEST_F(ShellTest, CoordinateExportWaitsForAResult) {
    CMainFrame* frame = Start();
    EXPECT_FALSE(Action(ID_RESULT_EXPORT_COORD_FILE)->isEnabled());
    theApp.Document()->m_HeightM0 = 0.002;
    frame->Commands().UpdateAll();
    EXPECT_TRUE(Action(ID_RESULT_EXPORT_COORD_FILE)->isEnabled());
}

TEST_F(ShellTest, FileCommandsRunThroughTheDocument) {
    CMainFrame* frame = Start();
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, SampleProject());
    onDialog = [&](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        if (!fd) return int(QDialog::Rejected);
        fd->selectFile(QString::fromStdString(path));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(Run(ID_FILE_OPEN_DATA));
    EXPECT_EQ(theApp.Document()->m_Stations.size(), 5u);
    EXPECT_EQ(frame->windowTitle(), "net.txt - QX2002");
    EXPECT_EQ(g_StationView->m_StationList->GetItemCount(), 6);

    // New on a modified project asks first; No discards.
    theApp.Document()->SetModifiedFlag();
    onDialog = [](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        EXPECT_NE(box, nullptr);
        return box ? int(QMessageBox::No) : int(QDialog::Rejected);
    };
    EXPECT_TRUE(Run(ID_FILE_NEW_DATA));
    EXPECT_TRUE(theApp.Document()->m_Stations.empty());
    EXPECT_EQ(frame->windowTitle(), "无标题 - QX2002");
    EXPECT_EQ(g_StationView->m_StationList->GetItemCount(), 1);
}

TEST_F(ShellTest, MisclosureCommandsRunThroughTheDocument) {
    Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    CBreskDoc* doc = theApp.Document();
    EXPECT_TRUE(Run(ID_CALC_MISCLOSURE));
    EXPECT_EQ(g_MisclosureMode, 1);
    ASSERT_EQ(doc->m_MisclosureRows.size(), 1u);
    EXPECT_EQ(doc->m_MisclosureRows[0].m_Text[2], "9");
    // The statistics file waits for more than three points.
    theApp.MainFrame()->Commands().UpdateAll();
    EXPECT_TRUE(Action(ID_RESULT_EXPORT_MISCLOSURE)->isEnabled());
    doc->m_Stations.resize(3);
    theApp.MainFrame()->Commands().UpdateAll();
    EXPECT_FALSE(Action(ID_RESULT_EXPORT_MISCLOSURE)->isEnabled());
}

TEST_F(ShellTest, NextPaneCyclesThroughThePanes) {
    CMainFrame* frame = Start();
    frame->activateWindow();
    ASSERT_EQ(frame->GetActiveView(), static_cast<bresk::CCmdTarget*>(g_BreskView));
    EXPECT_TRUE(Run(ID_NEXT_PANE));
    EXPECT_EQ(frame->GetActiveView(), static_cast<bresk::CCmdTarget*>(g_StationView));
    EXPECT_TRUE(Run(ID_NEXT_PANE));
    EXPECT_TRUE(Run(ID_NEXT_PANE));
    EXPECT_EQ(frame->GetActiveView(), static_cast<bresk::CCmdTarget*>(g_BreskView));
}

TEST_F(ShellTest, ReductionCommandRunsItsDialogAndReducesTheDistances) {
    Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    CBreskDoc* doc = theApp.Document();
    ASSERT_EQ(doc->m_ApproxReady, 1);
    const int oldCoorSys = g_CoorSys, oldDisCure = g_DisCure, oldGaoSi = g_GaoSiCure, oldCenter = g_CenterCure;
    onDialog = [](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            EXPECT_EQ(box->text(), "是否保存概算结果？");
            return int(QMessageBox::No);
        }
        auto* dlg = qobject_cast<CPrelimReductionDlg*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return int(QDialog::Rejected);
        EXPECT_EQ(d.windowTitle(), "选择概算");
        return dlg->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    EXPECT_TRUE(Run(ID_CALC_PRELIM_REDUCTION));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"选择概算", "QX2002"}));
    // Y about 512 km with the false easting: the projection scale makes each side longer by a few
    // parts in ten million, and the mean height 0 changes nothing.
    const CObservation& o = doc->m_Stations[4].m_Obs[1];
    ASSERT_GT(o.m_Distance, 0);
    EXPECT_GT(o.m_RedDistance, o.m_Distance);
    EXPECT_LT(o.m_RedDistance - o.m_Distance, 1e-5 * o.m_Distance);
    g_CoorSys = oldCoorSys;
    g_DisCure = oldDisCure;
    g_GaoSiCure = oldGaoSi;
    g_CenterCure = oldCenter;
}

// The page commands show their page: after each one the window holds the page the view now draws,
// which differs from the page before; at the first and the last page the commands that would leave the
// pages are off and the window stays as it was.
TEST_F(ShellTest, PageCommandsShowTheirPage) {
    CMainFrame* frame = Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    frame->showNormal();
    frame->resize(1280, 800);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Run(ID_CALC_LSQ));
    ASSERT_TRUE(Run(ID_WINDOW_REPORT));
    QWidget* pane = g_BreskView->viewport();
    QImage before = testutil::ShownOnScreen(pane);
    ASSERT_EQ(g_BreskView->m_PageCount, 6);
    const std::pair<int, int> steps[] = {{ID_PAGE_NEXT, 2}, {ID_PAGE_NEXT, 3}, {ID_PAGE_LAST, 6},
                                         {ID_PAGE_PREV, 5}, {ID_PAGE_FIRST, 1}, {ID_PAGE_LAST, 6}};
    for (auto [id, page] : steps) {
        ASSERT_TRUE(Run(id)) << id;
        ASSERT_EQ(g_BreskView->m_CurPage, page);
        const QImage shown = testutil::ShownOnScreen(pane);
        EXPECT_EQ(shown, pane->grab().toImage().convertToFormat(QImage::Format_RGB32)) << "page " << page;
        EXPECT_NE(shown, before) << "page " << page;
        before = shown;
    }
    // At the last page, then at the first: nothing to turn to.
    for (int id : {ID_PAGE_NEXT, ID_PAGE_LAST}) EXPECT_FALSE(Run(id)) << id;
    EXPECT_EQ(testutil::ShownOnScreen(pane), before);
    ASSERT_TRUE(Run(ID_PAGE_FIRST));
    before = testutil::ShownOnScreen(pane);
    for (int id : {ID_PAGE_PREV, ID_PAGE_FIRST}) EXPECT_FALSE(Run(id)) << id;
    EXPECT_EQ(g_BreskView->m_CurPage, 1);
    EXPECT_EQ(testutil::ShownOnScreen(pane), before);
}

// The report window after an adjustment: shown from the window menu with its zoom checked, its pages
// turned, and given up for the drawing as soon as the data change.
TEST_F(ShellTest, ReportWindowAfterTheAdjustment) {
    CMainFrame* frame = Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    frame->showNormal();
    frame->resize(1280, 800);
    QCoreApplication::processEvents();
    frame->Commands().UpdateAll();
    EXPECT_FALSE(Action(ID_WINDOW_REPORT)->isEnabled());  // no result yet
    ASSERT_TRUE(Run(ID_CALC_LSQ));
    EXPECT_FALSE(g_BreskView->m_Tables->m_DirectionRows.empty());
    EXPECT_TRUE(Action(ID_WINDOW_REPORT)->isEnabled());
    EXPECT_FALSE(Action(ID_REPORT_FIT_WIDTH)->isChecked());

    ASSERT_TRUE(Run(ID_WINDOW_REPORT));
    EXPECT_EQ(g_BreskView->m_DrawingMode, 0);
    EXPECT_TRUE(Action(ID_WINDOW_REPORT)->isChecked());
    EXPECT_FALSE(Action(ID_WINDOW_DRAWING)->isChecked());
    EXPECT_TRUE(Action(ID_REPORT_FIT_WIDTH)->isChecked());
    EXPECT_GT(theApp.Document()->m_TotalSide, 0);  // the network statistics
    QCoreApplication::processEvents();
    EXPECT_GT(g_BreskView->m_PageCount, 3);
    EXPECT_TRUE(Run(ID_PAGE_NEXT));
    EXPECT_EQ(g_BreskView->m_CurPage, 2);
    EXPECT_TRUE(Run(ID_REPORT_ZOOM_150));
    EXPECT_TRUE(Action(ID_REPORT_ZOOM_150)->isChecked());
    EXPECT_FALSE(Action(ID_REPORT_FIT_WIDTH)->isChecked());
    QCoreApplication::processEvents();
    const QByteArray out = qgetenv("BRESK_REPORT_SCREENSHOT");
    if (!out.isEmpty()) frame->grab().save(QString::fromLocal8Bit(out), "PNG");

    // An edit makes the results stale: the drawing comes back and the report waits for an adjustment.
    theApp.Document()->NoteDataEdited();
    EXPECT_EQ(g_BreskView->m_DrawingMode, 1);
    frame->Commands().UpdateAll();
    EXPECT_FALSE(Action(ID_WINDOW_REPORT)->isEnabled());
    EXPECT_FALSE(Action(ID_REPORT_ZOOM_150)->isChecked());
    EXPECT_TRUE(Run(ID_WINDOW_DRAWING));
}
