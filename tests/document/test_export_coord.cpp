// The Tessora coordinate file: its exact bytes, the names it cannot carry, files that cannot be written,
// and when the command is enabled.
#include "NetFixture.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using netfix::Point;

void ThreePoints(CBreskDoc& doc) {
    doc.m_Stations = {Point("A1", 0, 12.3456, 7.8, 0), Point("城西1", 11, 500123.4567, 3456789.12, 45.6789),
                      Point("K2", 1, -0.0004, 0, -12.5)};
}

// The files in the folder, so that a test sees every temporary file left behind.
std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(CoordFile, ExactBytesInGbkWithCrLf) {
    testutil::TempDir dir;
    const std::string path = dir.File("net.dat");
    CRecordingUi ui;
    ui.files = {path};
    CBreskDoc doc;
    doc.DeleteContents();
    ThreePoints(doc);
    doc.OnResultExportCoordFile();
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(ui.fileAsks.size(), 1u);
    EXPECT_FALSE(ui.fileAsks[0].open);
    EXPECT_EQ(ui.fileAsks[0].filter, "Tessora坐标数据(*.dat)|*.dat|所有文件(*.*)|*.*||");
    EXPECT_EQ(ui.fileAsks[0].defaultExt, "*.dat");
    EXPECT_EQ(testutil::ReadBytes(path),
              "3\r\n"
              "A1,131100,12.346,7.800,0.000\r\n"
              "\xB3\xC7\xCE\xF7" "1,131100,500123.457,3456789.120,45.679\r\n"
              "K2,131100,-0.000,0.000,-12.500\r\n");
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"net.dat"});
}

// Names the CAD program would split or misread stop the export before the file dialog; every such point
// is listed in one message.
TEST(CoordFile, PointsTheFileCannotCarryStopTheExport) {
    testutil::TempDir dir;
    CRecordingUi ui;
    ui.files = {dir.File("net.dat")};
    CBreskDoc doc;
    doc.DeleteContents();
    ThreePoints(doc);
    doc.m_Stations.push_back(Point("A,2", 0));
    doc.m_Stations.push_back(Point("B\n3", 0));
    doc.m_Stations.push_back(Point("C\xF0\x9F\x98\x80", 0));  // an emoji, which GBK does not have
    doc.m_Stations.push_back(Point("D4", 0, NAN, 0));
    doc.OnResultExportCoordFile();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              "下列点不能写入Tessora坐标文件，坐标文件没有输出：\n"
                              "“A,2”：点名中含有逗号“,”\n"
                              "“B↵3”：点名中含有换行符\n"
                              "“C\xF0\x9F\x98\x80”：点名中含有GBK编码不能表示的字符“\xF0\x9F\x98\x80”\n"
                              "“D4”：坐标或高程不是有限的数\n"
                              "请修改后再输出。"});
    EXPECT_TRUE(ui.fileAsks.empty());
    EXPECT_TRUE(Files(dir.Path()).empty());
}

// A file that cannot be written is named, and nothing is left in its place or beside it.
TEST(CoordFile, UnwritablePathIsNamedAndLeavesNoFile) {
    testutil::TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    const std::string cases[] = {dir.File("missing/net.dat"), dir.File("folder")};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        CRecordingUi ui;
        ui.files = {path};
        CBreskDoc doc;
        doc.DeleteContents();
        ThreePoints(doc);
        doc.OnResultExportCoordFile();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text.rfind("无法写入文件“" + path + "”，坐标文件没有输出。\n", 0), 0u) << ui.boxes[0].text;
        EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"folder"});
        EXPECT_TRUE(Files(dir.File("folder")).empty());
    }
}

TEST(CoordFile, EnabledWhileAResultExists) {
    const double none = -1, solved = 0.8, noRedundancy = CBreskDoc::kM0NotAvailable;
    const struct {
        double plane, height;
        bool enabled;
    } cases[] = {
        {none, none, false}, {solved, none, true}, {none, solved, true}, {noRedundancy, none, true},
        {none, noRedundancy, true},
    };
    CBreskDoc doc;
    for (const auto& c : cases) {
        doc.m_PlaneM0 = c.plane;
        doc.m_HeightM0 = c.height;
        EXPECT_EQ(doc.OnUpdateResultExportCoordFile(), c.enabled) << c.plane << " " << c.height;
    }
}
