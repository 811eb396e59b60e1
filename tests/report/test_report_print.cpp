// Printing of the result view: report pages through the print dialog, directly and in the preview, to
// a PDF file when no printer is installed; the calculators' tables handed to their routines; the files
// checked with poppler's tools (pages, paper, text, pixels).
#include "ModalRunner.h"
#include "Printer.h"
#include "ReportFixture.h"
#include "ShownOnScreen.h"
#include "SongFont.h"
#include "TestUtil.h"
#include "ViewPrintPreview.h"
#include "ViewTransform.h"
#include "NetDrawing.h"
#include "breskView.h"
#include "resource.h"

#include "CoordTransformDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <tuple>

namespace {

using netfix::Point;

std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return p.readAllStandardOutput().toStdString();
}

int PdfPages(const std::string& pdf) {
    const QString info = QString::fromStdString(RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)}));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page (1-based) of a PDF.
QString PdfPageText(const std::string& pdf, int page) {
    const QString n = QString::number(page);
    return QString::fromStdString(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                                                          QStringLiteral("-layout"),
                                                                          QString::fromStdString(pdf), QStringLiteral("-")}));
}

// The page boxes a PDF declares, in whole points: "0 0 595 842".
std::vector<std::string> MediaBoxes(const std::string& pdf) {
    QFile f(QString::fromStdString(pdf));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString raw = QString::fromLatin1(f.readAll());
    std::vector<std::string> boxes;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]")).globalMatch(raw);
    while (it.hasNext()) {
        QStringList numbers;
        for (const QString& n : it.next().captured(1).simplified().split(QLatin1Char(' ')))
            numbers << QString::number(qRound(n.toDouble()));
        boxes.push_back(numbers.join(QLatin1Char(' ')).toStdString());
    }
    return boxes;
}

// A page of a PDF rendered in grey at `dpi`, kept in BRESK_GRAB_DIR when that names a folder.
QImage RenderPdfPage(const std::string& pdf, int page, int dpi, const QString& keepAs) {
    const QString base = QString::fromStdString(pdf) + QStringLiteral("-p%1").arg(page);
    const QString n = QString::number(page);
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-singlefile"),
                                         QString::fromStdString(pdf), base});
    QImage image(base + QStringLiteral(".png"));
    const QByteArray keep = qgetenv("BRESK_GRAB_DIR");
    if (!keep.isEmpty() && !image.isNull()) image.save(QDir(QString::fromLocal8Bit(keep)).filePath(keepAs));
    return image;
}

std::string Numbered(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

// 20 common points and 40 points to transform.
void FillTransform(CCoordTransformDlg& transform) {
    std::vector<calc::Row> common, points;
    for (int i = 1; i <= 20; ++i) common.push_back({Numbered("G", i), "3000.0000", "5000.0000", "3100.0000", "4900.0000"});
    for (int i = 1; i <= 40; ++i) points.push_back({Numbered("P", i), "3010.0000", "5010.0000"});
    transform.CommonTable().Load(common);
    transform.TransformTable().Load(points);
}

bool Dark(const QImage& img, int x, int y) { return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128; }
bool DarkNear(const QImage& img, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        if (Dark(img, x, y + dy)) return true;
    return false;
}

class PrintViewTest : public ReportTest {
protected:
    PrintViewTest() : view(&doc) {
        view.resize(700, 500);
        view.show();
        QCoreApplication::processEvents();
        previousProbe = bresk::SetPrinterProbe([this] { return printerInstalled; });
        bresk::SetModalRunner([this](QDialog& d) {
            dialogs.push_back(d.metaObject()->className());
            parents.push_back(d.parentWidget());
            return onDialog ? onDialog(d) : int(QDialog::Rejected);
        });
        QPrinter& printer = bresk::AppPrinter();
        savedOutput = printer.outputFileName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    }
    ~PrintViewTest() override {
        bresk::SetModalRunner({});
        bresk::SetPrinterProbe(previousProbe);
        bresk::AppPrinter().setOutputFileName(savedOutput);
        g_PrintMode = 0;
    }

    // A report of seven pages: the title page and six pages of 37 direction rows.
    void SevenPages() {
        SetPoints({Point("南塔", 11, 500, 500, 86.4127), Point("北塔", 11, 600, 500, 213.5846)});
        doc.m_NetProperty.m_Name = "石桥水库首级控制网";
        doc.m_NetProperty.m_Computer = "黄志远";
        for (int i = 0; i < 6 * kReportRowsPerPage; ++i)
            view.m_Tables->m_DirectionRows.push_back({"南塔", Numbered("T", i + 1), "92.451480", "0.73", "92.451553", ""});
        view.ShowReport();
    }
    void Run(int id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    static std::string Footer(int page, int count) {
        std::string footer = "第 ";
        footer += std::to_string(page);
        footer += " 页,共 ";
        footer += std::to_string(count);
        footer += " 页";
        return footer;
    }

    testutil::TempDir dir;
    const std::string pdf = dir.File("报告.pdf");
    CBreskView view;
    bool printerInstalled = true;
    bresk::PrinterProbe previousProbe;
    QString savedOutput;
    std::function<int(QDialog&)> onDialog;
    std::vector<std::string> dialogs;
    std::vector<QWidget*> parents;
};

}  // namespace

// 打印 with pages 3 to 5 of 7 chosen in the dialog: three A4 pages whose footers number them 3, 4 and 5
// of 7 (the current page followed the printed one), and page 1 on the screen afterwards. Cancelling the
// dialog prints nothing and leaves the page shown.
TEST_F(PrintViewTest, PagesThreeToFiveOfSeven) {
    SevenPages();
    view.m_CurPage = 2;
    int minPage = 0, maxPage = 0;
    QString title;
    onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<QPrintDialog&>(d);
        title = dialog.windowTitle();
        minPage = dialog.minPage(), maxPage = dialog.maxPage();
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        dialog.setFromTo(3, 5);
        return int(QDialog::Accepted);
    };
    Run(ID_FILE_PRINT);
    ASSERT_EQ(dialogs, std::vector<std::string>{"QPrintDialog"});
    EXPECT_EQ(parents[0], view.window());
    EXPECT_EQ(title, "打印");
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 7);
    EXPECT_EQ(view.m_CurPage, 1);
    EXPECT_EQ(view.m_PageCount, 7);
    ASSERT_EQ(PdfPages(pdf), 3);
    EXPECT_EQ(MediaBoxes(pdf), std::vector<std::string>(3, "0 0 595 842"));
    for (int k = 1; k <= 3; ++k) {
        const QString text = PdfPageText(pdf, k);
        EXPECT_TRUE(text.contains(QString::fromStdString(Footer(k + 2, 7)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("[方向观测成果表]")));
        // Rows 37 (k - 1) + 38 to 37 k + 37 of the table: the page's own rows.
        EXPECT_TRUE(text.contains(QStringLiteral("T%1 ").arg(37 * (k + 1) - 36)));
    }
    EXPECT_TRUE(ui.boxes.empty());

    QFile::remove(QString::fromStdString(pdf));
    view.m_CurPage = 4;
    onDialog = nullptr;
    Run(ID_FILE_PRINT);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_EQ(view.m_CurPage, 4);
}

// The page count is taken from the report as it stands when the job starts, not from the last page the
// screen drew: a switched-off section is not printed, rows added since are.
TEST_F(PrintViewTest, PageCountComputedWhenPrinting) {
    SevenPages();
    view.BuildPage(1);
    ASSERT_EQ(view.m_PageCount, 7);
    struct Case {
        const char* what;
        std::function<void()> change;
        int pages;
    };
    const Case cases[] = {
        {"observation tables off", [] { g_Obserchk = 0; }, 1},
        {"back on, 40 rows added",
         [&] {
             g_Obserchk = 1;
             view.m_Tables->m_DirectionRows.resize(view.m_Tables->m_DirectionRows.size() + 40);
         },
         9},
    };
    for (const Case& c : cases) {
        c.change();
        Run(ID_FILE_PRINT_DIRECT);
        EXPECT_TRUE(dialogs.empty()) << c.what;
        EXPECT_EQ(view.m_PageCount, c.pages) << c.what;
        ASSERT_EQ(PdfPages(pdf), c.pages) << c.what;
        EXPECT_TRUE(PdfPageText(pdf, c.pages).contains(QString::fromStdString(Footer(c.pages, c.pages)))) << c.what;
    }
}

// Without a printer the save dialog asks for a PDF file, starting at the project's name with ".pdf",
// for both print commands; every page goes there. Cancelling writes nothing.
TEST_F(PrintViewTest, WithoutPrinterThePagesGoToAChosenPdf) {
    printerInstalled = false;
    SevenPages();
    doc.SetPathName(dir.File("石桥.txt"));
    const std::string chosen = dir.File("打印.pdf");
    ui.files = {chosen, ""};
    Run(ID_FILE_PRINT);
    Run(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(dialogs.empty());
    ASSERT_EQ(ui.fileAsks.size(), 2u);
    for (const CRecordingUi::FileAsk& ask : ui.fileAsks) {
        EXPECT_FALSE(ask.open);
        EXPECT_EQ(ask.filter, "PDF文件(*.pdf)|*.pdf|所有文件(*.*)|*.*||");
        EXPECT_EQ(ask.defaultExt, "pdf");
        EXPECT_EQ(ask.initialPath, dir.File("石桥.pdf"));
    }
    EXPECT_EQ(PdfPages(chosen), 7);
    EXPECT_EQ(view.m_CurPage, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));  // the application printer's own file is untouched
    EXPECT_EQ(bresk::AppPrinter().outputFileName(), QString::fromStdString(pdf));
    EXPECT_TRUE(ui.boxes.empty());

    // An untitled project starts at 无标题.pdf.
    doc.SetPathName("");
    Run(ID_FILE_PRINT);
    EXPECT_EQ(ui.fileAsks.back().initialPath, "无标题.pdf");

    // Only the project file's own extension gives way to ".pdf": dots within the name, and in the
    // folder's name, stay.
    const std::pair<std::string, std::string> names[] = {
        {"net.2024.txt", "net.2024.pdf"},
        {"net", "net.pdf"},
        {"2024.1.石桥.TXT", "2024.1.石桥.pdf"},
        {"第1.2期/net.txt", "第1.2期/net.pdf"},
    };
    for (const auto& [project, suggested] : names) {
        doc.SetPathName(dir.File(project));
        ui.files = {""};
        Run(ID_FILE_PRINT);
        EXPECT_EQ(ui.fileAsks.back().initialPath, dir.File(suggested)) << project;
    }
}

// A PDF that cannot be written gets a message naming it, and nothing is claimed; a file that was
// there stays as it was.
TEST_F(PrintViewTest, UnwritablePdfIsNamed) {
    printerInstalled = false;
    SevenPages();
    QDir().mkpath(QString::fromStdString(dir.File("文件夹.pdf")));
    const std::string cases[] = {dir.File("文件夹.pdf"), dir.File("没有的目录/报告.pdf")};
    for (const std::string& target : cases) {
        ui.boxes.clear();
        ui.files = {target};
        Run(ID_FILE_PRINT);
        ASSERT_EQ(ui.boxes.size(), 1u) << target;
        std::string expected = "无法写入文件“";
        expected += target;
        expected += "”，打印结果没有输出。";
        EXPECT_NE(ui.boxes[0].text.find(expected), std::string::npos)
            << ui.boxes[0].text;
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(dir.File("文件夹.pdf"))).isDir());

    // The dialog's print-to-file path is checked the same way.
    printerInstalled = true;
    ui.boxes.clear();
    const std::string missing = dir.File("没有的目录/打印.pdf");
    bresk::AppPrinter().setOutputFileName(QString::fromStdString(missing));
    onDialog = [](QDialog&) { return int(QDialog::Accepted); };
    Run(ID_FILE_PRINT);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(missing), std::string::npos);
    EXPECT_EQ(view.m_CurPage, 1);
}

// The preview is modal over the main window and paints the same pages, as often as it asks; the screen
// shows page 1 afterwards.
TEST_F(PrintViewTest, PreviewPaintsTheSamePages) {
    SevenPages();
    view.m_CurPage = 6;
    int pages = -1, again = -1;
    QString title;
    onDialog = [&](QDialog& d) {
        title = d.windowTitle();
        auto* preview = d.findChild<QPrintPreviewWidget*>();
        if (!preview) return int(QDialog::Rejected);
        preview->updatePreview();
        pages = preview->pageCount();
        g_Obserchk = 0;  // a repaint counts the report again
        preview->updatePreview();
        again = preview->pageCount();
        return int(QDialog::Rejected);
    };
    Run(ID_FILE_PRINT_PREVIEW);
    ASSERT_EQ(dialogs, std::vector<std::string>{"QPrintPreviewDialog"});
    EXPECT_EQ(parents[0], view.window());
    EXPECT_EQ(title, "打印预览");
    EXPECT_EQ(pages, 7);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(view.m_CurPage, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

// The preview's own 打印 and 打印设置 buttons act as the program's commands: 打印设置 is print setup over
// the preview, which stays; 打印 closes the preview and prints as 打印 does (here, with no printer, a chosen
// PDF file written whole). Closing the preview prints nothing.
TEST_F(PrintViewTest, ThePreviewsButtonsAreTheProgramsCommands) {
    printerInstalled = false;
    SevenPages();
    const std::string chosen = dir.File("预览.pdf");
    // The buttons by the texts Qt's preview gives them (Chinese once its catalogue is loaded).
    auto trigger = [](QDialog& d, const char* text) {
        for (QAction* a : d.findChildren<QAction*>())
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", text)) {
                a->trigger();
                return true;
            }
        return false;
    };
    std::vector<std::string> inside;
    onDialog = [&](QDialog& d) {
        if (!qobject_cast<QPrintPreviewDialog*>(&d)) {
            inside.push_back(d.windowTitle().toStdString());
            return int(QDialog::Rejected);
        }
        EXPECT_TRUE(trigger(d, "Page setup"));
        EXPECT_TRUE(trigger(d, "Print"));
        return int(QDialog::Rejected);
    };
    ui.files = {chosen};
    Run(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"QPrintPreviewDialog", "QPrintDialog"}));
    EXPECT_EQ(inside, std::vector<std::string>{"打印设置"});
    ASSERT_EQ(ui.fileAsks.size(), 1u);
    EXPECT_EQ(PdfPages(chosen), 7);
    EXPECT_TRUE(ui.boxes.empty());

    // Closed without 打印: nothing asked, nothing written.
    dialogs.clear();
    onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    Run(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(dialogs, std::vector<std::string>{"QPrintPreviewDialog"});
    EXPECT_EQ(ui.fileAsks.size(), 1u);
}

// A calculator's print job selected: its routine prints each page, with its own page count and page;
// the report's page comes back on the next report job. A job without a routine prints a blank page.
TEST_F(PrintViewTest, CalculatorJobsGoToTheirRoutines) {
    SevenPages();
    CBreskDoc* previousDoc = g_BreskDoc;
    g_BreskDoc = &doc;
    {
        CCoordTransformDlg transform(nullptr, &doc);
        FillTransform(transform);
        g_PrintMode = kPrintTransform;
        const int expected = CalcPrintPageCount(kPrintTransform);
        ASSERT_GE(expected, 2);
        Run(ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(PdfPages(pdf), expected);
        const QString first = PdfPageText(pdf, 1);
        EXPECT_TRUE(QString(first).remove(QLatin1Char(' ')).contains(QStringLiteral("坐标转换成果表"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("G20")));
        EXPECT_FALSE(first.contains(QString::fromStdString(Footer(1, 7))));
        EXPECT_TRUE(PdfPageText(pdf, expected).contains(QStringLiteral("P40")));
    }
    // No routine for the job: one page with nothing on it.
    g_PrintMode = 7;
    Run(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(PdfPageText(pdf, 1).trimmed().isEmpty());
    // Back to the report: its own paper and printable area again, not the calculators' narrow margins.
    g_PrintMode = kPrintReport;
    Run(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PdfPages(pdf), 7);
    const QMarginsF m = bresk::AppPrinter().pageLayout().margins(QPageLayout::Point);
    EXPECT_NEAR(m.left(), 168 / 20.0, 0.01);
    EXPECT_NEAR(m.top(), 96 / 20.0, 0.01);
    g_BreskDoc = previousDoc;
}

// The printed title page and a table page where the view puts them: the table's top rule 1800 twips
// below the printable corner, which lies 168 twips right of and 96 below the paper's corner; the
// title, the header fields and the footer as text.
TEST_F(PrintViewTest, PrintedPagesAsTheViewDrawsThem) {
    SevenPages();
    view.OnReportZoom150();  // the screen's zoom does not reach the paper
    Run(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(PdfPages(pdf), 7);
    const QString title = PdfPageText(pdf, 1);
    EXPECT_TRUE(title.contains(QRegularExpression(QStringLiteral("控\\s*制\\s*网\\s*平\\s*差\\s*报\\s*告")))) << title.toStdString();
    EXPECT_TRUE(title.contains(QStringLiteral("网名：石桥水库首级控制网")));
    EXPECT_TRUE(title.contains(QStringLiteral("计算者：黄志远")));
    EXPECT_TRUE(title.contains(QString::fromStdString(Footer(1, 7))));

    const int dpi = 100;
    auto px = [](int twips) { return static_cast<int>(twips * 100 / 1440.0 + 0.5); };
    const QImage first = RenderPdfPage(pdf, 1, dpi, QStringLiteral("print-title.png"));
    const QImage table = RenderPdfPage(pdf, 2, dpi, QStringLiteral("print-table.png"));
    ASSERT_EQ(table.width(), 827);  // A4 at 100 dpi
    ASSERT_NEAR(table.height(), 1169, 1);
    const int x = px(168 + 9400);
    EXPECT_TRUE(DarkNear(table, x, px(96 + 1800)));              // the top rule of the grid
    EXPECT_TRUE(DarkNear(table, x, px(96 + 1800 + 350 * 38)));   // its bottom rule
    EXPECT_TRUE(DarkNear(table, px(168 + 500), px(96 + 5000)));  // the left outer rule
    EXPECT_FALSE(Dark(table, x, px(96 + 1800 + 350 * 30 + 175)));
    EXPECT_TRUE(DarkNear(first, px(168 + 5000), px(96 + 15532)));  // the footer rule
    EXPECT_FALSE(Dark(first, 5, 5));
}

// A job into a PDF file goes through its progress window, a page a step, and may be stopped there:
// stopped after two pages nothing is written (a file already there stays as it was) and nothing is
// said; the screen shows page 1 again. Not stopped, the file holds every page.
TEST_F(PrintViewTest, StoppedPrintWritesNothing) {
    SevenPages();
    printerInstalled = false;
    testutil::WriteBytes(pdf, "older");
    view.m_CurPage = 4;
    ui.files = {pdf};
    ui.stopWork = [](const CRecordingUi::Work& w) { return w.last >= 2; };
    Run(ID_FILE_PRINT);
    EXPECT_EQ(testutil::ReadBytes(pdf), "older");
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(view.m_CurPage, 1);
    ASSERT_EQ(ui.works.size(), 1u);
    EXPECT_EQ(ui.works[0].text, "正在打印……");
    EXPECT_EQ(ui.works[0].total, 7);
    EXPECT_TRUE(ui.works[0].cancellable);
    EXPECT_EQ(ui.works[0].last, 2);

    ui.works.clear();
    ui.stopWork = nullptr;
    ui.files = {pdf};
    Run(ID_FILE_PRINT);
    EXPECT_EQ(PdfPages(pdf), 7);
    ASSERT_EQ(ui.works.size(), 1u);
    EXPECT_EQ(ui.works[0].steps, 7);
    EXPECT_TRUE(ui.boxes.empty());
}

// The preview's pages go through their progress window too; stopped there, the preview closes rather
// than show part of the pages. Not stopped, it stays with all of them.
TEST_F(PrintViewTest, StoppedPreviewCloses) {
    SevenPages();
    bool closed = false;
    int pages = 0;
    onDialog = [&](QDialog& d) {
        QObject::connect(&d, &QDialog::rejected, &d, [&closed] { closed = true; });
        auto* widget = d.findChild<QPrintPreviewWidget*>();
        widget->updatePreview();
        QCoreApplication::processEvents();
        pages = widget->pageCount();
        return int(QDialog::Rejected);
    };
    ui.stopWork = [](const CRecordingUi::Work& w) { return w.last >= 3; };
    Run(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(closed);
    ASSERT_FALSE(ui.works.empty());
    EXPECT_EQ(ui.works.back().text, "正在生成打印预览……");
    EXPECT_TRUE(ui.works.back().cancellable);
    EXPECT_EQ(view.m_CurPage, 1);

    closed = false;
    ui.stopWork = nullptr;
    Run(ID_FILE_PRINT_PREVIEW);
    EXPECT_FALSE(closed);
    EXPECT_EQ(pages, 7);
    EXPECT_TRUE(ui.boxes.empty());
}

namespace {

// A page of the printed drawing on an image at 100 dpi: one unit of 0.01 inch is one pixel.
QImage PrintedDrawing(CBreskView& view) {
    QImage image(kDrawingPageWidth, kDrawingPageHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);  // 100 dpi
    image.setDotsPerMeterY(3937);
    image.fill(QColor(128, 128, 128));  // what the page leaves unpainted
    QPainter p(&image);
    view.OnPrint(p, QRectF(0, 0, kDrawingPageWidth, kDrawingPageHeight), 1);
    return image;
}

// The pixels of a colour within a rectangle.
int CountColour(const QImage& img, const QRect& r, QRgb colour) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

class DrawingPrintTest : public PrintViewTest {
protected:
    DrawingPrintTest() { savedBack = g_BackColor; }
    ~DrawingPrintTest() override { g_BackColor = savedBack; }
    // Points spanning 6800 m east and 5000 m north, with a few sides.
    void Network() {
        SetPoints({Point("K1", 10, 2000, 1000), Point("K2", 10, 8800, 6000), Point("N1", 0, 5000, 3000),
                   Point("N2", 0, 4000, 2500)});
        const std::pair<int, const char*> sides[] = {{0, "K2"}, {0, "N2"}, {3, "N1"}, {2, "K2"}};
        for (const auto& [from, to] : sides) {
            CObservation o;
            o.m_Target = to;
            doc.m_Stations[from].m_Obs.push_back(o);
        }
        doc.m_NetProperty.m_Name = "石桥水库首级控制网";
        view.ShowDrawing();
    }
    COLORREF savedBack = 0;
};

}  // namespace

// The drawing is fitted to its page with the points' names while the screen keeps its view and its
// previous view: the westernmost symbol 50 units from the page's left edge, the easternmost name (K2's)
// ending 50 units from its right edge, the network in the middle of the height; the network's name
// stands centred on top in the complement of the background.
TEST_F(DrawingPrintTest, FittedPageWithTheNameOnTop) {
    Network();
    g_BackColor = bresk::MakeColorRef(0, 0, 128);
    g_ViewScale = 0.5f, g_ViewLeft = 7, g_ViewTop = 9;
    g_PrevViewScale = 0.25f, g_PrevViewLeft = 3, g_PrevViewTop = 4;
    const QImage page = PrintedDrawing(view);
    EXPECT_EQ(std::make_tuple(g_ViewScale, g_ViewLeft, g_ViewTop), std::make_tuple(0.5f, 7.0, 9.0));
    EXPECT_EQ(std::make_tuple(g_PrevViewScale, g_PrevViewLeft, g_PrevViewTop), std::make_tuple(0.25f, 3.0, 4.0));

    // Where the page's fit puts K1, K2 and N1, a unit being a pixel: below the name's line (the Song
    // face's ascent and descent at an em of 30, 30 for 宋体) and 20 units more, 50 at least.
    QPoint k1, k2, n1;
    {
        const CKeptViewTransform screen;
        const int nameLine = static_cast<int>(std::ceil(QFontMetricsF(bresk::SongFont(30)).height()));
        ASSERT_TRUE(FitDrawingToPage(doc, CDrawSurface::PrinterPage(), std::max(kDrawingPageMargin, nameLine + 20)));
        WorldToPixel(2000, 1000, &k1.rx(), &k1.ry());
        WorldToPixel(8800, 6000, &k2.rx(), &k2.ry());
        WorldToPixel(5000, 3000, &n1.rx(), &n1.ry());
    }
    EXPECT_NEAR(k1.x() - 5, 50, 1);
    // Within the room, less the unit or two left for the rounding of positions and widths.
    const double k2End = k2.x() + 10 + QFontMetricsF(DrawingFont()).horizontalAdvance(QStringLiteral("K2"));
    EXPECT_LE(k2End, 730);
    EXPECT_GE(k2End, 726);
    EXPECT_NEAR((k1.y() + k2.y()) / 2.0, 559.5, 4);
    const QRgb back = qRgb(0, 0, 128), name = qRgb(255, 255, 127), black = qRgb(0, 0, 0);
    EXPECT_EQ(page.pixel(5, 1100), back);
    EXPECT_EQ(page.pixel(775, 600), back);
    EXPECT_EQ(page.pixel(k1), black);
    EXPECT_EQ(page.pixel(k2), black);
    EXPECT_EQ(page.pixel(n1), back);
    EXPECT_GT(CountColour(page, QRect(n1 - QPoint(3, 3), QSize(8, 8)), black), 4);
    // The scale bar at the page's corner, in the complement of the background.
    EXPECT_EQ(page.pixel(690, 1107), name);
    // The name: in the top 30 units, around the middle, nowhere else above the scale bar.
    const int inName = CountColour(page, QRect(0, 0, 780, 30), name);
    EXPECT_GT(inName, 50);
    EXPECT_EQ(CountColour(page, QRect(0, 0, 240, 30), name), 0);
    EXPECT_EQ(CountColour(page, QRect(540, 0, 240, 30), name), 0);
    EXPECT_EQ(CountColour(page, QRect(0, 31, 780, 1010), name), 0);

    // Through the print command: one A4 page with the drawing's page in its middle, the name as text.
    g_BackColor = bresk::MakeColorRef(255, 255, 255);
    Run(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(MediaBoxes(pdf), std::vector<std::string>{"0 0 595 842"});
    EXPECT_TRUE(PdfPageText(pdf, 1).contains(QStringLiteral("石桥水库首级控制网")));
    const QImage sheet = RenderPdfPage(pdf, 1, 100, QStringLiteral("print-drawing.png"));
    // (827 − 780) / 2 and (1169 − 1119) / 2 pixels from the sheet's corner; the name's text in the top 30.
    int top = sheet.height(), bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 300; x < 530; ++x)
            if (Dark(sheet, x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GE(top, 25);
    EXPECT_LE(bottom, 25 + 30);
    // K1's triangle, from 8 units above the point to 5 below it, 5 either side.
    const QPoint corner(23, 25);
    int triangle = 0;
    for (int y = k1.y() - 8; y <= k1.y() + 5; ++y)
        for (int x = k1.x() - 5; x <= k1.x() + 6; ++x) triangle += Dark(sheet, corner.x() + x, corner.y() + y);
    EXPECT_GT(triangle, 5);
    EXPECT_FALSE(Dark(sheet, corner.x() + k1.x(), corner.y() + k1.y() - 29));
}

// The traverse sample fitted to the pane: printing the drawing, directly or in the preview, leaves the
// pane's view as it was, and the sketch saved afterwards is the one saved before, the whole network inside
// its frame; taking the sketch leaves the pane's view too.
TEST_F(DrawingPrintTest, PrintingLeavesThePanesViewForTheSketch) {
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/traverse.txt")));
    view.ShowDrawing();
    ASSERT_TRUE(ZoomToAllPoints(doc, view.viewport()->width(), view.viewport()->height()));
    const float scale = g_ViewScale;
    const QImage shown = testutil::ShownOnScreen(view.viewport());
    const QImage sketch = view.NetworkSketch();
    EXPECT_EQ(g_ViewScale, scale);
    EXPECT_EQ(testutil::ShownOnScreen(view.viewport()), shown);
    // Every point within the frame, as the sketch fits the network inside it (from 12 pixels in).
    {
        const CKeptViewTransform pane;
        ASSERT_TRUE(FitDrawingToPage(doc, CDrawSurface::Sketch(sketch.width() - 24, sketch.height() - 24), kDrawingPageMargin));
        for (const CStation& st : doc.m_Stations) {
            int x = 0, y = 0;
            WorldToPixel(st.m_Y, st.m_X, &x, &y);
            x += 12, y += 12;
            EXPECT_TRUE(x > 13 && y > 13 && x < sketch.width() - 13 && y < sketch.height() - 13) << st.m_Name;
        }
    }
    const std::function<void()> prints[] = {
        [this] { Run(ID_FILE_PRINT_DIRECT); },
        [this] {
            onDialog = [](QDialog& d) {
                d.findChild<QPrintPreviewWidget*>()->updatePreview();
                return int(QDialog::Rejected);
            };
            Run(ID_FILE_PRINT_PREVIEW);
        },
    };
    for (const auto& print : prints) {
        print();
        EXPECT_EQ(g_ViewScale, scale);
        EXPECT_EQ(testutil::ShownOnScreen(view.viewport()), shown);
        EXPECT_EQ(view.NetworkSketch(), sketch);
    }
    EXPECT_EQ(PdfPages(pdf), 1);
}

// An empty project prints a blank page and leaves the view as it was.
TEST_F(DrawingPrintTest, EmptyProjectGivesABlankPage) {
    view.ShowDrawing();
    g_ViewScale = 0.5f, g_ViewLeft = 7, g_ViewTop = 9;
    const QImage page = PrintedDrawing(view);
    EXPECT_EQ(CountColour(page, page.rect(), qRgb(128, 128, 128)), page.width() * page.height());
    EXPECT_EQ(g_ViewScale, 0.5f);
    EXPECT_EQ(g_ViewLeft, 7);
    Run(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(PdfPageText(pdf, 1).trimmed().isEmpty());
}

// A report zoom command given while the drawing shows does not change the printed drawing: the page
// is in units of 0.01 inch whatever the report's zoom.
TEST_F(DrawingPrintTest, ReportZoomDoesNotReachThePrintedDrawing) {
    Network();
    const QImage before = PrintedDrawing(view);
    for (int id : {ID_REPORT_ZOOM_150, ID_REPORT_ZOOM_75, ID_REPORT_FIT_HEIGHT}) {
        Run(id);
        EXPECT_TRUE(PrintedDrawing(view) == before) << id;
    }
}

// The preview of the drawing shows one page; of a calculator's job, the calculator's pages.
TEST_F(DrawingPrintTest, PreviewPageCounts) {
    Network();
    std::vector<int> pages;
    onDialog = [&](QDialog& d) {
        if (auto* preview = d.findChild<QPrintPreviewWidget*>()) {
            preview->updatePreview();
            pages.push_back(preview->pageCount());
        }
        return int(QDialog::Rejected);
    };
    Run(ID_FILE_PRINT_PREVIEW);
    CBreskDoc* previousDoc = g_BreskDoc;
    g_BreskDoc = &doc;
    int calculatorPages = 0;
    {
        CCoordTransformDlg transform(nullptr, &doc);
        FillTransform(transform);
        g_PrintMode = kPrintTransform;
        calculatorPages = CalcPrintPageCount(kPrintTransform);
        Run(ID_FILE_PRINT_PREVIEW);
    }
    g_BreskDoc = previousDoc;
    EXPECT_EQ(pages, (std::vector<int>{1, calculatorPages}));
    EXPECT_GE(calculatorPages, 2);
}
