// The report as an OpenDocument text file: the closure report's paragraphs, the content and order of a
// fixture's document read back from the file's content.xml, the section switches, the result kinds,
// the printout of the same document, and the export command with its file dialog, opener and failures.
#include "Desktop.h"
#include "Numbers.h"
#include "ReportFixture.h"
#include "ReportLayout.h"
#include "TestUtil.h"
#include "WordReport.h"
#include "breskView.h"

#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTextDocument>
#include <QUrl>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <filesystem>
#include <map>

namespace {

using netfix::Obs;
using netfix::Point;

// What a reader of the file sees: the body's paragraphs and tables in order, with the formats that
// matter here.
struct OdtParagraph {
    std::string text;
    bool bold = false;     // some text of it is bold
    bool centred = false;  // fo:text-align="center"
};
struct OdtTable {
    std::string caption;     // the paragraph before the empty one before the table
    bool emptyBefore = false;  // the paragraph right before the table is empty
    std::vector<std::string> widths;                 // style:column-width of each column
    std::vector<std::vector<OdtParagraph>> rows;     // the first paragraph of each cell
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

std::string ContentXml(const std::string& odt) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), QString::fromStdString(odt), QStringLiteral("content.xml")});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    return unzip.readAllStandardOutput().toStdString();
}

bool WellFormed(const std::string& xmlFile) {
    return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QString::fromStdString(xmlFile)}) == 0;
}

// Reads content.xml as a word processor would: the automatic styles first (bold spans, centred
// paragraphs, column widths), then the body. White space in text collapses to one blank, and is
// ignored at the start of a paragraph and after a collapsed blank; <text:s> stands for blanks,
// <text:tab/> for a tab and <text:line-break/> for a line feed. The writer puts a tab before each line
// break (it keeps a justified line from stretching); blanks and tabs before a line feed show nothing
// and are dropped.
OdtBody ParseOdt(const std::string& xml) {
    OdtBody body;
    std::map<QString, bool> boldStyle, centredStyle;
    std::map<QString, std::string> columnWidth;
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    QString style;
    OdtTable* table = nullptr;
    OdtParagraph* paragraph = nullptr;
    int paragraphDepth = 0;
    bool boldSpan = false;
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
            } else if (name == u"paragraph-properties") {
                centredStyle[style] = a.value(QStringLiteral("fo:text-align")) == u"center";
            } else if (name == u"table-column-properties") {
                columnWidth[style] = a.value(QStringLiteral("style:column-width")).toString().toStdString();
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
            } else if (name == u"table-row" && table) {
                table->rows.emplace_back();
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
                paragraph->centred = centredStyle[a.value(QStringLiteral("text:style-name")).toString()];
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
            if (boldSpan) paragraph->bold = true;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return body;
}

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

    // The document written to a file and read back.
    OdtBody Export(std::string* xmlPath = nullptr) {
        QTextDocument report;
        BuildWordReport(report, doc, tables);
        const std::string path = dir.File("report.odt");
        std::string why;
        EXPECT_TRUE(WriteOdfFile(report, path, &why)) << why;
        const std::string xml = ContentXml(path);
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
        return bresk::Format("日期: %4d-%.2d-%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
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
        {"separators are left out", {sep, "序号:<1>", sep}, {"序号:<1>"}},
        {"a condition's kind follows an empty paragraph", {"序号:<1>", "几何条件:闭合导线"}, {"序号:<1>", "", "几何条件:闭合导线"}},
        // The quadrilateral's path has no bracket: nothing after it is swallowed, and as the last line
        // it is not lost.
        {"a quadrilateral's path merges nothing",
         {"路径:A-B-C-D", "极条件闭合差=3,限差=12", sep, "序号:<2>", "路径：[E-F]"},
         {"路径:A-B-C-D", "极条件闭合差=3,限差=12", "序号:<2>", "路径：[E-F]"}},
        {"a quadrilateral last", {"几何条件:大地四边形", "路径:A-B-C-D"}, {"", "几何条件:大地四边形", "路径:A-B-C-D"}},
        {"a path left open is written at the separator", {"路径：[A-B", "      -C", sep, "序号:<2>"}, {"路径：[A-B-C", "序号:<2>"}},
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
// its widths in points and a bold centred header row, the user table at 150 points a column; the file is
// well-formed XML.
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
    const std::vector<std::string> head(texts.begin(), texts.begin() + 24);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "控 制 网 平 差 报 告",
                        "",
                        "[控制网概况]",
                        "",
                        "1、本成果为按[平面]网处理的平差成果\n   计算软件：VeyracTolvane2002\n   网名城西控制网   计算日期:" +
                            DateText(),
                        "   观测人:王工",
                        "   记录人:李工",
                        "   计算者:张工",
                        "   测量单位:测绘院",
                        "   备注:四等",
                        "2、平面控制网等级：国家四等，验前单位权中误差2.5(s)",
                        "   高程控制网等级：等外水准",
                        "3、控制网数据统计结果",
                        "   [边长统计结果]总边长：2886.7960,平均边长：962.2653,最小边长：943.3980,最大边长：1000.0000",
                        "   [角度统计结果]控制网中最小角度：57.5949,最大角度：57.5949",
                        "3、控制网中最大误差情况\n   最大点位误差 =  0.0123 (m)",
                        "   最大点间误差 =  0.0151 (m)",
                        "   最大边长比例误差 =  45678",
                        "   平面网验后单位权中误差 =  1.23 (s)",
                        "   每公里高差中误差 =  3.10 (mm)",
                        "",
                        "   起始点高程",
                        "   K1               45.6789(m)",
                        "   N1               12.5000(m)",
                    }));
    EXPECT_TRUE(b.paragraphs[1].centred);  // the new paragraph keeps the title's alignment
    for (size_t i = 2; i < head.size(); ++i) {
        EXPECT_FALSE(b.paragraphs[i].bold) << head[i];
        EXPECT_FALSE(b.paragraphs[i].centred) << head[i];
    }

    // The closure report: its centred bold title, then its paragraphs.
    const auto title = std::find(texts.begin(), texts.end(), "闭合差统计报告");
    ASSERT_NE(title, texts.end());
    const size_t t = title - texts.begin();
    EXPECT_TRUE(b.paragraphs[t].bold);
    EXPECT_TRUE(b.paragraphs[t].centred);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + t - 4, texts.begin() + t), std::vector<std::string>(4, ""));
    std::vector<std::string> closure = {"闭合差统计报告", ""};
    for (const std::string& p : ClosureParagraphs(ClosureLines())) closure.push_back(p);
    ASSERT_GE(texts.size(), t + closure.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin() + t, texts.begin() + t + closure.size()), closure);
    EXPECT_TRUE(b.Has("路径：[K1-N1-N2-N3-N4-N5-N6-N7-K2]"));
    EXPECT_FALSE(b.paragraphs[t + 2].centred);

    // The tables: eight with rows, then the user table, each after its caption.
    EXPECT_EQ(Captions(b), (std::vector<std::string>{"[方向观测成果表]", "[距离观测成果表]", "[三角高程观测成果表]",
                                                     "[高差观测成果表]", "[平面点位误差表]", "[高程平差结果表]",
                                                     "[平面点间误差表]", "[控制点成果表]", "自定义成果表"}));
    ASSERT_EQ(b.tables.size(), 9u);
    const std::vector<std::vector<std::string>> widths = {
        {"70pt", "70pt", "70pt", "70pt", "70pt", "80pt"},
        {"70pt", "70pt", "70pt", "70pt", "70pt", "70pt"},
        {"70pt", "70pt", "70pt", "70pt", "70pt", "80pt"},
        {"113pt", "113pt", "113pt", "80pt"},
        {"70pt", "70pt", "70pt", "70pt", "70pt", "80pt"},
        {"68pt", "68pt", "68pt", "68pt", "80pt", "68pt"},
        {"53pt", "53pt", "53pt", "53pt", "53pt", "53pt", "53pt", "59pt"},
        {"80pt", "80pt", "80pt", "80pt", "110pt"},
        {"150pt", "150pt", "150pt"},
    };
    const std::vector<std::vector<std::string>> headers = {
        {"测站", "照准", "方向值(dms)", "改正数(s)", "平差后值(dms)", "备注"},
        {"测站", "照准", "距离(m)", "改正数(m)", "平差后值(m)", "方位角(dms)"},
        {"测站", "照准", "距离(m)", "垂直角(dms)", "仪器高(m)", "觇标高(m)"},
        {"测段起点号", "测段终点号", "测段距离(m)", "测段高差(m)"},
        {"点名", "长轴(m)", "短轴(m)", "长轴方位dms", "点位中误差m", "备注"},
        {"点号", "高差改正数(m)", "改正后高差(m)", "高程中误差(m)", "平差后高程(m)", "备注"},
        {"点名", "点名", "MT(m)", "MD(m)", "D/MD", "T方位", "D距离(m)", "备注"},
        {"点名", "X(m)", "Y(m)", "H(m)", "备注"},
        {"点名", "X", "Y"},
    };
    const size_t rows[] = {2, 1, 1, 1, 1, 2, 1, 1, 2};
    for (size_t i = 0; i < b.tables.size(); ++i) {
        SCOPED_TRACE(i);
        const OdtTable& tb = b.tables[i];
        EXPECT_EQ(tb.widths, widths[i]);
        ASSERT_EQ(tb.rows.size(), rows[i] + 1);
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
    EXPECT_EQ(*(direction - 1), "极条件闭合差=-1,限差=9");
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

    // Without closure lines the closure report keeps its title; an empty row table writes neither
    // caption nor table, and the next table still follows three empty paragraphs.
    doc.m_ClosureLines.clear();
    tables.m_DirectionRows.clear();
    tables.m_TrigHeightRows.clear();
    const OdtBody b = Export();
    EXPECT_TRUE(b.Has("闭合差统计报告"));
    EXPECT_EQ(Captions(b).front(), "[距离观测成果表]");
    EXPECT_EQ(b.tables.size(), 7u);
    // The closure title's own empty paragraph, then the three before the caption.
    const std::vector<std::string> texts = b.Texts();
    const auto closure = std::find(texts.begin(), texts.end(), "闭合差统计报告");
    ASSERT_NE(closure, texts.end());
    EXPECT_EQ(std::vector<std::string>(closure + 1, closure + 6),
              (std::vector<std::string>{"", "", "", "", "[距离观测成果表]"}));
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
         {"2、高程控制网等级：等外水准", "   每测站高差中误差 =  4.20 (mm)", "   起始点高程", "   K1               45.6789(m)",
          "   N1               12.5000(m)"}},
        {"plane result only", 0.8, -1, 0,
         {"2、平面控制网等级：国家四等，验前单位权中误差2.5(s)", "3、控制网数据统计结果",
          "   [边长统计结果]总边长：2886.7960,平均边长：962.2653,最小边长：943.3980,最大边长：1000.0000",
          "   [角度统计结果]控制网中最小角度：57.5949,最大角度：57.5949", "3、控制网中最大误差情况\n   最大点位误差 =  0.0123 (m)",
          "   最大点间误差 =  0.0151 (m)", "   最大边长比例误差 =  45678", "   平面网验后单位权中误差 =  0.80 (s)"}},
        {"neither without redundancy", CBreskDoc::kM0NotAvailable, CBreskDoc::kM0NotAvailable, 0,
         {"2、平面控制网等级：国家四等，验前单位权中误差2.5(s)", "   高程控制网等级：等外水准", "3、控制网数据统计结果",
          "   [边长统计结果]总边长：2886.7960,平均边长：962.2653,最小边长：943.3980,最大边长：1000.0000",
          "   [角度统计结果]控制网中最小角度：57.5949,最大角度：57.5949", "3、控制网中最大误差情况\n   最大点位误差 =  无多余观测",
          "   最大点间误差 =  无多余观测", "   最大边长比例误差 =  无多余观测", "   平面网验后单位权中误差 =  无多余观测",
          "   每公里高差中误差 =  无多余观测", "   起始点高程", "   K1               45.6789(m)",
          "   N1               12.5000(m)"}},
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

// The same document printed to PDF: page 1 rendered (set BRESK_GRAB_DIR to keep the picture) shows the
// title and the overview in dark text on white.
TEST_F(WordTest, PrintedFirstPage) {
    QTextDocument report;
    BuildWordReport(report, doc, tables);
    const QString pdf = QString::fromStdString(dir.File("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    report.print(&printer);
    const QString png = QString::fromStdString(dir.File("page"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                                 QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), pdf, png}),
              0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(595, 842));
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 100;
    EXPECT_GT(dark, 2000);
    const QByteArray keep = qgetenv("BRESK_GRAB_DIR");
    if (!keep.isEmpty()) page.save(QString::fromLocal8Bit(keep) + QStringLiteral("/word-report-page1.png"));
}
