#include "TestUtil.h"
#include "TextFile.h"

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
