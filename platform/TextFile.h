// Line-oriented text files, as the system's project, table and exchange files are.
//
// Files are written in GBK with CR LF line ends. Readers accept CR LF, LF and CR line ends (CR alone
// as old Macintosh editors wrote them, CR CR LF as a second conversion of CR LF makes it, and any mix of
// them) and decode each line to UTF-8; besides GBK they recognise files that another editor saved as
// UTF-8 (with or without a byte-order mark) or as UTF-16 with a byte-order mark. A file this program
// wrote always reads back as it was written. A writer writes into a temporary file of its own beside the
// target and replaces the target only when everything was written, so a failed write never destroys an
// existing file and two saves to one file at the same time leave one of them whole; the replaced file
// keeps its permissions, and a symbolic link stays a link to the file it names.
#pragma once
#include <cstddef>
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
        Utf16NoBom,  // NUL bytes in every other place only: most likely UTF-16 without a byte-order mark
        ReadFailed,  // the disk reported an error while the file was read
        Changed,     // the file grew or shrank while it was read (another program writing it)
        TooLarge,    // larger than any file of the system could be (kMaxBytes)
    };
    // No text file of the system comes near this size; a larger file is not read into memory.
    static constexpr size_t kMaxBytes = size_t{1} << 30;

    CTextReader() = default;
    explicit CTextReader(const std::string& path) { Open(path); }
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;

    // Reads the whole file and decides its encoding (Detect). False, with GetError() telling why, when the
    // file cannot be read whole or is no text file.
    bool Open(const std::string& path);
    // The same for a file's content already in memory.
    bool OpenBytes(std::string bytes);
    bool IsOpen() const { return open_; }
    void Close();
    Error GetError() const { return error_; }
    Encoding GetEncoding() const { return encoding_; }
    // Whether the file began with a byte-order mark (always so for UTF-16).
    bool HadByteOrderMark() const { return dataStart_ > 0; }
    // Starts reading again at the first line.
    void Rewind();

    // Reads the next line without its line end (and without a byte-order mark), decoded to UTF-8.
    // Returns false at the end of the file. A line ends at LF together with any CRs before it (CR LF, and
    // CR CR LF as a second conversion of CR LF makes it), and at CRs that end the file. In a file where a
    // CR followed by neither recurs (an old Macintosh file, or one whose lines come from files of
    // different line ends), such a CR ends a line too. A single one in the file is part of its line, a
    // stray character that messages show (QuotedText) where it stands.
    bool ReadLine(std::string& line);
    // 1-based number of the line ReadLine returned last, as an editor that ends lines at LF numbers it
    // in a file whose lines end in LF (CR LF): the pieces a CR cuts a line into (LineCutAtCr) share its
    // number. In a file whose lines end mostly in CR alone, every line read counts.
    int LineNumber() const { return lineNo_; }
    // Whether the line ReadLine returned last ended at CRs followed by other text in a file that has LF
    // line ends too: CRs that recur in such a file end lines (see ReadLine), though they may have slipped
    // into the text (a field, a name). False in a file whose lines all end in CR alone, where they are
    // simply its line ends.
    bool LineEndedAtCr() const { return endedAtCr_; }
    // Whether the line ReadLine returned last is one the reader of the file must name, with CrCutNote:
    // - where the file's lines end in LF (CR LF) at least as often as at such CRs, each CR most likely
    //   slipped into the text, and cut the line it stands in: the text after it is read as the next line,
    //   under the same LineNumber(). The first piece of a line so cut is named, once for the whole line
    //   (CrCutsInLine tells how many places CRs cut it; a run of CRs is one place);
    // - where such CRs outnumber the LF line ends (CrLineEnds), the file's lines end mostly in CR and each
    //   of them ends a line, numbered as a line of its own; the first line that ended so is named, once
    //   for the file.
    bool LineCutAtCr() const { return named_; }
    // The text around the CRs at which the line read last ended (LineEndedAtCr), quoted as messages quote
    // text (QuotedText, the CRs shown as "\r"): up to 32 characters of the line before them and 20 of
    // the text after them, "…" where more stands. "" when the line did not end so.
    std::string CrContext() const;
    // CrContext() of a line to name (LineCutAtCr), "" for any other line.
    std::string CrCutContext() const { return named_ ? CrContext() : std::string(); }
    // For a line named where CRs cut lines: how many places CRs cut that line (LF to LF) in all; 0 for
    // any other line.
    int CrCutsInLine() const { return named_ ? cutsInLine_ : 0; }
    // In a file whose lines end mostly in CR alone but in LF too: how many CRs followed by other text
    // were taken as line ends (each CR of a run one); 0 in any other file.
    long long CrLineEnds() const { return crMixed_ ? crBreaks_ : 0; }
    // The file's size in bytes, and how far reading has come (for a progress bar).
    long long Size() const { return static_cast<long long>(bytes_.size()); }
    long long Position() const { return static_cast<long long>(pos_); }
    // Whether that line held bytes that are not text of the file's encoding; each became U+FFFD.
    bool LineHadBadBytes() const { return badLine_; }
    // Whether any line read since the first (or since Rewind) held such bytes. Without them, every text
    // read from a GBK file is GBK text: it can be written back to a GBK file as it was.
    bool HadBadBytes() const { return badAny_; }

    // How a file of these bytes is read. A byte-order mark decides. Otherwise GBK, the system's own
    // encoding, unless reading the file as GBK would be wrong or far less likely than as UTF-8: the bytes
    // are well-formed UTF-8 holding a sequence of three or more bytes (every Chinese character in UTF-8 is
    // one), and read as GBK they either are no GBK or give more characters outside GB2312 than read as
    // UTF-8. So GB2312 text is always GBK, even where it is well-formed UTF-8 (皓坎, F0 A9 BF B2, would
    // be U+29FF2; 水准, CB AE D7 BC, two two-byte sequences), while Chinese typed as UTF-8 gives GBK's
    // rare extension characters or no GBK at all and is UTF-8. Error::Binary or Error::Utf16NoBom when
    // the bytes are no text; *dataStart receives the length of the byte-order mark.
    static Encoding Detect(std::string_view bytes, Error* error = nullptr, size_t* dataStart = nullptr);

private:
    bool Take(std::string bytes);
    // The size in bytes of a code unit, and the code unit (a byte, or a UTF-16 unit) at byte offset i.
    size_t Step() const { return encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE ? 2 : 1; }
    unsigned Unit(size_t i) const;
    // The offset after the CRs that start at offset i.
    size_t AfterCrs(size_t i) const;
    // Bytes of the file's encoding as UTF-8; *bad tells whether any was no text of it.
    std::string Decode(std::string_view raw, bool* bad) const;
    // In a file with LF line ends where CRs end lines too: whether the line read, which began at byte
    // offset start, whose text ended at byte offset end and whose line end ended at next, ended at a CR
    // followed by other text, whether to name it, and its number. Out of line: ReadLine, which runs for
    // every line of every file, stays as lean as it was without it.
    [[gnu::noinline]] void NoteCrLineEnd(size_t start, size_t end, size_t next);
    // How many runs of CRs followed by other text stand between byte offset from and the next LF (or the
    // end of the file).
    int CrRunsToLf(size_t from) const;
    std::string bytes_;
    size_t pos_ = 0, dataStart_ = 0;
    bool open_ = false;
    int lineNo_ = 0;
    bool badLine_ = false;
    bool badAny_ = false;
    bool crEndsLines_ = false;  // a CR followed by neither LF nor the end ends a line (see ReadLine)
    bool crCuts_ = false;       // ... and cuts the line it stands in (LineCutAtCr)
    bool crMixed_ = false;      // ... in a file whose lines end mostly so, and in LF too (CrLineEnds)
    long long crBreaks_ = 0;    // CRs followed by neither LF nor the end
    bool noteCrEnds_ = false;   // crCuts_ or crMixed_: ReadLine has NoteCrLineEnd look at each line
    bool continued_ = false;    // where CRs cut: the line read last ended at such a CR, the next goes on it
    bool endedAtCr_ = false;    // LineEndedAtCr()
    bool named_ = false;        // LineCutAtCr()
    bool mixedNamed_ = false;   // where CRs end lines mostly: the first so ended was named
    int cutsInLine_ = 0;        // CrCutsInLine()
    size_t crLineStart_ = 0, crAt_ = 0;  // where the line read last began, and its CR (CrContext)
    size_t crRunEnd_ = 0;       // the end of the last run of CRs met that other text follows
    Encoding encoding_ = Encoding::Gbk;
    Error error_ = Error::None;
};

// How a message quotes text read from a file (a field, a name, a line), between its own quotation marks:
// at most kQuotedChars characters, then "…" and the length of the whole ("…（共 10485760 个字符）"), so a
// field of megabytes gives a message of one short line; line ends and other control characters are made
// visible (LF "↵", CR "\r", any other "□"), so a stray CR inside a field is seen where it stands.
inline constexpr size_t kQuotedChars = 40;
std::string QuotedText(std::string_view utf8);

// What a reader says of a line that ended at a CR it names (CTextReader::LineCutAtCr), with the text
// around the CR: "“…286.4\r17200,…”中的回车符（CR）被当作行尾，其后的文字作为下一行读入", followed by how many
// places CRs cut the line where more than one did, or, in a file whose lines end mostly in CR, by how
// many CRs ended lines in the whole file. Every reader of the system's files names such a line with it,
// under the line's number.
std::string CrCutNote(const CTextReader& in);

// The name of an encoding as messages give it ("GBK", "UTF-8", "UTF-16").
const char* EncodingName(CTextReader::Encoding encoding);

// Why a file could not be opened for reading, as a sentence for the user (Chinese) that names the file:
// kind is what the caller looked for ("数据文件"), verb what it would have done ("打开").
std::string CannotReadText(const std::string& path, CTextReader::Error error, const std::string& kind,
                           const std::string& verb);

// A file-size limit (ulimit -f) would end the program in the middle of a save with SIGXFSZ. Ignored, the
// write fails with EFBIG instead and the save says so as it does for a full disk. Every writer calls it;
// the application calls it at start too.
void IgnoreFileSizeSignal();

class CTextWriter {
public:
    enum class Error {
        None,
        ReadOnly,     // the existing file may not be written
        Folder,       // the path names a folder
        NotAFile,     // the path names a device, a pipe or a socket
        ReadOnlyFileSystem,  // the file or its folder lies on a file system mounted read-only
        NoFolder,     // the folder of the file does not exist
        BadPath,      // the path cannot be followed (a loop of symbolic links)
        NoTempFile,   // no temporary file can be made beside the target
        WriteFailed,  // writing the temporary file failed (a full disk, a file-size limit)
        ReplaceFailed,
    };

    CTextWriter() = default;
    explicit CTextWriter(const std::string& path) { Open(path); }
    ~CTextWriter();  // an unfinished write is discarded; the target stays as it was
    CTextWriter(const CTextWriter&) = delete;
    CTextWriter& operator=(const CTextWriter&) = delete;

    // Starts writing path. A symbolic link is followed to the file it names, which is the one replaced.
    // The temporary file gets a fresh name of its own, created exclusively, so concurrent writers never
    // share one and no file of the user's is overwritten by it. False (GetError() says why) when the
    // target may not be written or no temporary file can be made beside it.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }

    // Writes UTF-8 text; every "\n" in it becomes CR LF on disk (as text-mode files on the original
    // platform did). Characters that GBK cannot hold are written as '?'.
    void WriteString(std::string_view text);
    // Writes the text and a line end.
    void WriteLine(std::string_view text);
    // Writes bytes as they are, without encoding or line-end conversion: binary files share the safe
    // replacement of the target.
    void WriteBytes(std::string_view bytes);

    // Finishes the file and puts it in place of the target, with the target's permissions when it
    // existed. False when anything failed; the target and the folder are then as they were. Text is
    // saved as SavedAsTally says.
    bool Commit();

    // How a text, given to WriteString as a whole, is saved: in GBK, unless CTextReader would not take its
    // GBK bytes for GBK (GBK's rare characters that happen to form common Chinese in UTF-8); then as UTF-8
    // with a byte-order mark, so that it reads back as written. Commit decides by the same rule, so a
    // reader can tell the user what the next save of a file will do, and without the text in memory:
    // ASCII but NUL does not sway the choice, so the parts of the text that may hold other characters
    // (the names and header texts of a project file), added one by one, give the text's answer as long as
    // ASCII stands between them in the text.
    enum class SavedEncoding { Gbk, Utf8WithBom };
    class SavedAsTally {
    public:
        // Adds one part of the text (UTF-8).
        void Add(std::string_view part);
        SavedEncoding Result() const;

    private:
        friend class CTextReader;
        // What decides between GBK and UTF-8 for bytes without NUL and without a byte-order mark
        // (CTextReader::Detect), gathered over the bytes of one or more parts. Parts add up as their whole
        // does when ASCII stands between them: then no UTF-8 sequence and no GBK character spans two.
        void AddBytes(std::string_view bytes);
        bool TakenForUtf8() const;
        bool nul_ = false;  // NUL bytes: no text file at all, and refused as GBK
        bool strictUtf8_ = true;
        int longest_ = 1;
        bool notGbk_ = false;
        long long gbkOutside_ = 0, utf8Outside_ = 0;
    };
    // Drops what was written.
    void Discard();

    // Whether a character could not be encoded in GBK so far.
    bool Lossy() const { return lossy_; }
    Error GetError() const { return error_; }
    // Why the last Open or Commit failed, as a sentence for the user (Chinese); "" when nothing failed.
    std::string ErrorText() const;

    // The temporary file's name while the writer is open (for tests).
    const std::string& TempPath() const { return tmp_; }

private:
    void Fail(Error error, int err);
    int fd_ = -1;
    std::string target_, tmp_;
    std::string content_;  // what was written, put into the temporary file by Commit
    bool text_ = false;    // content_ holds text written by WriteString
    bool lossy_ = false;
    Error error_ = Error::None;
    int errno_ = 0;
};

}  // namespace bresk
