// The exchange files of the Gauss and transformation calculators, byte for byte.
#include "ExchangeFiles.h"
#include "Gbk.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using exchange::ReadStatus;

namespace {

const exchange::Tables kGaussTables{{{"P1", "30.1", "117.2"}, {"北京", "31.0", "118"}},
                                    {{"P1", "3339032.123456", "19068.654321"}}};

}  // namespace

TEST(ExchangeFiles, WrittenBytes) {
    testutil::TempDir dir;
    const std::string gauss = dir.File("g.txt");
    ASSERT_TRUE(exchange::WriteExchangeFile(gauss, exchange::kGaussFile, kGaussTables));
    EXPECT_EQ(testutil::ReadBytes(gauss), "[EARTHKNOWNDATA]\r\nP1,30.1,117.2,\r\n\xB1\xB1\xBE\xA9,31.0,118,\r\n"
                                          "[EARTHUNKNOWNDATA]\r\nP1,3339032.123456,19068.654321,");

    // Rows shorter than the file's five cells are written with empty cells; empty lists give the headers.
    const std::string tr = dir.File("t.txt");
    ASSERT_TRUE(exchange::WriteExchangeFile(tr, exchange::kTransformFile, {{{"K1", "1", "2", "3", "4"}}, {{"T1", "5", "6"}}}));
    EXPECT_EQ(testutil::ReadBytes(tr), "[COMMONALITY]\r\nK1,1,2,3,4,\r\n[TRANSFORM]\r\nT1,5,6,,,");
    ASSERT_TRUE(exchange::WriteExchangeFile(tr, exchange::kTransformFile, {}));
    EXPECT_EQ(testutil::ReadBytes(tr), "[COMMONALITY]\r\n[TRANSFORM]");

    // A file that cannot be written is not reported as written, and an existing file stays.
    const std::string ro = dir.File("ro.txt");
    testutil::WriteBytes(ro, "old");
    chmod(ro.c_str(), 0444);
    if (access(ro.c_str(), W_OK) != 0) {  // (root may write anyway)
        EXPECT_FALSE(exchange::WriteExchangeFile(ro, exchange::kGaussFile, kGaussTables));
        EXPECT_EQ(testutil::ReadBytes(ro), "old");
    }
    EXPECT_FALSE(exchange::WriteExchangeFile(dir.File("no/such/dir.txt"), exchange::kGaussFile, kGaussTables));
}

TEST(ExchangeFiles, ReadBackWhatWasWritten) {
    testutil::TempDir dir;
    for (const exchange::Format& format : {exchange::kGaussFile, exchange::kTransformFile}) {
        const exchange::Tables tables =
            format.cells == 3 ? kGaussTables
                              : exchange::Tables{{{"K1", "1", "2", "3", "4"}, {"点2", "5", "6", "7", "8"}}, {{"T1", "9", "10", "", ""}}};
        const std::string path = dir.File("rt.txt");
        ASSERT_TRUE(exchange::WriteExchangeFile(path, format, tables));
        exchange::Tables read;
        ASSERT_EQ(exchange::ReadExchangeFile(path, format, &read), ReadStatus::Ok);
        EXPECT_EQ(read.first, tables.first) << format.firstHeader;
        EXPECT_EQ(read.second, tables.second) << format.firstHeader;
    }
}

// Files made elsewhere, of both kinds: LF or CR LF, GBK names, blanks, lower case headers, extra pieces,
// a line that lost its trailing comma (it keeps its last value), a file without its second section, and
// blank lines (empty, blanks only) anywhere, which neither end a list nor make a row; nor does a header
// met again.
TEST(ExchangeFiles, ReadingFilesMadeElsewhere) {
    testutil::TempDir dir;
    const std::string path = dir.File("in.txt");
    using Rows = std::vector<calc::Row>;
    struct Case {
        const exchange::Format& format;
        bool gbkText;  // written as GBK text with CR LF, else as the bytes given
        const char* text;
        Rows first, second;
    } cases[] = {
        {exchange::kGaussFile, true,
         "\n  \n[earthknowndata]\nＡ点,30.1,117.2,extra,more,\n  P2 ,31,118\n\n[EarthUnknownData]\nP1,1.5,2.5,\n",
         {{"Ａ点", "30.1", "117.2"}, {"P2 ", "31", "118"}},
         {{"P1", "1.5", "2.5"}}},
        {exchange::kTransformFile, false, "[COMMONALITY]\nK1,1,2,3,4,5,6,\nK2,1,2,3,4,",
         {{"K1", "1", "2", "3", "4"}, {"K2", "1", "2", "3", "4"}},
         {}},
        {exchange::kTransformFile, false,
         "\r\n[COMMONALITY]\r\n\r\nK1,1,2,3,4,\r\n\r\n  \r\nK2,5,6,7,8\r\n\t\r\n[TRANSFORM]\r\n\r\nT1,9,10\n\n"
         "T2,11,12,\n[TRANSFORM]\n\nT3,13,14,,,\n\n",
         {{"K1", "1", "2", "3", "4"}, {"K2", "5", "6", "7", "8"}},
         {{"T1", "9", "10"}, {"T2", "11", "12"}, {"T3", "13", "14", "", ""}}},
        {exchange::kGaussFile, true,
         "[EARTHKNOWNDATA]\n\n甲,30.1,117.2\n\n乙,31,118,\n\n[EARTHUNKNOWNDATA]\n\n甲,3339032.1,19068.6\n\n"
         "乙,3450000,-95000.5\n",
         {{"甲", "30.1", "117.2"}, {"乙", "31", "118"}},
         {{"甲", "3339032.1", "19068.6"}, {"乙", "3450000", "-95000.5"}}},
    };
    for (const Case& c : cases) {
        if (c.gbkText) testutil::WriteGbkText(path, c.text);
        else testutil::WriteBytes(path, c.text);
        exchange::Tables t;
        ASSERT_EQ(exchange::ReadExchangeFile(path, c.format, &t), ReadStatus::Ok) << c.text;
        EXPECT_EQ(t.first, c.first) << c.text;
        EXPECT_EQ(t.second, c.second) << c.text;
    }
    // The bytes on disk really are GBK with CR LF.
    testutil::WriteGbkText(path, cases[0].text);
    EXPECT_NE(testutil::ReadBytes(path).find(bresk::Utf8ToGbk("Ａ点") + ",30.1"), std::string::npos);
    EXPECT_NE(testutil::ReadBytes(path).find("\r\n"), std::string::npos);
}

// A file with binary data is told as such, for both kinds, and changes nothing.
TEST(ExchangeFiles, BinaryFileIsNoTextFile) {
    testutil::TempDir dir;
    const std::string path = dir.File("bin.txt");
    for (const exchange::Format& format : {exchange::kGaussFile, exchange::kTransformFile}) {
        testutil::WriteBytes(path, std::string(format.firstHeader) + "\r\nP1,1,2," + std::string(1, '\0') + "\r\n" +
                                       format.secondHeader);
        exchange::Tables t{{{"keep"}}, {}};
        EXPECT_EQ(exchange::ReadExchangeFile(path, format, &t), ReadStatus::NotText) << format.firstHeader;
        EXPECT_EQ(t.first, (std::vector<calc::Row>{{"keep"}}));
    }
}

// Files that are not of the kind change nothing; the readers stop at the end of any file.
TEST(ExchangeFiles, FilesOfAnotherKindChangeNothing) {
    testutil::TempDir dir;
    const exchange::Tables before{{{"keep"}}, {{"me"}}};
    struct Case {
        const char* bytes;
        ReadStatus status;
    } cases[] = {
        {"", ReadStatus::NotThisKind},
        {"\r\n\r\n\r\n", ReadStatus::NotThisKind},
        {"[COMMONALITY]\r\nK1,1,2,3,4,", ReadStatus::NotThisKind},  // a transformation file
        {"P1,30.1,117.2,\r\n[EARTHKNOWNDATA]", ReadStatus::NotThisKind},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("x.txt");
        testutil::WriteBytes(path, c.bytes);
        exchange::Tables t = before;
        EXPECT_EQ(exchange::ReadExchangeFile(path, exchange::kGaussFile, &t), c.status) << c.bytes;
        EXPECT_EQ(t.first, before.first);
        EXPECT_EQ(t.second, before.second);
    }
    exchange::Tables t = before;
    EXPECT_EQ(exchange::ReadExchangeFile(dir.File("missing.txt"), exchange::kGaussFile, &t), ReadStatus::CannotOpen);
    // The second header alone is no such file; the first header alone is one with empty lists.
    const std::string path = dir.File("h.txt");
    testutil::WriteBytes(path, "[TRANSFORM]");
    EXPECT_EQ(exchange::ReadExchangeFile(path, exchange::kTransformFile, &t), ReadStatus::NotThisKind);
    testutil::WriteBytes(path, "[COMMONALITY]");
    ASSERT_EQ(exchange::ReadExchangeFile(path, exchange::kTransformFile, &t), ReadStatus::Ok);
    EXPECT_TRUE(t.first.empty());
    EXPECT_TRUE(t.second.empty());
}

// Reading names each line whose text the lists do not hold as it stands, with what becomes of it; the
// lists hold what the note says, and writing them back gives the '?' the note foretold. A file with blank
// lines, blanks at line ends, a lower-case header, a line without its trailing comma and empty pieces
// beyond the last column reads without a note, for either kind.
TEST(ExchangeFiles, LinesAWriteWouldNotGiveBackAreNoted) {
    testutil::TempDir dir;
    const std::string path = dir.File("in.txt"), saved = dir.File("out.txt");
    const std::string fffd = "\xEF\xBF\xBD";
    const std::string mega(1 << 20, '9');
    using Rows = std::vector<calc::Row>;
    using Notes = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* what;
        const exchange::Format& format;
        std::string bytes;
        Rows first, second;
        Notes notes;
        std::string written;  // the bytes written back from the lists read; "" when not checked
    } cases[] = {
        {"a clean Gauss file", exchange::kGaussFile,
         "\r\n[earthknowndata]  \r\n  P1,30.1,117.2,,, ,\r\n\r\nP2,31,118\r\n[EARTHUNKNOWNDATA]\r\n\t\r\nP1,1,2,\r\n",
         {{"P1", "30.1", "117.2"}, {"P2", "31", "118"}}, {{"P1", "1", "2"}}, {},
         "[EARTHKNOWNDATA]\r\nP1,30.1,117.2,\r\nP2,31,118,\r\n[EARTHUNKNOWNDATA]\r\nP1,1,2,"},
        {"a clean transformation file", exchange::kTransformFile, "[COMMONALITY]\nK1,1,2,3,4,\nK2,,,,,,,\n[TRANSFORM]",
         {{"K1", "1", "2", "3", "4"}, {"K2", "", "", "", ""}}, {}, {}, ""},
        {"bytes that are no GBK", exchange::kGaussFile, "[EARTHKNOWNDATA]\r\nP\x81\x7f" "1,30,117,\r\nP2,\xff,118,\r\n",
         {{"P" + fffd + "\x7f" "1", "30", "117"}, {"P2", fffd, "118"}}, {},
         {{2, "“P" + fffd + "□1”中有不是GBK编码的字节，已换成“" + fffd + "”，保存时写为“?”"},
          {3, "“" + fffd + "”中有不是GBK编码的字节，已换成“" + fffd + "”，保存时写为“?”"}},
         "[EARTHKNOWNDATA]\r\nP?\x7f" "1,30,117,\r\nP2,?,118,\r\n[EARTHUNKNOWNDATA]"},
        {"cells after the last column", exchange::kTransformFile,
         "[COMMONALITY]\r\nK1,1,2,3,4,5,6,\r\n[TRANSFORM]\r\nT1,1,2,3,4, x\r\nT2,1,2,3,4," + mega + "\r\n",
         {{"K1", "1", "2", "3", "4"}}, {{"T1", "1", "2", "3", "4"}, {"T2", "1", "2", "3", "4"}},
         {{2, "行末多出的字段“5,6,”没有读入，保存时不保留"},
          {4, "行末多出的字段“ x”没有读入，保存时不保留"},
          {5, "行末多出的字段“" + std::string(40, '9') + "…（共 1048576 个字符）”没有读入，保存时不保留"}},
         "[COMMONALITY]\r\nK1,1,2,3,4,\r\n[TRANSFORM]\r\nT1,1,2,3,4,\r\nT2,1,2,3,4,"},
        // A line with two things to say is named once, its notes joined.
        {"a character GBK lacks and cells after the last column on one line", exchange::kGaussFile,
         "[EARTHKNOWNDATA]\r\nP\xF0\x9F\x98\x80,30,117,8,\r\n",
         {{"P\xF0\x9F\x98\x80", "30", "117"}}, {},
         {{2, "“P\xF0\x9F\x98\x80”中有GBK编码不能表示的字符“\xF0\x9F\x98\x80”，保存时写为“?”；"
              "行末多出的字段“8,”没有读入，保存时不保留"}},
         "[EARTHKNOWNDATA]\r\nP?,30,117,\r\n[EARTHUNKNOWNDATA]"},
        {"headers met again", exchange::kTransformFile,
         "[COMMONALITY]\n[COMMONALITY]\nK1,1,2,3,4,\n[TRANSFORM]\nT1,5,6\n[transform]\n[COMMONALITY]\nT2,7,8\n",
         {{"K1", "1", "2", "3", "4"}}, {{"T1", "5", "6"}, {"T2", "7", "8"}},
         {{2, "重复的表头“[COMMONALITY]”已略过，保存时不保留"},
          {6, "重复的表头“[transform]”已略过，保存时不保留"},
          {7, "重复的表头“[COMMONALITY]”已略过，保存时不保留"}},
         ""},
        // Each header met twice more: every repeat is named, the second as the first.
        {"headers met twice more", exchange::kGaussFile,
         "[EARTHKNOWNDATA]\r\n[EARTHKNOWNDATA]\r\nP1,1,2,\r\n[EARTHKNOWNDATA]\r\n[EARTHUNKNOWNDATA]\r\n"
         "[EARTHUNKNOWNDATA]\r\nQ1,3,4,\r\n[earthunknowndata]\r\n",
         {{"P1", "1", "2"}}, {{"Q1", "3", "4"}},
         {{2, "重复的表头“[EARTHKNOWNDATA]”已略过，保存时不保留"},
          {4, "重复的表头“[EARTHKNOWNDATA]”已略过，保存时不保留"},
          {6, "重复的表头“[EARTHUNKNOWNDATA]”已略过，保存时不保留"},
          {8, "重复的表头“[earthunknowndata]”已略过，保存时不保留"}},
         "[EARTHKNOWNDATA]\r\nP1,1,2,\r\n[EARTHUNKNOWNDATA]\r\nQ1,3,4,"},
        // A stray CR (one alone in a file of CR LF lines) stays in its cell, which no line of the file can
        // carry: named on reading, in either list and whatever the cell.
        {"a stray CR in a name", exchange::kGaussFile,
         bresk::Utf8ToGbk("[EARTHKNOWNDATA]\r\n甲\r乙,30,117,8,\r\nP2,31,118,\r\n[EARTHUNKNOWNDATA]\r\n"),
         {{"甲\r乙", "30", "117"}, {"P2", "31", "118"}}, {},
         {{2, "“甲\\r乙”中有换行符，文件中存不下，保存前须改正；行末多出的字段“8,”没有读入，保存时不保留"}}, ""},
        {"a stray CR in a value", exchange::kTransformFile,
         "[COMMONALITY]\nK1,1,2,3,4,\n[TRANSFORM]\nT1,5\r6,7,\n",
         {{"K1", "1", "2", "3", "4"}}, {{"T1", "5\r6", "7"}},
         {{4, "“5\\r6”中有换行符，文件中存不下，保存前须改正"}}, ""},
        // CRs that recur among CR LF line ends end lines, and so cut the cells they stand in: each cut
        // is named under the line's number, with the text around it.
        {"CRs that cut cells", exchange::kTransformFile,
         bresk::Utf8ToGbk("[COMMONALITY]\r\n南塔,3421012.4\r371,467318.2694,3421000,467300,\r\n北塔,1,2\r3,4,\r\n"
                          "[TRANSFORM]\r\nT1,5,6,\r\n"),
         {{"南塔", "3421012.4"}, {"371", "467318.2694", "3421000", "467300"}, {"北塔", "1", "2"}, {"3", "4"}},
         {{"T1", "5", "6"}},
         {{2, "“南塔,3421012.4\\r371,467318.2694,3421…”中的回车符（CR）被当作行尾，其后的文字作为下一行读入"},
          {3, "“北塔,1,2\\r3,4,”中的回车符（CR）被当作行尾，其后的文字作为下一行读入"}},
         ""},
        // Where such CRs outnumber the LF line ends, each of them ends a line, and the first is named with
        // how many there are: 9 in 8 lines.
        {"stray CRs outnumbering the LF line ends", exchange::kTransformFile,
         bresk::Utf8ToGbk("[COMMONALITY]\n南塔,3421012.4\r371,467318.2694,3421000,467300,\n北塔,1,2\r3,4,\r\n"
                          "西山,5\r6,7,8,\n东山,1\r2\r3\r4\r5,\n[TRANSFORM]\nT1,5\r6,\nT2,7,8\r9,\n"),
         {{"南塔", "3421012.4"}, {"371", "467318.2694", "3421000", "467300"}, {"北塔", "1", "2"}, {"3", "4"},
          {"西山", "5"}, {"6", "7", "8"}, {"东山", "1"}, {"2"}, {"3"}, {"4"}, {"5"}},
         {{"T1", "5"}, {"6"}, {"T2", "7", "8"}, {"9"}},
         {{2, "“南塔,3421012.4\\r371,467318.2694,3421…”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；"
              "文件的行尾既有换行符（LF），又有更多单独的回车符（CR），这样的回车符共有 9 个，都被当作行尾，行号也按它们计算"}},
         ""},
        {"the first of them ending the header", exchange::kTransformFile,
         bresk::Utf8ToGbk("[COMMONALITY]\r南塔,1,2,3,4,\r北塔,5,6,7,8,\n[TRANSFORM]\rT1,5,6,\n"),
         {{"南塔", "1", "2", "3", "4"}, {"北塔", "5", "6", "7", "8"}}, {{"T1", "5", "6"}},
         {{1, "“[COMMONALITY]\\r南塔,1,2,3,4,”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；文件的行尾既有换行符（LF），"
              "又有更多单独的回车符（CR），这样的回车符共有 3 个，都被当作行尾，行号也按它们计算"}},
         ""},
        {"the same CRs where CRs end every line", exchange::kTransformFile,
         bresk::Utf8ToGbk("[COMMONALITY]\r南塔,3421012.4\r371,467318.2694,3421000,467300,\r北塔,1,2\r3,4,\r"),
         {{"南塔", "3421012.4"}, {"371", "467318.2694", "3421000", "467300"}, {"北塔", "1", "2"}, {"3", "4"}}, {},
         {}, ""},
        // UTF-8 with its byte-order mark: a character GBK lacks, and a byte that is no UTF-8.
        {"characters GBK lacks", exchange::kGaussFile,
         "\xEF\xBB\xBF[EARTHKNOWNDATA]\n点\xF0\x9F\x98\x80,30,117,\n[EARTHUNKNOWNDATA]\nQ\xC3,1,2,\n",
         {{"点\xF0\x9F\x98\x80", "30", "117"}}, {{"Q" + fffd, "1", "2"}},
         {{2, "“点\xF0\x9F\x98\x80”中有GBK编码不能表示的字符“\xF0\x9F\x98\x80”，保存时写为“?”"},
          {4, "“Q" + fffd + "”中有不是UTF-8编码的字节，已换成“" + fffd + "”，保存时写为“?”"}},
         "[EARTHKNOWNDATA]\r\n\xB5\xE3?,30,117,\r\n[EARTHUNKNOWNDATA]\r\nQ?,1,2,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::WriteBytes(path, c.bytes);
        exchange::Tables t;
        exchange::ReadNotes notes;
        ASSERT_EQ(exchange::ReadExchangeFile(path, c.format, &t, nullptr, &notes), ReadStatus::Ok);
        EXPECT_EQ(t.first, c.first);
        EXPECT_EQ(t.second, c.second);
        Notes got;
        for (size_t i = 0; i < notes.lines.size(); ++i) got.emplace_back(notes.lines[i], notes.notes[i]);
        EXPECT_EQ(got, c.notes);
        bool lossy = false;
        ASSERT_TRUE(exchange::WriteExchangeFile(saved, c.format, t, &lossy));
        if (!c.written.empty()) {
            EXPECT_EQ(testutil::ReadBytes(saved), c.written);
        }
        EXPECT_EQ(lossy, c.written.find('?') != std::string::npos);
    }
}
