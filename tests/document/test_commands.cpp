// The project file commands: new, open, save, save as and the save question, driven through the
// recording seam.
#include "Profile.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const char* const kProject =
    "[NET]\n"
    "Name:检验网\n"
    "[PARA]\n"
    "MO:1.8\n"
    "[STATION]\n"
    "A,10,3000.000000,5000.000000,\n"
    "B,10,3500.000000,5800.000000,\n"
    "P1,00,,,\n"
    "[OBSER]\n"
    "A,B,0,943.398\n"
    "A,P1,35.2010,612.345\n"
    "P1,A,0,612.345\n";

bool Has(const std::vector<DocEvent>& events, DocEvent e) {
    return std::find(events.begin(), events.end(), e) != events.end();
}

struct CommandsTest : ::testing::Test {
    testutil::TempDir dir;
    CRecordingUi ui;
    CBreskDoc doc;
    std::string project = dir.File("net.txt");

    void SetUp() override { testutil::WriteGbkText(project, kProject); }

    // A document holding the project, modified by an edit.
    void OpenModified() {
        ASSERT_TRUE(doc.OpenDataFile(project));
        doc.m_Stations[2].m_Name = "P9";
        doc.SetModifiedFlag();
        ui.boxes.clear();
        ui.events.clear();
    }
};

}  // namespace

TEST_F(CommandsTest, OpenReadsChecksCountsAndAsksForTheZoom) {
    doc.m_Stations.resize(1);  // something from before, to be replaced
    ui.files.push_back(project);
    // The view zooms to the points as they are when it is asked: P1 must have its approximation by then.
    int zooms = 0;
    ui.onEvent = [&](DocEvent e) {
        if (e != DocEvent::ZoomToAll) return;
        ++zooms;
        ASSERT_EQ(doc.m_Stations.size(), 3u);
        EXPECT_EQ(doc.m_ApproxReady, 1);
        EXPECT_NEAR(doc.m_Stations[2].m_X, 3000 + 612.345 * std::cos(CBreskDoc::DmsToRad(35.2010) +
                                                                     std::atan2(800.0, 500.0)), 1e-3);
    };
    doc.OnFileOpenData();
    ASSERT_EQ(doc.m_Stations.size(), 3u);
    EXPECT_EQ(doc.GetPathName(), project);
    EXPECT_EQ(doc.m_NetProperty.m_Name, "检验网");
    EXPECT_DOUBLE_EQ(doc.m_MO, 1.8);
    EXPECT_EQ(doc.m_PointCount, 3);
    EXPECT_EQ(doc.m_KnownPlane, 2);
    // The reduced values start equal to the raw ones.
    EXPECT_DOUBLE_EQ(doc.m_Stations[0].m_Obs[1].m_RedDirection, 35.2010);
    EXPECT_DOUBLE_EQ(doc.m_Stations[0].m_Obs[1].m_RedDistance, 612.345);
    EXPECT_EQ(doc.m_Connection.Size(), 3);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ui.boxes.empty());
    // Data entry, emptied, listed, then listed again with approximations and zoomed to all points.
    const std::vector<DocEvent> expected = {DocEvent::FocusView,       DocEvent::DataEntryMode,
                                            DocEvent::ContentsDeleted, DocEvent::FillStationList,
                                            DocEvent::FillStationList, DocEvent::ZoomToAll};
    EXPECT_EQ(ui.events, expected);
    EXPECT_EQ(zooms, 1);
    EXPECT_GE(ui.repaints, 1);
}

TEST_F(CommandsTest, OpenCancelledAtTheDialogOrTheSaveQuestionChangesNothing) {
    OpenModified();
    doc.OnFileOpenData();  // no file chosen
    EXPECT_TRUE(ui.boxes.empty());
    const std::string other = dir.File("other.txt");
    testutil::WriteGbkText(other, "[STATION]\nX1,00,,,\n");
    ui.files.push_back(other);
    ui.answers.push_back(MsgResult::Cancel);
    doc.OnFileOpenData();
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{"将改动保存到" + project + "?"});
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(doc.m_Stations.size(), 3u);
    EXPECT_EQ(doc.m_Stations[2].m_Name, "P9");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), project);
}

TEST_F(CommandsTest, UnreadableFileLeavesAnEmptyUntitledProject) {
    ASSERT_TRUE(doc.OpenDataFile(project));
    const std::string missing = dir.File("missing.txt");
    EXPECT_FALSE(doc.OpenDataFile(missing));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("无法打开文件“" + missing + "”"), std::string::npos);
    EXPECT_TRUE(doc.m_Stations.empty());
    // Not the old name: saving the empty project must not overwrite the file that was open before.
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_TRUE(Has(ui.events, DocEvent::FillStationList));
    const std::string before = testutil::ReadBytes(project);
    ui.files.push_back("");  // the save-as dialog that follows is cancelled
    EXPECT_FALSE(doc.OnFileSaveData());
    EXPECT_EQ(testutil::ReadBytes(project), before);
}

// A binary file or a folder (named on the command line, say) is refused: the project stays empty and
// untitled, so that a save asks for a name instead of overwriting the file.
TEST_F(CommandsTest, FilesThatAreNoProjectLeaveAnUntitledProject) {
    const std::string binary = dir.File("photo.txt");
    std::string bytes = "\x89PNG\r\n";
    for (int i = 0; bytes.size() < 20480; ++i) bytes += static_cast<char>(i * 7 % 256);
    testutil::WriteBytes(binary, bytes);
    for (const std::string& path : {binary, dir.Path()}) {
        ASSERT_TRUE(doc.OpenDataFile(project));
        ui.boxes.clear();
        EXPECT_FALSE(doc.OpenDataFile(path));
        ASSERT_EQ(ui.boxes.size(), 1u) << path;
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
        EXPECT_TRUE(doc.m_Stations.empty());
        EXPECT_EQ(doc.GetPathName(), "");
        ui.files.push_back("");  // Ctrl+S: the save-as dialog, cancelled
        EXPECT_FALSE(doc.OnFileSaveData());
        EXPECT_TRUE(ui.files.empty());
    }
    EXPECT_EQ(testutil::ReadBytes(binary), bytes);
}

// Saving replaces the file through a temporary one; the file keeps its permissions, a symbolic link stays a
// link to the file it names, and where no temporary file can be made the message says so.
TEST_F(CommandsTest, SavingKeepsTheFilesNature) {
    std::filesystem::create_directory(dir.File("data"));
    const std::string target = dir.File("data/net.txt");
    testutil::WriteGbkText(target, kProject);
    chmod(target.c_str(), 0600);
    const std::string link = dir.File("link.txt");
    std::filesystem::create_symlink("data/net.txt", link);
    ASSERT_TRUE(doc.OpenDataFile(link));
    doc.m_NetProperty.m_Name = "改名";
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnFileSaveData());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    CBreskDoc back;
    ASSERT_TRUE(back.ReadDataFile(target));
    EXPECT_EQ(back.m_NetProperty.m_Name, "改名");

    // The folder the link leads to is gone: nothing is written and the message tells why.
    const std::string before = testutil::ReadBytes(target);
    std::filesystem::rename(dir.File("data"), dir.File("moved"));
    doc.SetModifiedFlag();
    ui.boxes.clear();
    EXPECT_FALSE(doc.OnFileSaveData());
    std::filesystem::rename(dir.File("moved"), dir.File("data"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "无法写入文件“" + link + "”，数据没有保存。\n文件夹“" + dir.File("data") + "”不存在。");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(testutil::ReadBytes(target), before);
}

TEST_F(CommandsTest, EmptyFileAndInvalidDataStopBeforeTheApproximations) {
    const std::string empty = dir.File("empty.txt");
    testutil::WriteBytes(empty, "");
    EXPECT_TRUE(doc.OpenDataFile(empty));
    EXPECT_TRUE(doc.m_Stations.empty());
    EXPECT_EQ(doc.GetPathName(), empty);
    EXPECT_FALSE(Has(ui.events, DocEvent::ZoomToAll));
    EXPECT_TRUE(ui.boxes.empty());

    ui.events.clear();
    const std::string dup = dir.File("dup.txt");
    testutil::WriteGbkText(dup, "[STATION]\nA,10,1,2,\nA,00,,,\n[OBSER]\nA,A,0,5\n");
    EXPECT_TRUE(doc.OpenDataFile(dup));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "数据错误");
    EXPECT_EQ(doc.m_Stations.size(), 2u);  // kept for correction
    EXPECT_EQ(doc.m_PointCount, 0);        // not counted
    EXPECT_FALSE(Has(ui.events, DocEvent::ZoomToAll));
    EXPECT_EQ(doc.GetPathName(), dup);
}

TEST_F(CommandsTest, NewKeepsHeaderAndSchemeAndForgetsThePath) {
    ASSERT_TRUE(doc.OpenDataFile(project));
    ui.events.clear();
    g_MisclosureMode = 1;
    doc.OnFileNewData();
    EXPECT_TRUE(doc.m_Stations.empty());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.m_NetProperty.m_Name, "检验网");
    EXPECT_DOUBLE_EQ(doc.m_MO, 1.8);
    EXPECT_EQ(g_MisclosureMode, 0);
    EXPECT_TRUE(Has(ui.events, DocEvent::DataEntryMode));
    EXPECT_TRUE(Has(ui.events, DocEvent::FillStationList));
}

TEST_F(CommandsTest, SaveQuestionAnswers) {
    // Not modified: no question.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(ui.boxes.empty());

    OpenModified();
    ui.answers = {MsgResult::Cancel};
    EXPECT_FALSE(doc.SaveModified());
    ui.answers = {MsgResult::No};
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());  // No discards nothing by itself

    // Yes saves to the project's own file.
    ui.answers = {MsgResult::Yes};
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    CBreskDoc back;
    ASSERT_TRUE(back.ReadDataFile(project));
    ASSERT_EQ(back.m_Stations.size(), 3u);
    EXPECT_EQ(back.m_Stations[2].m_Name, "P9");
}

TEST_F(CommandsTest, YesWithoutASaveDoesNotLetTheCallerGoOn) {
    // Untitled project, Yes, then the save-as dialog is cancelled: the changes would be lost.
    doc.m_Stations.resize(1);
    doc.m_Stations[0].m_Name = "Q";
    doc.SetModifiedFlag();
    ui.answers = {MsgResult::Yes};
    ui.files.push_back("");
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"将改动保存到?"});
    EXPECT_TRUE(doc.IsModified());

    // Yes, and the write fails: a message naming the file, the flag stays, the caller stops.
    const std::string unwritable = dir.File("no-such-folder/net.txt");
    ui.boxes.clear();
    ui.answers = {MsgResult::Yes};
    ui.files.push_back(unwritable);
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].text.find("无法写入文件“" + unwritable + "”"), std::string::npos);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");

    // And so opening another project after that keeps the unsaved one.
    ui.boxes.clear();
    ui.answers = {MsgResult::Yes};
    ui.files = {"", project};
    doc.OnFileOpenData();
    EXPECT_EQ(doc.m_Stations.size(), 1u);
    EXPECT_EQ(doc.m_Stations[0].m_Name, "Q");
}

TEST_F(CommandsTest, SaveAndSaveAs) {
    ASSERT_TRUE(doc.OpenDataFile(project));
    const std::string copy = dir.File("copy.txt");
    ui.files.push_back(copy);
    EXPECT_TRUE(doc.OnFileSaveAsData());
    EXPECT_EQ(doc.GetPathName(), copy);
    EXPECT_FALSE(testutil::ReadBytes(copy).empty());

    // A failed save keeps the old file, the path and the modified flag, and says so.
    doc.SetModifiedFlag();
    ui.files.push_back(dir.File("no-such-folder/x.txt"));
    EXPECT_FALSE(doc.OnFileSaveAsData());
    EXPECT_EQ(doc.GetPathName(), copy);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);

    // Save writes to the project's path without a dialog.
    doc.m_NetProperty.m_Name = "改名";
    EXPECT_TRUE(doc.OnFileSaveData());
    CBreskDoc back;
    ASSERT_TRUE(back.ReadDataFile(copy));
    EXPECT_EQ(back.m_NetProperty.m_Name, "改名");
    EXPECT_FALSE(doc.IsModified());
}

// A file whose reading left lines out or changed them is overwritten only after a question naming them:
// No keeps the file and the changes (and stops a close), Yes writes it, and the next save asks no more.
// Saving elsewhere asks nothing; neither does the file of a reading that kept everything.
TEST_F(CommandsTest, ASaveAfterAPartialReadAsksBeforeItOverwritesTheFile) {
    testutil::WriteGbkText(project, std::string(kProject) + "Q,A,1\nA,P1,1,2x\n");
    const std::string before = testutil::ReadBytes(project);
    ASSERT_TRUE(doc.OpenDataFile(project));
    EXPECT_EQ(doc.ReadLosses(), (std::vector<int>{13, 14}));
    doc.SetModifiedFlag();
    ui.boxes.clear();
    ui.answers = {MsgResult::Yes, MsgResult::No};  // save the changes? yes; overwrite the file? no
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "打开文件“" + project +
                                    "”时，其中有 2 行没有读入或没有照原样读入（第 13、14 行，打开时已列出），"
                                    "保存后文件中这些行的内容将不再保留。\n是否仍然保存到这个文件？"
                                    "（可以选“否”，再用“另存为”保存到其他文件。）");
    EXPECT_EQ(ui.boxes[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(testutil::ReadBytes(project), before);
    EXPECT_TRUE(doc.IsModified());

    // Another file: no question, and the read file stays as it is.
    ui.boxes.clear();
    ui.files.push_back(dir.File("other.txt"));
    EXPECT_TRUE(doc.OnFileSaveAsData());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(testutil::ReadBytes(project), before);

    // Back to the file read (another spelling of its path): asked again; Yes writes it, once for all.
    ui.files.push_back(dir.Path() + "/./net.txt");
    ui.answers = {MsgResult::Yes};
    EXPECT_TRUE(doc.OnFileSaveAsData());
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(testutil::ReadBytes(project), before);
    EXPECT_TRUE(doc.ReadLosses().empty());
    ui.boxes.clear();
    EXPECT_TRUE(doc.OnFileSaveData());
    EXPECT_TRUE(ui.boxes.empty());

    // A file read whole saves without a question.
    testutil::WriteGbkText(project, std::string(kProject) + "[Survey]\nx\n");
    ASSERT_TRUE(doc.OpenDataFile(project));
    ui.boxes.clear();
    EXPECT_TRUE(doc.OnFileSaveData());
    EXPECT_TRUE(ui.boxes.empty());
}
