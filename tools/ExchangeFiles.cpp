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

// The pieces before each ",", at most max of them.
calc::Row SplitRow(const std::string& line, size_t max) {
    calc::Row row;
    size_t start = 0;
    for (size_t comma; row.size() < max && (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        row.push_back(line.substr(start, comma - start));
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

ReadStatus ReadExchangeFile(const std::string& path, const Format& format, Tables* tables) {
    bresk::CTextReader in;
    if (!in.Open(path)) return ReadStatus::CannotOpen;
    std::string line;
    // The first line that is not empty names the kind of file; the end of the file before it, or another
    // line, means this is no such file.
    bool any = false;
    while ((any = in.ReadLine(line)) && bresk::Trim(line).empty()) {
    }
    if (!any || !IsHeader(line, format.firstHeader)) return ReadStatus::NotThisKind;

    Tables read;
    // First list: up to the second header, an empty line or the end of the file.
    bool more = in.ReadLine(line);
    line = bresk::Trim(line);
    while (more && !line.empty() && !IsHeader(line, format.secondHeader)) {
        read.first.push_back(SplitRow(line, format.cells));
        more = in.ReadLine(line);
        line = bresk::Trim(line);
    }
    // After an empty line, the second header may still follow (after more empty lines); a file without it
    // goes on with the second list's rows.
    while (more && line.empty()) {
        more = in.ReadLine(line);
        line = bresk::Trim(line);
    }
    if (more && IsHeader(line, format.secondHeader)) {
        more = in.ReadLine(line);
        line = bresk::Trim(line);
    }
    // Second list: up to an empty line or the end of the file.
    while (more && !line.empty()) {
        read.second.push_back(SplitRow(line, format.cells));
        more = in.ReadLine(line);
        line = bresk::Trim(line);
    }
    *tables = std::move(read);
    return ReadStatus::Ok;
}

}  // namespace exchange
