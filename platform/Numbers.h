// Number parsing and formatting in the C locale, whatever the user's locale.
//
// Only plain decimal numbers are numbers here: an optional sign, digits with at most one '.', and an
// optional exponent. glibc's "nan", "inf", "infinity" and hexadecimal forms are refused, so a file or a
// typed field can never bring a non-finite value into a computation.
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

namespace bresk {

// Parses the longest decimal number at the start of text after leading blanks, as strtod does.
// *consumed (when given) receives the number of characters used, 0 when no number starts there,
// in which case the result is 0. A value too large for a double gives 0 and consumed 0.
double StrToD(std::string_view text, size_t* consumed = nullptr);

// atof and atoi as the C library gives them, restricted to decimal numbers: the leading number or 0.
double AtoF(std::string_view text);
int AtoI(std::string_view text);

// Strict whole-field parse: the text, trimmed of blanks, must be exactly one decimal number.
// Returns false (value untouched) otherwise. An empty field is not a number.
bool ParseDouble(std::string_view text, double& value);
bool ParseInt(std::string_view text, int& value);

// printf-style formatting in the C locale ('.' as the decimal point).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// How printf's "%.Nf" (Fixed) or "%.Ne" (Scientific) writes a value, N = decimals (0 to 60), in the C
// locale: the value's exact decimal expansion rounded to N decimals, a tie to the even digit, "inf",
// "-inf", "nan" or "-nan" when it is not finite. Made by std::to_chars, without the C library's locale
// machinery and format parsing.
enum class NumberForm { Fixed, Scientific };
std::string FormatDecimals(double value, int decimals, NumberForm form = NumberForm::Fixed);

// A finite value as FormatDecimals gives it where that text reads back (StrToD) as this very value;
// otherwise the shortest decimal text that does (ShortestText). A file keeps the form it always had for
// values the form holds, and never drops a digit of one it does not: 0.75 with one decimal is "0.75",
// 2.5 stays "2.5". A value that is not finite is given as FormatDecimals gives it.
std::string FormatExact(double value, int decimals, NumberForm form = NumberForm::Fixed);

// The shortest decimal text that reads back (StrToD) as this very value: plain digits below 1e15
// (10000000, not 1e+07), with an exponent from there on (1e+308, not 309 digits) and where the plain
// digits would run past 64 characters (1e-100). Not finite: "nan", "inf" or "-inf".
std::string ShortestText(double value);

// A printed number without the sign of a zero: "-0.000" (a small negative value rounded away, or −0)
// becomes "0.000"; any other text is returned as it is.
std::string WithoutSignOfZero(std::string text);

// Trims blanks (space, tab, CR, LF) from both ends / upper-cases ASCII letters only (multibyte text
// stays as it is).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string UpperAscii(std::string_view text);

}  // namespace bresk
