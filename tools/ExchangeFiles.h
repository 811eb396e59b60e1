// The exchange files of the Gauss projection and the coordinate transformation calculators (plain C++).
//
// Both are GBK text with CR LF line ends and the same shape: a header line, one line per row of the
// first list, a second header line, one line per row of the second list, no line end after the last
// line. A row's line holds its cells from the name on, each followed by ",", exactly as the cells show
// them; the row numbers are not written.
//
//   Gauss:           [EARTHKNOWNDATA] / name,value,value, ... / [EARTHUNKNOWNDATA] / name,value,value, ...
//   transformation:  [COMMONALITY] / name,oldX,oldY,newX,newY, ... / [TRANSFORM] / name,oldX,oldY,newX,newY, ...
//
// The rows handed over and returned are the cells from the name on (the number column is not part of
// them). Reading accepts LF as well as CR LF and a header in any letter case.
#pragma once
#include "CalcCells.h"
#include "TextFile.h"

#include <string>
#include <vector>

namespace exchange {

struct Tables {
    std::vector<calc::Row> first, second;
};

// The two kinds of file.
struct Format {
    const char* firstHeader;
    const char* secondHeader;
    size_t cells;  // cells per row from the name on: what the lists can take
};
inline constexpr Format kGaussFile{"[EARTHKNOWNDATA]", "[EARTHUNKNOWNDATA]", 3};
inline constexpr Format kTransformFile{"[COMMONALITY]", "[TRANSFORM]", 5};

// Writes the file. Each row gives format.cells cells (missing cells are written empty, cells beyond are
// not written). False when the file could not be written completely; an existing file is then left as
// it was. *lossy (when given) tells whether a character could not be written in GBK (it became '?').
bool WriteExchangeFile(const std::string& path, const Format& format, const Tables& tables, bool* lossy = nullptr);

enum class ReadStatus {
    Ok,
    CannotOpen,  // the file could not be opened
    NotText,     // the file holds binary data (NUL bytes): no text file at all
    NotThisKind, // the first line that is not blank is not the first header, or the file has none:
                 // nothing is to change
};

// The lines of a file whose text the lists do not hold as it stands, so that writing the lists would not
// give them back: each line's number (1-based), in the file's order, and for the first of them (those a
// message shows, CLineNotes) a note saying what became of it (Chinese, quoting the file short); the
// notes of one line are joined by "；".
struct ReadNotes {
    std::vector<int> lines;
    std::vector<std::string> notes;
    bool Empty() const { return lines.empty(); }
};

// Reads the file. The first line that is not blank must be the first header. Then each line up to the
// second header is a row of the first list, and each line after it a row of the second list, to the
// end of the file. Blank lines are skipped wherever they stand, and so is a header line met again. A
// row's line is trimmed of blanks and split at every ","; the pieces go in order into the row's cells,
// the text after the last "," too unless it is empty (a line that lost its trailing comma keeps its
// last value), and pieces beyond format.cells are dropped.
// *readError (when given) tells why a file was CannotOpen (bresk::CannotReadText words it).
// *notes (when given) receives the lines of a file read (Ok) that a write would not give back: a header
// met again, pieces beyond format.cells that hold more than blanks and commas, cells holding a
// character that a write puts as '?' (bytes that were no text of the file's encoding, read as U+FFFD,
// or a character GBK cannot hold), and cells holding a stray CR, which no line of the file can carry
// (saving refuses them until they are mended). Blanks at a line's ends, blank lines, a header's letter
// case and empty pieces at a line's end are not noted: what they held comes back.
ReadStatus ReadExchangeFile(const std::string& path, const Format& format, Tables* tables,
                            bresk::CTextReader::Error* readError = nullptr, ReadNotes* notes = nullptr);

}  // namespace exchange
