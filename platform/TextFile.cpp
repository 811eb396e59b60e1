#include "TextFile.h"

#include "Gbk.h"
#include "Numbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <random>
#include <vector>

namespace bresk {
namespace {

std::string DirName(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links of the last path component to the file they name, which need not exist yet.
// False (errno ELOOP) after 40 links, as the kernel counts.
bool ResolveLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n < 0) return true;  // cannot be read as a link: the path is taken as it is
        std::string link(buf.data(), static_cast<size_t>(n));
        path = link.front() == '/' ? link : DirName(path) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

std::string Reason(int err) {
    switch (err) {
    case EACCES:
    case EPERM: return "没有写入权限";
    case EROFS: return "文件系统是只读的";
    case ENOSPC: return "磁盘空间不足";
    case EDQUOT: return "超出磁盘配额";
    case EFBIG: return "文件超过了系统允许的大小";
    case ENAMETOOLONG: return "文件名太长";
    case EISDIR: return "已有同名的文件夹";
    case ELOOP: return "符号链接太多";
    case ENOENT: return "文件夹不存在";
    case EIO: return "磁盘读写错误";
    case 0: return "原因不明";
    default: return "错误代码 " + std::to_string(err);
    }
}

// Reads the whole regular file open at fd, whose size fstat gave. ReadFailed on an error of the disk,
// Changed when the file turns out shorter or longer than that size (another program writing it).
CTextReader::Error ReadWhole(int fd, size_t size, std::string& bytes) {
    bytes.assign(size + 1, '\0');  // one byte more, to see a file that grew
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return CTextReader::Error::ReadFailed;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(std::min(got, size));
    return got == size ? CTextReader::Error::None : CTextReader::Error::Changed;
}

// Writes all bytes to fd; false with errno set when the system refuses some of them.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A name for the temporary file beside target that no file has yet: the target's name, six random
// letters or digits and ".part~", cut to what the file system allows.
std::string TempName(const std::string& dir, const std::string& base, std::random_device& random) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string tag = ".";
    for (int i = 0; i < 6; ++i) tag += kLetters[random() % (sizeof kLetters - 1)];
    tag += ".part~";
    return dir + "/" + base.substr(0, NAME_MAX - tag.size()) + tag;
}

// The bytes WriteString puts on disk for UTF-8 text: CR LF line ends, GBK.
std::string GbkFileBytes(std::string_view text, bool* lossy) {
    std::string crlf;
    crlf.reserve(text.size() + 8);
    for (char ch : text) {
        if (ch == '\n') crlf += "\r\n";
        else crlf += ch;
    }
    return Utf8ToGbk(crlf, lossy);
}

// Whether GBK bytes written as they are would be read back as GBK.
bool ReadsBackAsGbk(std::string_view gbk) { return CTextReader::Detect(gbk) == CTextReader::Encoding::Gbk; }

}  // namespace

// ---- reader ----

void CTextReader::Close() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    open_ = false;
    pos_ = dataStart_ = 0;
}

bool CTextReader::Open(const std::string& path) {
    Close();
    error_ = Error::None;
    encoding_ = Encoding::Gbk;
    // Not blocking: a pipe without a writer would otherwise hold the program here.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        const bool other = stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);  // a socket, say
        error_ = !other ? Error::CannotOpen : S_ISDIR(st.st_mode) ? Error::Folder : Error::NotAFile;
        return false;
    }
    struct stat st;
    std::string bytes;
    if (fstat(fd, &st) != 0) error_ = Error::ReadFailed;
    // A device or a pipe may never end.
    else if (!S_ISREG(st.st_mode)) error_ = S_ISDIR(st.st_mode) ? Error::Folder : Error::NotAFile;
    else if (static_cast<unsigned long long>(st.st_size) > kMaxBytes) error_ = Error::TooLarge;
    else error_ = ReadWhole(fd, static_cast<size_t>(st.st_size), bytes);
    close(fd);
    return error_ == Error::None && Take(std::move(bytes));
}

bool CTextReader::OpenBytes(std::string bytes) {
    Close();
    error_ = bytes.size() > kMaxBytes ? Error::TooLarge : Error::None;
    encoding_ = Encoding::Gbk;
    return error_ == Error::None && Take(std::move(bytes));
}

bool CTextReader::Take(std::string bytes) {
    encoding_ = Detect(bytes, &error_, &dataStart_);
    if (error_ != Error::None) return false;
    bytes_ = std::move(bytes);
    // CRs before an LF are all its line end (CR CR LF is what a second conversion makes of CR LF), as are
    // CRs that end the file. A CR followed by neither ends a line where the file uses CRs alone as line
    // ends: where they recur (an old Macintosh file, or one that mixes such lines with others) or are the
    // only line ends; not where one stands alone among LF line ends, a stray character of its line. (No
    // GBK or UTF-8 byte of a character is CR or LF.)
    const size_t step = Step();
    long long lf = 0, crAlone = 0, crRuns = 0;
    crBreaks_ = 0;
    // CRs that end the file are one line end of that kind.
    auto crs = [&](size_t i) {
        const size_t after = AfterCrs(i);
        if (after == bytes_.size()) {
            ++crAlone;
            ++crRuns;
        } else if (!(after + step <= bytes_.size() && Unit(after) == '\n')) {
            crBreaks_ += static_cast<long long>((after - i) / step);
            ++crRuns;
        }
        return after;
    };
    if (step == 1) {
        // Bytes: the LFs counted at once, the runs of CRs found by memchr.
        lf = std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(dataStart_), bytes_.end(), '\n');
        for (size_t i = bytes_.find('\r', dataStart_); i != std::string::npos;) i = bytes_.find('\r', crs(i));
    } else {
        for (size_t i = dataStart_; i + step <= bytes_.size();) {
            const unsigned u = Unit(i);
            if (u == '\r') {
                i = crs(i);
                continue;
            }
            if (u == '\n') ++lf;
            i += step;
        }
    }
    crAlone += crBreaks_;
    crEndsLines_ = crAlone > lf || crAlone >= 2;
    // Where the file's lines end in LF at least as often as at CRs alone (a run of them counting once, as
    // one place where the text was broken), such a CR cut the line it stands in. Where they end mostly
    // so, and in LF too, each such CR is taken as a line end, as in a file of CR line ends, and said once.
    // A file whose lines all end in CR alone is read line by line as it was written, without a word.
    crCuts_ = crEndsLines_ && lf > 0 && lf >= crRuns;
    crMixed_ = crEndsLines_ && lf > 0 && !crCuts_ && crBreaks_ > 0;
    noteCrEnds_ = crCuts_ || crMixed_;
    open_ = true;
    Rewind();
    return true;
}

unsigned CTextReader::Unit(size_t i) const {
    const unsigned a = static_cast<unsigned char>(bytes_[i]);
    if (encoding_ == Encoding::Utf16LE) return static_cast<unsigned>(static_cast<unsigned char>(bytes_[i + 1])) << 8 | a;
    if (encoding_ == Encoding::Utf16BE) return a << 8 | static_cast<unsigned char>(bytes_[i + 1]);
    return a;
}

size_t CTextReader::AfterCrs(size_t i) const {
    while (i + Step() <= bytes_.size() && Unit(i) == '\r') i += Step();
    return i;
}

CTextReader::Encoding CTextReader::Detect(std::string_view bytes, Error* error, size_t* dataStart) {
    auto result = [&](Encoding e, size_t start, Error err = Error::None) {
        if (error) *error = err;
        if (dataStart) *dataStart = start;
        return e;
    };
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && (at(0) == 0xFF || at(0) == 0xFE) && at(1) == (at(0) ^ 0x01)) {
        // UTF-16: a NUL character makes it no text file.
        const Encoding e = at(0) == 0xFF ? Encoding::Utf16LE : Encoding::Utf16BE;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            if (at(i) == 0 && at(i + 1) == 0) return result(e, 2, Error::Binary);
        return result(e, 2);
    }
    // UTF-8 with its byte-order mark: NUL bytes make it no text file, as in any other file.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return result(Encoding::Utf8, 3, bytes.find('\0', 3) == std::string_view::npos ? Error::None : Error::Binary);

    // NUL bytes make it no text file. When they stand only in even or only in odd places, and often, the
    // file is most likely UTF-16 that lost its byte-order mark (every ASCII character has a NUL byte).
    size_t nulEven = 0, nulOdd = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (at(i) == 0) ++(i % 2 ? nulOdd : nulEven);
    if (nulEven + nulOdd > 0) {
        const bool utf16 = (nulEven == 0 || nulOdd == 0) && (nulEven + nulOdd) * 4 >= bytes.size() / 2;
        return result(Encoding::Gbk, 0, utf16 ? Error::Utf16NoBom : Error::Binary);
    }

    CTextWriter::SavedAsTally tally;
    tally.AddBytes(bytes);
    return result(tally.TakenForUtf8() ? Encoding::Utf8 : Encoding::Gbk, 0);
}

void CTextReader::Rewind() {
    lineNo_ = 0;
    crRunEnd_ = 0;
    continued_ = endedAtCr_ = named_ = mixedNamed_ = false;
    cutsInLine_ = 0;
    badLine_ = badAny_ = false;
    pos_ = dataStart_;
}

bool CTextReader::ReadLine(std::string& line) {
    line.clear();
    badLine_ = false;
    if (!open_ || pos_ >= bytes_.size()) return false;
    // The line ends at an LF with the CRs before it, at CRs that end the file, and at a CR followed by
    // neither where such CRs end lines (see Take); otherwise that CR is a stray character of the line. A
    // lone last byte of UTF-16 counts as the end of the file; it stays in the line, and decoding marks it.
    const size_t step = Step(), size = bytes_.size();
    size_t end = pos_, next = size;
    for (;;) {
        if (step == 1) {
            // A plain loop: find_first_of asks memchr about its two characters for every byte.
            const char* const data = bytes_.data();
            while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
        } else {
            while (end + step <= size && Unit(end) != '\n' && Unit(end) != '\r') end += step;
            if (end + step > size) end = size;
        }
        if (end == size) break;
        if (Unit(end) == '\n') {
            next = end + step;
            break;
        }
        // A run of CRs followed by other text is measured once, not again at each of its CRs.
        const size_t after = end < crRunEnd_ ? crRunEnd_ : AfterCrs(end);
        if (after == size || (after + step <= size && Unit(after) == '\n')) {
            next = std::min(size, after + step);
            break;
        }
        crRunEnd_ = after;
        if (crEndsLines_) {
            next = end + step;
            break;
        }
        end = after;  // stray CRs
    }
    const size_t start = pos_;
    const std::string_view raw = std::string_view(bytes_).substr(start, end - start);
    pos_ = next;
    line = Decode(raw, &badLine_);
    badAny_ = badAny_ || badLine_;
    ++lineNo_;
    if (noteCrEnds_) NoteCrLineEnd(start, end, next);
    return true;
}

void CTextReader::NoteCrLineEnd(size_t start, size_t end, size_t next) {
    // The line ended at a CR followed by other text (not at CRs before an LF, nor at the end of the file).
    const size_t step = Step();
    endedAtCr_ = next == end + step && next < bytes_.size() && Unit(end) == '\r';
    crLineStart_ = start;
    crAt_ = end;
    if (crMixed_) {
        named_ = endedAtCr_ && !mixedNamed_;
        mixedNamed_ = mixedNamed_ || named_;
        return;
    }
    // Where CRs cut lines, the next piece goes on under this one's number; the first piece of a line is
    // named, with the places that cut the line, however many pieces follow.
    if (continued_) --lineNo_;
    named_ = endedAtCr_ && !continued_;
    cutsInLine_ = named_ ? CrRunsToLf(end) : 0;
    continued_ = endedAtCr_;
}

int CTextReader::CrRunsToLf(size_t from) const {
    const size_t step = Step(), size = bytes_.size();
    int runs = 0;
    for (size_t i = from; i + step <= size;) {
        const unsigned u = Unit(i);
        if (u == '\n') break;
        if (u != '\r') {
            i += step;
            continue;
        }
        i = AfterCrs(i);
        if (i + step > size || Unit(i) == '\n') break;  // CRs of the line end
        if (runs < INT_MAX) ++runs;
    }
    return runs;
}

std::string CTextReader::Decode(std::string_view raw, bool* bad) const {
    if (Step() == 2) return Utf16ToUtf8(raw, encoding_ == Encoding::Utf16BE, bad);
    return encoding_ == Encoding::Gbk ? GbkToUtf8(raw, bad) : SanitizeUtf8(raw, bad);
}

std::string CTextReader::CrContext() const {
    if (!endedAtCr_) return {};
    // Characters shown before the CRs (the start of a line of points or observations, with its names,
    // mostly) and after them.
    constexpr size_t kBefore = 32, kAround = 20;
    const size_t step = Step(), cr = crAt_;
    bool bad = false;
    const std::string line = Decode(std::string_view(bytes_).substr(crLineStart_, cr - crLineStart_), &bad);
    // The end of the line: its last kBefore characters (UTF-8 lead bytes counted from the back).
    size_t from = line.size(), chars = 0;
    while (from > 0 && chars < kBefore)
        if ((static_cast<unsigned char>(line[--from]) & 0xC0) != 0x80) ++chars;
    std::string shown = (from > 0 ? "…" : "") + QuotedText(std::string_view(line).substr(from));
    // The run of CRs, shown as QuotedText shows a CR, at most three of them.
    const size_t runEnd = AfterCrs(cr), run = (runEnd - cr) / step;
    for (size_t i = 0; i < std::min<size_t>(run, 3); ++i) shown += "\\r";
    if (run > 3) shown += "…";
    // The start of what follows, to the next line end: at most four bytes a character are decoded.
    size_t stop = runEnd;
    const size_t window = std::min(bytes_.size(), runEnd + (kAround + 1) * 4);
    while (stop + step <= window && Unit(stop) != '\r' && Unit(stop) != '\n') stop += step;
    const std::string after = Decode(std::string_view(bytes_).substr(runEnd, stop - runEnd), &bad);
    size_t to = 0;
    chars = 0;
    while (to < after.size() && (chars < kAround || (static_cast<unsigned char>(after[to]) & 0xC0) == 0x80))
        if ((static_cast<unsigned char>(after[to++]) & 0xC0) != 0x80) ++chars;
    shown += QuotedText(std::string_view(after).substr(0, to));
    const bool more = to < after.size() || (stop == window && stop + step <= bytes_.size() &&
                                            Unit(stop) != '\r' && Unit(stop) != '\n');
    if (more) shown += "…";
    return shown;
}

std::string CrCutNote(const CTextReader& in) {
    std::string note = "“" + in.CrContext() + "”中的回车符（CR）被当作行尾，其后的文字作为下一行读入";
    if (const long long ends = in.CrLineEnds(); ends > 0)
        note += Format("；文件的行尾既有换行符（LF），又有更多单独的回车符（CR），这样的回车符共有 %lld 个，都被当作行尾，"
                       "行号也按它们计算",
                       ends);
    else if (const int cuts = in.CrCutsInLine(); cuts > 1)
        note += Format("；这一行中共有 %d 处这样的回车符", cuts);
    return note;
}

std::string QuotedText(std::string_view utf8) {
    std::string shown;
    size_t chars = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {  // a continuation byte of a character
            if (chars <= kQuotedChars) shown += c;
            continue;
        }
        if (++chars > kQuotedChars) continue;
        if (c == '\n') shown += "↵";
        else if (c == '\r') shown += "\\r";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) shown += "□";
        else shown += c;
    }
    if (chars > kQuotedChars) shown += Format("…（共 %zu 个字符）", chars);
    return shown;
}

const char* EncodingName(CTextReader::Encoding encoding) {
    switch (encoding) {
    case CTextReader::Encoding::Gbk: return "GBK";
    case CTextReader::Encoding::Utf8: return "UTF-8";
    case CTextReader::Encoding::Utf16LE:
    case CTextReader::Encoding::Utf16BE: return "UTF-16";
    }
    return "";
}

std::string CannotReadText(const std::string& path, CTextReader::Error error, const std::string& kind,
                           const std::string& verb) {
    const std::string file = "文件“" + path + "”";
    switch (error) {
    case CTextReader::Error::Folder: return "“" + path + "”是一个文件夹，不是" + kind + "，没有" + verb + "。";
    case CTextReader::Error::NotAFile: return "“" + path + "”不是普通文件，不是" + kind + "，没有" + verb + "。";
    case CTextReader::Error::Binary:
        return file + "含有二进制数据，不是文本文件，也就不是" + kind + "，没有" + verb + "。";
    case CTextReader::Error::Utf16NoBom:
        return file + "含有二进制数据，可能是没有字节顺序标记（BOM）的UTF-16编码文本，没有" + verb +
               "。\n可以用文本编辑器把它另存为GBK编码（或带BOM的UTF-8、UTF-16编码）后再" + verb + "。";
    case CTextReader::Error::ReadFailed: return "读取" + file + "时磁盘读写出错，没有" + verb + "。";
    case CTextReader::Error::Changed:
        return file + "在读取时被其他程序改动（变短或变长）了，没有读完整，没有" + verb + "。\n请等其他程序写完后再" +
               verb + "。";
    case CTextReader::Error::TooLarge: return file + "太大（超过 1 GB），不是" + kind + "，没有" + verb + "。";
    case CTextReader::Error::None:
    case CTextReader::Error::CannotOpen: break;
    }
    return "无法" + verb + file + "。\n请检查文件是否存在以及是否有读取权限。";
}

// ---- writer ----

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

CTextWriter::~CTextWriter() { Discard(); }

void CTextWriter::Fail(Error error, int err) {
    error_ = error;
    errno_ = err;
}

bool CTextWriter::Open(const std::string& path) {
    IgnoreFileSizeSignal();
    Discard();
    target_ = path;
    tmp_.clear();
    content_.clear();
    text_ = false;
    lossy_ = false;
    Fail(Error::None, 0);

    if (!ResolveLinks(target_)) {
        Fail(Error::BadPath, errno);
        return false;
    }
    struct stat st;
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        Fail(S_ISDIR(st.st_mode) ? Error::Folder : Error::NotAFile, 0);
        return false;
    }
    // An existing file that may not be written stays untouched, as opening it for writing would fail.
    if (exists && access(target_.c_str(), W_OK) != 0) {
        Fail(errno == EROFS ? Error::ReadOnlyFileSystem : Error::ReadOnly, errno);
        return false;
    }
    const std::string dir = DirName(target_);
    struct stat ds;
    if (stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) {
        Fail(Error::NoFolder, errno);
        return false;
    }

    // The temporary file lies beside the target, so that the final rename stays within one file system.
    // It is created exclusively under a fresh name: a second writer of the same target, or a file the
    // user happens to have given such a name, is never opened by this one. A new file gets the
    // permissions the user's umask gives.
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp_ = TempName(dir, BaseName(target_), random);
        fd = open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Fail(errno == EROFS ? Error::ReadOnlyFileSystem : Error::NoTempFile, errno);
        tmp_.clear();
        return false;
    }
    if (exists) {
        // The new file replaces the old one with its permissions and, where allowed, its owner.
        fchmod(fd, st.st_mode & 07777);
        if (st.st_uid != geteuid() || st.st_gid != getegid())
            if (fchown(fd, st.st_uid, st.st_gid) != 0) fchmod(fd, st.st_mode & 0777);
    }
    fd_ = fd;
    return true;
}

void CTextWriter::WriteString(std::string_view text) {
    if (fd_ < 0) return;
    bool lossy = false;
    content_ += GbkFileBytes(text, &lossy);
    lossy_ = lossy_ || lossy;
    text_ = true;
}

void CTextWriter::WriteBytes(std::string_view bytes) {
    if (fd_ >= 0) content_.append(bytes);
}

void CTextWriter::WriteLine(std::string_view text) {
    WriteString(text);
    WriteString("\n");
}

bool CTextWriter::Commit() {
    if (fd_ < 0) {
        if (error_ == Error::None) Fail(Error::WriteFailed, 0);
        return false;
    }
    // Text that would not read back as GBK reads back whole as UTF-8 with a byte-order mark.
    if (text_ && !ReadsBackAsGbk(content_)) content_ = "\xEF\xBB\xBF" + GbkToUtf8(content_);
    bool ok = true;
    int err = 0;
    auto check = [&](bool step) {
        if (!step && ok) {
            ok = false;
            err = errno;
        }
    };
    check(WriteAll(fd_, content_));
    check(fsync(fd_) == 0);
    check(close(fd_) == 0);
    fd_ = -1;
    content_.clear();
    content_.shrink_to_fit();
    if (!ok) {
        Fail(err == EROFS ? Error::ReadOnlyFileSystem : Error::WriteFailed, err);
        unlink(tmp_.c_str());
        return false;
    }
    if (std::rename(tmp_.c_str(), target_.c_str()) != 0) {
        Fail(Error::ReplaceFailed, errno);
        unlink(tmp_.c_str());
        return false;
    }
    return true;
}

void CTextWriter::SavedAsTally::AddBytes(std::string_view bytes) {
    if (nul_ || !strictUtf8_) return;  // decided: GBK
    if (bytes.find('\0') != std::string_view::npos) {
        nul_ = true;
        return;
    }
    int longest = 1;
    strictUtf8_ = IsStrictUtf8(bytes, &longest);
    longest_ = std::max(longest_, longest);
    if (!strictUtf8_ || longest < 2) return;  // ASCII counts nothing
    bool bad = false;
    GbkToUtf8(bytes, &bad);
    notGbk_ = notGbk_ || bad;
    gbkOutside_ += GbkCharsOutsideGb2312(bytes);
    utf8Outside_ += Utf8CharsOutsideGb2312(bytes);
}

bool CTextWriter::SavedAsTally::TakenForUtf8() const {
    // Both readings are possible only for well-formed UTF-8 holding a sequence of three or more bytes (every
    // Chinese character in UTF-8 is one): then the more likely one decides, GBK when they are alike.
    return !nul_ && strictUtf8_ && longest_ >= 3 && (notGbk_ || gbkOutside_ > utf8Outside_);
}

void CTextWriter::SavedAsTally::Add(std::string_view part) {
    // Only ASCII changes on the way to the file (LF to CR LF), and ASCII but NUL counts nothing.
    if (std::all_of(part.begin(), part.end(), [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; }))
        return;
    AddBytes(Utf8ToGbk(part));
}

CTextWriter::SavedEncoding CTextWriter::SavedAsTally::Result() const {
    return TakenForUtf8() ? SavedEncoding::Utf8WithBom : SavedEncoding::Gbk;
}

void CTextWriter::Discard() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    unlink(tmp_.c_str());
    content_.clear();
}

std::string CTextWriter::ErrorText() const {
    switch (error_) {
    case Error::None: return {};
    case Error::ReadOnly: return "文件是只读的。";
    case Error::ReadOnlyFileSystem:
        return "文件夹“" + DirName(target_) + "”所在的文件系统是只读的（以只读方式挂载），不能在其中保存；"
               "可以另存到其他文件夹。";
    case Error::Folder: return "这是一个文件夹，不是文件。";
    case Error::NotAFile: return "这不是一个普通文件。";
    case Error::NoFolder: return "文件夹“" + DirName(target_) + "”不存在。";
    case Error::BadPath: return "路径中的符号链接太多，找不到要写入的文件。";
    case Error::NoTempFile:
        return "不能在文件夹“" + DirName(target_) + "”中建立临时文件（" + Reason(errno_) +
               "）。保存时先写入同一文件夹中的临时文件，写完后才替换原文件，所以这个文件夹必须可以写入；"
               "可以另存到其他文件夹。";
    case Error::WriteFailed: return "写入时出错（" + Reason(errno_) + "）。";
    case Error::ReplaceFailed: return "不能用写好的新文件替换原文件（" + Reason(errno_) + "）。";
    }
    return {};
}

}  // namespace bresk
