#include "TextFile.h"

#include "Gbk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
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
    case EROFS: return "磁盘是只读的";
    case ENOSPC: return "磁盘空间不足";
    case EDQUOT: return "超出磁盘配额";
    case ENAMETOOLONG: return "文件名太长";
    case EISDIR: return "已有同名的文件夹";
    case ELOOP: return "符号链接太多";
    case ENOENT: return "文件夹不存在";
    case EIO: return "磁盘读写错误";
    case 0: return "原因不明";
    default: return "错误代码 " + std::to_string(err);
    }
}

constexpr const char kTempSuffix[] = ".part~";

}  // namespace

// ---- reader ----

CTextReader::~CTextReader() { Close(); }

void CTextReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool CTextReader::Open(const std::string& path) {
    Close();
    error_ = Error::None;
    encoding_ = Encoding::Gbk;
    dataStart_ = 0;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A device or a pipe may never end.
        error_ = S_ISDIR(st.st_mode) ? Error::Folder : Error::NotAFile;
        return false;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error_ = Error::CannotOpen;
        return false;
    }

    unsigned char bom[3] = {};
    const size_t n = std::fread(bom, 1, 3, file_);
    bool utf8Bom = false;
    if (n >= 2 && bom[0] == 0xFF && bom[1] == 0xFE) {
        encoding_ = Encoding::Utf16LE;
        dataStart_ = 2;
    } else if (n >= 2 && bom[0] == 0xFE && bom[1] == 0xFF) {
        encoding_ = Encoding::Utf16BE;
        dataStart_ = 2;
    } else if (n == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF) {
        encoding_ = Encoding::Utf8;
        dataStart_ = 3;
        utf8Bom = true;
    }
    Rewind();

    // One pass over the whole file: NUL bytes make it no text file; without a byte-order mark the content
    // decides between GBK and UTF-8.
    bool binary = false;
    bool utf8 = true, longSequence = false;
    std::string raw;
    if (encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE) {
        int c0, c1;
        while (!binary && (c0 = std::getc(file_)) != EOF && (c1 = std::getc(file_)) != EOF)
            binary = c0 == 0 && c1 == 0;
    } else {
        while (!binary && ReadRaw(raw)) {
            binary = std::memchr(raw.data(), 0, raw.size()) != nullptr;
            if (utf8Bom || !utf8) continue;
            int longest = 1;
            if (!IsStrictUtf8(raw, &longest)) utf8 = false;
            else if (longest >= 3) longSequence = true;
        }
        // Every two-byte UTF-8 sequence is also a GBK character, so text whose non-ASCII part is only such
        // sequences is taken for the GBK it most likely is; Chinese in UTF-8 takes three bytes a character.
        if (!utf8Bom && utf8 && longSequence) encoding_ = Encoding::Utf8;
    }
    if (binary) {
        Close();
        error_ = Error::Binary;
        return false;
    }
    Rewind();
    return true;
}

void CTextReader::Rewind() {
    lineNo_ = 0;
    badLine_ = false;
    if (file_) std::fseek(file_, dataStart_, SEEK_SET);
}

bool CTextReader::ReadRaw(std::string& raw) {
    raw.clear();
    if (!file_) return false;
    int c;
    bool any = false;
    if (encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE) {
        const bool be = encoding_ == Encoding::Utf16BE;
        while ((c = std::getc(file_)) != EOF) {
            any = true;
            const int d = std::getc(file_);
            if (d == EOF) {
                raw.push_back(static_cast<char>(c));  // a lone last byte; decoding marks it
                break;
            }
            if ((be ? c : d) == 0 && (be ? d : c) == '\n') break;
            raw.push_back(static_cast<char>(c));
            raw.push_back(static_cast<char>(d));
        }
        return any;
    }
    while ((c = std::getc(file_)) != EOF) {
        any = true;
        if (c == '\n') break;
        raw.push_back(static_cast<char>(c));
    }
    return any;
}

bool CTextReader::ReadLine(std::string& line) {
    line.clear();
    badLine_ = false;
    std::string raw;
    if (!ReadRaw(raw)) return false;
    switch (encoding_) {
    case Encoding::Gbk:
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        line = GbkToUtf8(raw, &badLine_);
        break;
    case Encoding::Utf8:
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        line = SanitizeUtf8(raw, &badLine_);
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        line = Utf16ToUtf8(raw, encoding_ == Encoding::Utf16BE, &badLine_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        break;
    }
    ++lineNo_;
    return true;
}

// ---- writer ----

CTextWriter::~CTextWriter() { Discard(); }

void CTextWriter::Fail(Error error, int err) {
    error_ = error;
    errno_ = err;
}

bool CTextWriter::Open(const std::string& path) {
    Discard();
    target_ = path;
    tmp_.clear();
    failed_ = false;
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
        Fail(Error::ReadOnly, errno);
        return false;
    }
    const std::string dir = DirName(target_);
    struct stat ds;
    if (stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) {
        Fail(Error::NoFolder, errno);
        return false;
    }

    // The temporary file lies beside the target, so that the final rename stays within one file system;
    // its name is cut to what the file system allows.
    std::string base = BaseName(target_);
    const size_t room = NAME_MAX - (sizeof kTempSuffix - 1);
    if (base.size() > room) base.resize(room);
    const std::string tmp = dir + "/" + base + kTempSuffix;
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail(Error::NoTempFile, errno);
        return false;
    }
    tmp_ = tmp;
    if (exists) {
        // The new file replaces the old one with its permissions and, where allowed, its owner.
        fchmod(fd, st.st_mode & 07777);
        if (st.st_uid != geteuid() || st.st_gid != getegid())
            if (fchown(fd, st.st_uid, st.st_gid) != 0) fchmod(fd, st.st_mode & 0777);
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        Fail(Error::NoTempFile, errno);
        close(fd);
        std::remove(tmp_.c_str());
        return false;
    }
    return true;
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
    WriteBytes(gbk);
}

void CTextWriter::WriteBytes(std::string_view bytes) {
    if (!file_) {
        failed_ = true;
        return;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() && !failed_) {
        failed_ = true;
        errno_ = errno;
    }
}

void CTextWriter::WriteLine(std::string_view text) {
    WriteString(text);
    WriteString("\n");
}

bool CTextWriter::Commit() {
    if (!file_) {
        if (error_ == Error::None) Fail(Error::WriteFailed, 0);
        return false;
    }
    bool ok = !failed_;
    int err = errno_;
    auto check = [&](bool step) {
        if (!step && ok) {
            ok = false;
            err = errno;
        }
    };
    check(std::fflush(file_) == 0);
    check(fsync(fileno(file_)) == 0);
    check(std::fclose(file_) == 0);
    file_ = nullptr;
    if (!ok) {
        Fail(Error::WriteFailed, err);
        std::remove(tmp_.c_str());
        return false;
    }
    if (std::rename(tmp_.c_str(), target_.c_str()) != 0) {
        Fail(Error::ReplaceFailed, errno);
        std::remove(tmp_.c_str());
        return false;
    }
    return true;
}

void CTextWriter::Discard() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(tmp_.c_str());
}

std::string CTextWriter::ErrorText() const {
    switch (error_) {
    case Error::None: return {};
    case Error::ReadOnly: return "文件是只读的。";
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
