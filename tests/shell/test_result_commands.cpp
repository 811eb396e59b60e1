// The document's result and window commands run from the menus of the started application: their
// states through a project's life, the network properties and precision statistics dialogs (grabbed to
// BRESK_GRAB_DIR when set), the misclosure display switch and the two exports of the view, the word
// processor's of a large report among them.
#include "Gbk.h"
#include "Numbers.h"
#include "ObserView.h"
#include "QtDocUi.h"
#include "PrecisionStatDlg.h"
#include "ShellFixture.h"
#include "StationView.h"
#include "breskView.h"
#include "dialogNetProp.h"
#include "resource.h"

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

namespace {

void Keep(QWidget& w, const char* file) {
    const QByteArray dir = qgetenv("BRESK_GRAB_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromUtf8(file))));
    }
}

}  // namespace

TEST_F(ShellTest, ResultCommandsThroughAProject) {
    CMainFrame* frame = Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    frame->resize(1280, 800);
    QCoreApplication::processEvents();
    CBreskDoc* doc = theApp.Document();
    ASSERT_GT(doc->m_KnownPlane, 0);
    std::vector<std::string> messages;
    auto answerBoxes = [&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) messages.push_back(box->text().toStdString());
        return int(QMessageBox::Ok);
    };

    // Opened, not adjusted: the statistics are offered (points are known) and refuse.
    frame->Commands().UpdateAll();
    EXPECT_TRUE(Action(ID_RESULT_PRECISION_STAT)->isEnabled());
    EXPECT_FALSE(Action(ID_RESULT_EXPORT_WORD)->isEnabled());
    EXPECT_FALSE(Action(ID_RESULT_WORD_REPORT)->isEnabled());
    EXPECT_FALSE(Action(ID_WINDOW_REPORT)->isEnabled());
    EXPECT_FALSE(Action(ID_CALC_SHOW_MISCLOSURE)->isEnabled());
    onDialog = answerBoxes;
    EXPECT_TRUE(Run(ID_RESULT_PRECISION_STAT));
    EXPECT_TRUE(Run(ID_FILE_IMPORT_CONTROL));
    EXPECT_EQ(messages, (std::vector<std::string>{"请先进行平差，再使用此功能！",
                                                  "控制精灵将在近期推出，详细情况请联系Veyrac总部！"}));

    // The misclosure display, switched twice: the lists swap and come back, the rows stay.
    ASSERT_TRUE(Run(ID_CALC_MISCLOSURE));
    const size_t rows = doc->m_MisclosureRows.size();
    ASSERT_GT(rows, 0u);
    EXPECT_TRUE(Action(ID_CALC_SHOW_MISCLOSURE)->isEnabled());
    EXPECT_TRUE(Action(ID_CALC_SHOW_MISCLOSURE)->isChecked());
    EXPECT_TRUE(g_StationView->m_MisclosureList->isVisible());
    EXPECT_TRUE(Run(ID_CALC_SHOW_MISCLOSURE));
    EXPECT_FALSE(Action(ID_CALC_SHOW_MISCLOSURE)->isChecked());
    EXPECT_FALSE(g_StationView->m_MisclosureList->isVisible());
    EXPECT_TRUE(g_StationView->m_StationList->isVisible());
    EXPECT_TRUE(g_ObserView->m_ObserList->isVisible());
    EXPECT_TRUE(Run(ID_CALC_SHOW_MISCLOSURE));
    EXPECT_TRUE(Action(ID_CALC_SHOW_MISCLOSURE)->isChecked());
    EXPECT_TRUE(g_StationView->m_MisclosureList->isVisible());
    EXPECT_FALSE(g_StationView->m_StationList->isVisible());
    EXPECT_FALSE(g_ObserView->m_ObserList->isVisible());
    EXPECT_EQ(doc->m_MisclosureRows.size(), rows);
    EXPECT_EQ(g_StationView->m_MisclosureList->rowCount(), static_cast<int>(rows));

    // Adjusted: the report and its exports come alive; the statistics dialog opens.
    ASSERT_TRUE(Run(ID_CALC_LSQ));
    EXPECT_TRUE(Action(ID_RESULT_EXPORT_WORD)->isEnabled());
    EXPECT_TRUE(Action(ID_RESULT_WORD_REPORT)->isEnabled());
    EXPECT_TRUE(Action(ID_WINDOW_REPORT)->isEnabled());
    EXPECT_FALSE(Action(ID_WINDOW_REPORT)->isChecked());
    dialogs.clear();
    onDialog = [&](QDialog& d) {
        auto* dlg = qobject_cast<CPrecisionStatDlg*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return int(QDialog::Rejected);
        d.show();
        QCoreApplication::processEvents();
        Keep(d, "precision-stat-from-menu.png");
        // The bar chart at once, before either button is pressed.
        EXPECT_NE(dlg->Graph(), nullptr);
        const QImage frame = dlg->m_GraphFrame->grab().toImage();
        bool bars = false;
        for (int y = 0; y < frame.height() && !bars; ++y)
            for (int x = 0; x < frame.width() && !bars; ++x) bars = (frame.pixel(x, y) & 0xFFFFFF) == 0x00FF00;
        EXPECT_TRUE(bars);
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(Run(ID_RESULT_PRECISION_STAT));
    EXPECT_EQ(dialogs, std::vector<std::string>{"精度统计"});

    // 输出平差略图 of the drawing: a 24-bit picture of the view's client area, framed.
    auto saveAs = [&](const std::string& path) {
        onDialog = [path](QDialog& d) {
            auto* fd = qobject_cast<QFileDialog*>(&d);
            if (!fd) return int(QDialog::Rejected);
            fd->selectFile(QString::fromStdString(path));
            return int(QDialog::Accepted);
        };
    };
    const std::string drawing = dir.File("drawing.bmp");
    saveAs(drawing);
    EXPECT_TRUE(Run(ID_RESULT_EXPORT_SKETCH));
    QImage sketch;
    ASSERT_TRUE(sketch.load(QString::fromStdString(drawing)));
    EXPECT_EQ(sketch.size(), g_BreskView->viewport()->size());
    EXPECT_EQ(sketch.pixel(10, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(sketch.pixel(sketch.width() - 10, sketch.height() / 2) & 0xFFFFFF, 0u);
    {
        const QByteArray keep = qgetenv("BRESK_GRAB_DIR");
        if (!keep.isEmpty()) sketch.save(QString::fromLocal8Bit(keep) + QStringLiteral("/sketch-drawing.png"));
    }

    ASSERT_TRUE(Run(ID_WINDOW_REPORT));
    EXPECT_TRUE(Action(ID_WINDOW_REPORT)->isChecked());

    // 输出到WORD: the file picked in the dialog, then handed to the desktop.
    const std::string odt = dir.File("report.odt");
    saveAs(odt);
    EXPECT_TRUE(Run(ID_RESULT_EXPORT_WORD));
    EXPECT_GT(testutil::ReadBytes(odt).size(), 1000u);
    EXPECT_EQ(urls, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(odt))});

    // The sketch of the report as shown.
    const std::string bmp = dir.File("report.bmp");
    saveAs(bmp);
    EXPECT_TRUE(Run(ID_RESULT_EXPORT_SKETCH));
    ASSERT_TRUE(sketch.load(QString::fromStdString(bmp)));
    EXPECT_EQ(sketch.size(), g_BreskView->viewport()->size());
    EXPECT_EQ(sketch.pixel(10, 10) & 0xFFFFFF, 0u);

    // An edit: the results are stale and the report and its exports wait again.
    doc->NoteDataEdited();
    frame->Commands().UpdateAll();
    EXPECT_FALSE(Action(ID_WINDOW_REPORT)->isEnabled());
    EXPECT_FALSE(Action(ID_RESULT_EXPORT_WORD)->isEnabled());
}

// The samples with a known point's X 10 km off, adjusted in the running application: passes of the
// combined network that diverge (南塔) or have not settled after fifty (北塔), and passes of the
// triangulation network whose solve breaks down on the way (龙泉寺). The box says so naming a point; the
// station list and the drawing behind the box, and after it the report and result commands and the
// saved file, hold what the project had before the command.
TEST_F(ShellTest, ADivergingAdjustmentLeavesTheProjectAsItWas) {
    struct Case {
        const char* file;
        const char* line;     // the start of the point's line
        const char* changed;  // as changed
        const char* box;      // the start of the box's text
    } cases[] = {
        {"combined", "南塔,11,3421012.437100,", "南塔,11,3431012.437100,",
         "平面平差迭代发散，无法收敛！\n最后一次迭代中改正数最大的是点“新村”（"},
        {"combined", "北塔,11,3422668.925300,", "北塔,11,3432668.925300,",
         "平面平差迭代50次后仍未收敛！\n最后一次迭代中改正数最大的是点“岔口”（"},
        {"triangulation", "龙泉寺,10,3516295.445400,", "龙泉寺,10,3526295.445400,", "平面平差第"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        const std::string path = dir.File("net.txt");
        ASSERT_TRUE(testutil::WriteExampleChanged(c.file, c.line, c.changed, path));
        CMainFrame* frame = Start({QString::fromStdString(path)});
        frame->resize(1280, 800);
        QCoreApplication::processEvents();
        CBreskDoc* doc = theApp.Document();
        ASSERT_EQ(doc->m_ApproxReady, 1);
        CGfxListCtrl* list = g_StationView->m_StationList;
        auto cells = [&] {
            std::vector<QString> all;
            for (int r = 0; r < list->GetItemCount(); ++r)
                for (int col = 0; col < list->GetColumnCount(); ++col) all.push_back(list->GetItemText(r, col));
            return all;
        };
        const std::vector<QString> shown = cells();
        const std::vector<CStation> before = doc->m_Stations;
        const QImage drawing = g_BreskView->viewport()->grab().toImage();

        std::vector<std::string> messages;
        bool listBehindBox = false, drawingBehindBox = false;
        onDialog = [&](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                messages.push_back(box->text().toStdString());
                box->show();
                QCoreApplication::processEvents();
                listBehindBox = cells() == shown;
                drawingBehindBox = g_BreskView->viewport()->grab().toImage() == drawing;
                Keep(*box, "diverging-adjustment.png");
            }
            return int(QMessageBox::Ok);
        };
        ASSERT_TRUE(Run(ID_CALC_LSQ));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.box, 0), 0u) << messages[0];
        EXPECT_TRUE(listBehindBox);
        EXPECT_TRUE(drawingBehindBox);
        QCoreApplication::processEvents();
        EXPECT_EQ(cells(), shown);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(doc->m_Stations[i].m_X, before[i].m_X) << i;
            EXPECT_EQ(doc->m_Stations[i].m_Y, before[i].m_Y) << i;
            EXPECT_EQ(doc->m_Stations[i].m_H, before[i].m_H) << i;
        }
        EXPECT_EQ(g_BreskView->viewport()->grab().toImage(), drawing);
        Keep(*frame, "diverging-adjustment-window.png");
        frame->Commands().UpdateAll();
        for (int id : {ID_WINDOW_REPORT, ID_RESULT_EXPORT_WORD, ID_RESULT_WORD_REPORT, ID_RESULT_EXPORT_COORD_FILE})
            EXPECT_FALSE(Action(id)->isEnabled()) << id;

        const std::string saved = dir.File("saved.txt");
        onDialog = [&](QDialog& d) {
            auto* fd = qobject_cast<QFileDialog*>(&d);
            if (!fd) return int(QDialog::Rejected);
            fd->selectFile(QString::fromStdString(saved));
            return int(QDialog::Accepted);
        };
        ASSERT_TRUE(Run(ID_FILE_SAVE_AS_DATA));
        EXPECT_EQ(testutil::ReadBytes(saved), testutil::ReadBytes(path));
        theApp.ExitInstance();
    }
}

// 控制网属性 from the menu: the dialog shows the project's header; a changed field confirmed with OK is
// the project's and marks it modified.
TEST_F(ShellTest, NetworkPropertiesFromTheMenu) {
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, SampleProject());
    Start({QString::fromStdString(path)});
    CBreskDoc* doc = theApp.Document();
    ASSERT_EQ(doc->m_NetProperty.m_Name, "城西控制网");
    ASSERT_FALSE(doc->IsModified());
    onDialog = [&](QDialog& d) {
        auto* dlg = qobject_cast<CNetPropDlg*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return int(QDialog::Rejected);
        d.show();
        QCoreApplication::processEvents();
        Keep(d, "net-property-from-menu.png");
        EXPECT_EQ(qobject_cast<QLineEdit*>(dlg->Control(1074))->text(), QStringLiteral("城西控制网"));
        EXPECT_EQ(qobject_cast<QLineEdit*>(dlg->Control(1076))->text(), QStringLiteral("王工"));
        qobject_cast<QLineEdit*>(dlg->Control(1076))->setText(QStringLiteral("赵工"));
        return dlg->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    EXPECT_TRUE(Run(ID_CALC_NET_PROPERTY));
    EXPECT_EQ(dialogs, std::vector<std::string>{"控制网属性"});
    EXPECT_EQ(doc->m_NetProperty.m_Obser, "赵工");
    EXPECT_EQ(doc->m_NetProperty.m_Name, "城西控制网");
    EXPECT_TRUE(doc->IsModified());

    // Cancel changes nothing.
    doc->SetModifiedFlag(false);
    onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_TRUE(Run(ID_CALC_NET_PROPERTY));
    EXPECT_EQ(doc->m_NetProperty.m_Obser, "赵工");
    EXPECT_FALSE(doc->IsModified());
}

// 输出到WORD of a large report in the running application: the progress window comes up and the event
// loop keeps turning while the file is written (a timer fires again and again and sees the bar move), and
// 取消 there stops the writing and leaves the file at that path as it was.
TEST_F(ShellTest, WordExportKeepsTheWindowAlive) {
    CMainFrame* frame = Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    ASSERT_TRUE(Run(ID_CALC_LSQ));
    auto& rows = g_BreskView->m_Tables->m_RelativeErrorRows;
    for (int i = 0; i < 150000; ++i)
        rows.push_back({bresk::Format("P%d", i), bresk::Format("P%d", i + 1), "0.0123", "0.0234", "123456", "171.1202",
                        "1234.5678", ""});
    theApp.Ui()->SetProgressDelay(0);
    const std::string odt = dir.File("report.odt");
    testutil::WriteBytes(odt, "older");
    onDialog = [odt](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        if (!fd) return int(QDialog::Rejected);
        fd->selectFile(QString::fromStdString(odt));
        return int(QDialog::Accepted);
    };
    // What the progress window shows each time the timer fires; with `stopAt` steps of the writing
    // shown, its 取消 is pressed.
    std::vector<int> writing;
    int stopAt = 0;
    QTimer timer(frame);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        CProgressWindow* w = theApp.Ui()->ProgressWindow();
        if (!w || !w->isVisible() || w->labelText() != QStringLiteral("正在写入文件……")) return;
        if (writing.empty() || writing.back() != w->value()) writing.push_back(w->value());
        if (stopAt && static_cast<int>(writing.size()) >= stopAt && w->CancelButton())
            QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    });
    timer.start(0);
    EXPECT_TRUE(Run(ID_RESULT_EXPORT_WORD));
    EXPECT_GE(writing.size(), 3u);
    EXPECT_TRUE(std::is_sorted(writing.begin(), writing.end()));
    EXPECT_EQ(testutil::ReadBytes(odt).substr(0, 2), "PK");

    testutil::WriteBytes(odt, "older");
    writing.clear();
    stopAt = 2;
    EXPECT_TRUE(Run(ID_RESULT_EXPORT_WORD));
    EXPECT_EQ(writing.size(), 2u);
    EXPECT_EQ(testutil::ReadBytes(odt), "older");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(theApp.Ui()->ProgressWindow(), nullptr);
}
