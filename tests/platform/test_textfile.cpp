#include "Gbk.h"
#include "Numbers.h"
#include "TestUtil.h"
#include "TextFile.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

using namespace bresk;

TEST(TextFile, WritesGbkWithCrLfAndReadsBothLineEnds) {
    testutil::TempDir dir;
    std::string path = dir.File("a.txt");
    {
        CTextWriter w(path);
        w.WriteString("控制网\n");
        w.WriteLine("A,B");
        ASSERT_TRUE(w.Commit());
    }
    EXPECT_EQ(testutil::ReadBytes(path), "\xBF\xD8\xD6\xC6\xCD\xF8\r\nA,B\r\n");

    testutil::WriteBytes(path, "one\r\ntwo\nthree");
    CTextReader r(path);
    std::string line;
    std::vector<std::string> lines;
    while (r.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(r.LineNumber(), 3);
}

// CR LF, LF and a CR alone all end lines, the CRs before an LF with it; a CR alone that is the only one
// in the file is a stray character of its line, kept where it stands.
TEST(TextFile, LineEndsOfEveryKind) {
    auto utf16 = [](const std::string& ascii) {
        std::string le("\xFF\xFE");
        for (char c : ascii) (le += c) += '\0';
        return le;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR alone (old Macintosh)", "[STATION]\rA,10,1,2\rB,00\r", {"[STATION]", "A,10,1,2", "B,00"}},
        {"CR alone, GBK", "\xB2\xE2\r\xD5\xBE", {"测", "站"}},
        {"CR alone with some LF and CR LF", "a\rb\rc\nd\r\ne\rf", {"a", "b", "c", "d", "e", "f"}},
        {"CR alone, blank lines kept", "a\r\rb", {"a", "", "b"}},
        {"a stray CR in an LF file", "A,B,1\r2\nC\n", {"A,B,1\r2", "C"}},
        {"a stray CR in a CR LF file", "A,B,1\r2\r\nC\r\n", {"A,B,1\r2", "C"}},
        {"as many stray CRs as LFs", "x\ry\n", {"x\ry"}},
        {"CR CR LF", "A,1\r\r\nB,2\r\r\n\r\r\nC\r\r\n", {"A,1", "B,2", "", "C"}},
        {"CRs of any number before LF, and CRs that end the file", "a\r\r\r\nb\r\r", {"a", "b"}},
        {"a stray CR in a CR CR LF file", "A,B,1\r2\r\r\nC\r\r\n", {"A,B,1\r2", "C"}},
        {"CR LF, LF and CR in turn", "[NET]\r\nName:x\n[PARA]\rMO:3\r\nMS:5\nMR:2\r",
         {"[NET]", "Name:x", "[PARA]", "MO:3", "MS:5", "MR:2"}},
        {"two lines ending in CR among many ending in LF", "a\nb\rc\nd\ne\rf\ng\n",
         {"a", "b", "c", "d", "e", "f", "g"}},
        // A run of CRs is a line end for each of its CRs, as an editor shows it: both points stay, with
        // blank lines between them, and no CR joins a point to the line before it.
        {"a run of CRs between two lines of an LF file", "[STATION]\nA,10,1,2\r\r\rB,00\nC,00\n",
         {"[STATION]", "A,10,1,2", "", "", "B,00", "C,00"}},
        {"UTF-16 with CR alone", utf16("A\rB\r\rC"), {"A", "B", "", "C"}},
        {"UTF-16 with CR CR LF", utf16("A\r\r\nB\r\r\n"), {"A", "B"}},
        {"UTF-16 with a stray CR", utf16("A\rB\r\nC"), {"A\rB", "C"}},
    };
    testutil::TempDir dir;
    for (const Case& c : cases) {
        testutil::WriteBytes(dir.File("f.txt"), c.bytes);
        CTextReader r(dir.File("f.txt"));
        std::vector<std::string> lines;
        for (std::string line; r.ReadLine(line);) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

namespace {
// A line read: its text, LineNumber(), CrCutContext(), and with it how many places CRs cut the line
// (CrCutsInLine) or how many CRs ended lines in the file (CrLineEnds).
struct ReadLineOf {
    std::string text;
    int number;
    std::string cut = "";  // "" for none
    int cuts = 0;
    long long crEnds = 0;
    bool operator==(const ReadLineOf&) const = default;
};
void PrintTo(const ReadLineOf& l, std::ostream* os) {
    *os << "{\"" << l.text << "\", " << l.number << ", \"" << l.cut << "\", " << l.cuts << ", " << l.crEnds << "}";
}
std::vector<ReadLineOf> ReadAll(CTextReader& r) {
    std::vector<ReadLineOf> lines;
    for (std::string line; r.ReadLine(line);) {
        EXPECT_EQ(r.LineCutAtCr(), !r.CrCutContext().empty());
        lines.push_back({line, r.LineNumber(), r.CrCutContext(), r.CrCutsInLine(), r.LineCutAtCr() ? r.CrLineEnds() : 0});
    }
    return lines;
}
}  // namespace

// Where the file's lines end in LF (CR LF), CRs that end lines cut the lines they stand in: each line
// cut is told once, with the text around its first CRs and how many places cut it, and its pieces keep
// the number an editor ending lines at LF gives the line. Where such CRs outnumber the LF line ends, each
// ends a line of its own number, and the first is told with how many there are. Files whose lines end in
// CR alone, and CRs before an LF or at the end, cut nothing and number every line.
TEST(TextFile, CrsThatCutLinesAreToldWithTheLineNumberOfTheirLine) {
    auto utf16 = [](const std::string& ascii) {
        std::string le("\xFF\xFE");
        for (char c : ascii) (le += c) += '\0';
        return le;
    };
    const std::string tail = "1234567890abcdefghijKLMN", head = "ABCDEFGHIJ1234567890abcdefghijklmno";
    std::string longLine = "P,00";
    for (int i = 0; i < 1500; ++i) longLine += ",1\r";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<ReadLineOf> lines;
    } cases[] = {
        {"two CRs in fields of an LF file", "a\nb,286.4\r17200,0\nc\nd,229.15\r75\ne\n",
         {{"a", 1}, {"b,286.4", 2, "b,286.4\\r17200,0", 1}, {"17200,0", 2}, {"c", 3},
          {"d,229.15", 4, "d,229.15\\r75", 1}, {"75", 4}, {"e", 5}}},
        {"the same in a CR LF file", "a\r\nb,286.4\r17200,0\r\nc\r\nd,229.15\r75\r\ne\r\n",
         {{"a", 1}, {"b,286.4", 2, "b,286.4\\r17200,0", 1}, {"17200,0", 2}, {"c", 3},
          {"d,229.15", 4, "d,229.15\\r75", 1}, {"75", 4}, {"e", 5}}},
        {"the same in a CR CR LF file", "a\r\r\nb,286.4\r17200,0\r\r\nc\r\r\nd,229.15\r75\r\r\ne\r\r\n",
         {{"a", 1}, {"b,286.4", 2, "b,286.4\\r17200,0", 1}, {"17200,0", 2}, {"c", 3},
          {"d,229.15", 4, "d,229.15\\r75", 1}, {"75", 4}, {"e", 5}}},
        // A line cut many times is told once, at its first cut.
        {"two CRs in one line", "a\r\nb\rc\rd\r\ne\r\n", {{"a", 1}, {"b", 2, "b\\rc", 2}, {"c", 2}, {"d", 2}, {"e", 3}}},
        {"a run of CRs is one cut", "[STATION]\nA,10,1,2\r\r\rB,00\nC,00\n",
         {{"[STATION]", 1}, {"A,10,1,2", 2, "A,10,1,2\\r\\r\\rB,00", 1}, {"", 2}, {"", 2}, {"B,00", 2}, {"C,00", 3}}},
        {"a long run of CRs", "x\n\r\r\r\r\ry\n",
         {{"x", 1}, {"", 2, "\\r\\r\\r…y", 1}, {"", 2}, {"", 2}, {"", 2}, {"", 2}, {"y", 2}}},
        {"long text on either side", "x\n" + head + "\r" + tail + "\ny\rz\n",
         {{"x", 1}, {head, 2, "…" + head.substr(3) + "\\r" + tail.substr(0, 20) + "…", 1}, {tail, 2},
          {"y", 3, "y\\rz", 1}, {"z", 3}}},
        {"Chinese in GBK", Utf8ToGbk("点\n白云寺,导1,286.4\r17200\n青龙岗,导7,229.15\r75\n"),
         {{"点", 1}, {"白云寺,导1,286.4", 2, "白云寺,导1,286.4\\r17200", 1}, {"17200", 2},
          {"青龙岗,导7,229.15", 3, "青龙岗,导7,229.15\\r75", 1}, {"75", 3}}},
        {"UTF-16", utf16("a\r\nb\rc\r\nd\re\r\n"), {{"a", 1}, {"b", 2, "b\\rc", 1}, {"c", 2}, {"d", 3, "d\\re", 1}, {"e", 3}}},
        // As many places where CRs end lines as LF line ends: the CRs still cut.
        {"LF and CR by turns", "a\nb\rc\nd\r", {{"a", 1}, {"b", 2, "b\\rc", 1}, {"c", 2}, {"d", 3}}},
        // Where CRs followed by other text outnumber the LF line ends, each of them ends a line, as in a
        // file of CR line ends; the first is told, with their number (CRs that end the file end its last
        // line, and count as one place of CRs against the LFs, but not among those told).
        {"mostly CR alone", "a\rb\rc\nd\r\ne\rf", {{"a", 1, "a\\rb", 0, 3}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}}},
        {"CRs that end the file among CR line ends", "a\rb\nc\r", {{"a", 1, "a\\rb", 0, 1}, {"b", 2}, {"c", 3}}},
        {"three stray CRs in each of two LF lines", "[OBSER]\nA,B,1\r2\r3\r4\nA,C,5\r6\r7\r8\n",
         {{"[OBSER]", 1}, {"A,B,1", 2, "A,B,1\\r2", 0, 6}, {"2", 3}, {"3", 4}, {"4", 5}, {"A,C,5", 6}, {"6", 7},
          {"7", 8}, {"8", 9}}},
        {"a line cut at 1499 places among as many LF lines", std::string(1500, '\n') + longLine + "\n",
         [&] {
             std::vector<ReadLineOf> l;
             for (int i = 1; i <= 1500; ++i) l.push_back({"", i});
             l.push_back({"P,00,1", 1501, "P,00,1\\r,1", 1499});  // the last CR is the line's CR LF
             for (int i = 1; i < 1500; ++i) l.push_back({",1", 1501});
             return l;
         }()},
        // What reads as it always did, without a word.
        {"CR alone (old Macintosh)", "a\rb\rc\r", {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"CR CR LF", "a\r\r\nb\r\r\n", {{"a", 1}, {"b", 2}}},
        {"one stray CR stays in its line", "a\nb\rc\nd\n", {{"a", 1}, {"b\rc", 2}, {"d", 3}}},
        {"CRs that end the file", "a\nb\nc\r\r", {{"a", 1}, {"b", 2}, {"c", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextReader r;
        ASSERT_TRUE(r.OpenBytes(c.bytes));
        EXPECT_EQ(ReadAll(r), c.lines);
        r.Rewind();
        EXPECT_EQ(ReadAll(r), c.lines) << "after Rewind";
    }
    // Rewound in the middle of a line that a CR cut (a reader that stopped at the first section marker),
    // the reader numbers the file from its start again.
    for (const char* bytes : {"[NET]\rName:x\n[PARA]\nMO:2\r.5\n", "[NET]\rName:x\r[PARA]\rMO:2.5\n"}) {
        CTextReader r;
        ASSERT_TRUE(r.OpenBytes(bytes));
        const std::vector<ReadLineOf> whole = ReadAll(r);
        r.Rewind();
        std::string line;
        ASSERT_TRUE(r.ReadLine(line));
        EXPECT_EQ(line, "[NET]");
        r.Rewind();
        EXPECT_EQ(ReadAll(r), whole) << bytes;
    }

    const std::pair<const char*, const char*> notes[] = {
        {"a\nb,1\r2\nc\rd\n", "“b,1\\r2”中的回车符（CR）被当作行尾，其后的文字作为下一行读入"},
        {"a\nb,1\r2\r3\r\r4\nc\n\n\n",
         "“b,1\\r2”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；这一行中共有 3 处这样的回车符"},
        {"a\nb,1\r2\r3\r\r4\n",
         "“b,1\\r2”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；文件的行尾既有换行符（LF），又有更多单独的"
         "回车符（CR），这样的回车符共有 4 个，都被当作行尾，行号也按它们计算"},
    };
    for (const auto& [bytes, note] : notes) {
        CTextReader r;
        ASSERT_TRUE(r.OpenBytes(bytes));
        std::string line;
        ASSERT_TRUE(r.ReadLine(line) && r.ReadLine(line));
        EXPECT_TRUE(r.LineCutAtCr());
        EXPECT_EQ(CrCutNote(r), note);
    }
}

// A message quotes file content short and visible, whatever its size.
TEST(TextFile, QuotedTextIsShortAndVisible) {
    EXPECT_EQ(QuotedText("1\r2"), "1\\r2");
    EXPECT_EQ(QuotedText("a\nb\x01\tc"), "a↵b□□c");
    EXPECT_EQ(QuotedText(std::string(40, 'x')), std::string(40, 'x'));
    EXPECT_EQ(QuotedText(std::string(41, 'x')), std::string(40, 'x') + "…（共 41 个字符）");
    std::string chinese;
    for (int i = 0; i < 50; ++i) chinese += "测";
    EXPECT_EQ(QuotedText(chinese), chinese.substr(0, 40 * 3) + "…（共 50 个字符）");
    const std::string huge(10 << 20, '9');
    EXPECT_EQ(QuotedText(huge), std::string(40, '9') + "…（共 10485760 个字符）");
}

TEST(TextFile, AFailedOrUnfinishedWriteLeavesTheTargetAlone) {
    testutil::TempDir dir;
    std::string path = dir.File("keep.txt");
    testutil::WriteBytes(path, "old");
    {
        CTextWriter w(path);
        w.WriteString("new");
        // not committed: dropped
    }
    EXPECT_EQ(testutil::ReadBytes(path), "old");

    CTextWriter missing(dir.File("no/such/folder/x.txt"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.Commit());

    if (geteuid() != 0) {  // root may write anything
        chmod(path.c_str(), 0444);
        CTextWriter ro(path);
        EXPECT_FALSE(ro.IsOpen());
        EXPECT_EQ(testutil::ReadBytes(path), "old");
    }
}

namespace {

// Every line of the file with whether it held bad bytes; Open must succeed.
struct ReadResult {
    CTextReader::Encoding encoding;
    std::vector<std::string> lines;
    std::vector<int> badLines;
};

ReadResult ReadAll(const std::string& path) {
    ReadResult r{};
    CTextReader in;
    EXPECT_TRUE(in.Open(path));
    r.encoding = in.GetEncoding();
    std::string line;
    while (in.ReadLine(line)) {
        r.lines.push_back(line);
        if (in.LineHadBadBytes()) r.badLines.push_back(in.LineNumber());
    }
    return r;
}

std::string Mode(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "missing";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04o", st.st_mode & 07777);
    return buf;
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(TextFile, ReaderRecognisesTheEncoding) {
    using E = CTextReader::Encoding;
    const std::string rep = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string bytes;
        E encoding;
        std::vector<std::string> lines;
        std::vector<int> badLines;
    } cases[] = {
        {"ASCII is GBK", "A,1\r\nB,2\r\n", E::Gbk, {"A,1", "B,2"}, {}},
        {"GBK", "\xB2\xE2\xD5\xBE\r\nA\r\n", E::Gbk, {"测站", "A"}, {}},
        // 水准 and 一 in GBK are well-formed UTF-8 too ("ˮ׼", "һ"); two-byte sequences stay GBK.
        {"GBK that is also UTF-8", "Name:\xCB\xAE\xD7\xBC\r\n\xD2\xBB,11\r\n", E::Gbk, {"Name:水准", "一,11"}, {}},
        // 袛 in GBK, D0 94, is the two-byte UTF-8 of Д; GBK's rare character is no reason to take it for UTF-8.
        {"GBK of a rare character that is two-byte UTF-8", "A,\xD0\x94\r\n", E::Gbk, {"A,袛"}, {}},
        {"GBK with a byte that is not GBK", "A\r\nB\xFF\r\nC\n", E::Gbk, {"A", "B" + rep, "C"}, {2}},
        {"UTF-8", "\xE6\xB5\x8B\xE7\xAB\x99\r\nA\n", E::Utf8, {"测站", "A"}, {}},
        // 皓坎 in GBK is the four-byte UTF-8 sequence of U+29FF2; GB2312 text is always GBK.
        {"GB2312 that is well-formed UTF-8", "A,\xF0\xA9\xBF\xB2\r\n", E::Gbk, {"A,皓坎"}, {}},
        {"the same name typed as UTF-8", "A,\xE7\x9A\x93\xE5\x9D\x8E\r\n", E::Utf8, {"A,皓坎"}, {}},
        // 丰国 in UTF-8 is valid GBK too, 涓板浗, but 浗 lies in GBK's extension: far less likely.
        {"UTF-8 whose GBK reading is rare", "\xE4\xB8\xB0\xE5\x9B\xBD,00\r\n", E::Utf8, {"丰国,00"}, {}},
        // 丰为 in UTF-8 reads as the GB2312 text 涓颁负: alike, so GBK, the system's own encoding.
        {"UTF-8 whose GBK reading is GB2312", "\xE4\xB8\xB0\xE4\xB8\xBA,00\r\n", E::Gbk, {"涓颁负,00"}, {}},
        {"UTF-8 with BOM, ASCII only", "\xEF\xBB\xBF[NET]\r\nA\r\n", E::Utf8, {"[NET]", "A"}, {}},
        {"UTF-8 with BOM and a bad byte", "\xEF\xBB\xBF\xE6\xB5\x8B\r\n\xB2\xE2\r\n", E::Utf8, {"测", rep + rep}, {2}},
        // A file that is UTF-8 nearly everywhere but not quite is GBK, and its bytes are read as GBK.
        {"not wholly UTF-8", "\xE6\xB5\x8B\r\n\xB2\xE2\r\n", E::Gbk, {"娴" + rep, "测"}, {1}},
        {"UTF-16LE", std::string("\xFF\xFE\x4B\x6D\xD9\x7A\x0D\x00\x0A\x00\x44\xD8\x3C\xDE\x0A\x00", 16), E::Utf16LE,
         {"测站", "𡈼"}, {}},
        {"UTF-16BE", std::string("\xFE\xFF\x6D\x4B\x00\x0D\x00\x0A\x00\x41", 10), E::Utf16BE, {"测", "A"}, {}},
        {"UTF-16LE with a lone surrogate", std::string("\xFF\xFE\x41\x00\x0A\x00\x44\xD8\x0A\x00", 10), E::Utf16LE,
         {"A", rep}, {2}},
    };
    testutil::TempDir dir;
    for (const Case& c : cases) {
        testutil::WriteBytes(dir.File("f.txt"), c.bytes);
        const ReadResult r = ReadAll(dir.File("f.txt"));
        EXPECT_EQ(r.encoding, c.encoding) << c.what;
        EXPECT_EQ(r.lines, c.lines) << c.what;
        EXPECT_EQ(r.badLines, c.badLines) << c.what;
    }
}

TEST(TextFile, ReaderRefusesWhatIsNoTextFile) {
    testutil::TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        CTextReader::Error error;
    } cases[] = {
        {"missing", dir.File("missing.txt"), CTextReader::Error::CannotOpen},
        {"folder", dir.Path(), CTextReader::Error::Folder},
        {"device that never ends", "/dev/zero", CTextReader::Error::NotAFile},
        {"NUL bytes", dir.File("bin.txt"), CTextReader::Error::Binary},
        {"NUL character in UTF-16", dir.File("u16.txt"), CTextReader::Error::Binary},
        {"NUL bytes after a UTF-8 byte-order mark", dir.File("u8.txt"), CTextReader::Error::Binary},
        {"UTF-16LE without a byte-order mark", dir.File("le.txt"), CTextReader::Error::Utf16NoBom},
        {"UTF-16BE without a byte-order mark", dir.File("be.txt"), CTextReader::Error::Utf16NoBom},
        // Files whose length is not what the system gave on opening, as for a file another program cuts or
        // extends while it is read: shorter (sysfs gives 4096 bytes) and longer (procfs gives 0).
        {"shorter than its size", "/sys/devices/system/cpu/online", CTextReader::Error::Changed},
        {"longer than its size", "/proc/self/status", CTextReader::Error::Changed},
    };
    testutil::WriteBytes(dir.File("bin.txt"), std::string("[NET]\r\nName:x\0\x01\x02", 15));
    testutil::WriteBytes(dir.File("u8.txt"), std::string("\xEF\xBB\xBF[Name]:\xE7\x90\x87\0\0", 15));
    testutil::WriteBytes(dir.File("u16.txt"), std::string("\xFF\xFE\x41\x00\x00\x00", 6));
    testutil::WriteBytes(dir.File("le.txt"), std::string("[\0N\0E\0T\0]\0\r\0\n\0\x4B\x6D", 16));
    testutil::WriteBytes(dir.File("be.txt"), std::string("\0[\0N\0E\0T\0]\0\r\0\n\x6D\x4B", 16));
    for (const Case& c : cases) {
        CTextReader in;
        EXPECT_FALSE(in.Open(c.path)) << c.what;
        EXPECT_FALSE(in.IsOpen()) << c.what;
        EXPECT_EQ(in.GetError(), c.error) << c.what;
    }
}

TEST(TextFile, ReplacingAFileKeepsItsPermissions) {
    testutil::TempDir dir;
    for (mode_t mode : {0600, 0640, 0664, 0755}) {
        const std::string path = dir.File("p.txt");
        testutil::WriteBytes(path, "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        CTextWriter w(path);
        w.WriteLine("new");
        ASSERT_TRUE(w.Commit());
        EXPECT_EQ(testutil::ReadBytes(path), "new\r\n");
        char expected[8];
        std::snprintf(expected, sizeof expected, "%04o", static_cast<unsigned>(mode));
        EXPECT_EQ(Mode(path), expected);
    }
}

TEST(TextFile, WritingThroughASymbolicLink) {
    testutil::TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    const std::string target = dir.File("real/p.txt");
    testutil::WriteBytes(target, "old");
    chmod(target.c_str(), 0600);
    struct Case {
        const char* what;
        std::string link, points;
    } cases[] = {
        {"relative link", dir.File("rel.txt"), "real/p.txt"},
        {"absolute link", dir.File("abs.txt"), target},
        {"link to a link", dir.File("chain.txt"), "rel.txt"},
    };
    for (const Case& c : cases) std::filesystem::create_symlink(c.points, c.link);
    for (const Case& c : cases) {
        CTextWriter w(c.link);
        w.WriteString(c.what);
        ASSERT_TRUE(w.Commit()) << c.what;
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.what;
        EXPECT_EQ(testutil::ReadBytes(target), c.what);
        EXPECT_EQ(Mode(target), "0600") << c.what;
    }
    EXPECT_EQ(Names(dir.File("real")), std::vector<std::string>{"p.txt"});

    // A link to a file that does not exist yet creates that file.
    std::filesystem::create_symlink("real/new.txt", dir.File("dangling.txt"));
    CTextWriter w(dir.File("dangling.txt"));
    w.WriteString("x");
    ASSERT_TRUE(w.Commit());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling.txt")));
    EXPECT_EQ(testutil::ReadBytes(dir.File("real/new.txt")), "x");

    // A loop of links is refused.
    std::filesystem::create_symlink("loop2.txt", dir.File("loop1.txt"));
    std::filesystem::create_symlink("loop1.txt", dir.File("loop2.txt"));
    CTextWriter loop(dir.File("loop1.txt"));
    EXPECT_FALSE(loop.IsOpen());
    EXPECT_EQ(loop.GetError(), CTextWriter::Error::BadPath);
}

TEST(TextFile, WhyAWriteCannotStart) {
    testutil::TempDir dir;
    CTextWriter folder(dir.Path());
    EXPECT_EQ(folder.GetError(), CTextWriter::Error::Folder);
    CTextWriter device("/dev/null");  // never replaced by a file, even by root
    EXPECT_EQ(device.GetError(), CTextWriter::Error::NotAFile);
    CTextWriter missing(dir.File("no/x.txt"));
    EXPECT_EQ(missing.GetError(), CTextWriter::Error::NoFolder);
    EXPECT_EQ(missing.ErrorText(), "文件夹“" + dir.File("no") + "”不存在。");

    // A name so long that the temporary name would not fit is still saved.
    const std::string longName = dir.File(std::string(250, 'n') + ".txt");
    CTextWriter w2(longName);
    w2.WriteString("x");
    ASSERT_TRUE(w2.Commit());
    EXPECT_EQ(testutil::ReadBytes(longName), "x");

    if (geteuid() != 0) {  // root may write into any folder
        const std::string ro = dir.File("ro");
        std::filesystem::create_directory(ro);
        testutil::WriteBytes(ro + "/p.txt", "old");
        chmod(ro.c_str(), 0555);
        CTextWriter w3(ro + "/p.txt");
        EXPECT_EQ(w3.GetError(), CTextWriter::Error::NoTempFile);
        EXPECT_NE(w3.ErrorText().find("（没有写入权限）"), std::string::npos);
        chmod(ro.c_str(), 0755);
    }
}

namespace {

// A random GB2312 character: hanzi of both levels and the symbol rows.
std::string RandomGb2312(std::mt19937& rng) {
    static const std::pair<int, int> rows[] = {{0xB0, 0xD7}, {0xD8, 0xF7}, {0xA1, 0xA9}};
    for (;;) {
        const auto& [lo, hi] = rows[rng() % 3];
        const std::string c{static_cast<char>(lo + rng() % (hi - lo + 1)), static_cast<char>(0xA1 + rng() % 94)};
        bool bad = false;
        GbkToUtf8(c, &bad);
        if (!bad) return c;
    }
}

// A random character of the whole of GBK, its extensions included.
std::string RandomGbk(std::mt19937& rng) {
    for (;;) {
        const int trail = 0x40 + static_cast<int>(rng() % 191);
        if (trail == 0x7F) continue;
        const std::string c{static_cast<char>(0x81 + rng() % 126), static_cast<char>(trail)};
        bool bad = false;
        GbkToUtf8(c, &bad);
        if (!bad) return c;
    }
}

// A small levelling project whose only non-ASCII text is the point name, as the project writer lays it out.
std::string LevellingText(const std::string& name) {
    return "\n[NET]\nName:\nSoftware:VeyracTolvane2002\n\n[PARA]\nMO:1.0\n\n[STATION]\nA,01,,,10.000000,,,\n" + name +
           ",00,,,,,,\n\n[OBSER]\nA," + name + ",,1000.000000,0.583000,,,,,,\n";
}

// Writes the text through the writer and reads it back through the reader.
std::vector<std::string> WrittenAndRead(const std::string& path, const std::string& text) {
    CTextWriter w(path);
    w.WriteString(text);
    EXPECT_TRUE(w.Commit());
    return ReadAll(path).lines;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

// Whatever text the writer is given reads back as it was: GB2312 names stay GBK even where their bytes are
// well-formed UTF-8 (about one name in a thousand of two to four level-2 characters), and text of GBK's
// rare characters that would be taken for UTF-8 is written as UTF-8 with a byte-order mark.
TEST(TextFile, WhatTheWriterWroteReadsBackAsWritten) {
    std::mt19937 rng(20240611);
    testutil::TempDir dir;
    int ambiguous = 0, checkedOnDisk = 0;
    for (int k = 0; k < 100000; ++k) {
        std::string gbk;
        for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) gbk += RandomGb2312(rng);
        const std::string text = LevellingText(GbkToUtf8(gbk));
        bool lossy = false;
        const std::string bytes = Utf8ToGbk(std::string(text), &lossy);
        ASSERT_FALSE(lossy);
        int longest = 1;
        if (!IsStrictUtf8(bytes, &longest) || longest < 3) continue;
        ++ambiguous;
        ASSERT_EQ(CTextReader::Detect(bytes), CTextReader::Encoding::Gbk) << GbkToUtf8(gbk);
        if (checkedOnDisk++ < 20) {
            const std::string path = dir.File("p.txt");
            EXPECT_EQ(WrittenAndRead(path, text), Lines(text)) << GbkToUtf8(gbk);
            EXPECT_EQ(testutil::ReadBytes(path).substr(0, 9), "\r\n[NET]\r\n");  // GBK, no byte-order mark
        }
    }
    EXPECT_GT(ambiguous, 20);

    // Names of the whole of GBK: the few that would read as UTF-8 go out as UTF-8 and read back whole.
    const std::string rare = GbkToUtf8("\xE4\xB8\xB0\xE5\x9B\xBD");  // 涓板浗, 丰国 in UTF-8
    int fallbacks = 0;
    for (int k = 0; k < 20000 && fallbacks < 10; ++k) {
        std::string gbk;
        for (int n = 2 + static_cast<int>(rng() % 3); n > 0; --n) gbk += RandomGbk(rng);
        const std::string text = k == 0 ? LevellingText(rare) : LevellingText(GbkToUtf8(gbk));
        if (CTextReader::Detect(Utf8ToGbk(text)) == CTextReader::Encoding::Gbk) continue;
        ++fallbacks;
        const std::string path = dir.File("rare.txt");
        EXPECT_EQ(WrittenAndRead(path, text), Lines(text));
        EXPECT_EQ(testutil::ReadBytes(path).substr(0, 3), "\xEF\xBB\xBF");
    }
    EXPECT_EQ(fallbacks, 10);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"p.txt", "rare.txt"}));
}

// Two processes save different files to one path, over and over: every state of the file anyone can
// read is one of the two whole, both saves succeed every time, and no temporary file stays.
TEST(TextFile, ConcurrentSavesToOnePathNeverTearTheFile) {
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    std::string texts[2];
    for (int i = 0; i < 3000; ++i) texts[0] += Format("A%d,10,1000.000000,2000.000000,,,,\n", i);
    for (int i = 0; i < 700; ++i) texts[1] += Format("测站%d,00,,,,,,\n", i);
    std::string wholes[2];
    for (int i = 0; i < 2; ++i) {
        for (char c : Utf8ToGbk(texts[i])) wholes[i] += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    constexpr int kRounds = 300;
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            int failures = 0;
            for (int round = 0; round < kRounds; ++round) {
                CTextWriter w(path);
                w.WriteString(texts[i]);
                failures += !w.Commit();
            }
            _exit(failures == 0 ? 0 : 1);
        }
    }
    int torn = 0, seen = 0;
    for (int alive = 2; alive > 0;) {
        const std::string now = testutil::ReadBytes(path);
        if (!now.empty()) {
            ++seen;
            torn += now != wholes[0] && now != wholes[1];
        }
        int status = 0;
        for (pid_t& child : children)
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
                child = 0;
                --alive;
            }
    }
    EXPECT_EQ(torn, 0) << "of " << seen << " reads";
    const std::string last = testutil::ReadBytes(path);
    EXPECT_TRUE(last == wholes[0] || last == wholes[1]);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"p.txt"});
}

// The temporary file has a name of its own: a file the user called like it is left alone, and the
// temporary file goes whether the write is committed, dropped or fails.
TEST(TextFile, TheTemporaryFileIsFreshAndGoes) {
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    testutil::WriteBytes(path + ".part~", "mine");
    testutil::WriteBytes(path, "old");
    {
        CTextWriter w(path);
        ASSERT_TRUE(w.IsOpen());
        EXPECT_EQ(w.TempPath().rfind(path + ".", 0), 0u);
        EXPECT_NE(w.TempPath(), path + ".part~");
        CTextWriter second(path);  // a second writer of the same file gets another name
        EXPECT_NE(second.TempPath(), w.TempPath());
        w.WriteString("new");
        EXPECT_TRUE(w.Commit());
    }  // the second is dropped
    EXPECT_EQ(testutil::ReadBytes(path), "new");
    EXPECT_EQ(testutil::ReadBytes(path + ".part~"), "mine");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"p.txt", "p.txt.part~"}));

    // A new file gets the permissions the umask gives, as any new file does.
    const mode_t old = umask(027);
    CTextWriter fresh(dir.File("new.txt"));
    fresh.WriteString("x");
    EXPECT_TRUE(fresh.Commit());
    umask(old);
    EXPECT_EQ(Mode(dir.File("new.txt")), "0640");
}

// Under a file-size limit (ulimit -f) the save fails with a message as on a full disk, rather than the
// signal ending the program; the old file and the folder stay as they were.
TEST(TextFile, AFileSizeLimitFailsTheSaveLikeAFullDisk) {
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    testutil::WriteBytes(path, "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);  // as in a program that never met a writer before
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        CTextWriter w(path);
        for (int i = 0; i < 1000; ++i) w.WriteLine("A,10,1000.000000,2000.000000");
        const bool committed = w.Commit();
        const bool told = w.GetError() == CTextWriter::Error::WriteFailed &&
                          w.ErrorText() == "写入时出错（文件超过了系统允许的大小）。";
        _exit(!committed && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testutil::ReadBytes(path), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"p.txt"});
}

// A file system mounted read-only is named as such, for an existing file and for a new one. The mount
// lives in a mount namespace of a child process of its own.
TEST(TextFile, AReadOnlyFileSystemIsNamed) {
    testutil::TempDir dir;
    const std::string mnt = dir.File("mnt");
    std::filesystem::create_directory(mnt);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(2);
        if (uid != 0) {
            testutil::WriteBytes("/proc/self/setgroups", "deny");
            testutil::WriteBytes("/proc/self/uid_map", Format("0 %u 1", static_cast<unsigned>(uid)));
            testutil::WriteBytes("/proc/self/gid_map", Format("0 %u 1", static_cast<unsigned>(gid)));
        }
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(3);
        if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, nullptr) != 0) _exit(4);
        testutil::WriteBytes(mnt + "/p.txt", "old");
        if (mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(5);
        const std::string expected = "文件夹“" + mnt +
                                     "”所在的文件系统是只读的（以只读方式挂载），不能在其中保存；可以另存到其他文件夹。";
        int wrong = 0;
        for (const char* name : {"p.txt", "new.txt"}) {
            const std::string file = mnt + "/" + name;
            CTextWriter w(file);
            wrong += w.IsOpen() || w.GetError() != CTextWriter::Error::ReadOnlyFileSystem || w.ErrorText() != expected;
        }
        wrong += testutil::ReadBytes(mnt + "/p.txt") != "old";
        _exit(wrong == 0 ? 0 : 10 + wrong);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1-5: the read-only mount could not be made; above 10: wrong answers";
}
