// Start-up with and without a project on the command line, and closing the main window.
#include "ShellFixture.h"
#include "Language.h"
#include "ObserView.h"
#include "StationView.h"
#include "breskDoc.h"
#include "breskView.h"
#include "ViewTransform.h"
#include "resource.h"

#include <QDirIterator>
#include <climits>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <filesystem>

TEST_F(ShellTest, StartWithoutAProject) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->windowTitle(), "无标题 - QX2002");
    EXPECT_EQ(g_BreskDoc, theApp.Document());
    EXPECT_NE(g_BreskView, nullptr);
    EXPECT_NE(g_StationView, nullptr);
    EXPECT_NE(g_ObserView, nullptr);
    EXPECT_EQ(theApp.FindTemplateByView(g_BreskView), theApp.GetFirstDocTemplate());
    EXPECT_EQ(theApp.FindTemplateByViewClass<CBreskView>(), theApp.GetFirstDocTemplate());
    EXPECT_EQ(theApp.GetFirstDocTemplate()->GetResourceId(), IDR_MAINFRAME);
    EXPECT_TRUE(dialogs.empty());
    theApp.ExitInstance();
    EXPECT_EQ(g_BreskView, nullptr);
    EXPECT_EQ(g_StationView, nullptr);
    EXPECT_EQ(g_BreskDoc, nullptr);
}

TEST_F(ShellTest, ProjectOnTheCommandLineIsReadForReal) {
    const std::string path = dir.File("城西.txt");
    testutil::WriteGbkText(path, SampleProject());
    CMainFrame* frame = Start({QString::fromStdString(path)});
    CBreskDoc* doc = theApp.Document();
    ASSERT_EQ(doc->m_Stations.size(), 5u);
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->m_NetProperty.m_Name, "城西控制网");
    EXPECT_EQ(doc->m_PointCount, 5);    // validated and counted
    EXPECT_EQ(doc->m_KnownPlane, 2);
    EXPECT_EQ(doc->m_Connection.Size(), 5);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame->windowTitle(), "城西.txt - QX2002");
    EXPECT_TRUE(dialogs.empty());
    // The station pane lists the points and the entry row.
    CGfxListCtrl* list = g_StationView->m_StationList;
    ASSERT_EQ(list->GetItemCount(), 6);
    EXPECT_EQ(list->GetItemText(0, 1), "K1");
    EXPECT_EQ(list->GetItemText(1, 3), "3400.0000");
    EXPECT_EQ(list->GetItemText(4, 1), "N3");
    EXPECT_EQ(list->GetItemText(5, 0), "006");

    // Saving right away writes the same project back, not an empty one.
    EXPECT_TRUE(Run(ID_FILE_SAVE_DATA));
    CBreskDoc back;
    ASSERT_TRUE(back.ReadDataFile(path));
    EXPECT_EQ(back.m_Stations.size(), 5u);
    EXPECT_EQ(back.m_NetProperty.m_Name, "城西控制网");
    EXPECT_EQ(back.m_Stations[1].m_Obs.size(), 0u);
    EXPECT_EQ(back.m_Stations[0].m_Obs.size(), 3u);
}

TEST_F(ShellTest, ExampleProjectsOpenFromTheCommandLine) {
    const std::filesystem::path examples = testutil::SourcePath("examples");
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(examples)) {
        if (e.path().extension() != ".txt") continue;
        ++count;
        SCOPED_TRACE(e.path().string());
        Start({QString::fromStdString(e.path().string())});
        EXPECT_FALSE(theApp.Document()->m_Stations.empty());
        EXPECT_EQ(theApp.Document()->GetPathName(), e.path().string());
        EXPECT_EQ(g_StationView->m_StationList->GetItemCount(),
                  static_cast<int>(theApp.Document()->m_Stations.size()) + 1);
        EXPECT_TRUE(dialogs.empty());
        theApp.ExitInstance();
    }
    EXPECT_GE(count, 4);
}

// Without a face that draws Chinese the start says so once, in the program's usual box over the shown
// main window, naming the packages that bring one, and goes on (a project named on the command line is
// read); with one, nothing is said. Run with the desktop's faces, with each family of Chinese faces
// alone, and with a Latin face alone.
TEST_F(ShellTest, AStartWithoutAChineseFaceSaysWhichPackageToInstall) {
    const bool latinOnly = qgetenv("FONTCONFIG_FILE").endsWith("fonts-LatinOnly.conf");
    EXPECT_EQ(bresk::HasChineseFace(), !latinOnly);
    std::vector<QString> texts;
    std::vector<QWidget*> parents;
    std::vector<bool> overShownWindow;
    onDialog = [&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            texts.push_back(box->text());
            parents.push_back(box->parentWidget());
            overShownWindow.push_back(box->parentWidget() && box->parentWidget()->isVisible());
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->windowTitle(), "QX2002");
            testutil::GrabShown(*box, "no-chinese-face");
        }
        return int(QMessageBox::Ok);
    };
    const std::string path = dir.File("城西.txt");
    testutil::WriteGbkText(path, SampleProject());
    CMainFrame* frame = Start({QString::fromStdString(path)});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(theApp.Document()->m_Stations.size(), 5u);
    if (!latinOnly) {
        EXPECT_TRUE(texts.empty());
        // The same box as a machine without the faces shows it, drawn here with them.
        QMessageBox box(QMessageBox::Warning, "QX2002", QString::fromUtf8(bresk::kNoChineseFaceText), QMessageBox::Ok, frame);
        testutil::GrabShown(box, "no-chinese-face");
        return;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], QString::fromUtf8("系统中没有可以显示中文的字体，窗口和打印中的中文将显示为方框。\n"
                                          "请安装中文字体后重新启动本程序，例如：\n"
                                          "sudo apt install fonts-noto-cjk\n"
                                          "或 sudo apt install fonts-wqy-microhei"));
    EXPECT_EQ(parents[0], frame);
    EXPECT_TRUE(overShownWindow[0]);
    // Commands afterwards say nothing more of it.
    EXPECT_TRUE(Run(ID_FILE_NEW_DATA));
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(ShellTest, UnreadableProjectOnTheCommandLine) {
    const std::string missing = dir.File("missing.txt");
    QString text;
    onDialog = [&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) text = box->text();
        return int(QMessageBox::Ok);
    };
    CMainFrame* frame = Start({QString::fromStdString(missing)});
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(text.startsWith(QString::fromStdString("无法打开文件“" + missing + "”"))) << text.toStdString();
    EXPECT_EQ(theApp.Document()->GetPathName(), "");
    EXPECT_EQ(frame->windowTitle(), "无标题 - QX2002");
}

TEST_F(ShellTest, ClosingAsksToSaveAModifiedProject) {
    CMainFrame* frame = Start();
    theApp.Document()->SetModifiedFlag();
    QString question;
    onDialog = [&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        if (box) question = box->text();
        return int(QMessageBox::Cancel);
    };
    EXPECT_TRUE(Run(ID_APP_EXIT));
    EXPECT_EQ(question, "将改动保存到?");
    EXPECT_TRUE(frame->isVisible());  // Cancel keeps the program running
    onDialog = [](QDialog&) { return int(QMessageBox::No); };
    EXPECT_TRUE(Run(ID_APP_EXIT));
    EXPECT_FALSE(frame->isVisible());
}

// A project named on the command line is read before the window manager gives the window its size: the
// drawing fills the window it finally gets, and keeps what the user zoomed to afterwards.
TEST_F(ShellTest, ProjectOnTheCommandLineIsDrawnAtTheWindowsSize) {
    CMainFrame* frame = Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    const int openedCx = g_BreskView->m_ClientCx;
    frame->showNormal();
    frame->resize(1280, 800);
    QCoreApplication::processEvents();
    const int cx = g_BreskView->m_ClientCx, cy = g_BreskView->m_ClientCy;
    ASSERT_GT(cx, openedCx + 100);
    // The points span the client area less 50 pixels on each side in the tighter direction.
    auto span = [&](int* width, int* height) {
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        for (const CStation& st : theApp.Document()->m_Stations) {
            int x = 0, y = 0;
            WorldToPixel(st.m_Y, st.m_X, &x, &y);
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            EXPECT_TRUE(x >= 0 && x <= cx && y >= 0 && y <= cy) << st.m_Name;
        }
        *width = maxX - minX;
        *height = maxY - minY;
    };
    int w = 0, h = 0;
    span(&w, &h);
    EXPECT_TRUE(std::abs(w - (cx - 100)) <= 2 || std::abs(h - (cy - 100)) <= 2) << w << "x" << h;

    // Zoomed in by the user: a later resize keeps the user's scale.
    EXPECT_TRUE(Run(ID_DRAWING_ZOOM_IN));
    const float zoomed = g_ViewScale;
    frame->resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_ViewScale, zoomed);
}

// Saves a picture of the main window with the sample project open when BRESK_SCREENSHOT names a file.
TEST_F(ShellTest, MainWindowPicture) {
    // A sample project opened from the command line and adjusted from the menu.
    CMainFrame* frame = Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    ASSERT_TRUE(Action(ID_CALC_LSQ)->isEnabled());
    EXPECT_TRUE(Run(ID_CALC_LSQ));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_GT(theApp.Document()->m_PlaneM0, 0);
    frame->showNormal();
    frame->resize(1280, 800);
    QCoreApplication::processEvents();
    const QImage shot = frame->grab().toImage();
    const QByteArray out = qgetenv("BRESK_SCREENSHOT");
    if (!out.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    }
    // The picture holds the panes where the layout puts them: the right pane's white drawing area, the
    // first point's name in the station list, and menu texts drawn in the bar.
    const qreal dpr = shot.devicePixelRatio();
    auto at = [&](QWidget* w, QPoint p) { return shot.pixelColor(w->mapTo(frame, p) * dpr); };
    EXPECT_EQ(at(g_BreskView, g_BreskView->rect().center()), QColor(Qt::white));
    CGfxListCtrl* list = g_StationView->m_StationList;
    QRect nameCell;
    ASSERT_TRUE(list->GetCellRect(0, 1, nameCell));
    ASSERT_FALSE(nameCell.isEmpty());
    auto darkPixels = [&](QWidget* w, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (at(w, QPoint(x, y)).lightness() < 100) ++n;
        return n;
    };
    EXPECT_GT(darkPixels(list->viewport(), nameCell), 10);
    EXPECT_GT(darkPixels(frame->menuBar(), frame->menuBar()->rect()), 50);
}

TEST_F(ShellTest, AdjustmentMenuPicture) {
    Start({QString::fromStdString(testutil::SourcePath("examples/combined.txt"))});
    QMenu* menu = theApp.MainFrame()->menuBar()->actions().at(2)->menu();
    ASSERT_NE(menu, nullptr);
    // The state changes behind the command table's back; the menu asks for it as it opens, before
    // any queued refresh could run.
    CBreskDoc* doc = theApp.Document();
    ASSERT_TRUE(Action(ID_CALC_LSQ)->isEnabled());
    doc->m_ApproxReady = 0;
    menu->popup(QPoint(0, 0));
    EXPECT_FALSE(Action(ID_CALC_LSQ)->isEnabled());
    menu->hide();
    doc->m_ApproxReady = 1;
    menu->popup(QPoint(0, 0));
    EXPECT_TRUE(Action(ID_CALC_LSQ)->isEnabled());
    QCoreApplication::processEvents();
    const QByteArray out = qgetenv("BRESK_MENU_SCREENSHOT");
    if (!out.isEmpty()) {
        EXPECT_TRUE(menu->grab().save(QString::fromLocal8Bit(out), "PNG"));
    }
    menu->hide();
}
