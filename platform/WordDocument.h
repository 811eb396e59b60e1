// A document for the desktop's word processor, as one types it: paragraphs of plain and bold text, left-
// aligned or centred, and tables with every cell ruled, fixed column widths in points and a bold,
// centred first row that heads the table on every page; written as an OpenDocument text file (.odt)
// that LibreOffice Writer and Word open.
//
// The file is Chinese text on A4 paper (2 cm margins): every paragraph is set in one face at one size, the
// Western and the Asian text alike, with Chinese (China) as the language of the Asian text, so the word
// processor draws simplified Chinese glyph forms and the digits in that face, whatever the reader's
// locale. The file names its styles once (per table, per column width, one for every cell, one for each
// kind of paragraph), so it grows by little more than the text of each row.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bresk {

struct CWordRun {
    std::string text;  // UTF-8; "\n" breaks the line within the paragraph
    bool bold = false;
};
// A tab stop, in points from the left margin: the text after a tab begins there, or, at a right tab
// stop, ends there.
struct CWordTab {
    double position = 0;
    bool right = false;
};
struct CWordParagraph {
    std::vector<CWordRun> runs;
    bool centred = false;
    bool keepWithNext = false;  // on one page with the paragraph or table that follows
    // The text, one word (a rule of "="), is set on one line across the whole text width: smaller
    // where it would not fit in the widest face (WordTextPoints), and spread out to the right margin.
    bool fullWidth = false;
    std::vector<CWordTab> tabs;
    bool Empty() const;
};
struct CWordTable {
    std::vector<double> widths;  // of the columns, in points
    // Row 0 the header, repeated at the top of every page the table runs over; a row may hold fewer
    // texts than columns.
    std::vector<std::vector<std::string>> rows;
};

struct CWordDocument {
    std::string face = "宋体";  // of every character, Western and Asian
    double pointSize = 10.5;
    std::vector<std::variant<CWordParagraph, CWordTable>> body;
    // The rows of all tables: the steps of writing the document.
    long long TableRows() const;
};

// The width of text on the page (points): A4 less its margins.
double WordTextWidth();

// The width in points of text set on one line at `pointSize`, bold or not, in the widest face a desktop
// may fall back to for Latin text (whose digits are 0.64 em wide, 0.74 em in bold); Chinese 1 em.
double WordTextPoints(std::string_view text, double pointSize, bool bold = false);

// Column widths (points) from `widths` that hold every word of the rows' cells on one line, a word being
// a run of characters other than blanks and Chinese (which wraps between any two characters), and the
// whole of each header text (row 0, bold) on one line, at `pointSize` in the widest face a desktop may
// fall back to (WordTextPoints) with the cells' padding. Narrower columns are widened; when that makes
// the table wider than the text, the columns wider than their words and headers give back their spare
// width, then the columns wider than their headers (their words wrap); when the headers alone do not
// fit, every column is scaled down to the text width.
std::vector<double> FitColumnWidths(const std::vector<double>& widths, const std::vector<std::vector<std::string>>& rows,
                                    double pointSize);

enum class WordWrite { Written, Stopped, Failed };
// Writes `doc` as an OpenDocument text file at path: written complete beside the target, then put in its
// place, so that neither a failure nor a stop ever leaves a partial file or touches a file already there.
// `step` is told the table rows written so far, every row; false from it stops the writing. On Failed,
// *why is a sentence for the user.
WordWrite WriteOdtFile(const CWordDocument& doc, const std::string& path, const std::function<bool(long long)>& step,
                       std::string* why = nullptr);
}  // namespace bresk
