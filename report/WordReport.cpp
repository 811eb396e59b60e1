#include "WordReport.h"

#include "DocUi.h"

#include "Numbers.h"
#include "SongFont.h"
#include "ReportItems.h"
#include "ReportLayout.h"
#include "ReportSettings.h"
#include "ReportTables.h"
#include "TextFile.h"
#include "breskDoc.h"

#include <QBuffer>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <ctime>
#include <string_view>

using bresk::Format;

namespace {

// The face of every character: the word processor's Chinese body text, 宋体 at 五号 (10.5 points).
const QStringList& ChineseFaces() { return bresk::SongFaces(); }
constexpr double kBodyPointSize = 10.5;

std::string Trimmed(std::string_view s) {
    const char* blanks = " \t\r";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::string();
    return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Text as typed: a line feed breaks the line within the paragraph or cell.
QString Typed(const std::string& s) { return Q(s).replace(QLatin1Char('\n'), QChar(QChar::LineSeparator)); }

// Types into the document as one types into a word processor: text at the insertion point in the
// current weight, new paragraphs that keep the alignment of the one they leave, tables in place of the
// current empty paragraph.
class CTyper {
public:
    explicit CTyper(QTextDocument& doc) : m_Cursor(&doc) {
        m_Format.setFontFamilies(ChineseFaces());
        // The file names a face only through the single-family property.
        m_Format.setProperty(QTextFormat::OldFontFamily, ChineseFaces().front());
        m_Format.setFontPointSize(kBodyPointSize);
        m_Format.setFontWeight(QFont::Normal);
        m_Cursor.setCharFormat(m_Format);
    }

    void Text(const std::string& text) { m_Cursor.insertText(Typed(text), m_Format); }
    void Paragraphs(int n = 1) {
        for (int i = 0; i < n; ++i) m_Cursor.insertBlock(m_Cursor.blockFormat(), m_Format);
    }
    void Bold(bool on) { m_Format.setFontWeight(on ? QFont::Bold : QFont::Normal); }
    void Align(Qt::Alignment a) {
        QTextBlockFormat f = m_Cursor.blockFormat();
        f.setAlignment(a);
        m_Cursor.setBlockFormat(f);
    }
    void MoveToEnd() { m_Cursor.movePosition(QTextCursor::End); }
    // One edit of the whole document: Qt then updates its structures once, not after every insertion.
    void BeginEdit() { m_Cursor.beginEditBlock(); }
    void EndEdit() { m_Cursor.endEditBlock(); }

    // A bordered table of rows x widths.size() (in points) at the insertion point, taking the place of
    // the current paragraph when that is empty.
    QTextTable* Table(int rows, const std::vector<double>& widths) {
        if (m_Cursor.block().length() <= 1 && m_Cursor.block().previous().isValid()) m_Cursor.deletePreviousChar();
        QTextTableFormat f;
        f.setBorder(1);  // 0.75 point
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setBorderBrush(Qt::black);
        f.setBorderCollapse(true);
        f.setCellSpacing(0);
        f.setCellPadding(2);
        f.setAlignment(Qt::AlignLeft);
        QList<QTextLength> lengths;
        for (double w : widths) lengths << QTextLength(QTextLength::FixedLength, w);
        f.setColumnWidthConstraints(lengths);
        return m_Cursor.insertTable(rows, static_cast<int>(widths.size()), f);
    }
    // Row `row` (0-based) of a table: the header row bold and centred, the others as typed.
    void Row(QTextTable* table, int row, const std::vector<std::string>& texts) {
        QTextCharFormat f = m_Format;
        f.setFontWeight(row == 0 ? QFont::Bold : QFont::Normal);
        const int n = std::min<int>(table->columns(), static_cast<int>(texts.size()));
        for (int c = 0; c < table->columns(); ++c) {
            QTextCursor cell = table->cellAt(row, c).firstCursorPosition();
            if (row == 0) {
                QTextBlockFormat b = cell.blockFormat();
                b.setAlignment(Qt::AlignHCenter);
                cell.setBlockFormat(b);
            }
            if (c < n) cell.insertText(Typed(texts[c]), f);
        }
    }

private:
    QTextCursor m_Cursor;
    QTextCharFormat m_Format;
};

// "%.4f (m)"-like values of the maxima, or what the report shows when the network has no redundancy.
std::string PlaneFigure(const CBreskDoc& doc, const char* format, double value) {
    if (doc.m_PlaneM0 < 0) return "  无多余观测";
    return Format(format, value);
}

void TypeOverview(CTyper& w, CBreskDoc& doc) {
    const bool plane = doc.HasPlaneResult(), height = doc.HasHeightResult();
    const CNetProperty& h = doc.m_NetProperty;
    w.Align(Qt::AlignLeft);
    w.Text("[控制网概况]");
    w.Paragraphs(2);
    w.Align(Qt::AlignLeft);
    w.Text("1、本成果为按[平面]网处理的平差成果\n");
    w.Text(std::string("   计算软件：") + kSoftwareName + "\n");
    std::tm date{};
    const std::time_t when = h.m_Date;
    localtime_r(&when, &date);
    w.Text("   网名" + h.m_Name);
    w.Text("   计算日期:" + Format("日期: %4d-%.2d-%.2d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday));
    w.Paragraphs();
    const std::pair<const char*, const std::string*> fields[] = {{"   观测人:", &h.m_Obser},
                                                                  {"   记录人:", &h.m_Recorder},
                                                                  {"   计算者:", &h.m_Computer},
                                                                  {"   测量单位:", &h.m_Organ},
                                                                  {"   备注:", &h.m_Remark}};
    for (const auto& [label, text] : fields) {
        w.Text(label + *text);
        w.Paragraphs();
    }

    const std::string planeGrade =
        Format("2、平面控制网等级：%s，验前单位权中误差%.1f(s)", GradeName(g_PlaneGradeNames, doc.m_Level), doc.m_MO);
    const char* heightGrade = GradeName(g_HeightGradeNames, doc.m_Level1);
    if (plane && !height) {
        w.Text(planeGrade);
        w.Paragraphs();
    } else if (height && !plane) {
        w.Text(std::string("2、高程控制网等级：") + heightGrade);
        w.Paragraphs();
    } else if (plane && height) {
        w.Text(planeGrade);
        w.Paragraphs();
        w.Text(std::string("   高程控制网等级：") + heightGrade);
        w.Paragraphs();
    }

    if (plane) {
        doc.ComputeSideAngleStatistics();
        w.Text("3、控制网数据统计结果");
        w.Paragraphs();
        if (doc.m_MeanSide > 0) {
            w.Text(Format("   [边长统计结果]总边长：%.4f,平均边长：%.4f,最小边长：%.4f,最大边长：%.4f", doc.m_TotalSide,
                          doc.m_MeanSide, doc.m_MinSide, doc.m_MaxSide));
            w.Paragraphs();
        }
        if (doc.m_MaxAngle > 0) {
            w.Text("   [角度统计结果]控制网中最小角度：" + FormatDms(doc.m_MinAngle, 4) + ",最大角度：" +
                   FormatDms(doc.m_MaxAngle, 4));
            w.Paragraphs();
        }
        w.Text("3、控制网中最大误差情况\n");
        // A point the adjustment could not determine has an error beyond any number.
        w.Text("   最大点位误差 =" + (doc.m_PlaneM0 >= 0 && doc.m_MaxPointError > 1e10
                                       ? std::string("  +∞")
                                       : PlaneFigure(doc, "  %.4f (m)", doc.m_MaxPointError)));
        w.Paragraphs();
        w.Text("   最大点间误差 =" + PlaneFigure(doc, "  %.4f (m)", doc.m_MaxInterPointError));
        w.Paragraphs();
        w.Text("   最大边长比例误差 =" + PlaneFigure(doc, "  %.f", doc.m_MaxSideRatioError));
        w.Paragraphs();
        w.Text("   平面网验后单位权中误差 =" + PlaneFigure(doc, "  %.2f (s)", doc.m_PlaneM0));
        w.Paragraphs();
    }

    if (height) {
        w.Text(std::string(doc.m_LevelMethod == 0 ? "   每公里高差中误差 =" : "   每测站高差中误差 =") +
               (doc.m_HeightM0 >= 0 ? Format("  %.2f (mm)", doc.m_HeightM0 * 1000) : std::string("  无多余观测")));
        w.Paragraphs(2);
        w.Text("   起始点高程");
        w.Paragraphs();
        const int decimals = ClampReportDecimals(g_CoordFormat);
        const int n = std::min<int>(doc.m_StationCount, static_cast<int>(doc.m_Stations.size()));
        for (int i = 0; i < n; ++i) {
            const CStation& st = doc.m_Stations[i];
            if (!st.HeightKnown()) continue;
            w.Text(Format("   %s               %.*f(m)", st.m_Name.c_str(), decimals, st.m_H));
            w.Paragraphs();
        }
    }
    w.Paragraphs(2);
}

void TypeClosureReport(CTyper& w, const CBreskDoc& doc) {
    w.Paragraphs(4);
    w.Align(Qt::AlignHCenter);
    w.Bold(true);
    w.Text("闭合差统计报告");
    w.Paragraphs(2);
    w.Align(Qt::AlignLeft);
    w.Bold(false);
    for (const std::string& p : ClosureParagraphs(doc.m_ClosureLines)) {
        w.Text(p);
        w.Paragraphs();
    }
}

struct CWordTable {
    int kind;
    const char* caption;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

// The report's tables in their order, with the texts each writes.
std::vector<CWordTable> ReportTables(const CBreskDoc& doc, const CReportTables& t) {
    std::vector<CWordTable> out;
    auto add = [&](int kind, const char* caption, std::vector<std::string> headers) -> CWordTable& {
        out.push_back({kind, caption, std::move(headers), {}});
        return out.back();
    };
    if (g_Obserchk) {
        CWordTable& dir =
            add(SECTION_DIRECTIONS, "[方向观测成果表]", {"测站", "照准", "方向值(dms)", "改正数(s)", "平差后值(dms)", "备注"});
        for (const CDirectionRow& r : t.m_DirectionRows)
            dir.rows.push_back({r.m_Station, r.m_Target, r.m_Direction, r.m_Correction, r.m_Result, r.m_Remark});
        CWordTable& dis =
            add(SECTION_DISTANCES, "[距离观测成果表]", {"测站", "照准", "距离(m)", "改正数(m)", "平差后值(m)", "方位角(dms)"});
        for (const CDistanceRow& r : t.m_DistanceRows)
            dis.rows.push_back({r.m_Station, r.m_Target, r.m_Distance, r.m_Correction, r.m_Result, r.m_Azimuth});
        CWordTable& trig = add(SECTION_TRIG_HEIGHTS, "[三角高程观测成果表]",
                               {"测站", "照准", "距离(m)", "垂直角(dms)", "仪器高(m)", "觇标高(m)"});
        for (const CTrigHeightRow& r : t.m_TrigHeightRows)
            trig.rows.push_back(
                {r.m_Station, r.m_Target, r.m_Distance, r.m_VerticalAngle, r.m_InstrumentHeight, r.m_TargetHeight});
        CWordTable& level = add(SECTION_LEVELLING, "[高差观测成果表]",
                                {"测段起点号", "测段终点号", doc.m_LevelMethod == 1 ? "测站数" : "测段距离(m)", "测段高差(m)"});
        for (const CLevelRow& r : t.m_LevelRows) level.rows.push_back({r.m_From, r.m_To, r.m_Length, r.m_HeightDiff});
    }
    if (g_Precisionchk) {
        CWordTable& pe = add(SECTION_POINT_ERRORS, "[平面点位误差表]",
                             {"点名", "长轴(m)", "短轴(m)", "长轴方位dms", "点位中误差m", "备注"});
        for (const CPointErrorRow& r : t.m_PointErrorRows)
            pe.rows.push_back({r.m_Point, r.m_MajorAxis, r.m_MinorAxis, r.m_MajorAzimuth, r.m_PointError, r.m_Remark});
        CWordTable& hr = add(SECTION_HEIGHT_RESULTS, "[高程平差结果表]",
                             {"点号", "高差改正数(m)", "改正后高差(m)", "高程中误差(m)", "平差后高程(m)", "备注"});
        for (const CHeightResultRow& r : t.m_HeightResultRows)
            hr.rows.push_back({r.m_Point, r.m_Correction, r.m_CorrectedDiff, r.m_HeightError, r.m_Height, r.m_Remark});
        CWordTable& re = add(SECTION_RELATIVE_ERRORS, "[平面点间误差表]",
                             {"点名", "点名", "MT(m)", "MD(m)", "D/MD", "T方位", "D距离(m)", "备注"});
        for (const CRelativeErrorRow& r : t.m_RelativeErrorRows)
            re.rows.push_back({r.m_From, r.m_To, r.m_MT, r.m_MD, r.m_Ratio, r.m_Azimuth, r.m_Distance, r.m_Remark});
    }
    if (g_Coorchk) {
        CWordTable& cp = add(SECTION_CONTROL_POINTS, "[控制点成果表]", {"点名", "X(m)", "Y(m)", "H(m)", "备注"});
        for (const CControlPointRow& r : t.m_ControlPointRows) cp.rows.push_back({r.m_Point, r.m_X, r.m_Y, r.m_H, r.m_Remark});
    }
    return out;
}

// Types a table; its rows are steps of the progress from *done on. False when the user stopped it.
bool TypeTable(CTyper& w, bool first, const std::string& caption, const std::vector<std::string>& headers,
               const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths,
               CProgress& progress, long long& done) {
    if (!first) {
        w.MoveToEnd();
        w.Paragraphs(3);
    }
    w.Text(caption);
    w.Paragraphs(2);
    QTextTable* table = w.Table(static_cast<int>(rows.size()) + 1, widths);
    w.Row(table, 0, headers);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!progress.Step(done++)) return false;
        w.Row(table, static_cast<int>(i) + 1, rows[i]);
    }
    return true;
}

bool FileNameChar(QChar c) { return c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() >= 0x20; }

}  // namespace

std::vector<std::string> ClosureParagraphs(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::string path;  // the pieces of a wrapped path so far
    bool inPath = false;
    for (const std::string& line : lines) {
        if (line.starts_with("=====")) {
            if (inPath) out.push_back(path), inPath = false;
            continue;
        }
        const std::string trimmed = Trimmed(line);
        const bool closes = trimmed.ends_with("]");
        if (inPath) {
            path += trimmed;
            if (closes) out.push_back(path), inPath = false;
            continue;
        }
        if (line.starts_with("路径：[") && !closes) {
            path = trimmed;
            inPath = true;
            continue;
        }
        if (closes) {
            out.push_back(trimmed);
            continue;
        }
        if (line.starts_with("几何条件")) out.emplace_back();
        out.push_back(line);
    }
    if (inPath) out.push_back(path);
    return out;
}

std::vector<double> WordTableWidths(int kind) {
    switch (kind) {
    case SECTION_DIRECTIONS:
    case SECTION_TRIG_HEIGHTS:
    case SECTION_POINT_ERRORS: return {70, 70, 70, 70, 70, 80};
    // The azimuth column has no width of its own: it gets what a new table's columns get, an equal
    // share of the text width of an A4 page (about 70 points).
    case SECTION_DISTANCES: return {70, 70, 70, 70, 70, 70};
    case SECTION_LEVELLING: return {113, 113, 113, 80};
    case SECTION_HEIGHT_RESULTS: return {68, 68, 68, 68, 80, 68};
    case SECTION_RELATIVE_ERRORS: return {53, 53, 53, 53, 53, 53, 53, 59};
    case SECTION_CONTROL_POINTS: return {80, 80, 80, 80, 110};
    default: return {};
    }
}

std::vector<double> WordCustomTableWidths(int columns) {
    if (columns <= 0) return {};
    return std::vector<double>(static_cast<size_t>(columns), static_cast<double>(450.0f / static_cast<float>(columns)));
}

bool BuildWordReport(QTextDocument& out, CBreskDoc& doc, const CReportTables& tables) {
    out.clear();
    // The document is written once and never edited: no undo history to keep.
    out.setUndoRedoEnabled(false);
    QFont font;
    font.setFamilies(ChineseFaces());
    font.setPointSizeF(kBodyPointSize);
    font.setStyleHint(QFont::Serif);
    out.setDefaultFont(font);
    CTyper w(out);
    w.BeginEdit();

    w.Align(Qt::AlignHCenter);
    w.Bold(true);
    w.Text("控 制 网 平 差 报 告");
    w.Paragraphs(2);
    w.Bold(false);
    if (g_Cllectchk) TypeOverview(w, doc);
    w.Align(Qt::AlignLeft);
    if (g_Errorchk) TypeClosureReport(w, doc);

    // The tables' rows are the steps of the work.
    const std::vector<CWordTable> wordTables = ReportTables(doc, tables);
    std::vector<const CCustomReportTable*> customs;
    if (tables.m_ShowCustomTables)
        for (const auto& custom : tables.m_CustomTables)
            if (custom && !custom->m_Rows.empty() && custom->m_ColumnCount > 0) customs.push_back(custom.get());
    long long rows = 0, done = 0;
    for (const CWordTable& t : wordTables) rows += static_cast<long long>(t.rows.size());
    for (const CCustomReportTable* t : customs) rows += static_cast<long long>(t->m_Rows.size());
    CProgress progress("正在生成报告文档……", rows, true);
    bool going = true;
    for (const CWordTable& t : wordTables) {
        if (t.rows.empty()) continue;
        going = going && TypeTable(w, t.kind == SECTION_DIRECTIONS, t.caption, t.headers, t.rows,
                                   WordTableWidths(t.kind), progress, done);
    }
    for (const CCustomReportTable* t : customs)
        going = going && TypeTable(w, false, t->m_Title, t->m_Columns, t->m_Rows,
                                   WordCustomTableWidths(t->m_ColumnCount), progress, done);
    w.EndEdit();
    return going;
}

bool WriteOdfFile(QTextDocument& report, const std::string& path, std::string* why) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&report)) {
        if (why) *why = "文档内容无法转换为OpenDocument格式。";
        return false;
    }
    bresk::CTextWriter file;
    if (file.Open(path)) {
        file.WriteBytes(std::string_view(buffer.data().constData(), static_cast<size_t>(buffer.data().size())));
        if (file.Commit()) return true;
    }
    if (why) *why = file.ErrorText();
    return false;
}

std::string DefaultWordReportPath(const CBreskDoc& doc) {
    const std::string& project = doc.GetPathName();
    const size_t slash = project.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : project.substr(0, slash + 1);
    QString name = Q(doc.m_NetProperty.m_Name).trimmed();
    if (name.isEmpty() && !project.empty()) {
        name = Q(project.substr(slash == std::string::npos ? 0 : slash + 1));
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0) name.truncate(dot);
    }
    for (QChar& c : name)
        if (!FileNameChar(c)) c = QLatin1Char('_');
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) name = QStringLiteral("平差报告");
    return folder + name.toStdString() + ".odt";
}
