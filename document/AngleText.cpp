#include "AngleText.h"

#include "Numbers.h"
#include "TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

int ClampDecimals(int decimals) { return std::clamp(decimals, 0, 10); }

}  // namespace

double RoundDms(double dms, int decimals) {
    if (!std::isfinite(dms)) return dms;
    const int n = ClampDecimals(decimals);
    const double a = std::fabs(dms) + 1e-11;
    const double d = std::trunc(a), f = (a - d) * 100, m = std::trunc(f);
    double s = d * 3600 + m * 60 + (f - m) * 100;  // seconds
    // Up to whole seconds the last digit is a whole number of seconds; below them, dividing by a power of
    // ten (exact up to 1e6) rather than multiplying by its inexact inverse keeps whole values whole.
    static constexpr double kUnit[] = {3600, 600, 60, 10};
    if (n < 4) s = std::round(s / kUnit[n]) * kUnit[n];
    else {
        const double scale = std::pow(10.0, n - 4);
        s = std::round(s * scale) / scale;
    }
    const double dd = std::floor(s / 3600 + 1e-12);
    s -= dd * 3600;
    const double mm = std::floor(s / 60 + 1e-12);
    s = std::max(0.0, s - mm * 60);
    return (dms < 0 ? -1 : 1) * (dd + mm / 100 + s / 10000);
}

std::string FormatDms(double dms, int decimals) {
    const int n = ClampDecimals(decimals);
    return bresk::WithoutSignOfZero(bresk::FormatDecimals(RoundDms(dms, n), n));
}

std::string FormatStoredDms(double dms, int decimals) {
    const int n = ClampDecimals(decimals);
    return IsDmsValue(dms) ? FormatDms(dms, n) : bresk::FormatDecimals(dms, n);
}

bool IsDmsText(std::string_view text) {
    const std::string t = bresk::Trim(text);
    if (t.empty()) return true;
    auto digit = [&](size_t k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
    size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    const size_t wholeStart = i;
    while (digit(i)) ++i;
    const bool whole = i > wholeStart;
    if (i == t.size()) return whole;
    if (t[i] != '.') return false;
    const size_t point = i++;
    while (digit(i)) ++i;
    if (i != t.size() || (!whole && i == point + 1)) return false;
    // Two digits from the given place onward, a missing digit counting 0.
    auto pair = [&](size_t first) {
        const int tens = digit(first) ? t[first] - '0' : 0;
        const int ones = digit(first + 1) ? t[first + 1] - '0' : 0;
        return tens * 10 + ones;
    };
    return pair(point + 1) < 60 && pair(point + 3) < 60;
}

std::string NotDmsText(std::string_view text) {
    return "“" + bresk::QuotedText(bresk::Trim(text)) + "”不是有效的角度（度.分秒，分和秒都须小于60）";
}

std::string DmsWithSigns(double dms, int secondDecimals) {
    const int n = std::clamp(secondDecimals, 0, 6);
    // The rounded value printed, then cut at its digits: degrees before the point, two digits of minutes,
    // two of whole seconds and the decimals (the printed digits carry no rounding error of their own).
    const std::string t = FormatDms(std::fabs(dms), 4 + n);
    const size_t point = t.find('.');
    std::string out = dms < 0 && RoundDms(dms, 4 + n) != 0 ? "-" : "";
    out.append(t, 0, point).append("°").append(t, point + 1, 2).append("′").append(t, point + 3, 2);
    if (n > 0) out.append(".").append(t, point + 5, std::string::npos);
    return out.append("″");
}

std::string DmsValueText(double dms) {
    if (!std::isfinite(dms)) return std::isnan(dms) ? "nan" : dms < 0 ? "-inf" : "inf";
    // Fixed notation holds at most 309 digits before the point and 1074 after it.
    char buf[1100];
    const auto r = std::to_chars(buf, buf + sizeof buf, dms, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : bresk::Format("%.17g", dms);
}

bool IsDmsValue(double dms) {
    if (dms == 0) return true;  // the empty field, most of them
    return std::isfinite(dms) && IsDmsText(DmsValueText(dms));
}
