// Long work tells the screen how far it is through the seam, and work the user stops leaves everything
// as it was: the adjustment puts back every previous result, a stopped reading leaves the project empty.
#include "GeneratedNetwork.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using Work = CRecordingUi::Work;

// Steps reach the seam about a thousand times over the work, however many there are; nested work says
// what runs until it ends; Alive passes the innermost work's last step on again.
TEST(Progress, StepsReachTheSeamSparingly) {
    CRecordingUi ui;
    {
        CProgress outer("外", 1000000, true);
        for (long long i = 0; i < 1000000; ++i) ASSERT_TRUE(outer.Step(i));
        {
            CProgress inner("内", 0, false);
            for (int i = 0; i < 80; ++i) CProgress::Alive();
            EXPECT_EQ(ui.openWork.size(), 2u);
        }
        EXPECT_EQ(ui.openWork.size(), 1u);
    }
    ASSERT_EQ(ui.works.size(), 2u);
    EXPECT_EQ(ui.works[0].text, "外");
    EXPECT_EQ(ui.works[0].total, 1000000);
    EXPECT_TRUE(ui.works[0].cancellable);
    EXPECT_EQ(ui.works[0].steps, 1000);
    EXPECT_EQ(ui.works[0].last, 999000);
    EXPECT_EQ(ui.works[1].steps, 10);  // every eighth Alive
    EXPECT_FALSE(ui.works[1].cancellable);
    EXPECT_TRUE(ui.works[0].ended && ui.works[1].ended);
    EXPECT_TRUE(ui.openWork.empty());
    // Nothing to pass on outside any work.
    CProgress::Alive();
    EXPECT_EQ(ui.works.size(), 2u);
}

// Everything the adjustment command leaves behind, to compare before and after.
struct Results {
    std::vector<double> y, x, h;
    double planeM0, heightM0, maxPoint, maxInter, maxRatio;
    std::vector<double> cofactors, sides, residuals;
    std::map<std::pair<int, int>, std::string> cells;
    bool operator==(const Results&) const = default;
};
// The results, with the station list's cells as the seam last wrote them when ui is given.
Results Take(const CBreskDoc& doc, const CRecordingUi* ui = nullptr) {
    Results r{};
    for (const CStation& st : doc.m_Stations) r.y.push_back(st.m_Y), r.x.push_back(st.m_X), r.h.push_back(st.m_H);
    r.planeM0 = doc.m_PlaneM0, r.heightM0 = doc.m_HeightM0;
    r.maxPoint = doc.m_MaxPointError, r.maxInter = doc.m_MaxInterPointError, r.maxRatio = doc.m_MaxSideRatioError;
    for (int i = 1; i <= doc.PlaneCofactorSize(); ++i) r.cofactors.push_back(doc.PlaneCofactor(i, i));
    for (int i = 1; i <= doc.HeightCofactorSize(); ++i) r.cofactors.push_back(doc.HeightCofactor(i, i));
    for (size_t i = 1; i <= doc.m_SidePrecision.GetRows(); ++i) r.sides.push_back(doc.m_SidePrecision.GetValue(i, 2));
    for (size_t i = 1; i <= doc.m_Residual.GetRows(); ++i)
        for (int c = 1; c <= doc.m_Residual.GetCols(); ++c) r.residuals.push_back(doc.m_Residual.GetValue(i, c));
    if (ui) r.cells = ui->cells;
    return r;
}

// The combined sample adjusted, then a distance and a height difference changed: an adjustment run to
// its end would give other results. Stopped at any of its pieces of work, the command puts back every
// result of the first adjustment, and the station list shows them again; it says nothing.
TEST(Progress, StoppedAdjustmentPutsBackEveryResult) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/combined.txt")));
    doc.OnCalcLsq();
    ASSERT_TRUE(ui.boxes.empty());
    ASSERT_GE(doc.m_PlaneM0, 0);
    ASSERT_GE(doc.m_HeightM0, 0);
    const Results first = Take(doc, &ui);
    for (CStation& st : doc.m_Stations)
        for (CObservation& o : st.m_Obs) {
            if (o.m_Distance > 0) o.m_Distance += 0.02, o.m_RedDistance += 0.02;
            if (o.m_HeightDiff != 0) o.m_HeightDiff += 0.003, o.m_RedHeightDiff += 0.003;
        }
    const char* stops[] = {"正在进行平面网平差：第 1 次迭代……", "正在进行平面网平差：第 2 次迭代……",
                           "正在计算平面网平差结果的精度……",     "正在进行高程网平差：第 1 次迭代……",
                           "正在计算高程网平差结果的精度……",     "正在平差计算……"};
    for (const char* stop : stops) {
        ui.works.clear();
        ui.events.clear();
        ui.stopWork = [stop](const Work& w) { return w.text == stop; };
        doc.OnCalcLsq();
        ASSERT_FALSE(ui.works.empty());
        EXPECT_EQ(ui.works[0].text, "正在平差计算……");
        EXPECT_TRUE(ui.works[0].cancellable);
        bool reached = false;
        for (const Work& w : ui.works) reached |= w.text == stop;
        EXPECT_TRUE(reached) << stop;
        EXPECT_TRUE(Take(doc, &ui) == first) << stop;
        EXPECT_TRUE(ui.boxes.empty()) << stop;
        EXPECT_TRUE(ui.openWork.empty());
        // The report is built again from what came back.
        EXPECT_NE(std::find(ui.events.begin(), ui.events.end(), DocEvent::ReportChanged), ui.events.end());
    }
    // Run to its end, the changed data give other results.
    ui.stopWork = nullptr;
    doc.OnCalcLsq();
    EXPECT_FALSE(Take(doc, &ui) == first);
}

// The first adjustment of a project, stopped: no result, the approximations as they were.
TEST(Progress, StoppedFirstAdjustmentLeavesNoResult) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/traverse.txt")));
    const Results before = Take(doc);
    ui.stopWork = [](const Work& w) { return w.text == "正在计算平面网平差结果的精度……"; };
    doc.OnCalcLsq();
    EXPECT_TRUE(Take(doc) == before);
    EXPECT_LT(doc.m_PlaneM0, 0);
    EXPECT_FALSE(doc.HasPlaneResult());
    EXPECT_TRUE(ui.boxes.empty());
}

// Opening a project of 600 points: its reading may be stopped (the project is then empty and nameless,
// its header and scheme as before, nothing said); the approximations that follow the reading run to
// their end. Not stopped, the project opens as ever.
TEST(Progress, OpeningStoppedWhileReading) {
    testutil::TempDir dir;
    const std::string path = dir.File("大网.txt");
    {
        CBreskDoc writer;
        writer.DeleteContents();
        writer.m_Stations = gen::Make(600, 1).stations;
        writer.m_NetProperty.m_Name = "大网";
        writer.m_MO = 0.7;
        ASSERT_TRUE(writer.WriteDataFile(path));
    }
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_MO = 1.5;
    ui.stopWork = [](const Work& w) { return w.text == "正在读入数据文件……" && w.last > 0; };
    EXPECT_FALSE(doc.OpenDataFile(path));
    EXPECT_TRUE(doc.m_Stations.empty());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.m_MO, 1.5);
    EXPECT_EQ(doc.m_NetProperty.m_Name, "");
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(ui.works.size(), 2u);
    EXPECT_EQ(ui.works[0].text, "正在打开数据文件……");
    EXPECT_FALSE(ui.works[0].cancellable);
    EXPECT_TRUE(ui.works[1].cancellable);
    EXPECT_GT(ui.works[1].total, 0);

    ui.works.clear();
    ui.stopWork = [](const Work& w) { return w.text == "正在计算近似坐标和高程……"; };
    ASSERT_TRUE(doc.OpenDataFile(path));
    EXPECT_EQ(doc.m_Stations.size(), 600u);
    EXPECT_EQ(doc.m_MO, 0.7);
    EXPECT_EQ(doc.m_ApproxReady, 1);
    std::vector<std::string> texts;
    for (const Work& w : ui.works) texts.push_back(w.text + (w.cancellable ? "+" : ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"正在打开数据文件……", "正在读入数据文件……+", "正在计算近似坐标和高程……"}));
}

}  // namespace
