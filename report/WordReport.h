// The adjustment report as a word-processor document (成果/输出到WORD).
//
// The document is typed in the order a surveyor reads the report: the centred bold title, the overview
// of the network (header fields, grade lines, side and angle statistics, maximum errors, the height
// unit-weight error and the known heights), the closure report, then every table of the report that is
// switched on and has rows, each with its caption, ruled, with fixed column widths in points (widened
// where a number or a heading needs more) and a bold centred header row on every page, and last the
// user-defined tables. The switches of the report settings decide what is written. The result is saved
// as OpenDocument text (WordDocument.h), which every desktop word processor opens.
#pragma once
#include "WordDocument.h"

#include <string>
#include <string_view>
#include <vector>

class CBreskDoc;
struct CReportTables;

// Whether a closure line is the rule (beginning with "=====") that ends a condition's lines.
bool ClosureRule(std::string_view line);
// The closure report's lines as the document's paragraphs, in order. A path wrapped over several lines
// (from a line beginning "路径：[" that does not end with "]" to the next line that does) becomes one
// paragraph of its pieces without their leading and trailing blanks, joined without separators; a path
// still open when a rule or the last line comes is written as it stands. Any other line ending with "]"
// (blanks after it aside) is written without its leading and trailing blanks. Every other line, the
// rules and the braced quadrilateral's one-line "路径:" among them, is written unchanged.
std::vector<std::string> ClosureParagraphs(const std::vector<std::string>& lines);

// Widths of the columns of a report table in the document, in points. kind is a report section kind
// (SECTION_DIRECTIONS .. SECTION_CONTROL_POINTS).
std::vector<double> WordTableWidths(int kind);
// Widths of a user-defined table: 450 points shared equally by its columns.
std::vector<double> WordCustomTableWidths(int columns);

// Types the report into `out` (emptied first) from the document and the report's row tables, in the
// Song face this machine has (InstalledSongFace) at 五号 (10.5 points). When a plane result exists the network's side and angle
// statistics are computed first (CBreskDoc::ComputeSideAngleStatistics). The tables' rows go through a
// progress window ("正在生成报告文档……") in which the user may stop the work: false then, and `out`
// holds part of the report.
bool BuildWordReport(bresk::CWordDocument& out, CBreskDoc& doc, const CReportTables& tables);

// Writes the report as an OpenDocument text file through a progress window ("正在写入文件……") that
// counts its table rows and in which the user may stop the writing. Neither a stop nor a failure leaves
// a file behind or touches a file already at the path; on a failure *why is a sentence for the user.
bresk::WordWrite WriteWordReport(const bresk::CWordDocument& report, const std::string& path, std::string* why = nullptr);

// The file the save dialog offers: the network name (or else the project file's name, or else
// "平差报告") with ".odt", in the project file's folder. Characters a file name cannot hold become "_".
std::string DefaultWordReportPath(const CBreskDoc& doc);
