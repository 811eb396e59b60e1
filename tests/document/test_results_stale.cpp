// Adjustment results last only while they describe the data: the commands that move points make them
// stale (the screen hears of it once), the commands that only look at the data leave them.
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(ResultsStale, ApproximationsMoveThePointsTheMisclosuresDoNot) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/traverse.txt")));
    doc.OnCalcLsq();
    ASSERT_TRUE(doc.HasPlaneResult());
    auto staleEvents = [&] { return std::count(ui.events.begin(), ui.events.end(), DocEvent::ResultsStale); };
    ui.events.clear();
    doc.OnCalcMisclosure();
    EXPECT_TRUE(doc.HasPlaneResult());
    EXPECT_EQ(staleEvents(), 0);
    doc.OnCalcApproxCoord();
    EXPECT_FALSE(doc.HasPlaneResult());
    EXPECT_EQ(staleEvents(), 1);
    EXPECT_EQ(doc.m_ApproxReady, 1);
}
