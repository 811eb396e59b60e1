// The syntax of the project text file that every reader of it shares: section markers, "key:value" lines
// and comma-separated fields, the numbers of the scheme values, and what a reader tells the user when the
// file cannot be read at all.
#pragma once
#include "TextFile.h"

#include <string>

namespace projectfile {

enum Section { kNone = 0, kNet = 1, kStation = 2, kObser = 3, kPara = 4 };

// A section marker is a whole line of the form "[...]" (trimmed). Only those switch sections; a name or
// header text that merely holds a bracket stays data.
bool IsMarker(const std::string& trimmed);
// The section a marker names, in any letter case and with blanks inside the brackets ("[NET]", "[ Station ]",
// "[obser]", "[PARA]"; given trimmed), or kNone for a marker of any other name.
Section SectionOf(const std::string& trimmedMarker);

// Splits off the text before the first separator; rest keeps what follows it. Returns false when the
// separator does not occur (field then holds the whole rest).
bool SplitField(std::string& rest, char sep, std::string& field);

// A number field that is not wholly a number, for the user: what the field held and the value read from
// it (the decimal number it starts with, or 0).
std::string NotANumber(const std::string& what, const std::string& field, double value);

// A whole-number field that is not wholly a whole number, for the user: what the field held and the
// whole number read from it (the one it starts with, or 0).
std::string NotAWholeNumber(const std::string& what, const std::string& field, long long value);

// A point's type, from its field (trimmed). A whole number a type can hold is the type; any other text is
// read as a scheme's whole numbers are, as the whole number it starts with (0 for text), and note says so
// ("类型“10.5”不是一个整数，按 10 读入"). A field whose number is beyond any type (99999, 4294967306)
// gives the nearest value a type holds (32767 or -32768) and sets *beyond, without a note: the caller
// keeps the field's text, for the data check to name and the file to get back.
short ReadPointType(const std::string& field, std::string& note, bool* beyond);

// atof / atoi of a scheme value (key as the file wrote it, for the note). A value that is not wholly a
// number of that kind gives the number it starts with (0 for text), and note says so; note is left
// alone otherwise.
double SchemeDouble(const std::string& key, const std::string& text, std::string& note);
int SchemeInt(const std::string& key, const std::string& text, std::string& note);

// Whether 计算方案 takes value, read from text, for the "[PARA]" key (upper-cased; name as the file wrote
// it) by its bound (SchemeBoundOf; a key without one takes any value). When not, note says so in place of
// what it held, naming the key, its field, the file's text and what the field takes: "项目“Limit”（角度闭合差
// 限差倍数）的值“99”须是 1 到 5 之间的整数，没有采用". The readers then keep the value a missing line leaves.
bool SchemeValueTaken(const std::string& name, const std::string& key, const std::string& text, double value,
                      std::string& note);

// Why the file at path could not be opened for reading, as a sentence that names it (the reader's error).
std::string CannotReadText(const std::string& path, bresk::CTextReader::Error error);

}  // namespace projectfile
