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

std::string GbkToUtf8(std::string_view gbk, bool* bad) {
    if (bad) *bad = false;
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    const char* in = gbk.data();
    size_t left = gbk.size();
    while (left > 0) {
        if (FromGbk().Convert(in, left, out)) break;
        out += "\xEF\xBF\xBD";  // U+FFFD for the byte that is not GBK
        if (bad) *bad = true;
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

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at s[i], or 0 when none starts there.
size_t WellFormedLength(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const size_t left = s.size() - i;
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    auto cont = [&](size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return k < left && b(k) >= lo && b(k) <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // E0 needs A0..BF (no overlong form), ED needs 80..9F (no surrogate).
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 needs 90..BF (no overlong form), F4 needs 80..8F (nothing above U+10FFFF).
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool IsStrictUtf8(std::string_view bytes, int* longest) {
    int most = 1;
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = WellFormedLength(bytes, i);
        if (n == 0) return false;
        most = std::max(most, static_cast<int>(n));
        i += n;
    }
    if (longest) *longest = most;
    return true;
}

std::string SanitizeUtf8(std::string_view bytes, bool* bad) {
    if (bad) *bad = false;
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = WellFormedLength(bytes, i);
        if (n == 0) {
            out += kReplacement;
            if (bad) *bad = true;
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, bool* bad) {
    if (bad) *bad = false;
    auto fail = [&](std::string& out) {
        out += kReplacement;
        if (bad) *bad = true;
    };
    auto unit = [&](size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const unsigned u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate needs a low one right after it.
            if (i + 3 < bytes.size()) {
                const unsigned v = unit(i + 2);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            fail(out);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            fail(out);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (i < bytes.size()) fail(out);  // a lone last byte
    return out;
}

std::string FirstNonGbkChar(std::string_view utf8) {
    // ASCII is GBK as it stands, and text that converts whole holds nothing GBK lacks: only text that
    // does not is searched character by character.
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (std::all_of(utf8.begin(), utf8.end(), ascii)) return {};
    bool lossy = false;
    Utf8ToGbk(utf8, &lossy);
    if (!lossy) return {};
    for (size_t i = 0; i < utf8.size();) {
        if (ascii(utf8[i])) {
            ++i;
            continue;
        }
        const size_t n = std::max<size_t>(1, WellFormedLength(utf8, i));
        bool lossy = false;
        Utf8ToGbk(utf8.substr(i, n), &lossy);
        if (lossy) return std::string(utf8.substr(i, n));
        i += n;
    }
    return {};
}

namespace {

// Walks GBK bytes character by character: f(lead, trail) for each two-byte character, f(byte, 0) for a
// non-ASCII byte that starts none.
template <class F>
void ForEachGbkChar(std::string_view gbk, F f) {
    for (size_t i = 0; i < gbk.size();) {
        const unsigned char b = gbk[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const unsigned char t = i + 1 < gbk.size() ? gbk[i + 1] : 0;
        if (b >= 0x81 && b <= 0xFE && t >= 0x40 && t <= 0xFE && t != 0x7F) {
            f(b, t);
            i += 2;
        } else {
            f(b, 0);
            ++i;
        }
    }
}

bool InGb2312(unsigned char lead, unsigned char trail) {
    return ((lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xF7)) && trail >= 0xA1 && trail <= 0xFE;
}

}  // namespace

int GbkCharsOutsideGb2312(std::string_view gbk) {
    int outside = 0;
    ForEachGbkChar(gbk, [&](unsigned char lead, unsigned char trail) { outside += !InGb2312(lead, trail); });
    return outside;
}

int Utf8CharsOutsideGb2312(std::string_view utf8) {
    // Every non-ASCII character that does not become a GB2312 pair: GBK writes the others as another pair
    // or, when it cannot hold them, as '?'.
    int chars = 0;
    for (char c : utf8) chars += static_cast<unsigned char>(c) >= 0xC0;
    int inside = 0;
    ForEachGbkChar(Utf8ToGbk(utf8), [&](unsigned char lead, unsigned char trail) { inside += InGb2312(lead, trail); });
    return chars - inside;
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
