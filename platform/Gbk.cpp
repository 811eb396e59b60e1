#include "Gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace bresk {
namespace {

// One iconv conversion descriptor per direction and thread; iconv keeps shift state, so it is reset per call.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible. Returns false and stops at the first byte (or character) that cannot
    // be converted, leaving *in at it.
    bool Convert(const char*& in, size_t& inLeft, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[1024];
        while (inLeft > 0) {
            char* o = buf;
            size_t oLeft = sizeof buf;
            size_t r = iconv(cd_, const_cast<char**>(&in), &inLeft, &o, &oLeft);
            out.append(buf, static_cast<size_t>(o - buf));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                return false;  // EILSEQ or EINVAL (incomplete sequence at the end)
            }
        }
        return true;
    }

private:
    iconv_t cd_;
};

Converter& FromGbk() {
    thread_local Converter c("UTF-8", "GBK");
    return c;
}
Converter& ToGbk() {
    thread_local Converter c("GBK", "UTF-8");
    return c;
}

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
size_t Utf8SeqLen(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    const char* in = gbk.data();
    size_t left = gbk.size();
    while (left > 0) {
        if (FromGbk().Convert(in, left, out)) break;
        out += "\xEF\xBF\xBD";  // U+FFFD for the byte that is not GBK
        ++in;
        --left;
    }
    return out;
}

std::string Utf8ToGbk(std::string_view utf8, bool* lossy) {
    std::string out;
    out.reserve(utf8.size());
    if (lossy) *lossy = false;
    const char* in = utf8.data();
    size_t left = utf8.size();
    while (left > 0) {
        if (ToGbk().Convert(in, left, out)) break;
        if (lossy) *lossy = true;
        out += '?';
        size_t n = std::min(Utf8SeqLen(static_cast<unsigned char>(*in)), left);
        in += n;
        left -= n;
    }
    return out;
}

int GbkLength(std::string_view utf8) { return static_cast<int>(Utf8ToGbk(utf8).size()); }

std::string GbkCut(std::string_view utf8, int maxBytes) {
    if (maxBytes <= 0) return {};
    std::string out;
    int used = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t n = std::min(Utf8SeqLen(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        int w = n == 1 ? 1 : static_cast<int>(Utf8ToGbk(utf8.substr(i, n)).size());
        if (used + w > maxBytes) break;
        out.append(utf8.substr(i, n));
        used += w;
        i += n;
    }
    return out;
}

std::string GbkPad(std::string_view utf8, int width, bool padLeft) {
    int len = GbkLength(utf8);
    if (len >= width) return std::string(utf8);
    std::string pad(static_cast<size_t>(width - len), ' ');
    return padLeft ? pad + std::string(utf8) : std::string(utf8) + pad;
}

}  // namespace bresk
