#include "WordReport.h"

#include "DocUi.h"
#include "Numbers.h"
#include "SongFont.h"
#include "ReportItems.h"
#include "ReportLayout.h"
#include "ReportSettings.h"
#include "ReportTables.h"
#include "breskDoc.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <string_view>

using bresk::CWordDocument;
using bresk::CWordParagraph;
using bresk::CWordTable;
using bresk::Format;

namespace {

// The word processor's Chinese body text: 五号 (10.5 points).
constexpr double kBodyPointSize = 10.5;

std::string Trimmed(std::string_view s) {
    const char* blanks = " \t\r";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::string();
    return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Types into the document as one types into a word processor whose insertion point stays at the end:
// text in the current weight, new paragraphs that keep the alignment and the keeping with the next of the
// one they leave, tables in place of the current empty paragraph, each followed by a paragraph of its
// own.
class CTyper {
public:
    explicit CTyper(CWordDocument& doc) : m_Doc(doc) { m_Doc.body.emplace_back(CWordParagraph{}); }

    void Text(const std::string& text) { Current().runs.push_back({text, m_Bold}); }
    void Paragraphs(int n = 1) {
        for (int i = 0; i < n; ++i) {
            CWordParagraph next;
            next.centred = Current().centred;
            next.keepWithNext = Current().keepWithNext;
            m_Doc.body.emplace_back(std::move(next));
        }
    }
    void Bold(bool on) { m_Bold = on; }
    void Align(bool centred) { Current().centred = centred; }
    void KeepWithNext(bool on) { Current().keepWithNext = on; }
    void FullWidth() { Current().fullWidth = true; }
    void Tabs(std::vector<bresk::CWordTab> tabs) { Current().tabs = std::move(tabs); }

    // A table with the given header at the insertion point; its rows follow through the reference, which
    // holds until the next typing.
    CWordTable& Table(std::vector<std::string> header) {
        CWordParagraph after;
        after.centred = Current().centred;
        if (Current().Empty() && m_Doc.body.size() > 1) m_Doc.body.pop_back();
        m_Doc.body.emplace_back(CWordTable{{}, {std::move(header)}});
        const size_t at = m_Doc.body.size() - 1;
        m_Doc.body.emplace_back(std::move(after));
        return std::get<CWordTable>(m_Doc.body[at]);
    }

private:
    CWordParagraph& Current() { return std::get<CWordParagraph>(m_Doc.body.back()); }

    CWordDocument& m_Doc;
    bool m_Bold = false;
};

// The known heights under their heading, in columns as on the printed title page: up to three to a row,
// as many as the widest name and value leave room for, each name at its column's left and its height
// ending at one right tab stop, so that the heights stand one under the other.
void TypeKnownHeights(CTyper& w, const CBreskDoc& doc) {
    w.Text("   起始点高程");
    w.KeepWithNext(true);
    w.Paragraphs();
    w.KeepWithNext(false);
    const int decimals = ClampReportDecimals(g_CoordFormat);
    const int n = std::min<int>(doc.m_StationCount, static_cast<int>(doc.m_Stations.size()));
    std::vector<std::pair<std::string, std::string>> heights;
    double nameWidth = 0, valueWidth = 0;
    for (int i = 0; i < n; ++i) {
        const CStation& st = doc.m_Stations[i];
        if (!st.HeightKnown()) continue;
        heights.emplace_back(st.m_Name, Format("%.*f(m)", decimals, st.m_H));
        nameWidth = std::max(nameWidth, bresk::WordTextPoints(heights.back().first, kBodyPointSize));
        valueWidth = std::max(valueWidth, bresk::WordTextPoints(heights.back().second, kBodyPointSize));
    }
    if (heights.empty()) return;
    // Three blanks of a Song face (half an em each) in from the margin, as the heading; an em between
    // a name and its height, two between columns.
    const double indent = 1.5 * kBodyPointSize, gap = kBodyPointSize, room = bresk::WordTextWidth() - indent;
    const double column = std::min(room, nameWidth + gap + valueWidth);
    const int perRow = std::clamp(static_cast<int>((room + 2 * gap) / (column + 2 * gap)), 1, 3);
    const double pitch = room / perRow;
    std::vector<bresk::CWordTab> tabs;
    for (int k = 0; k < perRow; ++k) {
        tabs.push_back({indent + k * pitch, false});
        tabs.push_back({indent + k * pitch + column, true});
    }
    for (size_t i = 0; i < heights.size(); i += perRow) {
        std::string row;
        for (size_t k = i; k < heights.size() && k < i + perRow; ++k)
            row += "\t" + heights[k].first + "\t" + heights[k].second;
        w.Tabs(tabs);
        w.Text(row);
        w.Paragraphs();
    }
}

// A statistics line: the heading, then the "label：value" items joined by ",". Where the line would run
// past the text width in the widest face, it breaks before the item that would not fit and goes on
// under the heading's indent: the word processor would otherwise break after a label's "：" and set its
// value alone at the margin of the next line.
std::string StatisticsLine(const std::string& heading, const std::vector<std::string>& items) {
    const std::string indent = "   ";
    std::string text = indent + heading, line = text;  // the whole, and its last line
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string piece = items[i] + (i + 1 < items.size() ? "," : "");
        if (i > 0 && bresk::WordTextPoints(line + piece, kBodyPointSize) > bresk::WordTextWidth()) {
            text += "\n" + indent;
            line = indent;
        }
        line += piece;
        text += piece;
    }
    return text;
}

// "%.4f (m)"-like values of the maxima, or what the report shows when the network has no redundancy.
std::string PlaneFigure(const CBreskDoc& doc, const char* format, double value) {
    if (doc.m_PlaneM0 < 0) return "  无多余观测";
    return Format(format, value);
}

void TypeOverview(CTyper& w, CBreskDoc& doc) {
    const bool plane = doc.HasPlaneResult(), height = doc.HasHeightResult();
    const CNetProperty& h = doc.m_NetProperty;
    w.Align(false);
    w.Text("[控制网概况]");
    w.Paragraphs(2);
    w.Align(false);
    w.Text("1、本成果为按[平面]网处理的平差成果\n");
    w.Text(std::string("   计算软件：") + kSoftwareName + "\n");
    std::tm date{};
    const std::time_t when = h.m_Date;
    localtime_r(&when, &date);
    w.Text("   网名:" + h.m_Name);
    w.Text("   计算日期:" + Format("%4d-%.2d-%.2d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday));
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
            w.Text(StatisticsLine("[边长统计结果]",
                                  {Format("总边长：%.4f", doc.m_TotalSide), Format("平均边长：%.4f", doc.m_MeanSide),
                                   Format("最小边长：%.4f", doc.m_MinSide), Format("最大边长：%.4f", doc.m_MaxSide)}));
            w.Paragraphs();
        }
        if (doc.m_MaxAngle > 0) {
            w.Text(StatisticsLine("[角度统计结果]", {"控制网中最小角度：" + FormatDms(doc.m_MinAngle, 4),
                                                   "最大角度：" + FormatDms(doc.m_MaxAngle, 4)}));
            w.Paragraphs();
        }
        w.Text("4、控制网中最大误差情况\n");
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
        TypeKnownHeights(w, doc);
    }
    w.Paragraphs(2);
}

// The closure report, when the misclosures were computed (as the printed report, which has no closure
// pages without them): its title, then its lines, each condition's lines from its serial number to its
// rule of "=" kept on one page (as in print), the rule across the text width.
void TypeClosureReport(CTyper& w, const CBreskDoc& doc) {
    if (doc.m_ClosureLines.empty()) return;
    w.Paragraphs(4);
    w.Align(true);
    w.Bold(true);
    w.Text("闭合差统计报告");
    w.KeepWithNext(true);
    w.Paragraphs(2);
    w.Align(false);
    w.Bold(false);
    for (const std::string& p : ClosureParagraphs(doc.m_ClosureLines)) {
        const bool rule = ClosureRule(p);
        w.Text(p);
        w.KeepWithNext(!rule);
        if (rule) w.FullWidth();
        w.Paragraphs();
    }
    w.KeepWithNext(false);
}

// Types a table of the report: its caption, then the table with its header and a row of texts for every
// row of `rows`, each a step of the progress from *done on; the column widths from `widths` on, widened
// for the texts. Every table but the first begins with three paragraphs more at the end of the document.
// False when the user stopped it.
template <class Row, class Texts>
bool TypeTable(CTyper& w, bool first, const std::string& caption, const std::vector<std::string>& header,
               const std::vector<Row>& rows, const std::vector<double>& widths, Texts texts, CProgress& progress,
               long long& done) {
    if (rows.empty()) return true;
    if (!first) w.Paragraphs(3);
    // The caption and the empty paragraph under it go with the table onto its page.
    w.Text(caption);
    w.KeepWithNext(true);
    w.Paragraphs(2);
    CWordTable& table = w.Table(header);
    table.rows.reserve(rows.size() + 1);
    for (const Row& r : rows) {
        table.rows.push_back(texts(r));
        if (!progress.Step(++done)) return false;
    }
    table.widths = bresk::FitColumnWidths(widths, table.rows, kBodyPointSize);
    return true;
}

// Types the report's tables in their order, each with the texts it writes; the direction table is the
// first. Their rows are the steps of one progress. False when the user stopped it.
bool TypeTables(CTyper& w, const CBreskDoc& doc, const CReportTables& t) {
    // The tables that are switched on, each with its rows and how it is typed.
    std::vector<std::pair<long long, std::function<bool(CProgress&, long long&)>>> jobs;
    const auto add = [&](bool first, const std::string& caption, std::vector<std::string> header, const auto& rows,
                         std::vector<double> widths, auto texts) {
        jobs.emplace_back(static_cast<long long>(rows.size()), [&w, first, caption, header = std::move(header), &rows,
                                                                widths = std::move(widths), texts](CProgress& progress,
                                                                                                   long long& done) {
            return TypeTable(w, first, caption, header, rows, widths, texts, progress, done);
        });
    };
    const auto table = [&](int kind, const char* caption, std::vector<std::string> header, const auto& rows,
                           auto texts) {
        add(kind == SECTION_DIRECTIONS, caption, std::move(header), rows, WordTableWidths(kind), texts);
    };
    using Texts = std::vector<std::string>;
    if (g_Obserchk) {
        table(SECTION_DIRECTIONS, "[方向观测成果表]", {"测站", "照准", "方向值(dms)", "改正数(s)", "平差后值(dms)", "备注"},
              t.m_DirectionRows, [](const CDirectionRow& r) {
                  return Texts{r.m_Station, r.m_Target, r.m_Direction, r.m_Correction, r.m_Result, r.m_Remark};
              });
        table(SECTION_DISTANCES, "[距离观测成果表]", {"测站", "照准", "距离(m)", "改正数(m)", "平差后值(m)", "方位角(dms)"},
              t.m_DistanceRows, [](const CDistanceRow& r) {
                  return Texts{r.m_Station, r.m_Target, r.m_Distance, r.m_Correction, r.m_Result, r.m_Azimuth};
              });
        table(SECTION_TRIG_HEIGHTS, "[三角高程观测成果表]",
              {"测站", "照准", "距离(m)", "垂直角(dms)", "仪器高(m)", "觇标高(m)"}, t.m_TrigHeightRows,
              [](const CTrigHeightRow& r) {
                  return Texts{r.m_Station, r.m_Target, r.m_Distance, r.m_VerticalAngle, r.m_InstrumentHeight,
                               r.m_TargetHeight};
              });
        table(SECTION_LEVELLING, "[高差观测成果表]",
              {"测段起点号", "测段终点号", doc.m_LevelMethod == 1 ? "测站数" : "测段距离(m)", "测段高差(m)"},
              t.m_LevelRows, [](const CLevelRow& r) { return Texts{r.m_From, r.m_To, r.m_Length, r.m_HeightDiff}; });
    }
    if (g_Precisionchk) {
        table(SECTION_POINT_ERRORS, "[平面点位误差表]", {"点名", "长轴(m)", "短轴(m)", "长轴方位(dms)", "点位中误差(m)", "备注"},
              t.m_PointErrorRows, [](const CPointErrorRow& r) {
                  return Texts{r.m_Point, r.m_MajorAxis, r.m_MinorAxis, r.m_MajorAzimuth, r.m_PointError, r.m_Remark};
              });
        table(SECTION_HEIGHT_RESULTS, "[高程平差结果表]",
              {"点号", "高差改正数(m)", "改正后高差(m)", "高程中误差(m)", "平差后高程(m)", "备注"}, t.m_HeightResultRows,
              [](const CHeightResultRow& r) {
                  return Texts{r.m_Point, r.m_Correction, r.m_CorrectedDiff, r.m_HeightError, r.m_Height, r.m_Remark};
              });
        table(SECTION_RELATIVE_ERRORS, "[平面点间误差表]",
              {"点名", "点名", "MT(m)", "MD(m)", "D/MD", "T方位", "D距离(m)", "备注"}, t.m_RelativeErrorRows,
              [](const CRelativeErrorRow& r) {
                  return Texts{r.m_From, r.m_To, r.m_MT, r.m_MD, r.m_Ratio, r.m_Azimuth, r.m_Distance, r.m_Remark};
              });
    }
    if (g_Coorchk)
        table(SECTION_CONTROL_POINTS, "[控制点成果表]", {"点名", "X(m)", "Y(m)", "H(m)", "备注"}, t.m_ControlPointRows,
              [](const CControlPointRow& r) { return Texts{r.m_Point, r.m_X, r.m_Y, r.m_H, r.m_Remark}; });
    if (t.m_ShowCustomTables)
        for (const auto& custom : t.m_CustomTables)
            if (custom && custom->m_ColumnCount > 0)
                add(false, custom->m_Title, custom->m_Columns, custom->m_Rows, WordCustomTableWidths(custom->m_ColumnCount),
                    [](const Texts& r) { return r; });

    long long rows = 0, done = 0;
    for (const auto& job : jobs) rows += job.first;
    CProgress progress("正在生成报告文档……", rows, true);
    for (const auto& job : jobs)
        if (!job.second(progress, done)) return false;
    return true;
}

bool FileNameChar(QChar c) { return c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() >= 0x20; }

}  // namespace

bool ClosureRule(std::string_view line) { return line.starts_with("====="); }

std::vector<std::string> ClosureParagraphs(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::string path;  // the pieces of a wrapped path so far
    bool inPath = false;
    for (const std::string& line : lines) {
        if (ClosureRule(line)) {
            if (inPath) out.push_back(path), inPath = false;
            out.push_back(line);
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

bool BuildWordReport(CWordDocument& out, CBreskDoc& doc, const CReportTables& tables) {
    out = CWordDocument{};
    out.face = bresk::InstalledSongFace().toStdString();
    out.pointSize = kBodyPointSize;
    CTyper w(out);
    w.Align(true);
    w.Bold(true);
    w.Text("控 制 网 平 差 报 告");
    w.Paragraphs(2);
    w.Bold(false);
    if (g_Cllectchk) TypeOverview(w, doc);
    w.Align(false);
    if (g_Errorchk) TypeClosureReport(w, doc);
    return TypeTables(w, doc, tables);
}

bresk::WordWrite WriteWordReport(const CWordDocument& report, const std::string& path, std::string* why) {
    CProgress progress("正在写入文件……", report.TableRows(), true);
    return bresk::WriteOdtFile(report, path, [&progress](long long done) { return progress.Step(done); }, why);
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
