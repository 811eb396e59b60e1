/*
 * Rewrites the ToUnicode maps of the fonts in a written PDF file so that each glyph is named by a
 * character that was actually drawn. While a painter draws, NoteDrawnText adds the text to the
 * CDrawnText of the innermost CDrawnTextScope open on the calling thread. Once the file is
 * written, MendPdfTextLayer opens it with qpdf and hands each font's ToUnicode stream to
 * MendToUnicodeMap. That parses the bfchar and bfrange blocks into a map keyed by character code,
 * renames entries using the drawn set, the radical table and a shared-glyph test, and writes the
 * blocks back as bfchar blocks. The scope must therefore be open while the pages are drawn, and
 * its Drawn() passed in after the file exists.
 */
#include "PdfTextLayer.h"

#include "SongFont.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFontDatabase>
#include <QRawFont>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace bresk {

namespace {

// The collecting record of this thread, null while no scope is open; being thread_local, text
// drawn on another thread never reaches this thread's scope.
CDrawnText*& ActiveRecord() {
    static thread_local CDrawnText* record = nullptr;
    return record;
}

// Unicode's equivalent unified ideographs (EquivalentUnifiedIdeograph.txt of the Unicode 14 database) of
// the CJK radicals supplement, the Kangxi radicals and the CJK strokes, by code point.
constexpr std::pair<char32_t, char32_t> kEquivalentIdeographs[] = {
    {0x2E81, 0x5382}, {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E84, 0x4E59}, {0x2E85, 0x4EBB}, {0x2E86, 0x5182},
    {0x2E87, 0x20628}, {0x2E88, 0x5200}, {0x2E89, 0x5202}, {0x2E8A, 0x535C}, {0x2E8B, 0x353E}, {0x2E8C, 0x5C0F},
    {0x2E8D, 0x5C0F}, {0x2E8E, 0x5140}, {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E91, 0x21BC2}, {0x2E92, 0x5DF3},
    {0x2E93, 0x5E7A}, {0x2E94, 0x5F51}, {0x2E95, 0x5F50}, {0x2E96, 0x5FC4}, {0x2E97, 0x5FC3}, {0x2E98, 0x624C},
    {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9C, 0x65E5}, {0x2E9D, 0x6708}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD},
    {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA2, 0x6C3A}, {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA5, 0x722B},
    {0x2EA6, 0x4E2C}, {0x2EA7, 0x725B}, {0x2EA8, 0x72AD}, {0x2EA9, 0x738B}, {0x2EAA, 0x24D14}, {0x2EAB, 0x76EE},
    {0x2EAC, 0x793A}, {0x2EAD, 0x793B}, {0x2EAE, 0x25AD7}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53},
    {0x2EB2, 0x7F52}, {0x2EB3, 0x34C1}, {0x2EB4, 0x5197}, {0x2EB5, 0x2626B}, {0x2EB6, 0x7F8A}, {0x2EB7, 0x2634C},
    {0x2EB8, 0x2634B}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080}, {0x2EBB, 0x807F}, {0x2EBC, 0x8089}, {0x2EBD, 0x26951},
    {0x2EBE, 0x8279}, {0x2EBF, 0x8279}, {0x2EC0, 0x8279}, {0x2EC1, 0x864E}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980},
    {0x2EC4, 0x897F}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC7, 0x278B2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D},
    {0x2ECA, 0x27FB7}, {0x2ECB, 0x8F66}, {0x2ECC, 0x8FB6}, {0x2ECD, 0x8FB6}, {0x2ECE, 0x8FB6}, {0x2ECF, 0x9091},
    {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8}, {0x2ED5, 0x28E0F},
    {0x2ED6, 0x961D}, {0x2ED7, 0x96E8}, {0x2ED8, 0x9752}, {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE},
    {0x2EDC, 0x98DE}, {0x2EDD, 0x98DF}, {0x2EDE, 0x2967F}, {0x2EDF, 0x98E0}, {0x2EE0, 0x9963}, {0x2EE1, 0x29810},
    {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C}, {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364},
    {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EED, 0x6B6F},
    {0x2EEE, 0x9F7F}, {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F},
    {0x2F00, 0x4E00}, {0x2F01, 0x4E28}, {0x2F02, 0x4E36}, {0x2F03, 0x4E3F}, {0x2F04, 0x4E59}, {0x2F05, 0x4E85},
    {0x2F06, 0x4E8C}, {0x2F07, 0x4EA0}, {0x2F08, 0x4EBA}, {0x2F09, 0x513F}, {0x2F0A, 0x5165}, {0x2F0B, 0x516B},
    {0x2F0C, 0x5182}, {0x2F0D, 0x5196}, {0x2F0E, 0x51AB}, {0x2F0F, 0x51E0}, {0x2F10, 0x51F5}, {0x2F11, 0x5200},
    {0x2F12, 0x529B}, {0x2F13, 0x52F9}, {0x2F14, 0x5315}, {0x2F15, 0x531A}, {0x2F16, 0x5338}, {0x2F17, 0x5341},
    {0x2F18, 0x535C}, {0x2F19, 0x5369}, {0x2F1A, 0x5382}, {0x2F1B, 0x53B6}, {0x2F1C, 0x53C8}, {0x2F1D, 0x53E3},
    {0x2F1E, 0x56D7}, {0x2F1F, 0x571F}, {0x2F20, 0x58EB}, {0x2F21, 0x5902}, {0x2F22, 0x590A}, {0x2F23, 0x5915},
    {0x2F24, 0x5927}, {0x2F25, 0x5973}, {0x2F26, 0x5B50}, {0x2F27, 0x5B80}, {0x2F28, 0x5BF8}, {0x2F29, 0x5C0F},
    {0x2F2A, 0x5C22}, {0x2F2B, 0x5C38}, {0x2F2C, 0x5C6E}, {0x2F2D, 0x5C71}, {0x2F2E, 0x5DDB}, {0x2F2F, 0x5DE5},
    {0x2F30, 0x5DF1}, {0x2F31, 0x5DFE}, {0x2F32, 0x5E72}, {0x2F33, 0x5E7A}, {0x2F34, 0x5E7F}, {0x2F35, 0x5EF4},
    {0x2F36, 0x5EFE}, {0x2F37, 0x5F0B}, {0x2F38, 0x5F13}, {0x2F39, 0x5F50}, {0x2F3A, 0x5F61}, {0x2F3B, 0x5F73},
    {0x2F3C, 0x5FC3}, {0x2F3D, 0x6208}, {0x2F3E, 0x6236}, {0x2F3F, 0x624B}, {0x2F40, 0x652F}, {0x2F41, 0x6534},
    {0x2F42, 0x6587}, {0x2F43, 0x6597}, {0x2F44, 0x65A4}, {0x2F45, 0x65B9}, {0x2F46, 0x65E0}, {0x2F47, 0x65E5},
    {0x2F48, 0x66F0}, {0x2F49, 0x6708}, {0x2F4A, 0x6728}, {0x2F4B, 0x6B20}, {0x2F4C, 0x6B62}, {0x2F4D, 0x6B79},
    {0x2F4E, 0x6BB3}, {0x2F4F, 0x6BCB}, {0x2F50, 0x6BD4}, {0x2F51, 0x6BDB}, {0x2F52, 0x6C0F}, {0x2F53, 0x6C14},
    {0x2F54, 0x6C34}, {0x2F55, 0x706B}, {0x2F56, 0x722A}, {0x2F57, 0x7236}, {0x2F58, 0x723B}, {0x2F59, 0x723F},
    {0x2F5A, 0x7247}, {0x2F5B, 0x7259}, {0x2F5C, 0x725B}, {0x2F5D, 0x72AC}, {0x2F5E, 0x7384}, {0x2F5F, 0x7389},
    {0x2F60, 0x74DC}, {0x2F61, 0x74E6}, {0x2F62, 0x7518}, {0x2F63, 0x751F}, {0x2F64, 0x7528}, {0x2F65, 0x7530},
    {0x2F66, 0x758B}, {0x2F67, 0x7592}, {0x2F68, 0x7676}, {0x2F69, 0x767D}, {0x2F6A, 0x76AE}, {0x2F6B, 0x76BF},
    {0x2F6C, 0x76EE}, {0x2F6D, 0x77DB}, {0x2F6E, 0x77E2}, {0x2F6F, 0x77F3}, {0x2F70, 0x793A}, {0x2F71, 0x79B8},
    {0x2F72, 0x79BE}, {0x2F73, 0x7A74}, {0x2F74, 0x7ACB}, {0x2F75, 0x7AF9}, {0x2F76, 0x7C73}, {0x2F77, 0x7CF8},
    {0x2F78, 0x7F36}, {0x2F79, 0x7F51}, {0x2F7A, 0x7F8A}, {0x2F7B, 0x7FBD}, {0x2F7C, 0x8001}, {0x2F7D, 0x800C},
    {0x2F7E, 0x8012}, {0x2F7F, 0x8033}, {0x2F80, 0x807F}, {0x2F81, 0x8089}, {0x2F82, 0x81E3}, {0x2F83, 0x81EA},
    {0x2F84, 0x81F3}, {0x2F85, 0x81FC}, {0x2F86, 0x820C}, {0x2F87, 0x821B}, {0x2F88, 0x821F}, {0x2F89, 0x826E},
    {0x2F8A, 0x8272}, {0x2F8B, 0x8278}, {0x2F8C, 0x864D}, {0x2F8D, 0x866B}, {0x2F8E, 0x8840}, {0x2F8F, 0x884C},
    {0x2F90, 0x8863}, {0x2F91, 0x897E}, {0x2F92, 0x898B}, {0x2F93, 0x89D2}, {0x2F94, 0x8A00}, {0x2F95, 0x8C37},
    {0x2F96, 0x8C46}, {0x2F97, 0x8C55}, {0x2F98, 0x8C78}, {0x2F99, 0x8C9D}, {0x2F9A, 0x8D64}, {0x2F9B, 0x8D70},
    {0x2F9C, 0x8DB3}, {0x2F9D, 0x8EAB}, {0x2F9E, 0x8ECA}, {0x2F9F, 0x8F9B}, {0x2FA0, 0x8FB0}, {0x2FA1, 0x8FB5},
    {0x2FA2, 0x9091}, {0x2FA3, 0x9149}, {0x2FA4, 0x91C6}, {0x2FA5, 0x91CC}, {0x2FA6, 0x91D1}, {0x2FA7, 0x9577},
    {0x2FA8, 0x9580}, {0x2FA9, 0x961C}, {0x2FAA, 0x96B6}, {0x2FAB, 0x96B9}, {0x2FAC, 0x96E8}, {0x2FAD, 0x9751},
    {0x2FAE, 0x975E}, {0x2FAF, 0x9762}, {0x2FB0, 0x9769}, {0x2FB1, 0x97CB}, {0x2FB2, 0x97ED}, {0x2FB3, 0x97F3},
    {0x2FB4, 0x9801}, {0x2FB5, 0x98A8}, {0x2FB6, 0x98DB}, {0x2FB7, 0x98DF}, {0x2FB8, 0x9996}, {0x2FB9, 0x9999},
    {0x2FBA, 0x99AC}, {0x2FBB, 0x9AA8}, {0x2FBC, 0x9AD8}, {0x2FBD, 0x9ADF}, {0x2FBE, 0x9B25}, {0x2FBF, 0x9B2F},
    {0x2FC0, 0x9B32}, {0x2FC1, 0x9B3C}, {0x2FC2, 0x9B5A}, {0x2FC3, 0x9CE5}, {0x2FC4, 0x9E75}, {0x2FC5, 0x9E7F},
    {0x2FC6, 0x9EA5}, {0x2FC7, 0x9EBB}, {0x2FC8, 0x9EC3}, {0x2FC9, 0x9ECD}, {0x2FCA, 0x9ED1}, {0x2FCB, 0x9EF9},
    {0x2FCC, 0x9EFD}, {0x2FCD, 0x9F0E}, {0x2FCE, 0x9F13}, {0x2FCF, 0x9F20}, {0x2FD0, 0x9F3B}, {0x2FD1, 0x9F4A},
    {0x2FD2, 0x9F52}, {0x2FD3, 0x9F8D}, {0x2FD4, 0x9F9C}, {0x2FD5, 0x9FA0}, {0x31C6, 0x200CC}, {0x31CF, 0x4E40},
    {0x31D0, 0x4E00}, {0x31D1, 0x4E28}, {0x31D2, 0x4E3F}, {0x31D3, 0x4E3F}, {0x31D4, 0x4E36}, {0x31D5, 0x200CD},
    {0x31D6, 0x4E5B}, {0x31D7, 0x200CA}, {0x31D8, 0x200CE}, {0x31D9, 0x2010C}, {0x31DA, 0x4E85}, {0x31DB, 0x21FE8},
    {0x31DC, 0x200CB}, {0x31DD, 0x4E40}, {0x31DE, 0x200D1}, {0x31DF, 0x4E5A}, {0x31E0, 0x4E59}, {0x31E1, 0x2010E},
};

// One entry of a ToUnicode map: a character code of `bytes` bytes and the UTF-16 text it stands for.
struct CMapEntry {
    // Width of the character code, so that WriteBlocks writes it back with as many hex digits (two
    // per byte) as it was read with.
    int bytes = 2;
    std::u16string text;
};

// Two hex digits make one byte and whitespace between digits is skipped, so "4E 2D" gives the
// bytes 0x4E 0x2D; any other character gives nullopt, and an empty string gives empty bytes, not
// nullopt.
std::optional<std::string> HexBytes(std::string_view hex) {
    std::string bytes;
    int high = -1;
    for (char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (high < 0) {
            high = v;
        } else {
            bytes += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    // "ABC", for example, gives the bytes 0xAB 0xC0.
    if (high >= 0) bytes += static_cast<char>(high * 16);  // an odd digit count ends in 0
    return bytes;
}

// Reads the hex string starting at `at` ('<'); `at` moves past its '>'.
std::optional<std::string> ReadHex(std::string_view s, size_t& at) {
    // When `at` is not at a '<', or no '>' follows, `at` stays where it was; a string with bad
    // digits still moves `at` past its '>'.
    if (at >= s.size() || s[at] != '<') return std::nullopt;
    const size_t end = s.find('>', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::optional<std::string> bytes = HexBytes(s.substr(at + 1, end - at - 1));
    at = end + 1;
    return bytes;
}

void SkipSpace(std::string_view s, size_t& at) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
}

// Blanks before the word are skipped even when the word does not match, so on false `at` has still
// moved past them.
bool Keyword(std::string_view s, size_t& at, std::string_view word) {
    SkipSpace(s, at);
    if (s.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
}

// Reads the bytes as big-endian UTF-16 units: 0x65 0xB9 gives U+65B9. A trailing odd byte is
// dropped.
std::u16string Utf16(const std::string& bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]));
    return text;
}

// Big-endian value of up to four bytes (ReadBlocks refuses longer codes): <0041> gives 0x41.
uint32_t Code(const std::string& bytes) {
    uint32_t code = 0;
    for (unsigned char b : bytes) code = (code << 8) | b;
    return code;
}

// The one code point a text holds, or 0.
char32_t SingleCodePoint(const std::u16string& text) {
    // A lone surrogate, empty text or text of several characters gives 0; a code mapped to U+0000
    // is therefore treated as having no single code point either.
    if (text.size() == 1 && (text[0] < 0xD800 || text[0] > 0xDFFF)) return text[0];
    if (text.size() == 2 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        return 0x10000 + ((char32_t(text[0]) - 0xD800) << 10) + (char32_t(text[1]) - 0xDC00);
    return 0;
}

// The inverse of SingleCodePoint's pair decoding: 0x20000 becomes c = 0x10000, so high unit 0xD840
// and low unit 0xDC00.
std::u16string Utf16Of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// The code point a glyph named c was more likely drawn for, or 0: a radical's or stroke's ideograph; the
// space for a control character (faces map the tab and others to the space's glyph, and a control
// character is never drawn as a glyph).
char32_t OtherName(char32_t c) {
    // Every control code, the tab among them, gives the space; U+0000 never gets here because
    // callers skip a name of 0.
    if (c < 0x20) return U' ';
    return EquivalentIdeograph(c);
}

// The entries of the bfchar and bfrange blocks from `at` on; `at` moves past the last block. false
// when the blocks are not as a ToUnicode map writes them.
bool ReadBlocks(std::string_view s, size_t& at, std::map<uint32_t, CMapEntry>& entries) {
    // Each pass looks for "<count> beginbfchar" or "<count> beginbfrange"; the count itself is not
    // checked against the entries. `at` only moves when a block is found, so text that is neither
    // (such as "endcmap") ends the reading with true and `at` after the last block's closing
    // keyword.
    for (;;) {
        size_t next = at;
        SkipSpace(s, next);
        size_t digits = next;
        while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits]))) ++digits;
        if (digits == next) return true;  // no further block
        size_t word = digits;
        const bool chars = Keyword(s, word, "beginbfchar");
        if (!chars) {
            // The failed Keyword call has moved `word` past blanks, so it starts again from the
            // digits.
            word = digits;
            if (!Keyword(s, word, "beginbfrange")) return true;
        }
        at = word;
        const std::string_view end = chars ? "endbfchar" : "endbfrange";
        // Every entry read moves on in the text; the cap ends a block that never ends all the same.
        for (int n = 0;; ++n) {
            if (Keyword(s, at, end)) break;
            if (n > 0xFFFF) return false;
            SkipSpace(s, at);
            const std::optional<std::string> low = ReadHex(s, at);
            SkipSpace(s, at);
            // A bfchar entry is a range of one code: low and high are the same.
            const std::optional<std::string> high = chars ? low : ReadHex(s, at);
            // A character code has one to four bytes.
            if (!low || !high || low->empty() || low->size() > 4 || low->size() != high->size()) return false;
            const uint32_t first = Code(*low), last = Code(*high);
            // A range runs upward and covers at most 65536 codes.
            if (last < first || last - first > 0xFFFF) return false;
            // Counted from first, so that a range ending at the last code (FFFFFFFF) ends too.
            const uint32_t count = last - first + 1;
            SkipSpace(s, at);
            // The array form gives one text per code; the array must hold exactly count strings
            // followed by "]".
            if (!chars && at < s.size() && s[at] == '[') {
                ++at;
                for (uint32_t i = 0; i < count; ++i) {
                    SkipSpace(s, at);
                    const std::optional<std::string> text = ReadHex(s, at);
                    if (!text) return false;
                    // A code given twice takes the text read last.
                    entries[first + i] = {static_cast<int>(low->size()), Utf16(*text)};
                }
                if (!Keyword(s, at, "]")) return false;
                continue;
            }
            const std::optional<std::string> text = ReadHex(s, at);
            if (!text) return false;
            // Example: "<0020> <0022> <0041>" maps 0x20 to A, 0x21 to B and 0x22 to C.
            std::u16string base = Utf16(*text);
            for (uint32_t i = 0; i < count; ++i) {
                entries[first + i] = {static_cast<int>(low->size()), base};
                // A range's text counts up in its last unit.
                if (!base.empty()) ++base.back();
            }
        }
    }
}

// Upper-case, zero-padded to two digits per byte: Hex(0x41, 2) is "0041".
std::string Hex(uint32_t value, int bytes) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", 2 * bytes, value);
    return buf;
}

// Every entry comes out as a bfchar line in code order, at most 100 lines to a block, so 250
// entries make blocks of 100, 100 and 50, and a range is written one code per line; no entries
// give an empty string.
std::string WriteBlocks(const std::map<uint32_t, CMapEntry>& entries) {
    std::string out;
    auto it = entries.begin();
    while (it != entries.end()) {
        const size_t count = std::min<size_t>(100, static_cast<size_t>(std::distance(it, entries.end())));
        out += std::to_string(count) + " beginbfchar\n";
        for (size_t i = 0; i < count; ++i, ++it) {
            out += '<' + Hex(it->first, it->second.bytes) + "> <";
            for (char16_t unit : it->second.text) out += Hex(unit, 2);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    return out;
}

}  // namespace

// A surrogate pair goes in as one astral code point; a lone surrogate is kept as its own BMP unit.
void CDrawnText::Add(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            m_Astral.insert(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            m_Bmp.set(c.unicode());
        }
    }
}

// Ascending, because the bitset scan gives the BMP in order and every astral code point, all from
// 0x10000 up, comes after it from the ordered set. Each call scans all 65536 bits.
std::vector<char32_t> CDrawnText::Characters() const {
    std::vector<char32_t> out;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (m_Bmp.test(c)) out.push_back(c);
    out.insert(out.end(), m_Astral.begin(), m_Astral.end());
    return out;
}

// Each scope saves the record it replaces and restores it when destroyed, so nested scopes must
// end in reverse order of opening, as automatic objects do.
CDrawnTextScope::CDrawnTextScope() : m_Outer(ActiveRecord()) { ActiveRecord() = &m_Drawn; }
CDrawnTextScope::~CDrawnTextScope() { ActiveRecord() = m_Outer; }

// With no scope open on this thread the text is dropped.
void NoteDrawnText(QStringView text) {
    if (CDrawnText* record = ActiveRecord()) record->Add(text);
}

// PreferNoShaping is added to the strategy the font already has; its other flags stay.
QFont TextLayerFont(QFont font) {
    // Without shaping, Qt takes each glyph of a Latin or Chinese run from the character map.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// A binary search, so kEquivalentIdeographs must stay sorted by its first member; a code point
// with no entry, such as one below the first, gives 0.
char32_t EquivalentIdeograph(char32_t c) {
    const auto* end = std::end(kEquivalentIdeographs);
    const auto* it = std::lower_bound(std::begin(kEquivalentIdeographs), end, c,
                                      [](const std::pair<char32_t, char32_t>& e, char32_t v) { return e.first < v; });
    return it != end && it->first == c ? it->second : 0;
}

// Glyph 0 is the face's missing glyph, so two characters a face lacks never count as sharing one;
// with none of the faces installed the answer is always false.
bool PrintFacesShareGlyph(char32_t a, char32_t b) {
    // The faces are read once: the fonts a process may use do not change while it runs.
    static const std::vector<QRawFont> faces = [] {
        std::vector<QRawFont> out;
        for (const QString& family : HeiFaces()) {
            if (!QFontDatabase::hasFamily(family)) continue;
            QRawFont face = QRawFont::fromFont(QFont(family));
            if (face.isValid()) out.push_back(face);
        }
        return out;
    }();
    const char32_t pair[2] = {a, b};
    const QString text = QString::fromUcs4(pair, 2);
    for (const QRawFont& face : faces) {
        const QList<quint32> glyphs = face.glyphIndexesForString(text);
        if (glyphs.size() == 2 && glyphs[0] != 0 && glyphs[0] == glyphs[1]) return true;
    }
    return false;
}

// Backs up from the first "beginbf" over blanks and the count's digits, so everything before that
// count is kept unchanged as the map's prefix.
bool MendToUnicodeMap(std::string& cmap, const CDrawnText& drawn, const SharedGlyph& shared) {
    const std::string_view s = cmap;
    // The blocks start at the count before the first "beginbf".
    const size_t keyword = s.find("beginbf");
    if (keyword == std::string_view::npos) return false;
    size_t start = keyword;
    while (start > 0 && std::isspace(static_cast<unsigned char>(s[start - 1]))) --start;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
    std::map<uint32_t, CMapEntry> entries;
    size_t end = start;
    if (!ReadBlocks(s, end, entries)) return false;
    size_t after = end;  // the blocks end the map: "endcmap" and what follows are kept
    // The blocks must be followed, after blanks, directly by "endcmap"; anything else between them
    // makes the map one this code does not rewrite.
    if (!Keyword(s, after, "endcmap")) return false;

    // Every single code point the map already gives some glyph.
    std::set<char32_t> names;
    for (const auto& [code, entry] : entries)
        if (const char32_t c = SingleCodePoint(entry.text)) names.insert(c);
    // The drawn characters no glyph is named by: each was drawn with a glyph named by another character.
    std::optional<std::vector<char32_t>> unnamed;
    bool changed = false;
    for (auto& [code, entry] : entries) {
        const char32_t name = SingleCodePoint(entry.text);
        char32_t other = name ? OtherName(name) : 0;
        // Control codes skip the search and go straight to the space. Example: a glyph named ⽅
        // (0x2F45) while the job drew 方 (0x65B9) and no glyph is named 方; the search finds 方 when
        // `shared` agrees, and 方 then replaces the name unless the job drew ⽅ but not 方.
        if (name >= 0x20 && (other || !drawn.Holds(name))) {
            // The face itself says which: the simplified faces draw ⼾ with the glyph of 户, where
            // Unicode's equivalent is 戶.
            if (!unnamed) {
                unnamed.emplace();
                for (char32_t c : drawn.Characters())
                    if (!names.count(c)) unnamed->push_back(c);
            }
            // Candidates are tried in ascending order, so the lowest drawn character the face
            // shares the glyph with wins; a 0 marks one already given to an earlier entry.
            const auto it = std::find_if(unnamed->begin(), unnamed->end(), [&](char32_t c) { return c && shared(name, c); });
            if (it != unnamed->end()) {
                other = *it;
                *it = 0;  // one glyph each
            }
        }
        if (!other || names.count(other)) continue;  // nothing else it could be, or the face draws both
        // When the job drew both the radical and its ideograph this test fails, so the shared
        // glyph is named by the ideograph.
        if (drawn.Holds(name) && !drawn.Holds(other)) continue;  // the job drew this very character
        entry.text = Utf16Of(other);
        changed = true;
    }
    if (!changed) return false;
    // The rebuilt map is the kept prefix, the new bfchar blocks, and the text from the blanks
    // before "endcmap" to the end; any bfrange of the old map is now written as bfchar lines.
    cmap = std::string(s.substr(0, start)) + WriteBlocks(entries) + std::string(s.substr(end));
    return true;
}

// The name given to processMemoryFile only labels the in-memory file for qpdf.
std::string MendPdfTextLayer(const std::string& pdf, const CDrawnText& drawn, const SharedGlyph& shared) {
    try {
        QPDF doc;
        doc.setSuppressWarnings(true);
        doc.processMemoryFile("print.pdf", pdf.data(), pdf.size());
        bool changed = false;
        // Every font dictionary with a ToUnicode stream is mended; fonts without one, and non-font
        // objects, are passed over.
        for (QPDFObjectHandle object : doc.getAllObjects()) {
            if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Font")) continue;
            QPDFObjectHandle map = object.getKey("/ToUnicode");
            if (!map.isStream()) continue;
            // The stream is read with its filters decoded, and the mended text replaces it with
            // null filter and parameters.
            const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
            std::string cmap(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            if (!MendToUnicodeMap(cmap, drawn, shared)) continue;
            map.replaceStreamData(cmap, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            changed = true;
        }
        // With nothing mended the input bytes are returned as they are, not a rewritten copy.
        if (!changed) return pdf;
        QPDFWriter writer(doc);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        // The writer's buffer is copied into the returned string.
        return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
    } catch (const std::exception&) {
        // A file qpdf cannot read is the writer's own business: it is kept as written.
        return pdf;
    }
}

}  // namespace bresk
