// Line-oriented text files, as the system's project, table and exchange files are.
//
// Files are written in GBK with CR LF line ends. Readers accept CR LF and LF line ends and decode each line
// to UTF-8; besides GBK they recognise files that another editor saved as UTF-8 (with or without a
// byte-order mark) or as UTF-16 with a byte-order mark. A writer writes into a temporary file beside the
// target and replaces the target only when everything was written, so a failed write never destroys an
// existing file; the replaced file keeps its permissions, and a symbolic link stays a link to the file
// it names.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace bresk {

class CTextReader {
public:
    enum class Encoding { Gbk, Utf8, Utf16LE, Utf16BE };
    enum class Error {
        None,
        CannotOpen,  // missing or not readable
        Folder,      // the path names a folder
        NotAFile,    // a device, a pipe or a socket
        Binary,      // NUL bytes (or NUL characters in UTF-16): not a text file
    };

    CTextReader() = default;
    explicit CTextReader(const std::string& path) { Open(path); }
    ~CTextReader();
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;

    // Opens the file and decides its encoding from the whole content: a byte-order mark decides; otherwise
    // the file is UTF-8 when all of it is well-formed UTF-8 and it holds a sequence of three or more bytes
    // (every Chinese character in UTF-8 is one). Plain ASCII, and GBK that merely happens to be
    // well-formed UTF-8 (such as "水准", CB AE D7 BC: two-byte sequences only), stay GBK. False, with
    // GetError() telling why, when the file cannot be read or is no text file.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    void Close();
    Error GetError() const { return error_; }
    Encoding GetEncoding() const { return encoding_; }
    // Starts reading again at the first line.
    void Rewind();

    // Reads the next line without its line end (and without a byte-order mark), decoded to UTF-8.
    // Returns false at the end of the file.
    bool ReadLine(std::string& line);
    // 1-based number of the line ReadLine returned last.
    int LineNumber() const { return lineNo_; }
    // Whether that line held bytes that are not text of the file's encoding; each became U+FFFD.
    bool LineHadBadBytes() const { return badLine_; }

private:
    bool ReadRaw(std::string& raw);
    std::FILE* file_ = nullptr;
    long dataStart_ = 0;
    int lineNo_ = 0;
    bool badLine_ = false;
    Encoding encoding_ = Encoding::Gbk;
    Error error_ = Error::None;
};

class CTextWriter {
public:
    enum class Error {
        None,
        ReadOnly,     // the existing file may not be written
        Folder,       // the path names a folder
        NotAFile,     // the path names a device, a pipe or a socket
        NoFolder,     // the folder of the file does not exist
        BadPath,      // the path cannot be followed (a loop of symbolic links)
        NoTempFile,   // no temporary file can be made beside the target
        WriteFailed,  // writing the temporary file failed (a full disk)
        ReplaceFailed,
    };

    CTextWriter() = default;
    explicit CTextWriter(const std::string& path) { Open(path); }
    ~CTextWriter();  // an unfinished write is discarded; the target stays as it was
    CTextWriter(const CTextWriter&) = delete;
    CTextWriter& operator=(const CTextWriter&) = delete;

    // Starts writing path. A symbolic link is followed to the file it names, which is the one replaced.
    // False (GetError() says why) when the target may not be written or no temporary file can be made
    // beside it.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }

    // Writes UTF-8 text; every "\n" in it becomes CR LF on disk (as text-mode files on the original
    // platform did). Characters that GBK cannot hold are written as '?'.
    void WriteString(std::string_view text);
    // Writes the text and a line end.
    void WriteLine(std::string_view text);
    // Writes bytes as they are, without encoding or line-end conversion: binary files share the safe
    // replacement of the target.
    void WriteBytes(std::string_view bytes);

    // Finishes the file and puts it in place of the target, with the target's permissions when it
    // existed. False when anything failed; the target is then unchanged.
    bool Commit();
    // Drops what was written.
    void Discard();

    // Whether a character could not be encoded in GBK so far.
    bool Lossy() const { return lossy_; }
    Error GetError() const { return error_; }
    // Why the last Open or Commit failed, as a sentence for the user (Chinese); "" when nothing failed.
    std::string ErrorText() const;

private:
    void Fail(Error error, int err);
    std::FILE* file_ = nullptr;
    std::string target_, tmp_;
    bool failed_ = false;
    bool lossy_ = false;
    Error error_ = Error::None;
    int errno_ = 0;
};

}  // namespace bresk
