// GBK text conversion. In memory every string is UTF-8; every text file the system reads or writes is GBK.
#pragma once
#include <string>
#include <string_view>

namespace bresk {

// Decodes GBK bytes to UTF-8. A byte sequence that is not valid GBK becomes U+FFFD, one per bad byte,
// so nothing after it is lost; *bad (when given) tells whether that happened.
std::string GbkToUtf8(std::string_view gbk, bool* bad = nullptr);

// Encodes UTF-8 text as GBK. A character GBK cannot hold is written as '?'; *lossy (when given) tells
// whether that happened.
std::string Utf8ToGbk(std::string_view utf8, bool* lossy = nullptr);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// *longest (when given) receives the length in bytes of the longest sequence met (1 for ASCII only).
bool IsStrictUtf8(std::string_view bytes, int* longest = nullptr);

// Copies UTF-8 text, replacing every ill-formed sequence by U+FFFD; *bad tells whether that happened.
std::string SanitizeUtf8(std::string_view bytes, bool* bad = nullptr);

// Decodes UTF-16 code units (little- or big-endian, no byte-order mark) to UTF-8. An unpaired surrogate
// or a lone last byte becomes U+FFFD; *bad tells whether that happened.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, bool* bad = nullptr);

// How many characters of GBK bytes lie outside GB2312 (its symbol rows A1-A9 and hanzi rows B0-F7, each
// with the cells A1-FE): characters of GBK's extensions and user-defined areas, and bytes that are no
// GBK character. ASCII is not counted.
int GbkCharsOutsideGb2312(std::string_view gbk);
// How many characters of UTF-8 text have no code in GB2312: GBK's extensions and everything GBK cannot
// hold. ASCII is not counted; the text is taken to be well-formed.
int Utf8CharsOutsideGb2312(std::string_view utf8);

// The first character of the UTF-8 text that GBK cannot hold, or "" when GBK holds all of it.
std::string FirstNonGbkChar(std::string_view utf8);

// Number of bytes the UTF-8 text takes in GBK (a character GBK cannot hold counts as one byte, '?').
int GbkLength(std::string_view utf8);

// The longest leading part of the UTF-8 text that takes at most maxBytes bytes in GBK,
// never splitting a character.
std::string GbkCut(std::string_view utf8, int maxBytes);

// Pads the UTF-8 text with blanks on the right (left = false) or left (left = true) to width GBK bytes,
// like printf's "%-10s" / "%10s" counted in GBK bytes. Longer texts are returned unchanged.
std::string GbkPad(std::string_view utf8, int width, bool padLeft = false);

}  // namespace bresk
