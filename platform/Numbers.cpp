#include "Numbers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace bresk {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of s (no leading blanks), 0 when none.
size_t DecimalPrefix(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it, as strtod reads it.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Switches the calling thread to the C locale for the lifetime of the guard.
class CLocaleGuard {
public:
    CLocaleGuard() : old_(uselocale(CLocale())) {}
    ~CLocaleGuard() { uselocale(old_); }
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

private:
    locale_t old_;
};

}  // namespace

double StrToD(std::string_view text, size_t* consumed) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    std::string_view rest = text.substr(start);
    size_t n = DecimalPrefix(rest);
    if (consumed) *consumed = 0;
    if (n == 0) return 0.0;
    // from_chars reads a decimal number as strtod does in the C locale, correctly rounded, but takes no
    // plus sign. A number beyond the range of a double is left to strtod, whose answer (too large: no
    // number; too small: the tiny value or the zero it gives) stands as it always did.
    const char* first = rest.data() + (rest[0] == '+' ? 1 : 0);
    const char* last = rest.data() + n;
    double v = 0.0;
    const auto read = std::from_chars(first, last, v);
    if (read.ec != std::errc() || read.ptr != last) {
        std::string number(rest.substr(0, n));
        CLocaleGuard guard;
        errno = 0;
        char* end = nullptr;
        v = std::strtod(number.c_str(), &end);
        if (errno == ERANGE && !std::isfinite(v)) return 0.0;
    }
    if (!std::isfinite(v)) return 0.0;
    if (consumed) *consumed = start + n;
    return v;
}

double AtoF(std::string_view text) { return StrToD(text); }

int AtoI(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    long long v = 0;
    while (i < text.size() && IsDigit(text[i])) {
        v = v * 10 + (text[i++] - '0');
        if (v > INT_MAX) return neg ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(neg ? -v : v);
}

bool ParseDouble(std::string_view text, double& value) {
    std::string t = Trim(text);
    size_t used = 0;
    double v = StrToD(t, &used);
    if (used == 0 || used != t.size()) return false;
    value = v;
    return true;
}

bool ParseInt(std::string_view text, int& value) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    const char* b = t.data();
    if (*b == '+') ++b;
    int v = 0;
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return false;
    value = v;
    return true;
}

std::string FormatV(const char* fmt, va_list args) {
    CLocaleGuard guard;
    va_list copy;
    va_copy(copy, args);
    char buf[256];
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = FormatV(fmt, args);
    va_end(args);
    return s;
}

std::string FormatDecimals(double value, int decimals, NumberForm form) {
    // Fixed notation of the largest double: 309 digits, the sign, the point and the decimals.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value,
                                 form == NumberForm::Fixed ? std::chars_format::fixed : std::chars_format::scientific,
                                 std::clamp(decimals, 0, 60));
    return std::string(buf, r.ptr);
}

std::string FormatExact(double value, int decimals, NumberForm form) {
    std::string text = FormatDecimals(value, decimals, form);
    size_t used = 0;
    if (!std::isfinite(value) || (StrToD(text, &used) == value && used == text.size())) return text;
    return ShortestText(value);
}

std::string ShortestText(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    // to_chars without a precision gives the shortest text that reads back as the value. A small value
    // whose plain digits do not fit the buffer (below about 1e-62) takes the form with an exponent.
    char buf[64];
    if (std::fabs(value) < 1e15) {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (r.ec == std::errc()) return std::string(buf, r.ptr);
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
    return std::string(buf, r.ptr);
}

std::string TrimLeft(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
    size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1])) --e;
    return std::string(text.substr(0, e));
}

std::string WithoutSignOfZero(std::string text) {
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string UpperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace bresk
