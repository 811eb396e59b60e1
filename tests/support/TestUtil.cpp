/*
 * Gives tests a temporary folder that removes itself, byte-exact file reads and writes, and GBK
 * files written from UTF-8 text. It also reports the first line where two outputs part.
 */
#include "TestUtil.h"

#include "Gbk.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testutil {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bresk-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place, so tmpl then names the folder it made.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void WriteGbkText(const std::string& path, const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') crlf += "\r\n";
        else crlf += c;
    }
    WriteBytes(path, bresk::Utf8ToGbk(crlf));
}

std::string SourcePath(const std::string& relative) { return std::string(BRESK_SOURCE_DIR) + "/" + relative; }

bool WriteExampleChanged(const std::string& name, const std::string& from, const std::string& to,
                         const std::string& path) {
    // Decoded so that from and to, given in UTF-8, can match; line ends stay as the example has
    // them.
    std::string text = bresk::GbkToUtf8(ReadBytes(SourcePath("examples/" + name + ".txt")));
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    WriteBytes(path, bresk::Utf8ToGbk(text));
    return true;
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return std::string();
    size_t at = 0, line = 1;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        if (expected[at++] == '\n') ++line;
    auto lineOf = [&](const std::string& bytes) {
        const size_t begin = bytes.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
        const size_t end = bytes.find('\n', at);
        const std::string text = bresk::GbkToUtf8(bytes.substr(from, end == std::string::npos ? end : end + 1 - from));
        std::string shown;
        for (char c : text) shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
        return "\"" + shown + "\"";
    };
    return "line " + std::to_string(line) + ": expected " + lineOf(expected) + ", got " + lineOf(actual);
}

}  // namespace testutil
