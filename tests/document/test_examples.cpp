// Every example project reads without a problem line, and writes back to a file that reads the same.
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(Examples, EachOpensCleanlyAndRoundTrips) {
    CRecordingUi ui;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testutil::SourcePath("examples"))) {
        if (entry.path().extension() != ".txt") continue;
        ++count;
        SCOPED_TRACE(entry.path().string());
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.ReadDataFile(entry.path().string()));
        EXPECT_TRUE(doc.ReadProblems().empty());
        EXPECT_GE(doc.m_Stations.size(), 4u);
        testutil::TempDir dir;
        ASSERT_TRUE(doc.WriteDataFile(dir.File("copy.txt")));
        // The samples are kept in the writer's own layout, so saving one unchanged gives its bytes back.
        EXPECT_EQ(testutil::ReadBytes(entry.path().string()), testutil::ReadBytes(dir.File("copy.txt")));
        CBreskDoc back;
        back.DeleteContents();
        ASSERT_TRUE(back.ReadDataFile(dir.File("copy.txt")));
        // Writing what was read gives the same bytes again.
        ASSERT_TRUE(back.WriteDataFile(dir.File("copy2.txt")));
        EXPECT_EQ(testutil::ReadBytes(dir.File("copy.txt")), testutil::ReadBytes(dir.File("copy2.txt")));
    }
    EXPECT_GE(count, 4);
    EXPECT_TRUE(ui.boxes.empty());
}
