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
