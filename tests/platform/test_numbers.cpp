#include "Numbers.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

using namespace bresk;

TEST(Numbers, StrToDTakesTheLeadingDecimalNumberOnly) {
    struct Case {
        const char* text;
        double value;
        size_t consumed;
    } cases[] = {
        {"123.456", 123.456, 7}, {"  -1.5e3x", -1500, 8}, {"12abc", 12, 2},   {"abc", 0, 0},
        {"", 0, 0},              {".5", 0.5, 2},          {"5.", 5, 2},       {"1e", 1, 1},
        {"nan", 0, 0},           {"inf", 0, 0},           {"-infinity", 0, 0}, {"0x10", 0, 1},
        {"1e999", 0, 0},         {"+7", 7, 2},            {"-", 0, 0},        {"1.2.3", 1.2, 3},
    };
    for (const Case& c : cases) {
        size_t used = 99;
        double v = StrToD(c.text, &used);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(used, c.consumed) << c.text;
        EXPECT_TRUE(std::isfinite(v)) << c.text;
    }
}

TEST(Numbers, StrictParseAcceptsOnlyAWholeDecimalNumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {" 2.5 ", true, 2.5}, {"-0.0001", true, -0.0001}, {"2.5x", false, 0}, {"", false, 0},
        {"nan", false, 0},    {"INF", false, 0},          {"0x1p3", false, 0}, {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(ParseDouble(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    int i = 0;
    EXPECT_TRUE(ParseInt(" 11 ", i));
    EXPECT_EQ(i, 11);
    EXPECT_FALSE(ParseInt("1.5", i));
    EXPECT_EQ(AtoI("1.5"), 1);
    EXPECT_EQ(AtoI("  -42abc"), -42);
    EXPECT_EQ(AtoI("x"), 0);
}

// Under a comma-decimal locale (de_DE.UTF-8, made by scripts/install-deps.sh) numbers are still written
// and read with a point.
TEST(Numbers, FormatAndParseIgnoreTheUserLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the locale de_DE.UTF-8 is missing: run scripts/install-deps.sh, or install the Debian package "
           "locales, enable de_DE.UTF-8 in /etc/locale.gen and run locale-gen";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5");  // the locale is really in force
    EXPECT_EQ(Format("%.4f", 1000.5), "1000.5000");
    EXPECT_EQ(StrToD("1000.5"), 1000.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Numbers, TrimAndUpper) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(UpperAscii("[para]测"), "[PARA]测");
}

TEST(Numbers, ZeroLosesItsSign) {
    EXPECT_EQ(WithoutSignOfZero(Format("%.3f", -0.0)), "0.000");
    EXPECT_EQ(WithoutSignOfZero(Format("%.6f", -4e-7)), "0.000000");
    EXPECT_EQ(WithoutSignOfZero("-0"), "0");
    for (const char* kept : {"-0.001", "-10.000", "0.000", "-", "-0e5", "12"}) EXPECT_EQ(WithoutSignOfZero(kept), kept);
}

// The shortest text of a value reads back as the very value, tiny and huge ones included: plain digits
// while they fit in 64 characters, an exponent beyond.
TEST(Numbers, ShortestTextReadsBackAsTheValue) {
    const struct {
        double value;
        const char* text;  // nullptr: only that it reads back, within 64 characters
    } cases[] = {
        {0.1, "0.1"},
        {10000000, "10000000"},
        {1e300, "1e+300"},
        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
        {1e-20, "0.00000000000000000001"},
        {1e-62, nullptr},  // 64 characters of plain digits, just fitting
        {-1e-62, "-1e-62"},
        {1e-63, "1e-63"},
        {1.23456789e-100, "1.23456789e-100"},
        {-2e-70, "-2e-70"},
        {1e-300, "1e-300"},
        {5e-324, "5e-324"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = ShortestText(c.value);
        if (c.text) EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), 64u);
        double back = 0;
        ASSERT_TRUE(ParseDouble(text, back)) << text;
        EXPECT_EQ(back, c.value);
        // A tiny value that "%.1f" turns into 0.0 is filed with these digits instead.
        if (std::fabs(c.value) < 0.05) EXPECT_EQ(FormatExact(c.value, "%.1f"), text);
    }
}
