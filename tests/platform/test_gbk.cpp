#include "Gbk.h"

#include <gtest/gtest.h>

using namespace bresk;

TEST(Gbk, RoundTripAndLengths) {
    const std::string text = "测站A1";  // two Chinese characters of 2 bytes each, then 2 ASCII bytes
    std::string gbk = Utf8ToGbk(text);
    EXPECT_EQ(gbk, "\xB2\xE2\xD5\xBE" "A1");
    EXPECT_EQ(GbkToUtf8(gbk), text);
    EXPECT_EQ(GbkLength(text), 6);
}

TEST(Gbk, TrailBytesThatLookLikeBracketsStayInsideTheirCharacter) {
    // 乕 is 81 5B and 乚 is 81 5D in GBK: a byte-wise search would see '[' and ']'.
    std::string gbk = "\x81\x5B\x81\x5D";
    std::string utf8 = GbkToUtf8(gbk);
    EXPECT_EQ(utf8, "乕乚");
    EXPECT_EQ(utf8.find('['), std::string::npos);
    EXPECT_EQ(Utf8ToGbk(utf8), gbk);
}

TEST(Gbk, CutNeverSplitsACharacter) {
    struct Case {
        const char* text;
        int bytes;
        const char* expected;
    } cases[] = {
        {"测站A", 0, ""},   {"测站A", 1, ""},    {"测站A", 2, "测"}, {"测站A", 3, "测"},
        {"测站A", 4, "测站"}, {"测站A", 5, "测站A"}, {"测站A", 50, "测站A"}, {"AB测", 3, "AB"},
        // Two-byte UTF-8 sequences led by D0-DF: Cyrillic, two GBK bytes a letter (Ж D0 96, я D1 8F),
        // and Hebrew and N'Ko, which GBK lacks and writes as one '?' (א D7 90, ߀ DF 80).
        {"ЖяA", 1, ""}, {"ЖяA", 2, "Ж"}, {"ЖяA", 3, "Ж"}, {"ЖяA", 4, "Жя"}, {"ЖяA", 5, "ЖяA"},
        {"אב", 1, "א"}, {"A߀B", 2, "A߀"},
    };
    for (const Case& c : cases) EXPECT_EQ(GbkCut(c.text, c.bytes), c.expected) << c.text << " " << c.bytes;
}

TEST(Gbk, PadCountsGbkBytes) {
    EXPECT_EQ(GbkPad("测站", 6), "测站  ");
    EXPECT_EQ(GbkPad("测站", 6, true), "  测站");
    EXPECT_EQ(GbkPad("测站测站", 6), "测站测站");
}

TEST(Gbk, InvalidAndUnencodableText) {
    // A lone lead byte at the end is not GBK: it becomes U+FFFD and the text before it is kept.
    EXPECT_EQ(GbkToUtf8("AB\x81"), "AB\xEF\xBF\xBD");
    bool lossy = false;
    EXPECT_EQ(Utf8ToGbk("A\xF0\x9F\x98\x80" "B", &lossy), "A?B");  // an emoji has no GBK code
    EXPECT_TRUE(lossy);
    Utf8ToGbk("平差", &lossy);
    EXPECT_FALSE(lossy);
}

TEST(Gbk, BadGbkBytesAreFlagged) {
    bool bad = true;
    EXPECT_EQ(GbkToUtf8("\xB2\xE2" "A", &bad), "测A");
    EXPECT_FALSE(bad);
    EXPECT_EQ(GbkToUtf8("A\xFF" "B", &bad), "A\xEF\xBF\xBD" "B");
    EXPECT_TRUE(bad);
}

TEST(Gbk, StrictUtf8) {
    struct Case {
        const char* bytes;
        bool valid;
        int longest;
    } cases[] = {
        {"ABC", true, 1},
        {"\xC3\xA9", true, 2},                   // é
        {"\xE6\xB5\x8B", true, 3},               // 测
        {"\xF0\xA1\x88\xBC", true, 4},           // 𡈼
        {"\xC0\x80", false, 0},                  // overlong NUL
        {"\xE0\x80\xAF", false, 0},              // overlong '/'
        {"\xED\xA0\x80", false, 0},              // a surrogate
        {"\xF4\x90\x80\x80", false, 0},          // above U+10FFFF
        {"\xE6\xB5", false, 0},                  // cut short
        {"\xB2\xE2\xD5\xBE", false, 0},          // 测站 in GBK
        {"\xCB\xAE\xD7\xBC", true, 2},           // 水准 in GBK, which is also well-formed UTF-8
    };
    for (const Case& c : cases) {
        int longest = 0;
        EXPECT_EQ(IsStrictUtf8(c.bytes, &longest), c.valid) << c.bytes;
        if (c.valid) {
            EXPECT_EQ(longest, c.longest) << c.bytes;
        }
    }
    bool bad = false;
    EXPECT_EQ(SanitizeUtf8("a\xE6\xB5" "b\xE6\xB5\x8B", &bad), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b测");
    EXPECT_TRUE(bad);
    EXPECT_EQ(SanitizeUtf8("测站", &bad), "测站");
    EXPECT_FALSE(bad);
}

TEST(Gbk, Utf16) {
    bool bad = true;
    // 测站 and 𡈼 (a surrogate pair), little- and big-endian.
    EXPECT_EQ(Utf16ToUtf8(std::string("\x4B\x6D\xD9\x7A\x44\xD8\x3C\xDE", 8), false, &bad), "测站𡈼");
    EXPECT_FALSE(bad);
    EXPECT_EQ(Utf16ToUtf8(std::string("\x6D\x4B\x7A\xD9\x00\x41", 6), true, &bad), "测站A");
    EXPECT_FALSE(bad);
    // A high surrogate without its partner, a lone low surrogate, a lone last byte.
    EXPECT_EQ(Utf16ToUtf8(std::string("\x44\xD8\x41\x00", 4), false, &bad), "\xEF\xBF\xBD" "A");
    EXPECT_TRUE(bad);
    EXPECT_EQ(Utf16ToUtf8(std::string("\x3C\xDE", 2), false, &bad), "\xEF\xBF\xBD");
    EXPECT_TRUE(bad);
    EXPECT_EQ(Utf16ToUtf8(std::string("\x41\x00\x42", 3), false, &bad), "A\xEF\xBF\xBD");
    EXPECT_TRUE(bad);
}

TEST(Gbk, FirstCharacterGbkCannotHold) {
    EXPECT_EQ(FirstNonGbkChar("测站A1"), "");
    EXPECT_EQ(FirstNonGbkChar("P𡈼Q\xF0\x9F\x98\x80"), "𡈼");
    EXPECT_EQ(FirstNonGbkChar("A\xEF\xBF\xBD"), "\xEF\xBF\xBD");  // the replacement character is not GBK
    // ASCII, control characters and all; the first of several after ASCII and Chinese; a byte that is no
    // UTF-8 at all, alone.
    EXPECT_EQ(FirstNonGbkChar(std::string("P12,\t\x01\x7F\0z", 9)), "");
    EXPECT_EQ(FirstNonGbkChar(""), "");
    EXPECT_EQ(FirstNonGbkChar("K12测站\xF0\x9F\x98\x80𡈼"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(FirstNonGbkChar("测A\xFF𡈼"), "\xFF");
    EXPECT_EQ(FirstNonGbkChar("测站\xE6\xB5"), "\xE6");  // a character cut short at the end
}

// Every character of GBK (each single byte and lead and trail pair that decodes without a replaced
// byte) encodes back to its own bytes: text read from a GBK file without a replaced byte can be written
// back to one as it was, without a check of its own.
TEST(Gbk, EveryGbkCharacterEncodesBackToItsBytes) {
    int characters = 0;
    auto check = [&](const std::string& gbk) {
        bool bad = false;
        const std::string utf8 = GbkToUtf8(gbk, &bad);
        if (bad) return;
        ++characters;
        bool lossy = true;
        EXPECT_EQ(Utf8ToGbk(utf8, &lossy), gbk) << utf8;
        EXPECT_FALSE(lossy) << utf8;
        EXPECT_EQ(FirstNonGbkChar(utf8), "") << utf8;
    };
    for (int b = 0x80; b <= 0xFF; ++b) check(std::string(1, static_cast<char>(b)));
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) check({static_cast<char>(lead), static_cast<char>(trail)});
    // glibc decodes 21791 pairs and the euro sign 80: a decoder that gave up early would fail here.
    EXPECT_GT(characters, 21000);
}
