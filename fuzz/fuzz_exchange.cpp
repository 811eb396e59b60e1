// The exchange files of the Gauss projection and the coordinate transformation calculators: the same
// bytes read as either kind, and what was read written out again. A file read without a note is written
// back line for line (blank lines, blanks at line ends, the letter case of a header and empty pieces at
// a line's end aside), with no '?' for a character; a '?' is written only where a note foretold it; and
// what was written reads back without a note as the very lists written.
#include "ExchangeFiles.h"
#include "MessageList.h"
#include "FuzzSupport.h"
#include "Numbers.h"
#include "TextFile.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A line as the comparison takes it: whether it is a header, and its text trimmed, a header's in capitals,
// a row's without the empty pieces and blanks at its end.
using Line = std::pair<bool, std::string>;
Line Normal(const std::string& line, const exchange::Format& format) {
    std::string t = bresk::Trim(line);
    const std::string upper = bresk::UpperAscii(t);
    if (upper == format.firstHeader || upper == format.secondHeader) return {true, upper};
    t.erase(t.find_last_not_of(", \t") + 1);
    return {false, t};
}

// The lines of a file that are not blank, each as Normal gives it.
std::vector<Line> Lines(const std::string& path, const exchange::Format& format) {
    std::vector<Line> lines;
    bresk::CTextReader in(path);
    std::string line;
    while (in.ReadLine(line))
        if (!bresk::Trim(line).empty()) lines.push_back(Normal(line, format));
    return lines;
}

// The rows with the cells a write gives each (empty cells added).
std::vector<calc::Row> Padded(std::vector<calc::Row> rows, size_t cells) {
    for (calc::Row& row : rows) row.resize(std::max(row.size(), cells));
    return rows;
}

// A line break in a cell (a stray CR the file brought): the calculators refuse to save such lists.
bool Unsaveable(const exchange::Tables& t) {
    for (const auto* rows : {&t.first, &t.second})
        for (const calc::Row& row : *rows)
            for (const std::string& cell : row)
                if (cell.find_first_of("\r\n") != std::string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return -1;
    static const std::string path = fuzz::ScratchPath("exchange.txt");
    static const std::string saved = fuzz::ScratchPath("saved.txt");
    fuzz::WriteFile(path, data, size);
    for (const exchange::Format* format : {&exchange::kGaussFile, &exchange::kTransformFile}) {
        exchange::Tables tables;
        exchange::ReadNotes notes;
        if (exchange::ReadExchangeFile(path, *format, &tables, nullptr, &notes) != exchange::ReadStatus::Ok) continue;
        // The texts of the lines a message shows, each with its note, and only the numbers of the others.
        FUZZ_CHECK(notes.notes.size() == std::min(notes.lines.size(), CMessageList::kShownAtMost),
                   "a note for each noted line a message shows", nullptr);
        FUZZ_CHECK(std::none_of(notes.notes.begin(), notes.notes.end(), [](const std::string& n) { return n.empty(); }),
                   "a noted line shown without its note", nullptr);
        FUZZ_CHECK(std::is_sorted(notes.lines.begin(), notes.lines.end()) &&
                       std::adjacent_find(notes.lines.begin(), notes.lines.end()) == notes.lines.end(),
                   "the noted lines not each once and in order", nullptr);
        if (Unsaveable(tables)) continue;
        bool lossy = false;
        if (!exchange::WriteExchangeFile(saved, *format, tables, &lossy)) fuzz::Fail("the lists read were not written");
        FUZZ_CHECK(!lossy || !notes.Empty(), "a '?' written where no line was noted", nullptr);
        if (notes.Empty()) {
            std::vector<Line> read = Lines(path, *format), written = Lines(saved, *format);
            // The write puts the second header even where the file had none.
            const Line second{true, format->secondHeader};
            if (std::find(read.begin(), read.end(), second) == read.end() && !written.empty() && written.back() == second)
                written.pop_back();
            FUZZ_CHECK(read == written, "a file read without a note was not written back line for line", nullptr);
        }
        exchange::Tables again;
        exchange::ReadNotes notesAgain;
        FUZZ_CHECK(exchange::ReadExchangeFile(saved, *format, &again, nullptr, &notesAgain) == exchange::ReadStatus::Ok,
                   "what was written does not read back", nullptr);
        FUZZ_CHECK(notesAgain.Empty(), "what was written reads back with a note", nullptr);
        if (!lossy)
            FUZZ_CHECK(again.first == Padded(tables.first, format->cells) &&
                           again.second == Padded(tables.second, format->cells),
                       "what was written reads back as other lists", nullptr);
    }
    return 0;
}
