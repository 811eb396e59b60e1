#include "TestUtil.h"
#include "TextFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
        {"GBK with a byte that is not GBK", "A\r\nB\xFF\r\nC\n", E::Gbk, {"A", "B" + rep, "C"}, {2}},
        {"UTF-8", "\xE6\xB5\x8B\xE7\xAB\x99\r\nA\n", E::Utf8, {"测站", "A"}, {}},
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
    };
    testutil::WriteBytes(dir.File("bin.txt"), std::string("[NET]\r\nName:x\0\x01\x02", 15));
    testutil::WriteBytes(dir.File("u16.txt"), std::string("\xFF\xFE\x41\x00\x00\x00", 6));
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
    const std::string kept = dir.File("kept.txt");
    testutil::WriteBytes(kept, "old");
    // The temporary file's place is taken by a folder: no temporary file can be made beside the target.
    std::filesystem::create_directory(kept + ".part~");
    CTextWriter w(kept);
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.GetError(), CTextWriter::Error::NoTempFile);
    EXPECT_EQ(w.ErrorText(), "不能在文件夹“" + dir.Path() +
                                 "”中建立临时文件（已有同名的文件夹）。保存时先写入同一文件夹中的临时文件，写完后才替换"
                                 "原文件，所以这个文件夹必须可以写入；可以另存到其他文件夹。");
    EXPECT_FALSE(w.Commit());
    EXPECT_EQ(testutil::ReadBytes(kept), "old");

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
