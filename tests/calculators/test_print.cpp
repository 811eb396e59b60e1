// The calculators' printed tables: their layout on a recording canvas (positions in 0.01 inch, y down),
// the pagination of the long tables, the preview over its calculator, and one PDF of each table.
#include "CalcFixture.h"
#include "CoordTransformDlg.h"
#include "GaussProjectionDlg.h"
#include "IntersectionDlg.h"
#include "Numbers.h"
#include "Printer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

namespace {

class RecordingCanvas : public CPrintCanvas {
public:
    struct Item {
        char kind;  // 'L' line, 'T' text, 'C' centred text, 'F' text fitted to a width
        double x, y, x2, y2;
        QString text;
        Font font;
    };
    void SetFont(Font f) override { font = f; }
    void Line(double x1, double y1, double x2, double y2) override { items.push_back({'L', x1, y1, x2, y2, {}, font}); }
    void Text(double x, double y, const QString& t) override { items.push_back({'T', x, y, x, y, t, font}); }
    void CenteredText(const QRectF& r, const QString& t) override {
        items.push_back({'C', r.left(), r.top(), r.right(), r.bottom(), t, font});
    }
    void FittedText(const QRectF& r, const QString& t) override {
        items.push_back({'F', r.left(), r.top(), r.right(), r.bottom(), t, font});
    }

    // Non-empty texts standing at x.
    std::vector<std::string> TextsAt(double x) const {
        std::vector<std::string> out;
        for (const Item& i : items)
            if (i.kind == 'T' && i.x == x && !i.text.isEmpty()) out.push_back(i.text.toStdString());
        return out;
    }
    const Item* Find(const QString& text) const {
        for (const Item& i : items)
            if (i.text == text) return &i;
        return nullptr;
    }
    // The lowest point drawn.
    double Bottom() const {
        double b = 0;
        for (const Item& i : items) b = std::max({b, i.y, i.y2});
        return b;
    }
    Font font = Font::Body;
    std::vector<Item> items;
};

std::string Numbered(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

std::vector<std::string> Names(const char* prefix, int from, int to) {
    std::vector<std::string> n;
    for (int i = from; i <= to; ++i) n.push_back(Numbered(prefix, i));
    return n;
}

std::vector<calc::Row> NamedRows(const char* prefix, int count) {
    std::vector<calc::Row> rows;
    // Old points along a line, new ones turned a little, scaled and shifted.
    for (int i = 1; i <= count; ++i) {
        const double x = 3000 + 10.0 * i, y = 5000 + 7.0 * i;
        const double a = 1.00002 * std::cos(0.001), b = 1.00002 * std::sin(0.001);
        rows.push_back({Numbered(prefix, i), bresk::Format("%.4f", x), bresk::Format("%.4f", y),
                        bresk::Format("%.4f", 120.5 + a * x - b * y), bresk::Format("%.4f", -80.25 + a * y + b * x)});
    }
    return rows;
}

std::vector<std::string> Filter(const std::vector<std::string>& texts, char first) {
    std::vector<std::string> out;
    for (const std::string& t : texts)
        if (!t.empty() && t[0] == first) out.push_back(t);
    return out;
}

std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return p.readAllStandardOutput().toStdString();
}

}  // namespace

class PrintTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        doc.m_NetProperty.m_Computer = "张三";
        doc.m_NetProperty.m_Recorder = "李四";
        std::tm tm{};
        tm.tm_year = 124;
        tm.tm_mon = 2;
        tm.tm_mday = 5;
        tm.tm_hour = 12;
        doc.m_NetProperty.m_Date = std::mktime(&tm);
    }
};

TEST_F(PrintTest, IntersectionTableOfThreeRowsAndFourColumns) {
    g_IntersectionType = 3;
    CIntersectionDlg dlg;
    const std::vector<calc::Row> rows = {{"K1", "0", "0", "60"}, {"K2", "0", "100"}, {"", "86.6025"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) dlg.Table().SetText(r, c + 1, rows[r][c]);
    ASSERT_EQ(dlg.Table().RowCount(), 3);
    RecordingCanvas canvas;
    ASSERT_EQ(CalcPrintPageCount(kPrintIntersection), 1);
    PrintIntersectionTable(canvas, 1);

    // The page frame.
    const RecordingCanvas::Item* title = canvas.Find(QStringLiteral("交会计算成果表"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->kind, 'C');
    EXPECT_EQ(title->font, CPrintCanvas::Font::Title);
    EXPECT_EQ(canvas.TextsAt(50)[0], "计算者：张三");
    EXPECT_EQ(canvas.TextsAt(300), std::vector<std::string>{"检查者：李四"});
    EXPECT_EQ(canvas.TextsAt(550), std::vector<std::string>{"计算日期：2024-3-5"});
    // Four printed columns 750 / 4 apart (the A/B/P labels are not printed), three rows.
    EXPECT_EQ(canvas.TextsAt(70), std::vector<std::string>{"点名"});
    EXPECT_EQ(canvas.TextsAt(50 + 187), std::vector<std::string>{"X(m)"});
    EXPECT_EQ(canvas.TextsAt(50 + 562), std::vector<std::string>{"交会角(dms)"});
    EXPECT_EQ(canvas.TextsAt(55), (std::vector<std::string>{"K1", "K2"}));
    EXPECT_EQ(canvas.TextsAt(187 + 5), (std::vector<std::string>{"0", "0", "86.6025"}));
    EXPECT_EQ(canvas.TextsAt(562 + 5), std::vector<std::string>{"60"});
    EXPECT_TRUE(canvas.TextsAt(5).empty() && canvas.TextsAt(0).empty());
    std::set<double> verticals, rules;
    for (const auto& i : canvas.items)
        if (i.kind == 'L' && i.x == i.x2) verticals.insert(i.x);
        else if (i.kind == 'L' && i.y > 100) rules.insert(i.y);
    EXPECT_EQ(verticals, (std::set<double>{50, 187, 375, 562, 750}));
    EXPECT_EQ(rules, (std::set<double>{130, 155, 180, 205, 230}));
    // Nothing on a second page.
    RecordingCanvas second;
    PrintIntersectionTable(second, 2);
    EXPECT_TRUE(second.items.empty());
}

// The check of redundant data stands under the table, fitted to its width, as the dialog shows it: the two
// solutions of a forward intersection, the closure of a resection's angles; a kind without redundant
// data prints none. Kept as pictures in BRESK_GRAB_DIR when that is set.
TEST_F(PrintTest, IntersectionCheckLineUnderTheTable) {
    struct Case {
        int kind;
        std::vector<calc::Row> rows;
        const char* check;  // how the line starts
        const char* file;
    } cases[] = {
        {1,
         {{"K1", "3421012.4371", "467318.2694", "45.0000"},
          {"K2", "3421012.4371", "468318.2694", "90.0000", "90.0000"},
          {"K3", "3421012.4371", "469318.2694", "46.0000"}},
         "两组解较差：ΔX=", "intersection_check"},
        // P beyond C, 300 m north of A-B: the angles close to 720°, α is 0.5° off.
        {6,
         {{"K1", "3421000.0000", "467300.0000", "351.02156"},
          {"K2", "3421000.0000", "467400.0000", "350.32156"},
          {"K3", "3421086.6025", "467350.0000", "18.55287"}},
         "交会角闭合差：w=α+β+γ-720°=+1799.9″（限差±60″）", "resection_closure"},
    };
    for (const Case& c : cases) {
        g_IntersectionType = c.kind;
        CIntersectionDlg dlg;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < static_cast<int>(c.rows[r].size()); ++k) dlg.Table().SetText(r, k + 1, c.rows[r][k]);
        dlg.OnOK();
        ASSERT_TRUE(dlg.CheckText().startsWith(QString::fromUtf8(c.check))) << dlg.CheckText().toStdString();
        RecordingCanvas canvas;
        PrintIntersectionTable(canvas, 1);
        const RecordingCanvas::Item* check = canvas.Find(dlg.CheckText());
        ASSERT_NE(check, nullptr) << c.kind;
        EXPECT_EQ(check->kind, 'F');
        EXPECT_EQ(check->x, 50);
        EXPECT_EQ(check->x2, 750);
        EXPECT_EQ(check->y, 130 + 25 * 5 + 12) << "under the table's last rule";
        if (const QByteArray keep = qgetenv("BRESK_GRAB_DIR"); !keep.isEmpty()) {
            const QString pdf = QDir(QString::fromLocal8Bit(keep)).filePath(QString::fromUtf8(c.file) + QStringLiteral(".pdf"));
            {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                PrepareCalcPrinter(printer);
                PrintCalcJob(printer, kPrintIntersection);
            }
            RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                                 pdf.chopped(4)});
        }
    }

    g_IntersectionType = 3;
    CIntersectionDlg side;
    side.Table().SetText(0, 4, QStringLiteral("60"));
    side.Table().SetText(1, 3, QStringLiteral("100"));
    side.Table().SetText(2, 4, QStringLiteral("60"));
    side.OnOK();
    EXPECT_TRUE(side.CheckText().isEmpty());
    RecordingCanvas quiet;
    PrintIntersectionTable(quiet, 1);
    for (const auto& i : quiet.items) EXPECT_NE(i.kind, 'F');
}

// The transformation table runs over as many pages as its rows need: every point printed once, in
// order, every page inside the sheet with the parameter line under its last table.
TEST_F(PrintTest, TransformationPagesFollowTheirRows) {
    struct Case {
        int common, transform;  // list rows, entry rows included
        int pages;
        std::vector<std::vector<std::string>> commonOnPage, transformOnPage;
    };
    const Case cases[] = {
        {5, 20, 1, {Names("G", 1, 4)}, {Names("T", 1, 19)}},
        {10, 60, 2, {Names("G", 1, 9), {}}, {Names("T", 1, 23), Names("T", 24, 59)}},
        {40, 10, 2, {Names("G", 1, 36), Names("G", 37, 39)}, {{}, Names("T", 1, 9)}},
        {100, 500, 0, {}, {}},
    };
    CCoordTransformDlg dlg;
    for (const Case& c : cases) {
        dlg.CommonTable().Load(NamedRows("G", c.common - 1));
        dlg.TransformTable().Load(NamedRows("T", c.transform - 1));
        const int pages = CalcPrintPageCount(kPrintTransform);
        if (c.pages) {
            EXPECT_EQ(pages, c.pages) << c.common << "," << c.transform;
        }
        std::vector<std::string> common, transform;
        for (int page = 1; page <= pages; ++page) {
            RecordingCanvas canvas;
            PrintCoordTransformTable(canvas, page);
            const std::vector<std::string> names = canvas.TextsAt(130);
            if (c.pages) {
                EXPECT_EQ(Filter(names, 'G'), c.commonOnPage[page - 1]) << c.common << "," << c.transform << " p" << page;
                EXPECT_EQ(Filter(names, 'T'), c.transformOnPage[page - 1]) << c.common << "," << c.transform << " p" << page;
            }
            for (const std::string& n : Filter(names, 'G')) common.push_back(n);
            for (const std::string& n : Filter(names, 'T')) transform.push_back(n);
            EXPECT_LE(canvas.Bottom(), kPageHeightUnits) << c.common << "," << c.transform << " p" << page;
            // The parameter line closes every page, under everything else.
            const RecordingCanvas::Item& last = canvas.items.back();
            EXPECT_TRUE(last.text.startsWith(QStringLiteral("平移Xo:,平移Yo:"))) << last.text.toStdString();
            EXPECT_TRUE(last.kind == 'F' && last.x == 50 && last.x2 == 750) << "kept to the table's width";
            for (const auto& i : canvas.items) EXPECT_LE(i.y, last.y);
        }
        EXPECT_EQ(common, Names("G", 1, c.common - 1));
        EXPECT_EQ(transform, Names("T", 1, c.transform - 1));
        RecordingCanvas beyond;
        PrintCoordTransformTable(beyond, pages + 1);
        EXPECT_TRUE(beyond.items.empty());
    }
    // Page 2 of (10, 60) is a whole table of 37 rows, its last row the empty entry row.
    dlg.CommonTable().Load(NamedRows("G", 9));
    dlg.TransformTable().Load(NamedRows("T", 59));
    const std::vector<TransformPageLayout> layout = TransformPages(10, 60);
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].blocks.size(), 2u);
    EXPECT_EQ(layout[0].blocks[1].rows, 23);
    EXPECT_EQ(layout[1].blocks[0].firstRow, 23);
    EXPECT_EQ(layout[1].blocks[0].rows, 37);
    EXPECT_EQ(layout[1].blocks[0].top, 120);
}

// The parameter line prints the rotation and the scale as the dialog shows them: a half turn with the
// scale 1.25 (G2 ten metres north of G1 goes to 12.5 m south of it) is T = π and K = 1.25.
TEST_F(PrintTest, TransformationParameterLineOfAHalfTurn) {
    CCoordTransformDlg dlg;
    dlg.CommonTable().Load({{"G1", "3000", "5000", "3100", "5200"}, {"G2", "3010", "5000", "3087.5", "5200"}});
    dlg.TransformTable().Load({{"T1", "3000", "5010"}});
    dlg.OnOK();
    ASSERT_TRUE(ui.boxes.empty());
    EXPECT_EQ(dlg.TransformTable().Utf8(0, 4), "3100.0000");
    EXPECT_EQ(dlg.TransformTable().Utf8(0, 5), "5187.5000");
    RecordingCanvas canvas;
    PrintCoordTransformTable(canvas, 1);
    const QString line = canvas.items.back().text;
    EXPECT_EQ(line, dlg.ParameterTexts().join(QLatin1Char(',')));
    EXPECT_TRUE(line.contains(QStringLiteral(",旋转角度(弧度)T=3.141592653589793,尺度K=1.250000000000000,"))) << line.toStdString();
}

// Fifty points: all of them printed, over two pages; the result columns hold what 计算 gave, and
// rows it did not reach print empty.
TEST_F(PrintTest, GaussTableOfFiftyPoints) {
    CGaussProjectionDlg dlg;
    std::vector<calc::Row> known, results;
    for (int i = 1; i <= 50; ++i) known.push_back({Numbered("P", i), "30.0000", "117.0000"});
    for (int i = 1; i <= 10; ++i) results.push_back({Numbered("P", i), Numbered("X", i), Numbered("Y", i)});
    dlg.KnownTable().Load(known);
    dlg.ResultTable().Load(results);
    ASSERT_EQ(CalcPrintPageCount(kPrintGauss), 2);
    std::vector<std::string> names, xs;
    for (int page = 1; page <= 2; ++page) {
        RecordingCanvas canvas;
        PrintGaussProjectionTable(canvas, page);
        ASSERT_NE(canvas.Find(QStringLiteral("高 斯 正 算 成 果 表")), nullptr);
        EXPECT_EQ(canvas.TextsAt(505).front(), "X(m)");
        const std::vector<std::string> n = canvas.TextsAt(130);
        EXPECT_EQ(n.size(), page == 1 ? kGaussRowsPerPage + 1u : 50u - kGaussRowsPerPage + 1u);  // with the heading
        names.insert(names.end(), n.begin() + 1, n.end());
        const std::vector<std::string> x = canvas.TextsAt(505);
        xs.insert(xs.end(), x.begin() + 1, x.end());
        EXPECT_LE(canvas.Bottom(), kPageHeightUnits);
    }
    EXPECT_EQ(names, Names("P", 1, 50));
    EXPECT_EQ(xs, Names("X", 1, 10));
}

// 打印 opens the preview modal to its calculator, with the print job of that calculator; the preview
// shows the table's pages.
TEST_F(PrintTest, PreviewOverTheCalculatorShowsItsPages) {
    CCoordTransformDlg dlg;
    dlg.CommonTable().Load(NamedRows("G", 9));
    dlg.TransformTable().Load(NamedRows("T", 59));
    int pages = -1, mode = -1;
    onDialog = [&](QDialog& d) {
        mode = g_PrintMode;
        if (auto* view = d.findChild<QPrintPreviewWidget*>()) {
            view->updatePreview();
            pages = view->pageCount();
        }
        return int(QDialog::Rejected);
    };
    // A page range left on the application's printer by another job (the report's pages 3 to 5) does not
    // leave the table blank.
    bresk::AppPrinter().setPrintRange(QPrinter::PageRange);
    bresk::AppPrinter().setFromTo(3, 5);
    static_cast<QPushButton*>(dlg.Control(CCoordTransformDlg::kPrint))->click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].className, "QPrintPreviewDialog");
    EXPECT_EQ(dialogs[0].parent, &dlg);
    EXPECT_EQ(mode, kPrintTransform);
    EXPECT_EQ(pages, 2);
}

// 打印 on the calculator's preview closes it and prints as the print command does: with no printer a
// chosen PDF file, written whole; a file that cannot be written is named in a message and a file that was
// there stays as it was.
TEST_F(PrintTest, ThePreviewsPrintButtonWritesAChosenPdf) {
    const bresk::PrinterProbe previous = bresk::SetPrinterProbe([] { return false; });
    CCoordTransformDlg dlg;
    dlg.CommonTable().Load(NamedRows("G", 9));
    dlg.TransformTable().Load(NamedRows("T", 59));
    onDialog = [](QDialog& d) {
        for (QAction* a : d.findChildren<QAction*>())
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) a->trigger();
        return int(QDialog::Rejected);
    };
    const std::string chosen = dir.File("坐标变换.pdf");
    const std::string blocked = dir.File("没有的目录/坐标变换.pdf");
    ui.files = {chosen, blocked};
    auto* print = static_cast<QPushButton*>(dlg.Control(CCoordTransformDlg::kPrint));
    print->click();
    ASSERT_EQ(ui.fileAsks.size(), 1u);
    EXPECT_EQ(ui.fileAsks[0].filter, "PDF文件(*.pdf)|*.pdf|所有文件(*.*)|*.*||");
    const std::string info = RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(chosen)});
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_TRUE(ui.boxes.empty());

    print->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("无法写入文件“" + blocked + "”，打印结果没有输出。"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(blocked)));
    bresk::SetPrinterProbe(previous);
}

// One PDF of each table, on A4, with its Chinese title as text; kept as pictures in BRESK_GRAB_DIR when
// that is set.
TEST_F(PrintTest, OnePdfOfEachTable) {
    g_IntersectionType = 1;
    CIntersectionDlg intersection;
    intersection.Table().SetText(0, 1, QStringLiteral("K1"));
    intersection.Table().SetText(3, 2, QStringLiteral("3210.1234"));
    CCoordTransformDlg transform;
    transform.CommonTable().Load(NamedRows("G", 4));
    transform.TransformTable().Load(NamedRows("T", 45));
    transform.OnOK();
    ASSERT_TRUE(ui.boxes.empty());
    CGaussProjectionDlg gauss;
    gauss.KnownTable().Load({{"甲1", "30.0000", "117.0000"}});
    gauss.OnOK();

    const std::pair<int, const char*> jobs[] = {
        {kPrintIntersection, "交会计算成果表"}, {kPrintTransform, "坐 标 转 换 成 果 表"}, {kPrintGauss, "高 斯 正 算 成 果 表"}};
    const QByteArray keep = qgetenv("BRESK_GRAB_DIR");
    for (const auto& [job, title] : jobs) {
        const QString pdf = QString::fromStdString(dir.File(Numbered("job", job) + ".pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::Letter));  // the calculators set A4 themselves
            PrepareCalcPrinter(printer);
            PrintCalcJob(printer, job);
        }
        const std::string info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        EXPECT_NE(info.find(job == kPrintTransform ? "Pages:           2" : "Pages:           1"), std::string::npos)
            << info;
        // The spaced titles are compared without their spaces: the extraction keeps a space or not by how
        // wide the face draws it.
        const QString text = QString::fromStdString(
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
        EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QString::fromUtf8(title).remove(QLatin1Char(' '))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("计算日期：2024-3-5")));
        if (!keep.isEmpty()) {
            const QString png = QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("print%1").arg(job));
            RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf, png});
            QFile::remove(png + QStringLiteral(".pdf"));
            QFile::copy(pdf, png + QStringLiteral(".pdf"));
        }
    }
}
