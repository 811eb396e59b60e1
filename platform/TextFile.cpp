#include "TextFile.h"

#include "Gbk.h"

#include <unistd.h>

#include <cstdio>

namespace bresk {

CTextReader::~CTextReader() { Close(); }

bool CTextReader::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    lineNo_ = 0;
    return file_ != nullptr;
}

void CTextReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool CTextReader::ReadLine(std::string& line) {
    line.clear();
    if (!file_) return false;
    std::string raw;
    int c;
    bool any = false;
    while ((c = std::fgetc(file_)) != EOF) {
        any = true;
        if (c == '\n') break;
        raw.push_back(static_cast<char>(c));
    }
    if (!any) return false;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    line = GbkToUtf8(raw);
    ++lineNo_;
    return true;
}

CTextWriter::~CTextWriter() { Discard(); }

bool CTextWriter::Open(const std::string& path) {
    Discard();
    path_ = path;
    tmp_ = path + ".part~";
    failed_ = false;
    lossy_ = false;
    // An existing file that may not be written stays untouched, as opening it for writing would fail.
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) return false;
    file_ = std::fopen(tmp_.c_str(), "wb");
    return file_ != nullptr;
}

void CTextWriter::WriteString(std::string_view text) {
    if (!file_) {
        failed_ = true;
        return;
    }
    std::string crlf;
    crlf.reserve(text.size() + 8);
    for (char ch : text) {
        if (ch == '\n') crlf += "\r\n";
        else crlf += ch;
    }
    bool lossy = false;
    std::string gbk = Utf8ToGbk(crlf, &lossy);
    lossy_ = lossy_ || lossy;
    if (!gbk.empty() && std::fwrite(gbk.data(), 1, gbk.size(), file_) != gbk.size()) failed_ = true;
}

void CTextWriter::WriteLine(std::string_view text) {
    WriteString(text);
    WriteString("\n");
}

bool CTextWriter::Commit() {
    if (!file_) return false;
    bool ok = !failed_;
    if (std::fflush(file_) != 0) ok = false;
    if (ok && fsync(fileno(file_)) != 0) ok = false;
    if (std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    if (ok && std::rename(tmp_.c_str(), path_.c_str()) != 0) ok = false;
    if (!ok) std::remove(tmp_.c_str());
    return ok;
}

void CTextWriter::Discard() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(tmp_.c_str());
}

}  // namespace bresk
