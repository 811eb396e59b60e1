// The report as an OpenDocument text file: the closure report's paragraphs, the content and order of a
// fixture's document read back from the file's content.xml, the section switches, the result kinds, the
// face and languages of its styles, its column widths against the numbers and headings they hold, what
// is kept on one page with what follows, the headers repeated on every page, the known heights in
// columns, and its size.
#include "Desktop.h"
#include "Numbers.h"
#include "ReportFixture.h"
#include "ReportLayout.h"
#include "SongFont.h"
#include "TestUtil.h"
#include "WordReport.h"
#include "breskView.h"

#include <QProcess>
#include <QUrl>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <filesystem>
#include <map>
#include <numeric>

namespace {

using netfix::Obs;
using netfix::Point;

// What a reader of the file sees: the body's paragraphs and tables in order, with the formats that
// matter here.
// A tab stop: its position in points, and whether it is a right one.
using OdtTab = std::pair<double, bool>;
struct OdtParagraph {
    std::string text;
    bool bold = false;     // some text of it is bold
    bool centred = false;  // fo:text-align="center"
    bool keep = false;     // fo:keep-with-next="always"
    // Justified to both margins, the last line too, a single word spread over it.
    bool fullWidth = false;
    double size = 0;  // fo:font-size of its style in points, 0 when it has none
    std::vector<OdtTab> tabs;
};
struct OdtTable {
    std::string caption;     // the paragraph before the empty one before the table
    bool emptyBefore = false;  // the paragraph right before the table is empty
    std::vector<double> widths;                      // style:column-width of each column, in points
    std::vector<std::vector<OdtParagraph>> rows;     // the first paragraph of each cell
    size_t headerRows = 0;                           // the rows in <table:table-header-rows>
    size_t wholeRows = 0;                            // the rows kept on one page (fo:keep-together)
};
struct OdtBody {
    std::vector<OdtParagraph> paragraphs;  // outside tables
    std::vector<OdtTable> tables;
    std::vector<char> order;               // 'P' or 'T' for each item of the body
    // The texts of the paragraphs outside tables, empty ones included.
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const OdtParagraph& p : paragraphs) t.push_back(p.text);
        return t;
    }
    std::vector<std::string> NonEmptyTexts() const {
        std::vector<std::string> t;
        for (const OdtParagraph& p : paragraphs)
            if (!p.text.empty()) t.push_back(p.text);
        return t;
    }
    bool Has(const std::string& text) const {
        for (const OdtParagraph& p : paragraphs)
            if (p.text == text) return true;
        return false;
    }
};

// A part of the package, "content.xml" or "styles.xml".
std::string PackageEntry(const std::string& odt, const char* name = "content.xml") {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), QString::fromStdString(odt), QLatin1String(name)});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    return unzip.readAllStandardOutput().toStdString();
}

bool WellFormed(const std::string& xmlFile) {
    return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QString::fromStdString(xmlFile)}) == 0;
}

// Reads content.xml as a word processor would: the automatic styles first (bold text, centred
// paragraphs, keeping with the next, justification, size and tab stops, column widths, rows kept whole),
// then the body.
// White space in text collapses to one blank, and is ignored at the start of a paragraph and after a
// collapsed blank; <text:s> stands for blanks, <text:tab/> for a tab and <text:line-break/> for a line
// feed. The writer puts a tab before each line break (it keeps a justified line from stretching);
// blanks and tabs before a line feed show nothing and are dropped.
OdtBody ParseOdt(const std::string& xml) {
    OdtBody body;
    std::map<QString, bool> boldStyle, centredStyle, keepStyle, fullWidthStyle, wholeRowStyle;
    std::map<QString, double> columnWidth, sizeStyle;
    std::map<QString, std::vector<OdtTab>> tabsStyle;
    bool inHeaderRows = false;
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    QString style;
    OdtTable* table = nullptr;
    OdtParagraph* paragraph = nullptr;
    int paragraphDepth = 0;
    bool boldSpan = false, boldParagraph = false;
    std::vector<bool> spanBold;
    bool firstInCell = false;
    bool collapsed = false;  // the text so far ends with a blank that white space collapsed to
    OdtParagraph cellParagraph;
    while (!r.atEnd()) {
        r.readNext();
        const QStringView name = r.name();
        if (r.isStartElement()) {
            const QXmlStreamAttributes a = r.attributes();
            if (name == u"style") {
                style = a.value(QStringLiteral("style:name")).toString();
            } else if (name == u"text-properties") {
                boldStyle[style] = a.value(QStringLiteral("fo:font-weight")) == u"bold";
                QString size = a.value(QStringLiteral("fo:font-size")).toString();
                if (size.endsWith(QStringLiteral("pt"))) size.chop(2);
                sizeStyle[style] = size.toDouble();
            } else if (name == u"paragraph-properties") {
                centredStyle[style] = a.value(QStringLiteral("fo:text-align")) == u"center";
                keepStyle[style] = a.value(QStringLiteral("fo:keep-with-next")) == u"always";
                fullWidthStyle[style] = a.value(QStringLiteral("fo:text-align")) == u"justify" &&
                                        a.value(QStringLiteral("fo:text-align-last")) == u"justify" &&
                                        a.value(QStringLiteral("style:justify-single-word")) == u"true";
            } else if (name == u"table-row-properties") {
                wholeRowStyle[style] = a.value(QStringLiteral("fo:keep-together")) == u"always";
            } else if (name == u"tab-stop") {
                QString at = a.value(QStringLiteral("style:position")).toString();
                EXPECT_TRUE(at.endsWith(QStringLiteral("pt"))) << at.toStdString();
                at.chop(2);
                tabsStyle[style].emplace_back(at.toDouble(), a.value(QStringLiteral("style:type")) == u"right");
            } else if (name == u"table-column-properties") {
                QString w = a.value(QStringLiteral("style:column-width")).toString();
                EXPECT_TRUE(w.endsWith(QStringLiteral("pt"))) << w.toStdString();
                w.chop(2);
                columnWidth[style] = w.toDouble();
            } else if (name == u"table") {
                body.tables.emplace_back();
                body.order.push_back('T');
                table = &body.tables.back();
                const size_t n = body.paragraphs.size();
                if (n >= 2) table->caption = body.paragraphs[n - 2].text;
                table->emptyBefore = n >= 1 && body.paragraphs[n - 1].text.empty();
            } else if (name == u"table-column" && table) {
                const QString s = a.value(QStringLiteral("table:style-name")).toString();
                const int repeat = std::max(1, a.value(QStringLiteral("table:number-columns-repeated")).toInt());
                for (int i = 0; i < repeat; ++i) table->widths.push_back(columnWidth[s]);
            } else if (name == u"table-header-rows" && table) {
                inHeaderRows = true;
            } else if (name == u"table-row" && table) {
                table->rows.emplace_back();
                if (inHeaderRows) ++table->headerRows;
                if (wholeRowStyle[a.value(QStringLiteral("table:style-name")).toString()]) ++table->wholeRows;
            } else if (name == u"table-cell" && table) {
                firstInCell = true;
            } else if (name == u"p" || name == u"h") {
                ++paragraphDepth;
                if (table) {
                    cellParagraph = {};
                    paragraph = &cellParagraph;
                } else {
                    body.paragraphs.emplace_back();
                    body.order.push_back('P');
                    paragraph = &body.paragraphs.back();
                }
                const QString ps = a.value(QStringLiteral("text:style-name")).toString();
                paragraph->centred = centredStyle[ps];
                paragraph->keep = keepStyle[ps];
                paragraph->fullWidth = fullWidthStyle[ps];
                paragraph->size = sizeStyle[ps];
                paragraph->tabs = tabsStyle[ps];
                boldParagraph = boldStyle[ps];
                collapsed = false;
            } else if (name == u"span" && paragraph) {
                spanBold.push_back(boldSpan);
                boldSpan = boldStyle[a.value(QStringLiteral("text:style-name")).toString()];
            } else if (name == u"s" && paragraph) {
                paragraph->text += std::string(std::max(1, a.value(QStringLiteral("text:c")).toInt()), ' ');
                collapsed = false;
            } else if (name == u"tab" && paragraph) {
                paragraph->text += '\t';
                collapsed = false;
            } else if (name == u"line-break" && paragraph) {
                while (!paragraph->text.empty() && (paragraph->text.back() == ' ' || paragraph->text.back() == '\t'))
                    paragraph->text.pop_back();
                paragraph->text += '\n';
                collapsed = false;
            }
        } else if (r.isEndElement()) {
            if (name == u"table") {
                table = nullptr;
            } else if (name == u"table-header-rows") {
                inHeaderRows = false;
            } else if ((name == u"p" || name == u"h") && paragraphDepth > 0) {
                --paragraphDepth;
                if (table && firstInCell && !table->rows.empty()) {
                    table->rows.back().push_back(cellParagraph);
                    firstInCell = false;
                }
                paragraph = nullptr;
            } else if (name == u"span" && !spanBold.empty()) {
                boldSpan = spanBold.back();
                spanBold.pop_back();
            }
        } else if (r.isCharacters() && paragraph) {
            QString t = r.text().toString();
            t.replace(QRegularExpression(QStringLiteral("[ \\t\\r\\n]+")), QStringLiteral(" "));
            if (t.startsWith(QLatin1Char(' ')) && (paragraph->text.empty() || collapsed)) t.remove(0, 1);
            if (t.isEmpty()) continue;
            collapsed = t.endsWith(QLatin1Char(' '));
            paragraph->text += t.toStdString();
            if (boldSpan || boldParagraph) paragraph->bold = true;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return body;
}

// The fixture's side statistics: too long for one line in the widest face, so the last item goes on the
// next line with its value (StatisticsKeepEachValueWithItsLabel).
const std::string kSideStatistics =
    "   [边长统计结果]总边长：2886.7960,平均边长：962.2653,最小边长：943.3980,\n   最大边长：1000.0000";

// The report's closure lines of three conditions: a traverse whose path wraps over three lines, a
// braced quadrilateral with its one-line path, and a polygon with a one-line bracketed path.
std::vector<std::string> ClosureLines() {
    const std::string sep(94, '=');
    return {"序号:<1>",
            "几何条件:附合导线",
            "路径：[K1-N1-N2-N3",
            "      -N4-N5-N6",
            "      -N7-K2]",
            "角度闭合差=-3.2,限差=10.0",
            sep,
            "序号:<2>",
            "几何条件:大地四边形",
            "路径:A-B-C-D",
            "极条件闭合差=3,限差=12",
            sep,
            "序号:<3>",
            "几何条件:中点多边形",
            "路径：[P1-P2-P3-P0]  ",
            "极条件闭合差=-1,限差=9",
            sep};
}

// A fixture with both results and a few rows in every table.
class WordTest : public ReportTest {
protected:
    WordTest() {
        SetPoints({Point("K1", 11, 500000, 3000000, 45.6789), Point("K2", 10, 501000, 3000000),
                   Point("N1", 1, 500500, 3000800, 12.5), Point("N2", 0, 500500, 2999200)});
        doc.m_Stations[0].m_Obs = {Obs("K2", 0, 1000), Obs("N1", 57.5949, 943.398)};
        doc.m_Stations[1].m_Obs = {Obs("N2", 0, 943.398), Obs("K1", 57.5949)};
        CNetProperty& h = doc.m_NetProperty;
        h.m_Name = "城西控制网";
        h.m_Date = 1700000000;  // 2023-11-14/15, by the time zone
        h.m_Obser = "王工";
        h.m_Recorder = "李工";
        h.m_Computer = "张工";
        h.m_Organ = "测绘院";
        h.m_Remark = "四等";
        doc.m_Level = 2;
        doc.m_Level1 = 3;
        doc.m_MO = 2.5;
        doc.m_PlaneM0 = 1.234;
        doc.m_HeightM0 = 0.0031;
        doc.m_MaxPointError = 0.01234;
        doc.m_MaxInterPointError = 0.0151;
        doc.m_MaxSideRatioError = 45678.4;
        doc.m_ClosureLines = ClosureLines();
        tables.m_DirectionRows = {{"K1", "K2", "0.000000", "0.00", "0.000000", ""},
                                  {"", "N1", "57.594900", "-1.20", "57.594780", "备"}};
        tables.m_DistanceRows = {{"K1", "K2", "1000.0000", "0.0000", "1000.0000", "90.000000", "不写"}};
        tables.m_TrigHeightRows = {{"K1", "N1", "943.3980", "1.203000", "1.500", "1.600"}};
        tables.m_LevelRows = {{"K1", "N1", "943.3980", "-33.1789", "不写"}};
        tables.m_PointErrorRows = {{"N2", "0.0100", "0.0050", "45.000000", "0.0112", ""}};
        tables.m_HeightResultRows = {{"K1", "", "", "0.0000", "45.6789", "已知点"},
                                     {"N1", "0.0012", "-33.1777", "0.0040", "12.5012", ""}};
        tables.m_RelativeErrorRows = {{"K1", "N2", "0.010", "0.005", "180000", "45.0000", "943.3980", ""}};
        tables.m_ControlPointRows = {{"K1", "3000000.0000", "500000.0000", "45.6789", "已知点"}};
        auto custom = std::make_unique<CCustomReportTable>();
        custom->m_Title = "自定义成果表";
        custom->m_Columns = {"点名", "X", "Y"};
        custom->m_ColumnCount = 3;
        custom->m_Rows = {{"K1", "3000000.000", "500000.000"}, {"N2", "2999200.000", "500500.000"}};
        tables.m_CustomTables.push_back(std::move(custom));
        tables.m_ShowCustomTables = true;
    }

    // The document written to a file; its path.
    std::string ExportFile() {
        bresk::CWordDocument report;
        BuildWordReport(report, doc, tables);
        const std::string path = dir.File("report.odt");
        std::string why;
        EXPECT_EQ(WriteWordReport(report, path, &why), bresk::WordWrite::Written) << why;
        return path;
    }
    // The document written to a file and read back.
    OdtBody Export(std::string* xmlPath = nullptr) {
        const std::string xml = PackageEntry(ExportFile());
        if (xmlPath) {
            *xmlPath = dir.File("content.xml");
            testutil::WriteBytes(*xmlPath, xml);
        }
        return ParseOdt(xml);
    }
    std::string DateText() const {
        std::tm t{};
        const std::time_t when = doc.m_NetProperty.m_Date;
        localtime_r(&when, &t);
        return bresk::Format("%4d-%.2d-%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }

    testutil::TempDir dir;
};

// The captions of the tables, each checked to stand above an empty paragraph and the table.
std::vector<std::string> Captions(const OdtBody& b) {
    std::vector<std::string> c;
    for (const OdtTable& t : b.tables) {
        EXPECT_TRUE(t.emptyBefore) << t.caption;
        c.push_back(t.caption);
    }
    return c;
}

}  // namespace

// The closure report's lines as paragraphs; "" is an empty paragraph.
TEST(WordClosure, ParagraphsOfTheClosureLines) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        Lines lines, paragraphs;
    };
    const std::string sep(94, '=');
    const Case cases[] = {
        {"a path over three lines is one paragraph of its trimmed pieces",
         {"路径：[K1-N1-N2", "      -N3-N4", "      -K2]"},
         {"路径：[K1-N1-N2-N3-N4-K2]"}},
        {"a path that filled its last line closes on a line of its own",
         {"路径：[A-B", "      ]", "角度闭合差=1.0,限差=5.0"},
         {"路径：[A-B]", "角度闭合差=1.0,限差=5.0"}},
        {"a one-line bracketed path is trimmed", {"  路径：[A-B-C]  "}, {"路径：[A-B-C]"}},
        {"a bracketed line is trimmed", {"路径：[A-B-C]  ", "  [s]=1.000(m)]"}, {"路径：[A-B-C]", "[s]=1.000(m)]"}},
        {"rules are kept as they stand", {sep, "序号:<1>", sep}, {sep, "序号:<1>", sep}},
        {"a condition's kind follows its serial number directly", {"序号:<1>", "几何条件:闭合导线"},
         {"序号:<1>", "几何条件:闭合导线"}},
        // The quadrilateral's path has no bracket: nothing after it is swallowed, and as the last line
        // it is not lost.
        {"a quadrilateral's path merges nothing",
         {"路径:A-B-C-D", "极条件闭合差=3,限差=12", sep, "序号:<2>", "路径：[E-F]"},
         {"路径:A-B-C-D", "极条件闭合差=3,限差=12", sep, "序号:<2>", "路径：[E-F]"}},
        {"a quadrilateral last", {"几何条件:大地四边形", "路径:A-B-C-D"}, {"几何条件:大地四边形", "路径:A-B-C-D"}},
        {"a path left open is written at the rule", {"路径：[A-B", "      -C", sep, "序号:<2>"},
         {"路径：[A-B-C", sep, "序号:<2>"}},
        {"a path left open at the end is written", {"序号:<1>", "路径：[A-B", "      -C"}, {"序号:<1>", "路径：[A-B-C"}},
        {"lines as they stand", {"  fx=0.001(m),fy=0.002(m)", "路线长度=1.234(km)"}, {"  fx=0.001(m),fy=0.002(m)", "路线长度=1.234(km)"}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClosureParagraphs(c.lines), c.paragraphs);
    }
}

// The whole document of the fixture: paragraphs in order, the title centred and bold, every table with
// its widths in points and a bold centred header row, each row kept whole on its page (a long name
// wrapped in its cell would otherwise leave its tail under the next page's header), the user table at
// 150 points a column; the file is well-formed XML.
TEST_F(WordTest, ContentOrderTablesAndWidths) {
    std::string xmlPath;
    const OdtBody b = Export(&xmlPath);
    EXPECT_TRUE(WellFormed(xmlPath));

    ASSERT_FALSE(b.paragraphs.empty());
    EXPECT_EQ(b.paragraphs[0].text, "控 制 网 平 差 报 告");
    EXPECT_TRUE(b.paragraphs[0].bold);
    EXPECT_TRUE(b.paragraphs[0].centred);
    // Title, an empty paragraph, the overview from its caption on.
    const std::vector<std::string> texts = b.Texts();
    const std::vector<std::string> head(texts.begin(), texts.begin() + 23);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "控 制 网 平 差 报 告",
                        "",
                        "[控制网概况]",
                        "",
                        "1、本成果为按[平面]网处理的平差成果\n   计算软件：VeyracTolvane2002\n   网名:城西控制网   计算日期:" +
                            DateText(),
                        "   观测人:王工",
                        "   记录人:李工",
                        "   计算者:张工",
                        "   测量单位:测绘院",
                        "   备注:四等",
                        "2、平面控制网等级：国家四等，验前单位权中误差2.5(s)",
                        "   高程控制网等级：等外水准",
                        "3、控制网数据统计结果",
                        kSideStatistics,
                        "   [角度统计结果]控制网中最小角度：57.5949,最大角度：57.5949",
                        "4、控制网中最大误差情况\n   最大点位误差 =  0.0123 (m)",
                        "   最大点间误差 =  0.0151 (m)",
                        "   最大边长比例误差 =  45678",
                        "   平面网验后单位权中误差 =  1.23 (s)",
                        "   每公里高差中误差 =  3.10 (mm)",
                        "",
                        "   起始点高程",
                        "\tK1\t45.6789(m)\tN1\t12.5000(m)",
                    }));
    EXPECT_TRUE(b.paragraphs[1].centred);  // the new paragraph keeps the title's alignment
    for (size_t i = 2; i < head.size(); ++i) {
        EXPECT_FALSE(b.paragraphs[i].bold) << head[i];
        EXPECT_FALSE(b.paragraphs[i].centred) << head[i];
    }

    // The closure report: its centred bold title, then its paragraphs (ClosureBlocksAsTheReportHasThem
    // checks them).
    const auto title = std::find(texts.begin(), texts.end(), "闭合差统计报告");
    ASSERT_NE(title, texts.end());
    const size_t t = title - texts.begin();
    EXPECT_TRUE(b.paragraphs[t].bold);
    EXPECT_TRUE(b.paragraphs[t].centred);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + t - 4, texts.begin() + t), std::vector<std::string>(4, ""));
    EXPECT_EQ(texts.at(t + 2), "序号:<1>");
    EXPECT_FALSE(b.paragraphs[t + 2].centred);

    // The tables: eight with rows, then the user table, each after its caption.
    EXPECT_EQ(Captions(b), (std::vector<std::string>{"[方向观测成果表]", "[距离观测成果表]", "[三角高程观测成果表]",
                                                     "[高差观测成果表]", "[平面点位误差表]", "[高程平差结果表]",
                                                     "[平面点间误差表]", "[控制点成果表]", "自定义成果表"}));
    ASSERT_EQ(b.tables.size(), 9u);
    // The widths of the tables in points; 0 marks a column widened for its heading (HeadingsFitTheir-
    // Columns checks how wide) or its numbers, 943.3980 and 3000000.0000 here (ColumnsHoldTheirNumbers).
    const std::vector<std::vector<double>> widths = {
        {70, 70, 0, 70, 0, 80},
        {70, 70, 70, 70, 70, 0},
        {70, 70, 70, 0, 70, 80},
        {113, 113, 113, 80},
        {70, 70, 70, 0, 0, 80},
        {68, 0, 0, 0, 80, 68},
        {53, 53, 53, 53, 53, 53, 0, 59},
        {80, 0, 80, 80, 110},
        {150, 150, 150},
    };
    const std::vector<std::vector<std::string>> headers = {
        {"测站", "照准", "方向值(dms)", "改正数(s)", "平差后值(dms)", "备注"},
        {"测站", "照准", "距离(m)", "改正数(m)", "平差后值(m)", "方位角(dms)"},
        {"测站", "照准", "距离(m)", "垂直角(dms)", "仪器高(m)", "觇标高(m)"},
        {"测段起点号", "测段终点号", "测段距离(m)", "测段高差(m)"},
        {"点名", "长轴(m)", "短轴(m)", "长轴方位(dms)", "点位中误差(m)", "备注"},
        {"点号", "高差改正数(m)", "改正后高差(m)", "高程中误差(m)", "平差后高程(m)", "备注"},
        {"点名", "点名", "MT(m)", "MD(m)", "D/MD", "T方位", "D距离(m)", "备注"},
        {"点名", "X(m)", "Y(m)", "H(m)", "备注"},
        {"点名", "X", "Y"},
    };
    const size_t rows[] = {2, 1, 1, 1, 1, 2, 1, 1, 2};
    for (size_t i = 0; i < b.tables.size(); ++i) {
        SCOPED_TRACE(i);
        const OdtTable& tb = b.tables[i];
        ASSERT_EQ(tb.widths.size(), widths[i].size());
        for (size_t c = 0; c < tb.widths.size(); ++c) {
            if (widths[i][c] > 0) EXPECT_EQ(tb.widths[c], widths[i][c]) << c;
            else EXPECT_GT(tb.widths[c], WordTableWidths(SECTION_DIRECTIONS + static_cast<int>(i))[c]) << c;
        }
        ASSERT_EQ(tb.rows.size(), rows[i] + 1);
        EXPECT_EQ(tb.headerRows, 1u);
        EXPECT_EQ(tb.wholeRows, tb.rows.size());
        std::vector<std::string> header;
        for (const OdtParagraph& cell : tb.rows[0]) {
            header.push_back(cell.text);
            EXPECT_TRUE(cell.bold) << cell.text;
            EXPECT_TRUE(cell.centred) << cell.text;
        }
        EXPECT_EQ(header, headers[i]);
        for (size_t r = 1; r < tb.rows.size(); ++r)
            for (const OdtParagraph& cell : tb.rows[r]) {
                EXPECT_FALSE(cell.bold) << cell.text;
                EXPECT_FALSE(cell.centred) << cell.text;
            }
    }
    // Rows as the report holds them; the remarks of the distance and levelling tables are not written.
    auto row = [&](size_t table, size_t r) {
        std::vector<std::string> cells;
        for (const OdtParagraph& c : b.tables[table].rows[r]) cells.push_back(c.text);
        return cells;
    };
    EXPECT_EQ(row(0, 2), (std::vector<std::string>{"", "N1", "57.594900", "-1.20", "57.594780", "备"}));
    EXPECT_EQ(row(1, 1), (std::vector<std::string>{"K1", "K2", "1000.0000", "0.0000", "1000.0000", "90.000000"}));
    EXPECT_EQ(row(3, 1), (std::vector<std::string>{"K1", "N1", "943.3980", "-33.1789"}));
    EXPECT_EQ(row(8, 2), (std::vector<std::string>{"N2", "2999200.000", "500500.000"}));

    // The first table right after the closure report; between two tables the paragraph after the
    // first, three more, the caption in the last of them, an empty paragraph, the table.
    const auto direction = std::find(texts.begin(), texts.end(), "[方向观测成果表]");
    ASSERT_NE(direction, texts.end());
    EXPECT_EQ(*(direction - 1), std::string(94, '='));
    const std::string order(b.order.begin(), b.order.end());
    const size_t second = order.find('T', order.find('T') + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(order.substr(second - 6, 7), "TPPPPPT");
}

// The switches of the report settings, an empty row table and the user tables' switch: what goes and
// what stays.
TEST_F(WordTest, SectionSwitches) {
    struct Case {
        const char* what;
        int* setting;
        bool customShown;
        std::vector<std::string> captions;
        bool overview, closure;
    };
    const std::vector<std::string> all = {"[方向观测成果表]", "[距离观测成果表]", "[三角高程观测成果表]",
                                          "[高差观测成果表]", "[平面点位误差表]", "[高程平差结果表]",
                                          "[平面点间误差表]", "[控制点成果表]", "自定义成果表"};
    const Case cases[] = {
        {"observations off", &g_Obserchk, true,
         {"[平面点位误差表]", "[高程平差结果表]", "[平面点间误差表]", "[控制点成果表]", "自定义成果表"}, true, true},
        {"precision off", &g_Precisionchk, true,
         {"[方向观测成果表]", "[距离观测成果表]", "[三角高程观测成果表]", "[高差观测成果表]", "[控制点成果表]",
          "自定义成果表"},
         true, true},
        {"control points off", &g_Coorchk, true,
         {"[方向观测成果表]", "[距离观测成果表]", "[三角高程观测成果表]", "[高差观测成果表]", "[平面点位误差表]",
          "[高程平差结果表]", "[平面点间误差表]", "自定义成果表"},
         true, true},
        {"overview off", &g_Cllectchk, true, all, false, true},
        {"closure off", &g_Errorchk, true, all, true, false},
        {"user tables not shown", nullptr, false,
         {"[方向观测成果表]", "[距离观测成果表]", "[三角高程观测成果表]", "[高差观测成果表]", "[平面点位误差表]",
          "[高程平差结果表]", "[平面点间误差表]", "[控制点成果表]"},
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Cllectchk = g_Coorchk = g_Precisionchk = g_Obserchk = g_Errorchk = 1;
        if (c.setting) *c.setting = 0;
        tables.m_ShowCustomTables = c.customShown;
        const OdtBody b = Export();
        EXPECT_EQ(Captions(b), c.captions);
        EXPECT_EQ(b.tables.size(), c.captions.size());
        EXPECT_EQ(b.paragraphs.at(0).text, "控 制 网 平 差 报 告");
        EXPECT_EQ(b.Has("[控制网概况]"), c.overview);
        EXPECT_EQ(b.Has("   起始点高程"), c.overview);
        EXPECT_EQ(b.Has("闭合差统计报告"), c.closure);
        EXPECT_EQ(b.Has("序号:<1>"), c.closure);
    }
    g_Cllectchk = g_Coorchk = g_Precisionchk = g_Obserchk = g_Errorchk = 1;
    tables.m_ShowCustomTables = true;

    // Without closure lines there is no closure report, as there are no closure pages in print; an
    // empty row table writes neither caption nor table, and the next table still follows three empty
    // paragraphs.
    doc.m_ClosureLines.clear();
    tables.m_DirectionRows.clear();
    tables.m_TrigHeightRows.clear();
    const OdtBody b = Export();
    EXPECT_FALSE(b.Has("闭合差统计报告"));
    EXPECT_EQ(Captions(b).front(), "[距离观测成果表]");
    EXPECT_EQ(b.tables.size(), 7u);
    // The overview's last paragraph, its two empty ones, then the three before the caption.
    const std::vector<std::string> texts = b.Texts();
    const auto heights = std::find(texts.begin(), texts.end(), "\tK1\t45.6789(m)\tN1\t12.5000(m)");
    ASSERT_NE(heights, texts.end());
    EXPECT_EQ(std::vector<std::string>(heights + 1, heights + 7),
              (std::vector<std::string>{"", "", "", "", "", "[距离观测成果表]"}));
}

// The overview by the kind of result: grade lines, statistics and maxima with a plane result, the height
// error with the levelling weighting's label, the known heights with a height result; a result without
// redundancy has no figures.
TEST_F(WordTest, OverviewByResultKind) {
    struct Case {
        const char* what;
        double planeM0, heightM0;
        int levelMethod;
        std::vector<std::string> lines;  // non-empty paragraphs from the grade line to the closure report
    };
    const Case cases[] = {
        {"height result only", -1, 0.0042, 1,
         {"2、高程控制网等级：等外水准", "   每测站高差中误差 =  4.20 (mm)", "   起始点高程",
          "\tK1\t45.6789(m)\tN1\t12.5000(m)"}},
        {"plane result only", 0.8, -1, 0,
         {"2、平面控制网等级：国家四等，验前单位权中误差2.5(s)", "3、控制网数据统计结果",
          kSideStatistics,
          "   [角度统计结果]控制网中最小角度：57.5949,最大角度：57.5949", "4、控制网中最大误差情况\n   最大点位误差 =  0.0123 (m)",
          "   最大点间误差 =  0.0151 (m)", "   最大边长比例误差 =  45678", "   平面网验后单位权中误差 =  0.80 (s)"}},
        {"neither without redundancy", CBreskDoc::kM0NotAvailable, CBreskDoc::kM0NotAvailable, 0,
         {"2、平面控制网等级：国家四等，验前单位权中误差2.5(s)", "   高程控制网等级：等外水准", "3、控制网数据统计结果",
          kSideStatistics,
          "   [角度统计结果]控制网中最小角度：57.5949,最大角度：57.5949", "4、控制网中最大误差情况\n   最大点位误差 =  无多余观测",
          "   最大点间误差 =  无多余观测", "   最大边长比例误差 =  无多余观测", "   平面网验后单位权中误差 =  无多余观测",
          "   每公里高差中误差 =  无多余观测", "   起始点高程", "\tK1\t45.6789(m)\tN1\t12.5000(m)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_PlaneM0 = c.planeM0;
        doc.m_HeightM0 = c.heightM0;
        doc.m_LevelMethod = c.levelMethod;
        const std::vector<std::string> texts = Export().NonEmptyTexts();
        const auto from = std::find(texts.begin(), texts.end(), "   备注:四等");
        const auto to = std::find(texts.begin(), texts.end(), "闭合差统计报告");
        ASSERT_TRUE(from != texts.end() && to != texts.end());
        EXPECT_EQ(std::vector<std::string>(from + 1, to), c.lines);
    }
    // The levelling table's third column follows the weighting.
    doc.m_LevelMethod = 1;
    const OdtBody b = Export();
    ASSERT_GE(b.tables.size(), 4u);
    EXPECT_EQ(b.tables[3].rows[0][2].text, "测站数");
}

// Two directions 15° apart give an angle that converts to 14.596 (a hair below the whole minute): the
// statistics show it as 15°.
TEST_F(WordTest, AngleStatisticsCarryAtSixtySeconds) {
    doc.m_Stations[0].m_Obs[1].m_Direction = doc.m_Stations[0].m_Obs[1].m_RedDirection = 15;
    doc.m_Stations[1].m_Obs[1].m_Direction = doc.m_Stations[1].m_Obs[1].m_RedDirection = 15;
    const std::vector<std::string> texts = Export().NonEmptyTexts();
    ASSERT_LT(doc.m_MinAngle, 15);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "   [角度统计结果]控制网中最小角度：15.0000,最大角度：15.0000"), texts.end());
}

namespace {

// The attributes of the first element named `element` (local name) whose attribute `key` is `value`
// (any, when key is empty), and of its descendants named `child`.
std::map<std::string, std::string> Attributes(const std::string& xml, const char* element, const char* key,
                                              const char* value, const char* child = nullptr) {
    std::map<std::string, std::string> out;
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    int depth = 0;  // inside the element found
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const bool match = r.name() == QLatin1String(element) &&
                               (!*key || r.attributes().value(QLatin1String(key)) == QString::fromUtf8(value));
            if (depth > 0) ++depth;
            if ((depth == 0 && match && !child) || (depth > 0 && child && r.name() == QLatin1String(child))) {
                for (const QXmlStreamAttribute& a : r.attributes())
                    out[a.qualifiedName().toString().toStdString()] = a.value().toString().toStdString();
                if (!child) return out;
            }
            if (depth == 0 && match) depth = 1;
        } else if (r.isEndElement() && depth > 0 && --depth == 0) {
            return out;
        }
    }
    return out;
}

double Points(const std::string& length) {
    EXPECT_TRUE(length.ends_with("pt")) << length;
    return std::atof(length.c_str());
}

// The advance of numbers (and of the blanks, brackets and Chinese around them) at `size` points in
// DejaVu Sans, the face a desktop falls back to for Latin text when the named one is missing, and the
// widest there: digits 1303/2048 em, "." "," and the blank 651, "-" 739, "[" and "]" 799; Chinese 1 em.
double DejaVuAdvance(const std::string& text, double size) {
    double units = 0;
    for (const char32_t c : QString::fromStdString(text).toStdU32String()) {
        if (c >= 0x2E80) units += 2048;
        else if (c == '.' || c == ',' || c == ' ') units += 651;
        else if (c == '-') units += 739;
        else if (c == '[' || c == ']') units += 799;
        else if (c >= '0' && c <= '9') units += 1303;
        else ADD_FAILURE() << "no advance for " << static_cast<unsigned>(c) << " of " << text;
    }
    return units / 2048 * size;
}

bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("-.0123456789") == std::string::npos;
}

// The advance of a heading at `size` points in bold, Chinese 1 em, Latin text in DejaVu Sans Bold, the
// widest face a desktop falls back to (advances of 2048 units).
double BoldHeadingAdvance(const std::string& heading, double size) {
    static const std::map<char32_t, int> kUnits = {
        {'(', 936}, {')', 936}, {'d', 1466}, {'m', 2134}, {'s', 1219}, {'M', 2038}, {'T', 1397}, {'D', 1700},
        {'/', 748}, {'X', 1579}, {'Y', 1483}, {'H', 1714}, {'.', 778}, {'0', 1425}, {'1', 1425}, {'9', 1425}};
    double units = 0;
    for (const char32_t c : QString::fromStdString(heading).toStdU32String()) {
        if (c >= 0x2E80) {
            units += 2048;
        } else if (const auto at = kUnits.find(c); at != kUnits.end()) {
            units += at->second;
        } else {
            ADD_FAILURE() << "no advance for " << static_cast<unsigned>(c) << " of " << heading;
        }
    }
    return units / 2048 * size;
}

}  // namespace

// Every character is set in the Song face this machine has, Western and Asian text alike, at 10.5
// points, with Chinese (China) as the language of the Asian text (else Writer draws Japanese glyph forms
// and the digits in another face), on A4; bold is bold for the Chinese too.
TEST_F(WordTest, StylesNameTheFaceAndLanguages) {
    const std::string path = ExportFile();
    const std::string styles = PackageEntry(path, "styles.xml"), content = PackageEntry(path);
    const std::string face = bresk::InstalledSongFace().toStdString();
    const auto text = Attributes(styles, "default-style", "style:family", "paragraph", "text-properties");
    EXPECT_EQ(text, (std::map<std::string, std::string>{{"style:font-name", face},
                                                        {"style:font-name-asian", face},
                                                        {"fo:font-size", "10.50pt"},
                                                        {"style:font-size-asian", "10.50pt"},
                                                        {"fo:language", "en"},
                                                        {"fo:country", "US"},
                                                        {"style:language-asian", "zh"},
                                                        {"style:country-asian", "CN"}}));
    const auto decl = Attributes(styles, "font-face", "style:name", face.c_str());
    EXPECT_EQ(decl.at("svg:font-family"), face.find(' ') == std::string::npos ? face : "'" + face + "'");
    const auto page = Attributes(styles, "page-layout-properties", "", "");
    EXPECT_NEAR(Points(page.at("fo:page-width")), 595.28, 0.01);
    EXPECT_NEAR(Points(page.at("fo:page-height")), 841.89, 0.01);
    EXPECT_NEAR(Points(page.at("fo:margin-left")) + Points(page.at("fo:margin-right")), 595.28 - bresk::WordTextWidth(), 0.02);

    // The title's span and the header cells' paragraphs are bold in all three scripts.
    const OdtBody b = ParseOdt(content);
    ASSERT_TRUE(b.paragraphs.at(0).bold);
    ASSERT_TRUE(b.tables.at(0).rows.at(0).at(0).bold);
    for (const char* style : {"B", "H"}) {
        SCOPED_TRACE(style);
        const auto bold = Attributes(content, "style", "style:name", style, "text-properties");
        EXPECT_EQ(bold.at("fo:font-weight"), "bold");
        EXPECT_EQ(bold.at("style:font-weight-asian"), "bold");
        EXPECT_EQ(bold.at("style:font-weight-complex"), "bold");
    }
}

// No number wraps in its cell, even in the widest face a reader may fall back to: every column is at
// least as wide as its longest number with the cell's padding and rule, widened from the table's own
// width only where a number needs it (azimuths and distances in the inter-point table, a northing of
// seven digits); Chinese text wraps and widens nothing.
TEST_F(WordTest, ColumnsHoldTheirNumbers) {
    tables.m_RelativeErrorRows = {{"K1", "N2", "0.010", "0.005", "180000", "171.1202", "12345.6789", ""},
                                  {"N2", "K1", "-0.0123", "0.0050", "99999", "1.0000", "-1234.5678", "很长的备注很长的备注"}};
    tables.m_ControlPointRows = {{"K1", "3443891.4401", "500000.0000", "45.6789", "已知点"}};
    const std::string xml = PackageEntry(ExportFile());
    const auto cell = Attributes(xml, "style", "style:name", "Cell", "table-cell-properties");
    const double frame = Points(cell.at("fo:padding-left")) + Points(cell.at("fo:padding-right")) +
                         Points(cell.at("fo:border").substr(0, cell.at("fo:border").find(' ')));
    const OdtBody b = ParseOdt(xml);
    int numbers = 0;
    for (const OdtTable& t : b.tables)
        for (size_t r = 1; r < t.rows.size(); ++r)
            for (size_t c = 0; c < t.rows[r].size() && c < t.widths.size(); ++c) {
                const std::string& text = t.rows[r][c].text;
                if (!IsNumber(text)) continue;
                ++numbers;
                EXPECT_GE(t.widths[c], DejaVuAdvance(text, 10.5) + frame) << t.caption << " " << text;
            }
    EXPECT_GT(numbers, 40);
    // The inter-point table: the names, MT, MD, D/MD and remark columns keep their widths.
    const std::vector<double> own = WordTableWidths(SECTION_RELATIVE_ERRORS);
    const OdtTable& relative = b.tables.at(6);
    ASSERT_EQ(relative.caption, "[平面点间误差表]");
    for (size_t c : {0, 1, 2, 3, 4, 7}) EXPECT_EQ(relative.widths.at(c), own[c]) << c;
    for (size_t c : {5, 6}) EXPECT_GT(relative.widths.at(c), own[c]) << c;
    EXPECT_GT(b.tables.at(7).widths.at(1), WordTableWidths(SECTION_CONTROL_POINTS)[1]);
}

// The side and angle statistics of the overview: each line within the text width even in the widest
// face, and every value on the line of its label (the word processor breaks after a "：" and would set
// the value alone at the margin of the next line); one line where the whole fits; the lines joined are
// the statistics as one line.
TEST_F(WordTest, StatisticsKeepEachValueWithItsLabel) {
    struct Case {
        const char* what;
        double first, second;  // the sides K1-K2, and K1-N1 and K2-N2
        size_t lines;          // of the side statistics
    } cases[] = {
        {"short sides, one line", 10, 9.5, 1},
        {"the fixture's sides", 1000, 943.398, 2},
        {"sides of a hundred kilometres", 123456.789, 98765.4321, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_Stations[0].m_Obs[0].m_Distance = c.first;
        doc.m_Stations[0].m_Obs[1].m_Distance = doc.m_Stations[1].m_Obs[0].m_Distance = c.second;
        const double total = c.first + 2 * c.second;
        const std::string sides =
            bresk::Format("   [边长统计结果]总边长：%.4f,平均边长：%.4f,最小边长：%.4f,最大边长：%.4f", total, total / 3,
                          std::min(c.first, c.second), std::max(c.first, c.second));
        const std::string angles = "   [角度统计结果]控制网中最小角度：57.5949,最大角度：57.5949";
        const std::vector<std::string> texts = Export().Texts();
        for (const std::string& expected : {sides, angles}) {
            const auto at = std::find_if(texts.begin(), texts.end(),
                                         [&](const std::string& t) { return t.starts_with(expected.substr(0, 20)); });
            ASSERT_NE(at, texts.end()) << expected;
            const QStringList lines = QString::fromStdString(*at).split(QLatin1Char('\n'));
            if (expected == sides) {
                EXPECT_EQ(static_cast<size_t>(lines.size()), c.lines) << *at;
            }
            QString joined;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString& line = lines[i];
                EXPECT_LE(DejaVuAdvance(line.toStdString(), 10.5), bresk::WordTextWidth()) << line.toStdString();
                EXPECT_FALSE(line.endsWith(QStringLiteral("："))) << line.toStdString();
                // A line after the first goes on under the indent with a label.
                if (i > 0) {
                    EXPECT_TRUE(line.startsWith(QStringLiteral("   ")) && line.size() > 3 && line[3].unicode() >= 0x2E80)
                        << line.toStdString();
                }
                joined += i > 0 ? line.mid(3) : line;
            }
            EXPECT_EQ(joined.toStdString(), expected);
        }
    }
}

// Columns widened for their words and whole headings within the page: columns with room to spare give
// it up first, so the numbers and headings still fit; when even those do not fit, every column shrinks in
// proportion to the text width; a table already wider than the page (a user table of many columns) is
// not made narrower for it, only widened where a word needs it. A heading is kept on one line, the same
// text in a cell may wrap at its Chinese.
TEST(WordColumns, FitWithinThePage) {
    const double page = bresk::WordTextWidth();
    const double frame = 3.5;  // the cells' padding and rule
    const auto sum = [](const std::vector<double>& w) { return std::accumulate(w.begin(), w.end(), 0.0); };
    // An inter-point table whose first name is very long.
    const std::vector<double> own = WordTableWidths(SECTION_RELATIVE_ERRORS);
    const std::vector<std::string> header = {"点名", "点名", "MT(m)", "MD(m)", "D/MD", "T方位", "D距离(m)", "备注"};
    const std::vector<std::vector<std::string>> longName = {
        header, {"JCBQJM00000001", "N2", "0.010", "0.005", "180000", "171.1202", "12345.6789", ""}};
    const std::vector<double> w = bresk::FitColumnWidths(own, longName, 10.5);
    EXPECT_LE(sum(w), page);
    EXPECT_GE(sum(w), page - 1);
    EXPECT_GE(w[5], DejaVuAdvance("171.1202", 10.5) + frame);
    EXPECT_GE(w[6], DejaVuAdvance("12345.6789", 10.5) + frame);
    EXPECT_LT(w[7], own[7]);  // the empty remark gave up its room, not its heading's
    EXPECT_GT(w[0], own[0]);
    for (size_t c = 0; c < header.size(); ++c) EXPECT_GE(w[c], BoldHeadingAdvance(header[c], 10.5) + frame) << header[c];
    // Ten columns of northings: too wide however shared, so all shrink alike to the page.
    const std::vector<std::vector<std::string>> northings = {{}, std::vector<std::string>(10, "3443891.4401")};
    const std::vector<double> ten = bresk::FitColumnWidths(WordCustomTableWidths(10), northings, 10.5);
    EXPECT_LE(sum(ten), page);
    EXPECT_GE(sum(ten), page - 1);
    EXPECT_NEAR(ten.front(), ten.back(), 0.01);
    // Numbers that fit: the widths as they were, on and off the page.
    const std::vector<std::vector<std::string>> small = {{}, std::vector<std::string>(20, "0.01")};
    EXPECT_EQ(bresk::FitColumnWidths(own, small, 10.5), own);
    const std::vector<double> wide(12, 60.0);
    EXPECT_EQ(bresk::FitColumnWidths(wide, small, 10.5), wide);
    // A heading on one line; the same text in a cell only as wide as its widest word.
    const std::vector<double> heading = bresk::FitColumnWidths({40, 40}, {{"平差后值(dms)", "X"}, {"X", "平差后值(dms)"}}, 10.5);
    EXPECT_GE(heading[0], BoldHeadingAdvance("平差后值(dms)", 10.5) + frame);
    EXPECT_EQ(heading[1], 40);
}

// The file names its styles once: a report of 2,000 control points has as many styles as one of ten,
// and each further row adds little more than its texts.
TEST_F(WordTest, StylesAndSizeDoNotGrowWithRows) {
    auto rows = [](int n) {
        std::vector<CControlPointRow> r;
        for (int i = 0; i < n; ++i) r.push_back({bresk::Format("P%04d", i), "3443891.4401", "517029.9975", "85.0808", ""});
        return r;
    };
    auto styles = [](const std::string& xml) {
        size_t n = 0;
        for (size_t at = xml.find("<style:style"); at != std::string::npos; at = xml.find("<style:style", at + 1)) ++n;
        return n;
    };
    tables.m_ControlPointRows = rows(10);
    const std::string few = PackageEntry(ExportFile());
    tables.m_ControlPointRows = rows(2010);
    const std::string many = PackageEntry(ExportFile());
    EXPECT_EQ(styles(many), styles(few));
    // A row's texts are 5 + 12 + 11 + 7 bytes; the markup of a row of five cells under 350.
    const double perRow = static_cast<double>(many.size() - few.size()) / 2000;
    EXPECT_LT(perRow, 35 + 350);
    EXPECT_GT(perRow, 35);
}

// A long table goes into the file as parts of 500 rows, one under the other with an empty paragraph a
// point high between them, each with the table's columns and its header marked as the rows that head
// every page. Every row is there once, in order.
TEST_F(WordTest, LongTableInPartsEachHeadedOnEveryPage) {
    tables.m_ControlPointRows.clear();
    for (int i = 0; i < 1201; ++i) tables.m_ControlPointRows.push_back({bresk::Format("P%d", i), "1.0", "2.0", "3.0", ""});
    g_Obserchk = g_Precisionchk = 0;
    tables.m_ShowCustomTables = false;
    const std::string xml = PackageEntry(ExportFile());
    g_Obserchk = g_Precisionchk = 1;
    const OdtBody b = ParseOdt(xml);
    ASSERT_EQ(b.tables.size(), 3u);
    const std::string order(b.order.begin(), b.order.end());
    const size_t first = order.find("TPTPTP");
    ASSERT_NE(first, std::string::npos) << order;
    // The paragraphs between the parts.
    const size_t before = std::count(order.begin(), order.begin() + first, 'P');
    for (size_t k : {before, before + 1}) {
        EXPECT_EQ(b.paragraphs.at(k).text, "");
        EXPECT_GT(b.paragraphs[k].size, 0);
        EXPECT_LE(b.paragraphs[k].size, 1);
    }
    std::vector<std::string> names;
    for (size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        const OdtTable& part = b.tables[t];
        EXPECT_EQ(part.widths, b.tables[0].widths);
        EXPECT_EQ(part.headerRows, 1u);
        ASSERT_EQ(part.rows.size(), t < 2 ? 501u : 202u);
        EXPECT_EQ(part.wholeRows, part.rows.size());
        std::vector<std::string> header;
        for (const OdtParagraph& cell : part.rows[0]) {
            header.push_back(cell.text);
            EXPECT_TRUE(cell.bold);
        }
        EXPECT_EQ(header, (std::vector<std::string>{"点名", "X(m)", "Y(m)", "H(m)", "备注"}));
        for (size_t r = 1; r < part.rows.size(); ++r) {
            EXPECT_FALSE(part.rows[r][0].bold);
            names.push_back(part.rows[r][0].text);
        }
    }
    ASSERT_EQ(names.size(), 1201u);
    for (int i = 0; i < 1201; ++i) ASSERT_EQ(names[i], bresk::Format("P%d", i));
}

// The closure report as the printed report has it: each condition's lines from its serial number on,
// with no empty paragraph among them, kept on one page with what follows up to its rule of "=", the rule
// as it stands, small enough for one line in the widest face and spread over the whole line.
TEST_F(WordTest, ClosureBlocksAsTheReportHasThem) {
    const OdtBody b = Export();
    const std::vector<std::string> texts = b.Texts();
    const auto title = std::find(texts.begin(), texts.end(), "闭合差统计报告");
    ASSERT_NE(title, texts.end());
    const size_t t = title - texts.begin();
    const std::string rule(94, '=');
    const std::vector<std::string> expected = {"闭合差统计报告",
                                               "",
                                               "序号:<1>",
                                               "几何条件:附合导线",
                                               "路径：[K1-N1-N2-N3-N4-N5-N6-N7-K2]",
                                               "角度闭合差=-3.2,限差=10.0",
                                               rule,
                                               "序号:<2>",
                                               "几何条件:大地四边形",
                                               "路径:A-B-C-D",
                                               "极条件闭合差=3,限差=12",
                                               rule,
                                               "序号:<3>",
                                               "几何条件:中点多边形",
                                               "路径：[P1-P2-P3-P0]",
                                               "极条件闭合差=-1,限差=9",
                                               rule,
                                               "[方向观测成果表]"};
    ASSERT_GE(texts.size(), t + expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin() + t, texts.begin() + t + expected.size()), expected);
    // DejaVu Sans draws "=" 1716/2048 em wide.
    const double ruleEm = 94 * 1716.0 / 2048;
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        const OdtParagraph& p = b.paragraphs[t + i];
        EXPECT_EQ(p.keep, expected[i] != rule);
        EXPECT_EQ(p.fullWidth, expected[i] == rule);
        if (expected[i] != rule) continue;
        EXPECT_LE(p.size * ruleEm, bresk::WordTextWidth());
        EXPECT_GT((p.size + 0.5) * ruleEm, bresk::WordTextWidth());  // no smaller than it needs
    }
}

// What stays on one page with what follows it: each table's caption and the empty paragraph under it
// (with the table), the closure report's title and its lines but the rules, the known heights' heading;
// nothing else.
TEST_F(WordTest, CaptionsAndHeadingsKeptWithWhatFollows) {
    const OdtBody b = Export();
    std::vector<std::string> kept;
    for (const OdtParagraph& p : b.paragraphs)
        if (p.keep) kept.push_back(p.text);
    std::vector<std::string> expected = {"   起始点高程", "闭合差统计报告", ""};
    for (const std::string& line : ClosureParagraphs(ClosureLines()))
        if (!ClosureRule(line)) expected.push_back(line);
    for (const std::string& caption : Captions(b)) {
        expected.push_back(caption);
        expected.push_back("");
    }
    EXPECT_EQ(kept, expected);
    // The two kept paragraphs right before every table.
    size_t p = 0;
    for (const char item : b.order) {
        if (item == 'P') {
            ++p;
            continue;
        }
        ASSERT_GE(p, 2u);
        EXPECT_TRUE(b.paragraphs[p - 1].keep && b.paragraphs[p - 2].keep) << b.paragraphs[p - 2].text;
    }
}

// Every heading on one line in its column, measured in bold in the widest face with the cell's padding
// and rule, its brackets as on screen, and every table within the text width: the fixture's tables and
// an inter-point table whose long names and numbers take the room other columns can spare.
TEST_F(WordTest, HeadingsFitTheirColumns) {
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded ? "crowded" : "fixture");
        if (crowded)
            tables.m_RelativeErrorRows = {
                {"JCBQJM00000001", "JCBQJM00000002", "-0.0123", "0.0050", "1234567", "171.120234", "12345.6789", ""}};
        const std::string xml = PackageEntry(ExportFile());
        const auto cell = Attributes(xml, "style", "style:name", "Cell", "table-cell-properties");
        const double frame = Points(cell.at("fo:padding-left")) + Points(cell.at("fo:padding-right")) +
                             Points(cell.at("fo:border").substr(0, cell.at("fo:border").find(' ')));
        const OdtBody b = ParseOdt(xml);
        ASSERT_EQ(b.tables.size(), 9u);
        for (const OdtTable& t : b.tables) {
            SCOPED_TRACE(t.caption);
            ASSERT_EQ(t.rows.at(0).size(), t.widths.size());
            for (size_t c = 0; c < t.widths.size(); ++c)
                EXPECT_GE(t.widths[c], BoldHeadingAdvance(t.rows[0][c].text, 10.5) + frame) << t.rows[0][c].text;
            EXPECT_LE(std::accumulate(t.widths.begin(), t.widths.end(), 0.0), bresk::WordTextWidth());
        }
        EXPECT_EQ(b.tables[4].rows[0][3].text, "长轴方位(dms)");
        EXPECT_EQ(b.tables[4].rows[0][4].text, "点位中误差(m)");
    }
}

// The known heights in columns, three to a row where the widest name and height leave room, fewer
// where not: each name after a left tab stop, each height ending at a right one, the same stops on every
// row, each column's name and height between its stops, the columns apart and within the text width.
TEST_F(WordTest, KnownHeightsStandInColumns) {
    using netfix::Point;
    struct Case {
        const char* what;
        std::vector<std::string> names;
        size_t perRow;
        bool fits;  // name and height fit between their stops
    };
    const Case cases[] = {
        {"short names, three to a row", {"K1", "BM02", "III宁12", "K4", "K5"}, 3, true},
        {"a long name leaves room for two", {"K1", "城西控制网一号加密水准点", "K3"}, 2, true},
        {"a name as long as the line, one", {"K1", std::string(3 * 40, 'W')}, 1, false},
        {"one point", {"K1"}, 3, true},
    };
    // Names and heights in DejaVu Sans (advances of 2048 units), Chinese 1 em.
    const auto advance = [](const std::string& text) {
        static const std::map<char32_t, int> kUnits = {{'K', 1343}, {'B', 1405}, {'M', 1767}, {'I', 604},
                                                       {'W', 2025}, {'.', 651},  {'(', 799},  {')', 799},
                                                       {'m', 1995}};
        double units = 0;
        for (const char32_t c : QString::fromStdString(text).toStdU32String())
            units += c >= 0x2E80 ? 2048 : c >= '0' && c <= '9' ? 1303 : kUnits.at(c);
        return units / 2048 * 10.5;
    };
    doc.m_PlaneM0 = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string>& names = c.names;
        std::vector<CStation> points;
        std::vector<std::string> heights;
        for (size_t i = 0; i < names.size(); ++i) {
            const double h = 100.0 * static_cast<double>(i) + 12.5;
            points.push_back(Point(names[i], 1, 0, 0, h));
            heights.push_back(bresk::Format("%.4f(m)", h));
            if (i == 0) points.push_back(Point("N9", 0, 0, 0, 7.5));  // not a known height: left out
        }
        SetPoints(points);
        const OdtBody b = Export();
        const std::vector<std::string> texts = b.Texts();
        const auto heading = std::find(texts.begin(), texts.end(), "   起始点高程");
        ASSERT_NE(heading, texts.end());
        std::vector<std::string> expected;
        for (size_t i = 0; i < names.size(); i += c.perRow) {
            std::string row;
            for (size_t k = i; k < names.size() && k < i + c.perRow; ++k) row += "\t" + names[k] + "\t" + heights[k];
            expected.push_back(row);
        }
        const size_t first = heading - texts.begin() + 1;
        ASSERT_GE(texts.size(), first + expected.size() + 1);
        EXPECT_EQ(std::vector<std::string>(texts.begin() + first, texts.begin() + first + expected.size()), expected);
        EXPECT_EQ(texts[first + expected.size()], "");
        const std::vector<OdtTab>& tabs = b.paragraphs[first].tabs;
        ASSERT_EQ(tabs.size(), 2 * c.perRow);
        for (size_t k = 0; k < tabs.size(); ++k) {
            EXPECT_EQ(tabs[k].second, k % 2 == 1) << k;
            if (k > 0) {
                EXPECT_GT(tabs[k].first, tabs[k - 1].first) << k;
            }
        }
        EXPECT_GT(tabs.front().first, 0);
        EXPECT_LE(tabs.back().first, bresk::WordTextWidth() + 0.01);
        for (size_t r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(b.paragraphs[first + r].tabs, tabs) << r;
            if (!c.fits) continue;
            for (size_t k = r * c.perRow; k < names.size() && k < (r + 1) * c.perRow; ++k) {
                const size_t column = k % c.perRow;
                EXPECT_LE(tabs[2 * column].first + advance(names[k]) + advance(heights[k]), tabs[2 * column + 1].first)
                    << names[k];
            }
        }
    }
}

// Text as a reader gets it back: blanks kept where a reader would drop or collapse them, markup
// characters, tabs and line feeds, and what XML cannot hold (control characters dropped, bytes that are
// not UTF-8 replaced), in paragraphs and cells alike; a row with fewer texts than columns gets empty
// cells.
TEST(WordDocumentText, ReadBackAsTyped) {
    struct Case {
        std::string typed, read;
    };
    const Case cases[] = {
        {"   网名:城西", "   网名:城西"},
        {"a  b   c", "a  b   c"},
        {" ", " "},
        {"x<y & z>\"q\"", "x<y & z>\"q\""},
        {"tab\there", "tab\there"},
        {"line\n  two", "line\n  two"},
        {"bad\xff byte", "bad\xEF\xBF\xBD byte"},
        {"ctl\x01\x1f" "char\xEF\xBF\xBF", "ctlchar"},
        {"", ""},
    };
    bresk::CWordDocument doc;
    doc.face = "AR PL UMing CN";
    bresk::CWordTable table{{100, 100}, {{"h1", "h2"}}};
    for (const Case& c : cases) {
        bresk::CWordParagraph p;
        p.runs = {{c.typed, false}, {c.typed, true}};
        doc.body.emplace_back(std::move(p));
        table.rows.push_back({c.typed});
    }
    doc.body.emplace_back(table);
    testutil::TempDir dir;
    const std::string path = dir.File("t.odt");
    std::string why;
    ASSERT_EQ(bresk::WriteOdtFile(doc, path, [](long long) { return true; }, &why), bresk::WordWrite::Written) << why;
    testutil::WriteBytes(dir.File("content.xml"), PackageEntry(path));
    EXPECT_TRUE(WellFormed(dir.File("content.xml")));
    const OdtBody b = ParseOdt(PackageEntry(path));
    ASSERT_EQ(b.paragraphs.size(), std::size(cases));
    ASSERT_EQ(b.tables.size(), 1u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].typed);
        EXPECT_EQ(b.paragraphs[i].text, cases[i].read + cases[i].read);
        EXPECT_EQ(b.tables[0].rows.at(i + 1).at(0).text, cases[i].read);
        EXPECT_EQ(b.tables[0].rows.at(i + 1).at(1).text, "");
    }
}
