#include "ExchangeFiles.h"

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

// The pieces before each "," and the text after the last one unless it is empty, at most max of them.
calc::Row SplitRow(const std::string& line, size_t max) {
    calc::Row row;
    size_t start = 0;
    for (size_t comma; row.size() < max && (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        row.push_back(line.substr(start, comma - start));
    if (row.size() < max && start < line.size()) row.push_back(line.substr(start));
    return row;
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
                            bresk::CTextReader::Error* readError) {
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
    std::vector<calc::Row>* list = &read.first;
    while (in.ReadLine(line)) {
        line = bresk::Trim(line);
        if (line.empty() || IsHeader(line, format.firstHeader)) continue;
        if (IsHeader(line, format.secondHeader)) {
            list = &read.second;
            continue;
        }
        list->push_back(SplitRow(line, format.cells));
    }
    *tables = std::move(read);
    return ReadStatus::Ok;
}

}  // namespace exchange
