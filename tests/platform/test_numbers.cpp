#include "Numbers.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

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
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_LE(text.size(), 64u);
        double back = 0;
        ASSERT_TRUE(ParseDouble(text, back)) << text;
        EXPECT_EQ(back, c.value);
        // A tiny value that one decimal turns into 0.0 is filed with these digits instead.
        if (std::fabs(c.value) < 0.05) {
            EXPECT_EQ(FormatExact(c.value, 1), text);
        }
    }
}

// The digits printf gives, ties of the exact binary value going to the even digit, without its locale.
TEST(Numbers, FormatDecimalsWritesWhatPrintfWrites) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int decimals;
        NumberForm form;
        const char* text;
    } cases[] = {
        {0.0078125, 6, NumberForm::Fixed, "0.007812"},  // 1/128: a tie, to the even 2
        {0.0234375, 6, NumberForm::Fixed, "0.023438"},  // 3/128: a tie, to the even 8
        {8589934592.0078125, 6, NumberForm::Fixed, "8589934592.007812"},
        {2.675, 2, NumberForm::Fixed, "2.67"},          // a hair below 2.675 in binary
        {1.0000005, 6, NumberForm::Fixed, "1.000001"},  // a hair above
        {0.5, 0, NumberForm::Fixed, "0"},
        {1.5, 0, NumberForm::Fixed, "2"},
        {2.5, 0, NumberForm::Fixed, "2"},
        {1e23, 6, NumberForm::Fixed, "99999999999999991611392.000000"},  // the double's own digits
        {-0.0, 6, NumberForm::Fixed, "-0.000000"},
        {-4e-7, 6, NumberForm::Fixed, "-0.000000"},
        {5e-324, 6, NumberForm::Scientific, "4.940656e-324"},
        {1e-7, 6, NumberForm::Scientific, "1.000000e-07"},
        {123456.78905, 6, NumberForm::Scientific, "1.234568e+05"},
        {1e100, 1, NumberForm::Scientific, "1.0e+100"},
        {inf, 6, NumberForm::Fixed, "inf"},
        {-inf, 6, NumberForm::Scientific, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDecimals(c.value, c.decimals, c.form), c.text) << c.value;
    EXPECT_EQ(FormatDecimals(std::numeric_limits<double>::max(), 0).size(), 309u);

    // Any double, and the ties of big values, as the C library prints them.
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 20000; ++i) {
        double v = 0;
        if (i % 2) {
            const uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) continue;
        } else {
            v = std::ldexp(static_cast<double>(random() % (uint64_t{1} << 40)), -7);
        }
        const int decimals = static_cast<int>(random() % 9);
        EXPECT_EQ(FormatDecimals(v, decimals), Format("%.*f", decimals, v));
        EXPECT_EQ(FormatDecimals(v, decimals, NumberForm::Scientific), Format("%.*e", decimals, v));
    }
}

// The form's text where it reads back as the value, the shortest text that does otherwise: read against
// the C library's printf and strtod, and on values whose texts are known.
TEST(Numbers, FormatExactKeepsTheFormWhereItHoldsTheValue) {
    const struct {
        double value;
        int decimals;
        NumberForm form;
        const char* text;
    } cases[] = {
        {0.1, 6, NumberForm::Fixed, "0.100000"},
        {123456.78905, 6, NumberForm::Fixed, "123456.789050"},
        {1e21, 6, NumberForm::Fixed, "1000000000000000000000.000000"},
        {1e23, 6, NumberForm::Fixed, "99999999999999991611392.000000"},
        {0.1 + 0.2, 6, NumberForm::Fixed, "0.30000000000000004"},
        {1.0000005, 6, NumberForm::Fixed, "1.0000005"},
        {0.0078125, 6, NumberForm::Fixed, "0.0078125"},
        {8589934592.0078125, 6, NumberForm::Fixed, "8589934592.007812"},  // the tie's text reads back
        {-0.0, 6, NumberForm::Fixed, "-0.000000"},
        {1e-7, 6, NumberForm::Fixed, "0.0000001"},
        {1e-7, 6, NumberForm::Scientific, "1.000000e-07"},
        {5e-324, 6, NumberForm::Scientific, "4.940656e-324"},
        {1.2345678e-7, 6, NumberForm::Scientific, "0.00000012345678"},
        {0.75, 1, NumberForm::Fixed, "0.75"},
        {3, 1, NumberForm::Fixed, "3.0"},
        {1125899906842624.25, 1, NumberForm::Fixed, "1125899906842624.2"},
        {1.25, 4, NumberForm::Fixed, "1.2500"},
        {0.00005, 4, NumberForm::Fixed, "0.00005"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatExact(c.value, c.decimals, c.form), c.text) << c.value;

    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (i % 2) v = std::ldexp(static_cast<double>(bits % (uint64_t{1} << 45)), -static_cast<int>(random() % 20));
        if (!std::isfinite(v)) continue;
        const std::string printed = Format("%f", v);
        const std::string expected = std::strtod(printed.c_str(), nullptr) == v ? printed : ShortestText(v);
        EXPECT_EQ(FormatExact(v, 6), expected);
    }
}

// Every decimal number as strtod reads it, the ends of the range of a double included.
TEST(Numbers, StrToDReadsWhatStrtodReads) {
    const struct {
        const char* text;
        double value;
        size_t consumed;
    } cases[] = {
        {"0.30000000000000004", 0.1 + 0.2, 19},
        {"123456.789050", 123456.78905, 13},
        {"+.5e1,", 5, 5},
        {"4.940656e-324", 5e-324, 13},  // the smallest subnormal
        {"2.4703282292062328e-324", 5e-324, 23},
        {"1e-400", 0, 6},  // below every double: zero, as strtod gives it
        {"1.7976931348623157e308", std::numeric_limits<double>::max(), 22},
        {"1.8e308", 0, 0},  // beyond every double: no number
    };
    for (const auto& c : cases) {
        size_t used = 99;
        EXPECT_EQ(StrToD(c.text, &used), c.value) << c.text;
        EXPECT_EQ(used, c.consumed) << c.text;
    }
    EXPECT_TRUE(std::signbit(StrToD("-1e-400")));

    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        for (const std::string& text : {Format("%.17g", v), Format("%.6e", v), Format("%.3g", v)})
            EXPECT_EQ(StrToD(text), std::strtod(text.c_str(), nullptr)) << text;
    }
}
