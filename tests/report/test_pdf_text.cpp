// The text layer of the PDF files the program writes: what pdftotext reads back from a printed file is
// the text that was drawn, character for character, whichever Chinese faces the machine has. ctest runs
// these tests with the machine's fonts and again with fontconfig set-ups that offer one family of
// Chinese faces (tests/CMakeLists.txt).
#include "CoordTransformDlg.h"
#include "IntersectionDlg.h"
#include "NetDrawing.h"
#include "PdfTextLayer.h"
#include "Printer.h"
#include "SongFont.h"
#include "RecordingCanvas.h"
#include "RecordingUi.h"
#include "ReportPainter.h"
#include "ReportTables.h"
#include "TestUtil.h"
#include "ViewPrintPreview.h"
#include "ViewTransform.h"
#include "breskDoc.h"
#include "breskView.h"
#include "NetFixture.h"
#include "Gbk.h"
#include "ReportItems.h"
#include "ReportSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return p.readAllStandardOutput().toStdString();
}

QString WithoutSpace(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The text of one page (1-based) in the order it was drawn (pdftotext -raw).
QString PageText(const std::string& pdf, int page) {
    const QString n = QString::number(page);
    return QString::fromStdString(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), n,
                                                                         QStringLiteral("-l"), n, QString::fromStdString(pdf),
                                                                         QStringLiteral("-")}));
}

// Keeps a PDF in BRESK_GRAB_DIR, when that names a folder, for looking at.
void Keep(const std::string& pdf, const QString& name) {
    const QByteArray keep = qgetenv("BRESK_GRAB_DIR");
    if (keep.isEmpty()) return;
    const QString target = QDir(QString::fromLocal8Bit(keep)).filePath(name);
    QFile::remove(target);
    QFile::copy(QString::fromStdString(pdf), target);
}

// Keeps a picture in BRESK_GRAB_DIR, when that names a folder, for looking at.
void Keep(const QImage& image, const QString& name) {
    const QByteArray keep = qgetenv("BRESK_GRAB_DIR");
    if (!keep.isEmpty()) image.save(QDir(QString::fromLocal8Bit(keep)).filePath(name));
}

// A printer writing the PDF file at path.
void ToPdf(QPrinter& printer, const std::string& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
}

// ---- the ToUnicode map ----

// A map as Qt's writer puts it: glyphs 1 to 4 in a range named ⽅, the tab, ⻚ and A, glyph 5 on its own.
std::string QtMap(const std::string& extra = {}) {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
           "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<2F45> <0009> <2EDA> <0041> ]\nendbfrange\n" +
           extra +
           "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The glyphs' names of a map's bfchar blocks (as MendToUnicodeMap writes them): glyph -> UTF-16 units.
std::map<int, std::u16string> Names(const std::string& cmap) {
    std::map<int, std::u16string> names;
    const QString text = QString::fromStdString(cmap);
    QRegularExpressionMatchIterator blocks =
        QRegularExpression(QStringLiteral("beginbfchar(.*?)endbfchar"), QRegularExpression::DotMatchesEverythingOption)
            .globalMatch(text);
    while (blocks.hasNext()) {
        QRegularExpressionMatchIterator entries =
            QRegularExpression(QStringLiteral("<([0-9A-F]+)> <([0-9A-F]+)>")).globalMatch(blocks.next().captured(1));
        while (entries.hasNext()) {
            const QRegularExpressionMatch e = entries.next();
            std::u16string units;
            for (int i = 0; i + 4 <= e.captured(2).size(); i += 4) units += char16_t(e.captured(2).mid(i, 4).toUInt(nullptr, 16));
            names[e.captured(1).toInt(nullptr, 16)] = units;
        }
    }
    return names;
}

}  // namespace

// A glyph the writer named by a radical or a control character is named by what was drawn: the ideograph
// or the space, unless the job drew that very radical and not its ideograph, or the face has a glyph of
// its own for the ideograph (another glyph of the map bears its name). Here no face is asked.
TEST(PdfTextLayer, GlyphNamesFollowTheTextDrawn) {
    const bresk::SharedGlyph noFace = [](char32_t, char32_t) { return false; };
    struct Case {
        const char* what;
        const char16_t* drawn;
        std::string extra;
        std::u16string glyph1, glyph3;
    };
    const Case cases[] = {
        {"the ideographs drawn", u"方页 A2", "", u"方", u"页"},
        {"nothing told by the painters", u"", "", u"方", u"页"},
        {"the radical itself drawn", u"⽅", "", u"⽅", u"页"},
        {"both on the face's one glyph", u"⽅方", "", u"方", u"页"},
        {"the face has a glyph for each", u"方", "1 beginbfchar\n<0006> <65B9>\nendbfchar\n", u"⽅", u"页"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bresk::CDrawnText drawn;
        drawn.Add(QStringView(c.drawn));
        std::string cmap = QtMap(c.extra);
        ASSERT_TRUE(bresk::MendToUnicodeMap(cmap, drawn, noFace));
        const std::map<int, std::u16string> names = Names(cmap);
        EXPECT_EQ(names.at(1), c.glyph1);
        EXPECT_EQ(names.at(2), u" ");
        EXPECT_EQ(names.at(3), c.glyph3);
        EXPECT_EQ(names.at(4), u"A");
        EXPECT_TRUE(cmap.find("endcmap\nCMapName currentdict") != std::string::npos);
    }
    // Nothing to rename, or a map that is not read: left as it was.
    const std::string plain = "1 beginbfchar\n<0001> <65B9>\nendbfchar\nendcmap\n";
    const std::string broken = "2 beginbfrange\n<0001> <0004> [<2F45> <0009>\nendcmap\n";
    const std::string fiveByteCode = "1 beginbfchar\n<0000000001> <2F45>\nendbfchar\nendcmap\n";
    for (const std::string& original : {plain, broken, fiveByteCode}) {
        std::string cmap = original;
        EXPECT_FALSE(bresk::MendToUnicodeMap(cmap, bresk::CDrawnText()));
        EXPECT_EQ(cmap, original);
    }
    // Ranges that end at the last four-byte code end there.
    for (const char* range : {"<FFFFFFFF> <FFFFFFFF> <2F45>", "<FFFFFFFF> <FFFFFFFF> [<2F45>]"}) {
        SCOPED_TRACE(range);
        std::string cmap = std::string("1 beginbfrange\n") + range + "\nendbfrange\nendcmap\n";
        ASSERT_TRUE(bresk::MendToUnicodeMap(cmap, bresk::CDrawnText()));
        EXPECT_NE(cmap.find("1 beginbfchar\n<FFFFFFFF> <65B9>\nendbfchar\n"), std::string::npos);
    }
    EXPECT_EQ(bresk::EquivalentIdeograph(U'⽹'), U'网');
    EXPECT_EQ(bresk::EquivalentIdeograph(U'⼾'), U'戶');
    EXPECT_EQ(bresk::EquivalentIdeograph(U'⼀'), U'一');
    EXPECT_EQ(bresk::EquivalentIdeograph(U'网'), 0u);
}

// Where the face draws a radical or another character with the glyph of a drawn character, the glyph is
// named by the drawn one, whatever Unicode gives as the radical's equivalent: the simplified faces draw
// ⼾ with the glyph of 户, not of 戶, and the Noto faces ‒ (U+2012) with that of – (U+2013).
TEST(PdfTextLayer, GlyphsTheFaceSharesAreNamedByWhatWasDrawn) {
    const bresk::SharedGlyph face = [](char32_t a, char32_t b) {
        return (a == U'⼾' && b == U'户') || (a == U'‒' && b == U'–');
    };
    const std::string map = "3 beginbfchar\n<0001> <2F3E>\n<0002> <2012>\n<0003> <9AA8>\nendbfchar\nendcmap\n";
    struct Case {
        const char* what;
        const char16_t* drawn;
        std::u16string glyph1, glyph2;
    };
    const Case cases[] = {
        {"drawn with the face's glyphs", u"骨户–", u"户", u"–"},
        {"nothing told by the painters", u"", u"戶", u"‒"},
        {"another character drawn", u"骨戶", u"戶", u"‒"},
        {"the radical and the figure dash themselves", u"骨⼾‒", u"⼾", u"‒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bresk::CDrawnText drawn;
        drawn.Add(QStringView(c.drawn));
        std::string cmap = map;
        // The last case leaves the map as it was.
        EXPECT_EQ(bresk::MendToUnicodeMap(cmap, drawn, face), &c != std::end(cases) - 1);
        const std::map<int, std::u16string> names = Names(cmap);
        EXPECT_EQ(names.at(1), c.glyph1);
        EXPECT_EQ(names.at(2), c.glyph2);
        EXPECT_EQ(names.at(3), u"骨");
    }
}

// Lines drawn in the report's face through a print job to a PDF file come back as drawn: ideographs the
// Noto faces share with radicals, digits after Latin letters (which their substitutions would lose) and
// spaces. A job that drew the radicals themselves gets the radicals back where a face could draw them.
TEST(PdfTextLayer, LinesComeBackAsDrawn) {
    testutil::TempDir dir;
    const QFont font = ReportFont(kFontPage, CPageMapper(100.0 / 216, QPointF()));
    const QStringList lines = {QStringLiteral("控 制 网 平 差 报 告"), QStringLiteral("第 2 页,共 7 页"),
                               QStringLiteral("计算软件：VeyracTolvane2002"),
                               QStringLiteral("fx=0.000(m),fy=-0.012(m),k=1/10000000000"),
                               QStringLiteral("方日高页用一白山长几水无户"), QStringLiteral("Ⅲ宁12 石桥-南塔 K1")};
    const QStringList radicals = {QStringLiteral("⽅⽹⾼")};
    // A radical no installed face can draw does not come back at all.
    const bool radicalsDrawn = QFontMetricsF(font).inFontUcs4(U'⽅');
    for (const QStringList& job : {lines, radicals}) {
        if (job == radicals && !radicalsDrawn) continue;
        const std::string pdf = dir.File("lines.pdf");
        QPrinter printer(QPrinter::HighResolution);
        ToPdf(printer, pdf);
        ASSERT_TRUE(bresk::RunPrintJob(printer, [&](QPrinter& target) {
            QPainter p;
            if (!p.begin(&target)) return false;
            p.setFont(font);
            for (int i = 0; i < job.size(); ++i) {
                bresk::NoteDrawnText(job[i]);
                p.drawText(QPointF(100, 200 + 200 * i), job[i]);
            }
            return p.end();
        }, nullptr));
        QStringList back = PageText(pdf, 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& line : back) line = line.simplified();
        back.removeAll(QString());
        EXPECT_EQ(back, job);
    }
}

namespace {

// A word of a page and its box in points from the paper's top-left corner, as pdftotext -bbox finds it.
struct WordBox {
    QString text;
    double xMin, yMin, xMax, yMax;
};
std::vector<WordBox> WordBoxes(const std::string& pdf, int page) {
    const QString n = QString::number(page);
    const QString xml = QString::fromStdString(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                                                                      QStringLiteral("-l"), n, QString::fromStdString(pdf),
                                                                                      QStringLiteral("-")}));
    std::vector<WordBox> words;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"))
            .globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// A project file with every point renamed to a name of 12 characters, and a long network name,
// organisation and remark.
std::string LongNameProject(const std::string& sample, const std::string& path) {
    QString text = QString::fromStdString(bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath("examples/" + sample + ".txt"))));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    std::map<QString, QString> names;
    QString section;
    for (QString& line : lines) {
        if (line.startsWith(QLatin1Char('['))) section = line;
        QStringList f = line.split(QLatin1Char(','));
        if (section == QStringLiteral("[STATION]") && f.size() > 1) {
            // 江城北区加密控制点 and three more: 12 characters, the last ones digits.
            const QString name = QStringLiteral("江城北区加密控制点A%1").arg(names.size() + 1, 2, 10, QLatin1Char('0'));
            names[f[0]] = name;
            f[0] = name;
        } else if (section == QStringLiteral("[OBSER]") && f.size() > 1) {
            f[0] = names.at(f[0]);
            f[1] = names.at(f[1]);
        } else if (line.startsWith(QStringLiteral("Name:"))) {
            f = QStringList{QStringLiteral("Name:江城市北区城市二级平面及四等高程加密控制网（二〇二四年度第三期施测）")};
        } else if (line.startsWith(QStringLiteral("Organ:"))) {
            f = QStringList{QStringLiteral("Organ:江城市勘测设计研究院测绘地理信息分院第三工程测量大队加密控制测量作业组")};
        } else if (line.startsWith(QStringLiteral("Remark:"))) {
            f = QStringList{QStringLiteral("Remark:全站仪边角同测，方向观测法四测回，边长往返观测各两测回取中数；"
                                           "三角高程对向观测，仪器高和觇标高量至毫米；水准路线往返观测，"
                                           "测段长度为水准路线长度(米)，Leica TS60 No.884512 与 DNA03 No.336021")};
        }
        line = f.join(QLatin1Char(','));
    }
    testutil::WriteGbkText(path, lines.join(QLatin1Char('\n')).toStdString());
    return names.begin()->second.toStdString();
}

class PdfOfTheProgram : public ::testing::Test {
protected:
    // A sample opened, its misclosures computed and adjusted as a surveyor does it.
    void Open(const char* sample) {
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath(std::string("examples/") + sample + ".txt")));
        doc.OnCalcMisclosure();
        doc.OnCalcLsq();
        view.OnReportChanged();
    }
    // The view's print job to the PDF file.
    void Print() {
        QPrinter printer(QPrinter::HighResolution);
        ToPdf(printer, pdf);
        view.SetPrintPageLayout(printer);
        ASSERT_TRUE(view.PrintJob(printer));
    }
    CRecordingUi ui;
    CBreskDoc doc;
    CBreskView view{&doc};
    testutil::TempDir dir;
    const std::string pdf = dir.File("打印.pdf");
};

class ExamplePrint : public PdfOfTheProgram, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// Each sample's printed report: every page's text is the page's texts in the order they were drawn:
// titles, names, numbers and the page footers.
TEST_P(ExamplePrint, PdfTextIsTheTextDrawn) {
    Open(GetParam());
    view.ShowReport();
    ASSERT_FALSE(doc.m_ClosureLines.empty());
    Print();
    Keep(pdf, QStringLiteral("%1.pdf").arg(QLatin1String(GetParam())));
    ASSERT_GT(view.m_PageCount, 2);
    for (int n = 1; n <= view.m_PageCount; ++n) {
        std::string drawn;
        for (const CPageText& t : view.BuildPage(n).texts) drawn += t.text;
        EXPECT_EQ(WithoutSpace(PageText(pdf, n)).toStdString(), WithoutSpace(QString::fromStdString(drawn)).toStdString())
            << "page " << n;
    }
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
}

INSTANTIATE_TEST_SUITE_P(Samples, ExamplePrint, ::testing::Values("traverse", "triangulation", "combined", "levelling"));

// Projects whose points all have names of 12 characters, with a network name, organisation and remark
// longer than a line, adjusted, with a user-defined table of each kind holding every item: on every
// printed page no word crosses a rule of its page or the tables' right edge, and the page gives back its
// texts character for character, the narrowed ones included. Together the samples fill every table.
TEST_F(PdfOfTheProgram, LongNamesStayInTheirCells) {
    CReportTables& tables = *view.m_Tables;
    tables.m_CustomTables.push_back(MakeCustomReportTable({"单点成果表", kOnePointTable, ReportItemList(kOnePointTable)}));
    tables.m_CustomTables.push_back(MakeCustomReportTable({"两点成果表", kTwoPointTable, ReportItemList(kTwoPointTable)}));
    tables.m_CustomTables.push_back(MakeCustomReportTable(
        {"水准测量记录", kLevellingTable, {"测段距离m", "测段高差m", "高差改正数m", "高差平差值m", "高程H"}}));
    tables.m_ShowCustomTables = true;
    // Page units (twips from the printable area's top-left corner, y up) to PDF points from the paper's.
    const CReportGeometry& g = view.m_Geometry;
    const double pt = 72.0 / LogicalUnitsPerInch(g.m_MapMode);
    const double ox = g.m_PrintableOffset.x * pt, oy = -g.m_PrintableOffset.y * pt;
    const double tablesRight = ox + (g.m_PrintableSize.cx - view.m_TableMargin) * pt;
    std::set<int> kinds;
    for (const char* sample : {"combined", "levelling", "triangulation"}) {
        SCOPED_TRACE(sample);
        const std::string path = dir.File("长点名.txt");
        const std::string name = LongNameProject(sample, path);
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(path));
        doc.OnCalcMisclosure();
        doc.OnCalcLsq();
        view.OnReportChanged();
        view.ShowReport();
        Print();
        Keep(pdf, QStringLiteral("long-names-%1.pdf").arg(QLatin1String(sample)));
        ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        bool nameSeen = false;
        for (int n = 1; n <= view.m_PageCount; ++n) {
            const CReportPage page = view.BuildPage(n);
            kinds.insert(page.section.kind);
            std::string drawn;
            for (const CPageText& t : page.texts) drawn += t.text;
            EXPECT_EQ(WithoutSpace(PageText(pdf, n)).toStdString(), WithoutSpace(QString::fromStdString(drawn)).toStdString())
                << "page " << n;
            for (const WordBox& w : WordBoxes(pdf, n)) {
                nameSeen |= w.text.toStdString() == name;
                // Within the tables' width, and clear of every rule it spans (by half the thick rule's width
                // and a little for rounding).
                EXPECT_LE(w.xMax, tablesRight + 0.1) << "page " << n << ": " << w.text.toStdString();
                const double eps = 0.7;
                for (const CPageRule& r : page.rules) {
                    const double x1 = ox + std::min(r.x1, r.x2) * pt, x2 = ox + std::max(r.x1, r.x2) * pt;
                    const double y1 = oy - std::max(r.y1, r.y2) * pt, y2 = oy - std::min(r.y1, r.y2) * pt;
                    const bool crosses = x1 < w.xMax + eps && x2 > w.xMin - eps && y1 < w.yMax - 1 && y2 > w.yMin + 1;
                    EXPECT_FALSE(crosses) << "page " << n << ": “" << w.text.toStdString() << "” [" << w.xMin << ", "
                                          << w.xMax << "] x [" << w.yMin << ", " << w.yMax << "] on the rule from ("
                                          << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
                }
            }
        }
        // A name is a word of its own, whole.
        EXPECT_TRUE(nameSeen) << name;
    }
    for (int kind = SECTION_OVERVIEW; kind <= SECTION_CUSTOM + 2; ++kind) EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

namespace {

// The words of one page (1-based) with their boxes in points, as pdftotext finds them.
struct Word {
    QString text;
    double width, height;
};
std::map<QString, Word> Words(const std::string& pdf, int page) {
    const QString n = QString::number(page);
    const QString xml = QString::fromStdString(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                                                                      QStringLiteral("-l"), n, QString::fromStdString(pdf),
                                                                                      QStringLiteral("-")}));
    std::map<QString, Word> words;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"))
            .globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        words.emplace(m.captured(5), Word{m.captured(5), m.captured(3).toDouble() - m.captured(1).toDouble(),
                                          m.captured(4).toDouble() - m.captured(2).toDouble()});
    }
    return words;
}

// The em of a word of ideographs, in points: each ideograph is one em wide in every Chinese face.
double Em(const std::map<QString, Word>& words, const QString& ideographs) {
    const auto it = words.find(ideographs);
    return it == words.end() ? 0 : it->second.width / ideographs.size();
}

}  // namespace

// The report's characters are as high as 宋体 gives them whatever face prints them: an em of 216 twips
// (10.8 points) for the table headers, the table cells and the page text, 270 (13.5 points) for the
// title; a table's numbers stand as high as its headers. The report prints in the first Song face
// installed.
TEST_F(PdfOfTheProgram, TextAsLargeAsSongGivesIt) {
    Open("traverse");
    view.ShowReport();
    Print();
    const std::map<QString, Word> title = Words(pdf, 1), table = Words(pdf, 2);
    EXPECT_NEAR(Em(title, QStringLiteral("控")), 13.5, 0.05);
    EXPECT_NEAR(Em(title, QStringLiteral("控制网中最大误差情况")), 10.8, 0.05);
    EXPECT_NEAR(Em(title, QStringLiteral("第")), 10.8, 0.05);
    EXPECT_NEAR(Em(table, QStringLiteral("测站点")), 10.8, 0.05);  // a column header
    EXPECT_NEAR(Em(table, QStringLiteral("白云寺")), 10.8, 0.05);  // a cell
    ASSERT_EQ(table.count(QStringLiteral("188.112540")), 1u);
    EXPECT_NEAR(table.at(QStringLiteral("188.112540")).height, table.at(QStringLiteral("测站点")).height, 0.05);

    QString preferred;
    for (const QString& face : bresk::SongFaces())
        if (QFontDatabase::hasFamily(face)) {
            preferred = face;
            break;
        }
    EXPECT_EQ(QFontInfo(ReportFontFace()).family(), preferred);
}

// The printed drawing: the network's texts as the drawing draws them, then the network's name.
TEST_F(PdfOfTheProgram, DrawingTextIsTheTextDrawn) {
    Open("traverse");
    view.ShowDrawing();
    Print();
    ASSERT_TRUE(FitDrawingToPage(doc, CDrawSurface::PrinterPage(), kDrawingPageMargin));
    CRecordingCanvas canvas;
    DrawNetwork(canvas, doc, CDrawSurface::PrinterPage());
    std::string drawn;
    for (const std::string& text : canvas.Texts()) drawn += text;
    drawn += doc.m_NetProperty.m_Name;
    EXPECT_NE(drawn.find("青龙"), std::string::npos);  // both shared with radicals in the Noto faces
    EXPECT_EQ(WithoutSpace(PageText(pdf, 1)).toStdString(), WithoutSpace(QString::fromStdString(drawn)).toStdString());
}

namespace {

// The faces a PDF file embeds, by the names pdffonts gives them (the subset's prefix left off).
QStringList EmbeddedFaces(const std::string& pdf) {
    const QStringList lines = QString::fromStdString(RunTool(QStringLiteral("pdffonts"), {QString::fromStdString(pdf)}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList faces;
    for (int i = 2; i < lines.size(); ++i) faces << lines[i].section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
    return faces;
}

// The families of the faces that draw text in font, run by run, as Qt lays it out.
QStringList FacesDrawing(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns()) faces << run.rawFont().familyName();
    return faces;
}

}  // namespace

// The drawing's texts are set in a face that draws the simplified forms (骨, 令 and 户 have Japanese
// forms of their own), whatever the language and whichever Chinese faces the machine has: on the screen
// and in the bitmap, which show the view's picture drawn in DrawingFont, and on paper, where the
// network's name is set in the report's Song face. ctest runs this with LANG C and ja_JP too.
TEST_F(PdfOfTheProgram, DrawingSetInSimplifiedForms) {
    QString hei;
    for (const QString& face : bresk::HeiFaces())
        if (QFontDatabase::hasFamily(face)) {
            hei = face;
            break;
        }
    ASSERT_FALSE(hei.isEmpty());
    const QString text = QStringLiteral("骨令户 GPS控制点A-002");
    // The family as the layout names it (a face may be named in the language's own words).
    const QString want = QRawFont::fromFont(QFont(hei)).familyName();
    const QStringList screen = FacesDrawing(DrawingFont(), text);
    ASSERT_FALSE(screen.isEmpty());
    for (const QString& face : screen) EXPECT_EQ(face.toStdString(), want.toStdString()) << text.toStdString();
    EXPECT_EQ(QFontInfo(DrawingFont()).family().toStdString(), QFontInfo(QFont(hei)).family().toStdString());

    doc.m_Stations = {netfix::Point("骨令户", 10, 1000, 0), netfix::Point("户令骨", 0, 0, 800)};
    doc.m_NetProperty.m_Name = "骨令户控制网";
    view.ShowDrawing();

    // On the screen and in the bitmap: the name of the western point as the first Hei face draws it,
    // and unlike the Japanese face where the machine has one.
    view.resize(420, 300);
    view.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ZoomToAllPoints(doc, view.viewport()->width(), view.viewport()->height()));
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage sketch = view.NetworkSketch();
    // Where the name stands: on the screen as the view is fitted, in the sketch as the sketch fits it
    // inside its frame (from 12 pixels in).
    const auto nameAt = [&](bool inSketch) {
        const CKeptViewTransform kept;
        if (inSketch) FitDrawingToPage(doc, CDrawSurface::Sketch(sketch.width() - 24, sketch.height() - 24), kDrawingPageMargin);
        QPoint at;
        WorldToPixel(0, 800, &at.rx(), &at.ry());
        return at + QPoint(10, -4) + (inSketch ? QPoint(12, 12) : QPoint());
    };
    const QSize nameSize = QFontMetrics(DrawingFont()).boundingRect(QStringLiteral("户令骨")).size() + QSize(2, 2);
    const auto drawnIn = [&](const QImage& picture, const QString& face) {
        const QPoint at = nameAt(&picture == &sketch);
        const QRect box(at, nameSize);
        EXPECT_TRUE(QRect(QPoint(12, 12), picture.size() - QSize(24, 24)).contains(box));
        QFont font = DrawingFont();
        font.setFamilies({face});
        QImage image = picture.copy();
        {
            QPainter p(&image);
            p.fillRect(box, bresk::ToQColor(g_BackColor));
            CPainterDrawCanvas canvas(p, font);
            canvas.Text(at.x(), at.y(), "户令骨", g_StationColor, false, 0);
        }
        return image.copy(box) == picture.copy(box);
    };
    Keep(shown, QStringLiteral("drawing-forms-screen.png"));
    EXPECT_TRUE(drawnIn(shown, hei));
    EXPECT_TRUE(drawnIn(sketch, hei));
    if (QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK JP"))) {
        EXPECT_FALSE(drawnIn(shown, QStringLiteral("Noto Sans CJK JP")));
        EXPECT_FALSE(drawnIn(sketch, QStringLiteral("Noto Sans CJK JP")));
    }

    Print();
    Keep(pdf, QStringLiteral("drawing-forms.pdf"));
    const QString back = WithoutSpace(PageText(pdf, 1));
    for (const char* t : {"骨令户", "户令骨", "骨令户控制网"}) EXPECT_TRUE(back.contains(QString::fromUtf8(t))) << t;
    const QStringList faces = EmbeddedFaces(pdf);
    ASSERT_FALSE(faces.isEmpty());
    for (const QString& face : faces)
        EXPECT_FALSE(face.contains(QRegularExpression(QStringLiteral("CJK(jp|kr|tc|hk)"), QRegularExpression::CaseInsensitiveOption)))
            << face.toStdString();
}

namespace {

// Networks with a point at each edge, named at length: wider than high, and higher than wide; the
// middle point's name, where given, longer than half the page.
std::vector<CStation> EdgeNetwork(bool wide, const std::string& middle = "中") {
    const double a = wide ? 8000 : 2000, b = wide ? 2000 : 8000;  // east and north extents
    std::vector<CStation> points = {netfix::Point("西山GPS控制点B-117", 10, 0, b / 2),
                                    netfix::Point("GPS控制点A-002", 10, a, b / 2),
                                    netfix::Point("北岭三角点N-7", 0, a / 2, b),
                                    netfix::Point("南湖水准点S-045", 0, a / 2, 0),
                                    netfix::Point(middle, 0, a / 2, b / 2)};
    for (int i = 0; i < 4; ++i) points[4].m_Obs.push_back(netfix::Obs(points[i].m_Name, 0));
    return points;
}

}  // namespace

// The printed drawing keeps everything it draws within the page's printable area: the network's name,
// centred on one line where it fits (as a short one always stood) and on up to three otherwise, narrowed
// beyond that; the network with every point's name whole, whichever edge the point stands at (a name
// longer than half the page narrowed where it would reach beyond it), clear of the name on top. What
// pdftotext reads back is what was drawn, character for character. Upright and sideways, wide and high
// networks, names of Chinese characters and of Latin letters.
TEST_F(PdfOfTheProgram, DrawingStaysWithinThePage) {
    struct Title {
        const char* what;
        QString name;
        int lines, sidewaysLines;  // upright 26 ideographs to the line, sideways 37
    };
    const Title titles[] = {
        {"short", QStringLiteral("石桥水库首级控制网"), 1, 1},
        {"73 characters",
         QStringLiteral("江城市北区城市二级平面及四等高程加密控制网暨地铁三号线及五号线沿线首级控制点加密工程与城市基础控制网联合平差及精度评定（二〇二四年度第二期施测）。"),
         3, 2},
        {"Latin letters",
         QStringLiteral("Jiangcheng North District Second Order Control Network, Densification Survey 2024 Phase III"), 2, 2},
        {"longer than three lines", QString(QStringLiteral("江城北区加密控制网")).repeated(12), 3, 3},
    };
    ASSERT_EQ(titles[1].name.size(), 73);
    struct Network {
        const char* what;
        bool wide;
        std::string middle;
    };
    const Network networks[] = {{"wide", true, "中"},
                                {"high", false, "中"},
                                {"long-name", true, "江城市北区城市二级平面及四等高程加密控制网暨地铁三号线沿线首级控制点中心点甲"}};
    for (const bool sideways : {false, true})
        for (const Network& net : networks)
            for (const Title& t : titles) {
                SCOPED_TRACE(std::string(t.what) + (sideways ? ", sideways, " : ", upright, ") + net.what);
                doc.m_Stations = EdgeNetwork(net.wide, net.middle);
                doc.m_NetProperty.m_Name = t.name.toStdString();
                view.ShowDrawing();
                QPrinter printer(QPrinter::HighResolution);
                ToPdf(printer, pdf);
                view.SetPrintPageLayout(printer);
                if (sideways) printer.setPageOrientation(QPageLayout::Landscape);
                ASSERT_TRUE(view.PrintJob(printer));
                Keep(pdf, QStringLiteral("drawing-%1-%2-%3.pdf")
                              .arg(QString::fromLatin1(t.what).replace(QLatin1Char(' '), QLatin1Char('-')),
                                   QLatin1String(sideways ? "sideways" : "upright"), QLatin1String(net.what)));
                const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
                ASSERT_EQ(area.width() > area.height(), sideways);

                // Drawn last, the name ends the page's text; every point's name is a word of its own.
                const QString back = WithoutSpace(PageText(pdf, 1));
                EXPECT_TRUE(back.endsWith(WithoutSpace(t.name))) << back.toStdString();
                const std::vector<WordBox> words = WordBoxes(pdf, 1);
                std::vector<WordBox> names, title;
                for (const WordBox& w : words) {
                    EXPECT_GE(w.xMin, area.left() - 0.5) << w.text.toStdString();
                    EXPECT_LE(w.xMax, area.right() + 0.5) << w.text.toStdString();
                    EXPECT_GE(w.yMin, area.top() - 0.5) << w.text.toStdString();
                    EXPECT_LE(w.yMax, area.bottom() + 0.5) << w.text.toStdString();
                    const bool isName = std::any_of(doc.m_Stations.begin(), doc.m_Stations.end(),
                                                    [&](const CStation& st) { return w.text.toStdString() == st.m_Name; });
                    const bool digits = w.text.contains(QRegularExpression(QStringLiteral("^[0-9]+$")));
                    if (isName) names.push_back(w);
                    else if (!digits && WithoutSpace(t.name).contains(w.text)) title.push_back(w);
                }
                EXPECT_EQ(names.size(), doc.m_Stations.size());
                // The name's lines (by their tops), the first at the page's top; clear of the points' names.
                std::set<int> lines;
                for (const WordBox& w : title) {
                    lines.insert(static_cast<int>(std::lround(w.yMin)));
                    for (const WordBox& n : names)
                        EXPECT_FALSE(QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax))
                                         .intersects(QRectF(QPointF(n.xMin, n.yMin), QPointF(n.xMax, n.yMax))))
                            << w.text.toStdString() << " over " << n.text.toStdString();
                }
                EXPECT_EQ(static_cast<int>(lines.size()), sideways ? t.sidewaysLines : t.lines);
                ASSERT_FALSE(title.empty());
                EXPECT_NEAR(*lines.begin(), area.top(), 3);
                if (t.lines == 1) {
                    // As it always stood: one word centred on the page of 7.80 or 11.19 inches across (which
                    // a smaller printable area shrinks evenly), within the 50 units free above the network.
                    const double across = sideways ? 805.68 : 561.6, down = sideways ? 561.6 : 805.68;
                    const double shrink = std::min({1.0, area.width() / across, area.height() / down});
                    ASSERT_EQ(title.size(), 1u);
                    EXPECT_NEAR((title[0].xMin + title[0].xMax) / 2, area.left() + across * shrink / 2, 1);
                    EXPECT_LE(title[0].yMax - area.top(), 50 * 0.72 * shrink);
                }
            }
}

namespace {

// The rows of an image holding ink (a pixel darker than mid-grey), as runs [first, last] of rows, runs
// apart by more than `gap` blank rows joined.
std::vector<std::pair<int, int>> InkBands(const QImage& image, int gap) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
        if (!ink) continue;
        if (!bands.empty() && y - bands.back().second <= gap + 1) bands.back().second = y;
        else bands.emplace_back(y, y);
    }
    return bands;
}

// The rows text takes when it is drawn whole (nowhere clipped) in the font, black on white.
int WholeInkHeight(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    QImage image(static_cast<int>(metrics.horizontalAdvance(text)) + 20, static_cast<int>(metrics.height() * 3),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(10, metrics.height() * 1.5), text);
    }
    const std::vector<std::pair<int, int>> bands = InkBands(image, image.height());
    return bands.empty() ? 0 : bands.front().second - bands.front().first + 1;
}

}  // namespace

// The network's name on the printed page stands whole in whatever face prints it: each of its lines
// takes on the page (rendered from the PDF file at 300 dpi) the rows its text takes drawn unclipped in
// the same face (the Noto CJK faces' line is 1.44 em, and a box of one em cut the lower quarter of every
// character: 江 read as 汀; WenQuanYi's cut the bottoms of （ and ）). One line, and three, whose every
// line holds the parentheses.
TEST_F(PdfOfTheProgram, DrawingNameStandsWhole) {
    struct Title {
        QString name, line;  // line: the text every printed line holds all the characters of
        int lines;
    };
    const Title titles[] = {
        {QStringLiteral("白云寺至青龙岗四等附合导线"), QStringLiteral("白云寺至青龙岗四等附合导线"), 1},
        {QStringLiteral("江城（二〇二四）控制网"), QStringLiteral("江城（二〇二四）控制网"), 1},
        {QString(QStringLiteral("（江城北区）")).repeated(12), QStringLiteral("（江城北区）"), 3},
    };
    // Nothing but the name at the page's top: the grid's labels off while the test runs.
    struct KeptGrid {
        int shown = g_ShowGrid;
        ~KeptGrid() { g_ShowGrid = shown; }
    } kept;
    g_ShowGrid = 0;
    constexpr int kDpi = 300;
    for (const Title& t : titles) {
        SCOPED_TRACE(t.name.toStdString());
        doc.m_Stations = EdgeNetwork(true);
        doc.m_NetProperty.m_Name = t.name.toStdString();
        view.ShowDrawing();
        QPrinter printer(QPrinter::HighResolution);
        ToPdf(printer, pdf);
        view.SetPrintPageLayout(printer);
        ASSERT_TRUE(view.PrintJob(printer));
        EXPECT_TRUE(WithoutSpace(PageText(pdf, 1)).endsWith(WithoutSpace(t.name)));
        // The page's top two inches, from the printable area's top.
        const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
        const int top = static_cast<int>(std::floor(area.top() * kDpi / 72.0));
        const QString base = QString::fromStdString(pdf) + QStringLiteral("-top");
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"),
                                             QString::number(kDpi), QStringLiteral("-singlefile"), QStringLiteral("-y"),
                                             QString::number(top), QStringLiteral("-H"), QString::number(2 * kDpi),
                                             QStringLiteral("-W"), QString::number(9 * kDpi), QString::fromStdString(pdf), base});
        const QImage page(base + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        Keep(page, QStringLiteral("drawing-name-%1-lines.png").arg(t.lines));
        // The name's lines, 36 units apart, one band of ink each, below the area's top edge.
        const std::vector<std::pair<int, int>> bands = InkBands(page, 5);
        ASSERT_GE(static_cast<int>(bands.size()), t.lines);
        EXPECT_GT(bands[0].first, 0);
        // The em of 30 units, 0.30 inch.
        const int whole = WholeInkHeight(t.line, bresk::SongFont(30 * kDpi / 100.0));
        ASSERT_GT(whole, 60);
        for (int i = 0; i < t.lines; ++i) {
            EXPECT_NEAR(bands[i].second - bands[i].first + 1, whole, 3) << "line " << i + 1;
            if (i > 0) {
                EXPECT_NEAR(bands[i].first - bands[i - 1].first, 36 * kDpi / 100, 3) << "line " << i + 1;
            }
        }
    }
}

namespace {

// The texts a calculator's table draws, in order.
class TextCanvas : public CPrintCanvas {
public:
    void SetFont(Font) override {}
    void Line(double, double, double, double) override {}
    void Text(double, double, const QString& t) override { text += t; }
    void CenteredText(const QRectF&, const QString& t) override { text += t; }
    void FittedText(const QRectF&, const QString& t) override { text += t; }
    QString text;
};

}  // namespace

// The coordinate transformation's printed table, through the result view as its print command prints
// it: each page's text is the texts the table draws.
TEST_F(PdfOfTheProgram, CalculatorTableTextIsTheTextDrawn) {
    CBreskDoc* previous = g_BreskDoc;
    g_BreskDoc = &doc;
    doc.m_NetProperty.m_Computer = "白云山";
    {
        CCoordTransformDlg transform(nullptr, &doc);
        std::vector<calc::Row> common, points;
        // Four common points of a shift by (100, -100) m.
        const double at[4][2] = {{3000, 5000}, {3400, 5100}, {3200, 5600}, {2900, 5300}};
        for (int i = 0; i < 4; ++i)
            common.push_back({"高" + std::to_string(i + 1), std::to_string(at[i][0]), std::to_string(at[i][1]),
                              std::to_string(at[i][0] + 100), std::to_string(at[i][1] - 100)});
        for (int i = 1; i <= 40; ++i) points.push_back({"方" + std::to_string(i), "3010.0000", "5010.0000"});
        transform.CommonTable().Load(common);
        transform.TransformTable().Load(points);
        transform.OnOK();
        ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        g_PrintMode = kPrintTransform;
        Print();
        g_PrintMode = kPrintReport;
        const int pages = CalcPrintPageCount(kPrintTransform);
        ASSERT_EQ(pages, 2);
        for (int n = 1; n <= pages; ++n) {
            TextCanvas canvas;
            PrintCoordTransformTable(canvas, n);
            EXPECT_EQ(WithoutSpace(PageText(pdf, n)).toStdString(), WithoutSpace(canvas.text).toStdString()) << "page " << n;
        }
    }
    {
        // A resection with the closure of its angles under the table: Greek letters, degrees and seconds.
        g_IntersectionType = 6;
        CIntersectionDlg resection(nullptr, &doc);
        const char* const rows[3][4] = {{"高1", "3000", "5000", "120"}, {"高2", "3000", "5100", "120"},
                                        {"高3", "3086.6025", "5050", "120.0040"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) resection.Table().SetText(r, c + 1, QString::fromUtf8(rows[r][c]));
        resection.OnOK();
        ASSERT_EQ(resection.CheckText().toStdString(), "交会角闭合差：w=α+β+γ-360°=+40.0″（限差±60″）");
        g_PrintMode = kPrintIntersection;
        Print();
        g_PrintMode = kPrintReport;
        TextCanvas canvas;
        PrintIntersectionTable(canvas, 1);
        EXPECT_EQ(WithoutSpace(PageText(pdf, 1)).toStdString(), WithoutSpace(canvas.text).toStdString());
    }
    g_BreskDoc = previous;
}
