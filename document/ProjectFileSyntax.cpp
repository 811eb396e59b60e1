/*
 * Helpers that every reader of the project text file shares: recognising section markers,
 * splitting fields, and reading numbers that are not wholly numbers with a note for the user.
 * Scheme values outside their bound are refused. Each reader returns its value and writes any note
 * into the caller's string, which stays as it was when the text reads cleanly.
 */
#include "ProjectFileSyntax.h"

#include "CalcScheme.h"
#include "Numbers.h"

#include <climits>

using bresk::Format;
using bresk::Trim;

namespace projectfile {

bool IsMarker(const std::string& trimmed) {
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

Section SectionOf(const std::string& trimmedMarker) {
    if (!IsMarker(trimmedMarker)) return kNone;
    // substr drops the two brackets; for example "[ Station ]" leaves " Station ", which trims and
    // upper-cases to "STATION".
    const std::string name = bresk::UpperAscii(Trim(trimmedMarker.substr(1, trimmedMarker.size() - 2)));
    if (name == "NET") return kNet;
    if (name == "STATION") return kStation;
    if (name == "OBSER") return kObser;
    if (name == "PARA") return kPara;
    return kNone;
}

bool SplitField(std::string& rest, char sep, std::string& field) {
    size_t p = rest.find(sep);
    if (p == std::string::npos) {
        field = rest;
        rest.clear();
        return false;
    }
    field = rest.substr(0, p);
    // rest keeps only what follows the separator, so repeated calls walk a list: "a,b" gives field
    // "a" and rest "b", then field "b" with false.
    rest = rest.substr(p + 1);
    return true;
}

std::string NotANumber(const std::string& what, const std::string& field, double value) {
    return what + "“" + bresk::QuotedText(field) + "”不是一个数，按 " + Format("%.10g", value) + " 读入";
}

double SchemeDouble(const std::string& key, const std::string& text, std::string& note) {
    double v = 0;
    if (bresk::ParseDouble(text, v)) return v;
    const std::string t = Trim(text);
    size_t used = 0;
    // This runs only for text ParseDouble rejects: StrToD takes the number the trimmed text starts
    // with, and the note reports that value.
    v = bresk::StrToD(t, &used);
    note = NotANumber(key, t, v);
    return v;
}

std::string NotAWholeNumber(const std::string& what, const std::string& field, long long value) {
    return what + "“" + bresk::QuotedText(field) + "”不是一个整数，按 " + std::to_string(value) + " 读入";
}

int SchemeInt(const std::string& key, const std::string& text, std::string& note) {
    int v = 0;
    if (bresk::ParseInt(text, v)) return v;
    v = bresk::AtoI(text);
    note = NotAWholeNumber(key, Trim(text), v);
    return v;
}

short ReadPointType(const std::string& field, std::string& note, bool* beyond) {
    *beyond = false;
    if (field.empty()) return 0;
    // AtoI stops at the end of int's range, which is far beyond a type's.
    const int v = bresk::AtoI(field);
    // An out-of-range value clamps to the limit of its sign and gets no note, since the caller
    // keeps the field's own text.
    if (v > SHRT_MAX || v < SHRT_MIN) {
        *beyond = true;
        return v > 0 ? SHRT_MAX : SHRT_MIN;
    }
    // After at most one leading sign, the rest must be digits and must not be empty; so "+" alone
    // or "10.5" gets a note.
    const size_t sign = field[0] == '+' || field[0] == '-' ? 1 : 0;
    if (field.size() == sign || field.find_first_not_of("0123456789", sign) != std::string::npos)
        note = NotAWholeNumber("类型", field, v);
    return static_cast<short>(v);
}

bool SchemeValueTaken(const std::string& name, const std::string& key, const std::string& text, double value,
                      std::string& note) {
    const CSchemeBound* bound = SchemeBoundOf(key);
    if (!bound || bound->Accepts(value)) return true;
    note = "项目“" + bresk::QuotedText(name) + "”（" + bound->label + "）的值“" + bresk::QuotedText(Trim(text)) + "”" +
           SchemeBoundText(*bound) + "，没有采用";
    return false;
}

std::string CannotReadText(const std::string& path, bresk::CTextReader::Error error) {
    return bresk::CannotReadText(path, error, "数据文件", "打开");
}

}  // namespace projectfile
