// Line-oriented GBK text files, as the system's project, table and exchange files are.
//
// Readers decode each line from GBK to UTF-8 and accept CR LF and LF line ends. Writers encode UTF-8 to
// GBK and end every line with CR LF. A writer writes into a temporary file beside the target and
// replaces the target only when everything was written, so a failed write never destroys an existing file.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace bresk {

class CTextReader {
public:
    CTextReader() = default;
    explicit CTextReader(const std::string& path) { Open(path); }
    ~CTextReader();
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    void Close();

    // Reads the next line without its line end, decoded to UTF-8. Returns false at the end of the file.
    bool ReadLine(std::string& line);
    // 1-based number of the line ReadLine returned last.
    int LineNumber() const { return lineNo_; }

private:
    std::FILE* file_ = nullptr;
    int lineNo_ = 0;
};

class CTextWriter {
public:
    CTextWriter() = default;
    explicit CTextWriter(const std::string& path) { Open(path); }
    ~CTextWriter();  // an unfinished write is discarded; the target stays as it was
    CTextWriter(const CTextWriter&) = delete;
    CTextWriter& operator=(const CTextWriter&) = delete;

    // Starts writing path; false when the temporary file beside it cannot be created.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }

    // Writes UTF-8 text; every "\n" in it becomes CR LF on disk (as text-mode files on the original
    // platform did). Characters that GBK cannot hold are written as '?'.
    void WriteString(std::string_view text);
    // Writes the text and a line end.
    void WriteLine(std::string_view text);

    // Finishes the file and puts it in place of the target. False when anything failed; the target is
    // then unchanged.
    bool Commit();
    // Drops what was written.
    void Discard();

    // Whether a character could not be encoded in GBK so far.
    bool Lossy() const { return lossy_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_, tmp_;
    bool failed_ = false;
    bool lossy_ = false;
};

}  // namespace bresk
