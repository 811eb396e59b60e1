// The document's seam on Qt: message boxes and file dialogs as the document asks for them.
#include "ShellFixture.h"
#include "QtDocUi.h"
#include "Printer.h"
#include "StationView.h"
#include "TestUtil.h"
#include "resource.h"
#include "breskView.h"
#include "DocUi.h"
#include "MessageBox.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>

TEST(QtDocUi, FilterStrings) {
    EXPECT_EQ(CQtDocUi::ConvertFilter("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"),
              (QStringList{"文本文件(*.txt)", "所有文件(*.*) (*)"}));
    EXPECT_EQ(CQtDocUi::ConvertFilter("模板文件|*.tem;*.txt||"), QStringList{"模板文件 (*.tem *.txt)"});
    EXPECT_TRUE(CQtDocUi::ConvertFilter("").isEmpty());
}

TEST_F(ShellTest, MessageBoxesAndFileDialogs) {
    CQtDocUi ui;
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    } seen{};
    int answer = QMessageBox::No;
    onDialog = [&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        if (!box) return int(QDialog::Rejected);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        return answer;
    };
    EXPECT_EQ(ui.MessageBox("将改动保存到?", "", MsgButtons::YesNoCancel, MsgIcon::Exclamation), MsgResult::No);
    EXPECT_EQ(seen.title, "QX2002");
    EXPECT_EQ(seen.text, "将改动保存到?");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    answer = QMessageBox::Ok;
    EXPECT_EQ(ui.MessageBox("x", "数据错误", MsgButtons::Ok, MsgIcon::Stop), MsgResult::Ok);
    EXPECT_EQ(seen.title, "数据错误");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    // Closed without a button: Cancel where there is one, No for a Yes/No question.
    answer = QDialog::Rejected;
    EXPECT_EQ(ui.MessageBox("x", "", MsgButtons::YesNoCancel, MsgIcon::Question), MsgResult::Cancel);
    EXPECT_EQ(ui.MessageBox("x", "", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);

    QStringList filters;
    bool saving = false;
    QString suffix;
    onDialog = [&](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        if (!fd) return int(QDialog::Rejected);
        filters = fd->nameFilters();
        saving = fd->acceptMode() == QFileDialog::AcceptSave;
        suffix = fd->defaultSuffix();
        fd->selectFile(QString::fromStdString(dir.File("a.txt")));
        return int(QDialog::Accepted);
    };
    std::string chosen;
    EXPECT_TRUE(ui.FileDialog(false, "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||", "*.txt", "", chosen));
    EXPECT_EQ(chosen, dir.File("a.txt"));
    EXPECT_TRUE(saving);
    EXPECT_EQ(suffix, "txt");
    EXPECT_EQ(filters, (QStringList{"文本文件(*.txt)", "所有文件(*.*) (*)"}));
    onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    chosen.clear();
    EXPECT_FALSE(ui.FileDialog(true, "文本文件(*.txt)|*.txt||", "*.txt", "", chosen));
    EXPECT_TRUE(chosen.empty());
}

// Every file dialog starts in the folder last used in the session: the working folder at first, then
// where a file was last chosen in any dialog, or the folder of a project opened otherwise (here as from
// the command line) since; a path with a folder starts in its folder, a bare name in the folder last used
// with that name (the word processor's file of a project not saved yet).
TEST_F(ShellTest, FileDialogsStartInTheFolderLastUsed) {
    const QString working = QDir::currentPath();
    for (const char* sub : {"a", "b", "c"}) QDir().mkpath(QString::fromStdString(dir.File(sub)));
    testutil::WriteGbkText(dir.File("a/one.txt"), SampleProject());
    testutil::WriteGbkText(dir.File("c/two.txt"), SampleProject());
    Start();
    QString started, selected;
    std::string choose;  // the file chosen, or "" to cancel
    onDialog = [&](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        if (!fd) return int(QDialog::Rejected);
        started = fd->directory().absolutePath();
        selected = fd->selectedFiles().value(0);
        if (choose.empty()) return int(QDialog::Rejected);
        fd->selectFile(QString::fromStdString(choose));
        return int(QDialog::Accepted);
    };
    auto folder = [&](const char* sub) { return QDir(QString::fromStdString(dir.File(sub))).absolutePath(); };

    choose = dir.File("a/one.txt");
    Run(ID_FILE_OPEN_DATA);
    EXPECT_EQ(started, working);
    ASSERT_EQ(g_BreskDoc->GetPathName(), dir.File("a/one.txt"));
    choose.clear();
    Run(ID_FILE_OPEN_DATA);
    EXPECT_EQ(started, folder("a"));
    // Another dialog's choice is the folder last used for every dialog.
    std::string path;
    choose = dir.File("b/stat.txt");
    ASSERT_TRUE(DocUi().FileDialog(false, "文本文件(*.txt)|*.txt||", "*.txt", "", path));
    EXPECT_EQ(started, folder("a"));
    choose.clear();
    Run(ID_FILE_OPEN_DATA);
    EXPECT_EQ(started, folder("b"));
    // A project opened without a dialog.
    ASSERT_TRUE(g_BreskDoc->OpenDataFile(dir.File("c/two.txt")));
    Run(ID_FILE_OPEN_DATA);
    EXPECT_EQ(started, folder("c"));
    // A bare name offered starts in the folder last used with that name; a path with a folder in its own,
    // which is not the folder last used (nothing was chosen there).
    DocUi().FileDialog(false, "PDF文件(*.pdf)|*.pdf||", "pdf", "无标题.pdf", path);
    EXPECT_EQ(started, folder("c"));
    EXPECT_EQ(selected.toStdString(), dir.File("c/无标题.pdf"));
    DocUi().FileDialog(false, "PDF文件(*.pdf)|*.pdf||", "pdf", dir.File("a/one.pdf"), path);
    EXPECT_EQ(started, folder("a"));
    EXPECT_EQ(selected.toStdString(), dir.File("a/one.pdf"));
    // 输出到WORD of a project not saved yet offers the network's name alone, right after the dialog that
    // showed another folder: the folder last used, with that name.
    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_EQ(g_BreskDoc->GetPathName(), "");
    g_BreskDoc->m_NetProperty.m_Name = "城西控制网";
    g_BreskView->ExportReportToWord();
    EXPECT_EQ(started, folder("c"));
    EXPECT_EQ(selected.toStdString(), dir.File("c/城西控制网.odt"));
    // A cancelled dialog leaves the folder as it was.
    Run(ID_FILE_OPEN_DATA);
    EXPECT_EQ(started, folder("c"));
}

TEST_F(ShellTest, DocumentReachesThePanesThroughTheSeam) {
    Start();
    // The approximations write coordinates into the points and have the station list's cells redrawn.
    g_BreskView->GetDocument()->m_Stations.emplace_back();
    DocUi().Notify(DocEvent::FillStationList);
    g_BreskView->GetDocument()->m_Stations[0].m_X = 1234.5678;
    DocUi().SetStationCell(0, 3, "1234.5678");
    EXPECT_EQ(g_StationView->m_StationList->GetItemText(0, 3), "1234.5678");
    DocUi().SetStationCell(7, 3, "x");  // no such row: nothing
    DocUi().Notify(DocEvent::MisclosureMode);
    EXPECT_TRUE(g_StationView->m_StationList->isHidden());
    EXPECT_FALSE(g_StationView->m_MisclosureList->isHidden());
    DocUi().Notify(DocEvent::DataEntryMode);
    EXPECT_FALSE(g_StationView->m_StationList->isHidden());
    g_BreskView->m_DrawingMode = 0;
    DocUi().Notify(DocEvent::ContentsDeleted);
    EXPECT_EQ(g_BreskView->m_DrawingMode, 1);
    {
        CWaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Long work in its window: titled like the application, the innermost work's text, its steps on the
// bar (a busy bar when not known), 取消 only while the work may be stopped (Escape and the close box do
// nothing otherwise); 取消 stops the work; the window goes with the outermost work. Work that ends
// before the delay shows nothing.
TEST_F(ShellTest, ProgressWindow) {
    CQtDocUi ui;
    ui.SetProgressDelay(0);
    ui.BeginProgress("正在打印……", 7, true);
    CProgressWindow* w = ui.ProgressWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "QX2002");
    EXPECT_EQ(w->labelText(), "正在打印……");
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w->maximum(), 7);
    ASSERT_NE(w->CancelButton(), nullptr);
    EXPECT_TRUE(ui.StepProgress(3));

    ui.BeginProgress("正在写入文件……", 0, false);
    EXPECT_EQ(w->labelText(), "正在写入文件……");
    EXPECT_EQ(w->maximum(), 0);
    EXPECT_EQ(w->CancelButton(), nullptr);
    const QByteArray out = qgetenv("BRESK_PROGRESS_SCREENSHOT");
    if (!out.isEmpty()) w->grab().save(QString::fromLocal8Bit(out), "PNG");
    QTest::keyClick(w, Qt::Key_Escape);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ui.StepProgress(0));
    ui.EndProgress();

    EXPECT_EQ(w->labelText(), "正在打印……");
    EXPECT_EQ(w->maximum(), 7);
    EXPECT_EQ(w->value(), 3);
    ASSERT_NE(w->CancelButton(), nullptr);
    EXPECT_EQ(w->CancelButton()->text(), "取消");
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(ui.StepProgress(4));
    EXPECT_FALSE(w->isVisible());
    ui.EndProgress();
    EXPECT_EQ(ui.ProgressWindow(), nullptr);

    // Escape stops work that may be stopped, as 取消 does.
    ui.BeginProgress("正在平差计算……", 0, true);
    ASSERT_NE(ui.ProgressWindow(), nullptr);
    QTest::keyClick(ui.ProgressWindow(), Qt::Key_Escape);
    EXPECT_FALSE(ui.StepProgress(1));
    ui.EndProgress();

    // Short work: no window, and nothing stopped from before.
    ui.SetProgressDelay(60000);
    ui.BeginProgress("正在打印……", 7, true);
    EXPECT_TRUE(ui.StepProgress(1));
    EXPECT_EQ(ui.ProgressWindow(), nullptr);
    ui.EndProgress();
}

// The running application: printing the traverse report to a PDF file shows the progress window over
// the main window, and 取消 there stops the job without writing the file.
TEST_F(ShellTest, PrintStoppedInTheProgressWindow) {
    CMainFrame* frame = Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    frame->showNormal();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Run(ID_CALC_LSQ));
    ASSERT_TRUE(Run(ID_WINDOW_REPORT));
    theApp.Ui()->SetProgressDelay(0);
    const auto previousProbe = bresk::SetPrinterProbe([] { return false; });
    const std::string pdf = dir.File("导线.pdf");
    onDialog = [&](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        if (!fd) return int(QDialog::Rejected);
        fd->selectFile(QString::fromStdString(pdf));
        return int(QDialog::Accepted);
    };
    // 取消 as soon as the window shows.
    QString label, parentTitle;
    QTimer::singleShot(0, frame, [&] {
        CProgressWindow* w = theApp.Ui()->ProgressWindow();
        if (!w || !w->CancelButton()) return;
        label = w->labelText();
        parentTitle = w->parentWidget() ? w->parentWidget()->window()->objectName() : QString();
        QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Run(ID_FILE_PRINT));
    EXPECT_EQ(label, "正在打印……");
    EXPECT_EQ(parentTitle, "MainFrame");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_EQ(theApp.Ui()->ProgressWindow(), nullptr);
    // Not stopped: the file is written.
    EXPECT_TRUE(Run(ID_FILE_PRINT));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    bresk::SetPrinterProbe(previousProbe);
}

namespace {
// Ctrl+O, sent where the system sends keys (to the window with the focus), brings up the open dialog:
// the window that should have the keyboard hears its shortcuts. dialogs receives the titles of the
// dialogs run.
void ExpectCtrlOOpensTheOpenDialog(std::vector<std::string>& dialogs) {
    bresk::SetModalRunner([&dialogs](QDialog& d) {
        dialogs.push_back(d.windowTitle().toStdString());
        return int(QDialog::Rejected);
    });
    dialogs.clear();
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs, std::vector<std::string>{"打开"});
}
}  // namespace

// A message box run for real (Enter or a click on its button closes it): afterwards the window that had
// the keyboard has it again, with the same widget focused, so the window's shortcuts work at once
// (Ctrl+O opens the file dialog) without a click into the window. Both ways a box is shown: the
// document's seam (messages and Yes/No questions) and the controls' own boxes. A box over another
// dialog gives the keyboard back to that dialog.
TEST_F(ShellTest, TheKeyboardComesBackAfterEveryMessageBox) {
    CMainFrame* frame = Start();
    frame->showNormal();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QWidget* list = g_StationView->m_StationList;
    list->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), list);

    enum class Close { Enter, Click };
    struct Case {
        const char* name;
        Close close;
        bool question;
        bool document;  // through the document's seam, else the controls' box
    };
    const Case cases[] = {
        {"message, Enter", Close::Enter, false, true},
        {"message, click", Close::Click, false, true},
        {"question, Enter", Close::Enter, true, true},
        {"question, click on No", Close::Click, true, true},
        {"control's box, click", Close::Click, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bresk::SetModalRunner({});
        bool closed = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (c.close == Close::Enter) {
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                QAbstractButton* button = box->button(c.question ? QMessageBox::No : QMessageBox::Ok);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            }
            closed = true;
        });
        if (c.document)
            DocUi().MessageBox("第1个测站点：\"K1\"的第2个观测值照准点:\"ZZ\"不存在！", "数据错误",
                               c.question ? MsgButtons::YesNo : MsgButtons::Ok, MsgIcon::Stop);
        else
            bresk::MessageBox(frame, QStringLiteral("无法打开链接"));
        ASSERT_TRUE(closed);
        // The activation reaches the window through the event loop, as the window manager's would.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame, 1000));
        EXPECT_EQ(QApplication::focusWidget(), list);
        ExpectCtrlOOpensTheOpenDialog(dialogs);
    }

    // A box over a dialog: the dialog, not the main window, has the keyboard afterwards.
    QDialog settings(frame);
    auto* field = new QLineEdit(&settings);
    settings.show();
    settings.activateWindow();
    // (A dialog counts as active while its main window is; the wait is for its own activation.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &settings; }));
    field->setFocus();
    bresk::SetModalRunner({});
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Return);
    });
    bresk::MessageBox(&settings, QStringLiteral("请键入一个数。"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&settings, 1000));
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// Opening a project that shows two boxes in a row, each closed with Enter: the note on a point name the
// save cannot file (a CR in it), then the data check's 数据错误 over the opening's progress window, which
// goes right after the box. The main window then has the keyboard, with the view the opening focused, and
// its shortcuts work at once. (What the window manager does meanwhile is tested on a real X server by
// tests/desktop/keys_after_boxes.sh.)
TEST_F(ShellTest, TheKeyboardComesBackAfterTwoBoxesWhileOpening) {
    const std::string path = dir.File("crname.txt");
    ASSERT_TRUE(testutil::WriteExampleChanged("traverse", "导3,00,", "导\r3,00,", path));
    CMainFrame* frame = Start();
    frame->showNormal();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    theApp.Ui()->SetProgressDelay(0);
    bresk::SetModalRunner({});
    // Each box is answered as it comes; noted with whether the progress window stands behind it.
    std::vector<std::string> boxes;
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const CProgressWindow* progress = theApp.Ui()->ProgressWindow();
        const bool behind = progress && progress->isVisible();
        boxes.push_back(box->windowTitle().toStdString() + (behind ? " over the progress" : ""));
        QTest::keyClick(box, Qt::Key_Return);
    });
    enter.start(10);
    EXPECT_TRUE(g_BreskDoc->OpenDataFile(path));
    enter.stop();
    EXPECT_EQ(boxes, (std::vector<std::string>{"读取数据文件 over the progress", "数据错误 over the progress"}));
    EXPECT_EQ(theApp.Ui()->ProgressWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame, 1000));
    EXPECT_EQ(QApplication::focusWidget(), g_BreskView);
    ExpectCtrlOOpensTheOpenDialog(dialogs);
}
