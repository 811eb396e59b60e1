// The wizard's look at a project file's header and scheme before it is opened.
#include "Numbers.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "WizardPreRead.h"
#include "breskDoc.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// The keys found, each with its value as text.
std::map<std::string, std::string> Found(const CWizardPreRead& v) {
    // Only fields that hold a value get an entry, so a key never read and a key read as empty text
    // stay apart: a final "Obser:" line gives OBSER mapped to "", while a file without Obser gives
    // no OBSER at all.
    std::map<std::string, std::string> m;
    auto text = [&](const char* key, const std::optional<std::string>& o) {
        if (o) m[key] = *o;
    };
    // Reals go through "%g", so 1.5 gives "1.5" and 3.0 gives "3"; the cases write their expected
    // numbers in that form.
    auto real = [&](const char* key, const std::optional<double>& o) {
        if (o) m[key] = bresk::Format("%g", *o);
    };
    // Whole numbers use std::to_string, so a kept count of -3 gives "-3".
    auto whole = [&](const char* key, const std::optional<int>& o) {
        if (o) m[key] = std::to_string(*o);
    };
    // Each entry is named by the file's key in upper case, not by the field, so TRIGONOBSER fills
    // from m_MothedLevel, LEVELTRIGON from m_LevelorAngle and TIMES from m_Degree.
    text("NAME", v.m_NetName);
    text("ORGAN", v.m_Organ);
    text("OBSER", v.m_Observer);
    text("COMPUTER", v.m_Computer);
    text("RECORDER", v.m_Recorder);
    text("REMARK", v.m_Remark);
    real("MO", v.m_MO);
    real("MS", v.m_MS);
    real("MR", v.m_MR);
    real("DISTANCEERROR", v.m_DisError);
    whole("MOTHED", v.m_Mothed);
    whole("DISTANCEMETHOD", v.m_DisMethod);
    whole("LEVELMETHOD", v.m_LevelMethod);
    whole("TRIGONOBSER", v.m_MothedLevel);
    whole("LEVELTRIGON", v.m_LevelorAngle);
    whole("TIMES", v.m_Degree);
    whole("LEVEL", v.m_Level);
    whole("LEVEL1", v.m_Level1);
    whole("LIMIT", v.m_Limit);
    return m;
}

}  // namespace

// Each case writes one file, pre-reads it into fresh values and compares the keys found and the
// notes text; every case must read successfully and raise no message box.
TEST(WizardPreRead, ReadsHeaderAndSchemeAsTheFileGivesThem) {
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, std::string> found;
        // Left empty, the case expects no notes at all.
        std::string notes = {};  // as the message lists them
        // When true the text is written as raw UTF-8 bytes rather than converted to GBK, so the
        // reader is checked against both encodings.
        bool utf8 = false;
    } cases[] = {
        {"keys trimmed and upper-cased, markers in any case, colon in a value",
         "[net]\nName:城西网\n remark :a:b\n [para] \nLevel1 :3\nmo: 1.5\n",
         {{"NAME", "城西网"}, {"REMARK", "a:b"}, {"LEVEL1", "3"}, {"MO", "1.5"}}},
        {"values kept as they stand", "[NET]\nOrgan: 测绘院 \nObser:Wang\n", {{"ORGAN", " 测绘院 "}, {"OBSER", "Wang"}}},
        {"a section of another name is passed over, and the reading goes on",
         "[NET]\nName:a\n[INFO]\nObser:b\n[ Para ]\nMO:3\n", {{"NAME", "a"}, {"MO", "3"}}},
        {"CR alone as line end", "[NET]\rName:a\r[PARA]\rMO:3\r", {{"NAME", "a"}, {"MO", "3"}}, {}, true},
        // CRs that cut lines among LF line ends cut the values too, and are named where they cut one.
        {"CRs that cut a header text and a scheme value", "[NET]\nName:城\r西\n[PARA]\nMO:2.\r5\n[STATION]\nA,1\r0\n",
         {{"NAME", "城"}, {"MO", "2"}},
         "第 2 行：“Name:城\\r西”中的回车符（CR）被当作行尾，其后的文字作为下一行读入。\n"
         "第 4 行：“MO:2.\\r5”中的回车符（CR）被当作行尾，其后的文字作为下一行读入。\n"},
        // Where such CRs outnumber the LF line ends, each ends a line, and the first that ends a line of the
        // header or the scheme is named, with how many there are.
        {"CRs outnumbering the LF line ends", "[NET]\nName:城\r西\r[PARA]\rMO:2.\r5\n[STATION]\nA,1\r0\r",
         {{"NAME", "城"}, {"MO", "2"}},
         "第 2 行：“Name:城\\r西”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；文件的行尾既有换行符（LF），"
         "又有更多单独的回车符（CR），这样的回车符共有 5 个，都被当作行尾，行号也按它们计算。\n"},
        {"the same, the first of them before the header", "[STATION]\rA,1\r[NET]\nName:城\r西\r[PARA]\nMO:2\n",
         {{"NAME", "城"}, {"MO", "2"}},
         "第 4 行：“Name:城\\r西”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；文件的行尾既有换行符（LF），"
         "又有更多单独的回车符（CR），这样的回车符共有 4 个，都被当作行尾，行号也按它们计算。\n"},
        {"a long value is quoted short", "[PARA]\nMO:2.5" + std::string(60, 'x') + "\n", {{"MO", "2.5"}},
         "第 2 行：MO“2.5" + std::string(37, 'x') + "…（共 63 个字符）”不是一个数，按 2.5 读入。\n"},
        {"a bracket inside a value is data", "[NET]\nRemark:见[附表1]\nComputer:李\n",
         {{"REMARK", "见[附表1]"}, {"COMPUTER", "李"}}},
        {"other sections, stray lines and keys of no page are passed over",
         "Name:x\n[STATION]\nK1,10,1,2,\n[OBSER]\nK1,K2,0\n[PARA]\nFormat:1\nSoftware:y\nno colon\nLimit:3\n",
         {{"LIMIT", "3"}}},
        {"every header key", "[NET]\nName:n\nOrgan:o\nObser:b\nComputer:c\nRecorder:r\nRemark:m\nSoftware:s\n",
         {{"NAME", "n"}, {"ORGAN", "o"}, {"OBSER", "b"}, {"COMPUTER", "c"}, {"RECORDER", "r"}, {"REMARK", "m"}}},
        {"every scheme key",
         "[PARA]\nMO:2.5\nMS:5\nMR:3\nDistanceError:4.5\nMothed:0\nDistanceMethod:2\nLevelMethod:1\n"
         "TrigonObser:1\nLevelTrigon:1\nTimes:4\nLevel:5\nLevel1:3\nLimit:2\n",
         {{"MO", "2.5"}, {"MS", "5"}, {"MR", "3"}, {"DISTANCEERROR", "4.5"}, {"MOTHED", "0"},
          {"DISTANCEMETHOD", "2"}, {"LEVELMETHOD", "1"}, {"TRIGONOBSER", "1"}, {"LEVELTRIGON", "1"},
          {"TIMES", "4"}, {"LEVEL", "5"}, {"LEVEL1", "3"}, {"LIMIT", "2"}}},
        {"scheme values that are not numbers are read as the project reader reads them",
         "[PARA]\nMO:2.5abc\n\nLevel:x\n",
         {{"MO", "2.5"}, {"LEVEL", "0"}},
         "第 2 行：MO“2.5abc”不是一个数，按 2.5 读入。\n第 4 行：Level“x”不是一个整数，按 0 读入。\n"},
        {"no sections", "只是一些文字\n", {}},
        {"a project saved as UTF-8", "[NET]\nName:城西网\n[PARA]\nMO:1\n", {{"NAME", "城西网"}, {"MO", "1"}}, {}, true},
    };
    testutil::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One path serves every case; each case overwrites the file before reading it.
        const std::string path = dir.File("p.txt");
        if (c.utf8) testutil::WriteBytes(path, c.text);
        else testutil::WriteGbkText(path, c.text);
        // Made inside the loop so its boxes hold only what this case raises; line problems are
        // expected in m_Notes, never as boxes.
        CRecordingUi ui;
        CWizardPreRead v;
        EXPECT_TRUE(PreReadProjectFile(path, v));
        EXPECT_EQ(Found(v), c.found);
        // The expected texts end each note with a newline, one note per line named.
        EXPECT_EQ(v.m_Notes.Text(), c.notes);
        EXPECT_TRUE(ui.boxes.empty());
    }
}

// Each browse reads into the same values: a second file overwrites only the keys it gives.
TEST(WizardPreRead, ASecondFileOverwritesOnlyItsKeys) {
    // a.txt gives NAME, OBSER, MO, LEVEL and an unusable Limit; b.txt gives only NAME and LEVEL.
    testutil::TempDir dir;
    testutil::WriteGbkText(dir.File("a.txt"), "[NET]\nName:甲\nObser:王\n[PARA]\nMO:1.5\nLevel:3\nLimit:x\n");
    testutil::WriteGbkText(dir.File("b.txt"), "[NET]\nName:乙\n[PARA]\nLevel:4\n");
    CWizardPreRead v;
    ASSERT_TRUE(PreReadProjectFile(dir.File("a.txt"), v));
    // The single note is the one for "Limit:x"; that line sets nothing, since the final map holds
    // no LIMIT.
    EXPECT_EQ(v.m_Notes.Count(), 1u);
    ASSERT_TRUE(PreReadProjectFile(dir.File("b.txt"), v));
    // NAME and LEVEL take b.txt's values while OBSER and MO keep a.txt's, so a read never clears
    // keys it does not find.
    EXPECT_EQ(Found(v), (std::map<std::string, std::string>{
                            {"NAME", "乙"}, {"OBSER", "王"}, {"MO", "1.5"}, {"LEVEL", "4"}}));
    // The notes are replaced by each read rather than added to, so b.txt's clean read leaves none.
    EXPECT_TRUE(v.m_Notes.Empty());  // the notes are the last file's
}

// A missing file, a folder and a file with a NUL byte each make the read return false with exactly
// one message.
TEST(WizardPreRead, UnreadableFileIsNamedAndNothingRead) {
    testutil::TempDir dir;
    // The length 15 keeps the embedded '\0'; building the string from the literal alone would stop
    // at it and leave only "[NET]\nName:a".
    testutil::WriteBytes(dir.File("bin.txt"), std::string("[NET]\nName:a\0b\n", 15));
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("missing.txt"), "无法打开文件“" + dir.File("missing.txt") + "”。\n请检查文件是否存在以及是否有读取权限。"},
        {dir.Path(), "“" + dir.Path() + "”是一个文件夹，不是数据文件，没有打开。"},
        {dir.File("bin.txt"), "文件“" + dir.File("bin.txt") + "”含有二进制数据，不是文本文件，也就不是数据文件，没有打开。"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        CRecordingUi ui;
        CWizardPreRead v;
        // A value set beforehand must survive the failed read, showing the fields are left as they
        // were, not cleared.
        v.m_NetName = "before";
        EXPECT_FALSE(PreReadProjectFile(path, v));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{message});
        EXPECT_EQ(Found(v), (std::map<std::string, std::string>{{"NAME", "before"}}));
    }
}

// A key given again, in its section or in another section of the same name, counts with its last value in
// the wizard as when the file is opened.
TEST(WizardPreRead, AKeyGivenAgainTakesTheValueOpeningTakes) {
    // Each case is both pre-read and opened in full by ReadDataFile, and the values must agree, so
    // a repeated key resolves the same way in both.
    struct Case {
        const char* what;
        std::string text;
        // For example "Limit:1", " LIMIT :3", "limit:2.5" all name one key and the last wins as
        // the integer 2; "Limit:99" and "MO:0" are refused, so Limit stays 3 and MO stays unset.
        std::map<std::string, std::string> found;
    } cases[] = {
        {"in one section and in a section given again",
         "[NET]\nName:first\n[PARA]\nMO:2.5\nMO:3.0\n[STATION]\nA,00\n[NET]\nName:second\n[PARA]\nMS:9.0\n",
         {{"NAME", "second"}, {"MO", "3"}, {"MS", "9"}}},
        {"keys written otherwise", "[para]\nLimit:1\n LIMIT :3\nlimit:2.5\n", {{"LIMIT", "2"}}},
        {"the last value not a number", "[PARA]\nMR:4\nMR:abc\n", {{"MR", "0"}}},
        {"the last value empty", "[NET]\nObser:王\nObser:\n", {{"OBSER", ""}}},
        {"a section of another name holds no key", "[NET]\nRemark:a\n[INFO]\nRemark:b\n", {{"REMARK", "a"}}},
        {"a value 计算方案 does not take counts as no line", "[PARA]\nLimit:3\nLimit:99\nMothed:0\nMothed:5\nMO:0\n",
         {{"LIMIT", "3"}, {"MOTHED", "0"}}},
    };
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten per case at the same path, so pre-read and open see identical bytes.
        testutil::WriteGbkText(path, c.text);
        CRecordingUi ui;
        CWizardPreRead v;
        ASSERT_TRUE(PreReadProjectFile(path, v));
        EXPECT_EQ(Found(v), c.found);
        CBreskDoc doc;
        // The full open must succeed too, or the comparison below would mean nothing.
        ASSERT_TRUE(doc.ReadDataFile(path));
        const CNetProperty& p = doc.m_NetProperty;
        // Opened values are formatted as Found formats them, so equal numbers compare equal as
        // text; every key a case expects must be listed here, because at() throws on any other.
        const std::map<std::string, std::string> opened = {
            {"NAME", p.m_Name},   {"OBSER", p.m_Obser}, {"REMARK", p.m_Remark},
            {"MO", bresk::Format("%g", doc.m_MO)}, {"MS", bresk::Format("%g", doc.m_MS)},
            {"MR", bresk::Format("%g", doc.m_MR)}, {"LIMIT", std::to_string(doc.m_Limit)},
            {"MOTHED", std::to_string(doc.m_Mothed)}};
        // Only keys the pre-read found are compared, so keys it left unset, such as MO after
        // "MO:0", are not checked against the open.
        for (const auto& [key, value] : c.found) EXPECT_EQ(opened.at(key), value) << key;
    }
}
