#include "ExchangeFiles.h"

#include "Gbk.h"
#include "MessageList.h"
#include "Numbers.h"
#include "TextFile.h"

namespace exchange {

namespace {

void WriteRows(bresk::CTextWriter& out, const std::vector<calc::Row>& rows, size_t cells) {
    for (const calc::Row& row : rows) {
        std::string line = "\n";
        for (size_t c = 0; c < cells; ++c) line += calc::CellText(row, c) + ",";
        out.WriteString(line);
    }
}

// The pieces before each "," and the text after the last one unless it is empty, at most max of them;
// *rest receives the text after the max-th piece's ",", which the row does not take ("" when none).
calc::Row SplitRow(const std::string& line, size_t max, std::string* rest) {
    calc::Row row;
    size_t start = 0;
    for (size_t comma; row.size() < max && (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        row.push_back(line.substr(start, comma - start));
    rest->clear();
    if (row.size() == max) *rest = line.substr(start);
    else if (start < line.size()) row.push_back(line.substr(start));
    return row;
}

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD, what a byte of no text became

// What of a row's line a write would not give back, each as a note: the first cell holding a character
// that a write puts as '?', the first holding a stray CR (a line end inside the cell, which the save
// refuses until it is mended), and the pieces the row did not take.
std::vector<std::string> RowNotes(const calc::Row& row, const std::string& rest, const bresk::CTextReader& in) {
    std::vector<std::string> notes;
    for (const std::string& cell : row) {
        const std::string bad = bresk::FirstNonGbkChar(cell);
        if (bad.empty()) continue;
        const std::string quoted = "“" + bresk::QuotedText(cell) + "”";
        if (in.LineHadBadBytes() && cell.find(kReplacement) != std::string::npos)
            notes.push_back(quoted + "中有不是" + bresk::EncodingName(in.GetEncoding()) + "编码的字节，已换成“" +
                            kReplacement + "”，保存时写为“?”");
        else
            notes.push_back(quoted + "中有GBK编码不能表示的字符“" + bad + "”，保存时写为“?”");
        break;
    }
    for (const std::string& cell : row)
        if (cell.find('\r') != std::string::npos) {
            notes.push_back("“" + bresk::QuotedText(cell) + "”中有换行符，文件中存不下，保存前须改正");
            break;
        }
    if (rest.find_first_not_of(", \t") != std::string::npos)
        notes.push_back("行末多出的字段“" + bresk::QuotedText(rest) + "”没有读入，保存时不保留");
    return notes;
}

bool IsHeader(const std::string& line, const char* header) { return bresk::UpperAscii(bresk::Trim(line)) == header; }

}  // namespace

bool WriteExchangeFile(const std::string& path, const Format& format, const Tables& tables, bool* lossy) {
    bresk::CTextWriter out;
    if (!out.Open(path)) return false;
    out.WriteString(format.firstHeader);
    WriteRows(out, tables.first, format.cells);
    out.WriteString(std::string("\n") + format.secondHeader);
    WriteRows(out, tables.second, format.cells);
    if (lossy) *lossy = out.Lossy();
    return out.Commit();
}

ReadStatus ReadExchangeFile(const std::string& path, const Format& format, Tables* tables,
                            bresk::CTextReader::Error* readError, ReadNotes* notes) {
    bresk::CTextReader in;
    if (!in.Open(path)) {
        if (readError) *readError = in.GetError();
        return in.GetError() == bresk::CTextReader::Error::Binary ? ReadStatus::NotText : ReadStatus::CannotOpen;
    }
    std::string line;
    // The first line that is not blank names the kind of file; the end of the file before it, or another
    // line, means this is no such file.
    bool any = false;
    while ((any = in.ReadLine(line)) && bresk::Trim(line).empty()) {
    }
    if (!any || !IsHeader(line, format.firstHeader)) return ReadStatus::NotThisKind;

    Tables read;
    // A line's notes are joined, so that each line is named once and counted once.
    CLineNotes noted;
    auto note = [&](const std::string& text) { noted.Add(in.LineNumber(), text); };
    // Where CRs end the lines mostly, the header's CR may be the first.
    if (in.LineCutAtCr()) note(bresk::CrCutNote(in));
    std::vector<calc::Row>* list = &read.first;
    bool second = false;  // the second header was met
    std::string rest;
    while (in.ReadLine(line)) {
        if (in.LineCutAtCr()) note(bresk::CrCutNote(in));
        line = bresk::Trim(line);
        if (line.empty()) continue;
        const bool first = IsHeader(line, format.firstHeader);
        if (first || IsHeader(line, format.secondHeader)) {
            // The write puts each header once, in its place: one met again is not written back.
            if (first || second) note("重复的表头“" + bresk::QuotedText(line) + "”已略过，保存时不保留");
            if (!first) list = &read.second;
            second = second || !first;
            continue;
        }
        list->push_back(SplitRow(line, format.cells, &rest));
        for (const std::string& text : RowNotes(list->back(), rest, in)) note(text);
    }
    *tables = std::move(read);
    noted.Finish();
    if (notes) *notes = {noted.Lines(), noted.Notes()};
    return ReadStatus::Ok;
}

}  // namespace exchange
