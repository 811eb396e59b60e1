#include "Gbk.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

CStation Point(const char* name, short type, double x, double y, double h) {
    CStation s;
    s.m_Name = name;
    s.m_Type = type;
    s.m_X = x;
    s.m_Y = y;
    s.m_H = h;
    return s;
}

CObservation Obs(const char* target, double dir, double dist, double dh = 0) {
    CObservation o;
    o.m_Target = target;
    o.m_Direction = dir;
    o.m_Distance = dist;
    o.m_HeightDiff = dh;
    return o;
}

// Reads text (UTF-8, written as GBK with CR LF) into a fresh document.
void ReadText(CBreskDoc& doc, const std::string& text) {
    testutil::TempDir dir;
    testutil::WriteGbkText(dir.File("p.txt"), text);
    ASSERT_TRUE(doc.ReadDataFile(dir.File("p.txt")));
}

void ExpectSameProject(const CBreskDoc& a, const CBreskDoc& b) {
    EXPECT_EQ(a.m_NetProperty.m_Name, b.m_NetProperty.m_Name);
    EXPECT_EQ(a.m_NetProperty.m_Organ, b.m_NetProperty.m_Organ);
    EXPECT_EQ(a.m_NetProperty.m_Obser, b.m_NetProperty.m_Obser);
    EXPECT_EQ(a.m_NetProperty.m_Computer, b.m_NetProperty.m_Computer);
    EXPECT_EQ(a.m_NetProperty.m_Recorder, b.m_NetProperty.m_Recorder);
    EXPECT_EQ(a.m_NetProperty.m_Remark, b.m_NetProperty.m_Remark);
    EXPECT_EQ(a.m_MO, b.m_MO);
    EXPECT_EQ(a.m_MS, b.m_MS);
    EXPECT_EQ(a.m_MR, b.m_MR);
    EXPECT_EQ(a.m_DisError, b.m_DisError);
    EXPECT_EQ(a.m_DisMethod, b.m_DisMethod);
    EXPECT_EQ(a.m_LevelMethod, b.m_LevelMethod);
    EXPECT_EQ(a.m_Mothed, b.m_Mothed);
    EXPECT_EQ(a.m_LevelorAngle, b.m_LevelorAngle);
    EXPECT_EQ(a.m_MothedLevel, b.m_MothedLevel);
    EXPECT_EQ(a.m_Degree, b.m_Degree);
    EXPECT_EQ(a.m_Level, b.m_Level);
    EXPECT_EQ(a.m_Level1, b.m_Level1);
    EXPECT_EQ(a.m_Limit, b.m_Limit);
    EXPECT_EQ(a.m_Format, b.m_Format);
    ASSERT_EQ(a.m_Stations.size(), b.m_Stations.size());
    for (size_t i = 0; i < a.m_Stations.size(); ++i) {
        const CStation &p = a.m_Stations[i], &q = b.m_Stations[i];
        EXPECT_EQ(p.m_Name, q.m_Name);
        EXPECT_EQ(p.m_Type, q.m_Type);
        if (p.PlaneKnown()) {
            EXPECT_NEAR(p.m_X, q.m_X, 5e-7);
            EXPECT_NEAR(p.m_Y, q.m_Y, 5e-7);
        }
        if (p.HeightKnown()) {
            EXPECT_NEAR(p.m_H, q.m_H, 5e-7);
        }
        EXPECT_NEAR(p.m_InstHeight, q.m_InstHeight, 5e-7);
        ASSERT_EQ(p.m_Obs.size(), q.m_Obs.size()) << p.m_Name;
        for (size_t k = 0; k < p.m_Obs.size(); ++k) {
            const CObservation &o = p.m_Obs[k], &r = q.m_Obs[k];
            EXPECT_EQ(o.m_Target, r.m_Target);
            EXPECT_NEAR(o.m_Direction, r.m_Direction, 5e-7);
            EXPECT_NEAR(o.m_Distance, r.m_Distance, 5e-7);
            EXPECT_NEAR(o.m_HeightDiff, r.m_HeightDiff, 5e-7);
            EXPECT_NEAR(o.m_SlopeDist, r.m_SlopeDist, 5e-7);
            EXPECT_NEAR(o.m_VertAngle, r.m_VertAngle, 5e-7);
            EXPECT_NEAR(o.m_TargetHeight, r.m_TargetHeight, 5e-7);
            EXPECT_NEAR(o.m_ZeroDirAngle, r.m_ZeroDirAngle, 5e-7);
        }
    }
}

}  // namespace

TEST(ProjectFile, WriterProducesTheFileByteForByte) {
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_NetProperty.m_Name = "测试网";
    doc.m_NetProperty.m_Organ = "测绘院";
    doc.m_NetProperty.m_Obser = "张三";
    doc.m_NetProperty.m_Computer = "李四";
    doc.m_NetProperty.m_Recorder = "王五";
    doc.m_NetProperty.m_Remark = " 备注";
    doc.m_MO = 2.5;
    doc.m_MS = 3;
    doc.m_MR = 2;
    doc.m_DisError = 1.25;
    doc.m_DisMethod = 2;
    doc.m_Format = 3;
    doc.m_Stations = {Point("K1", 11, 0, 500.25, 45.5), Point("K2", 10, 1200, 800, 99), Point("新1", 1, 0, 0, 12.3),
                      Point("P", 0, 7, 8, 9)};
    doc.m_Stations[0].m_InstHeight = 1.5;
    doc.m_Stations[0].m_Obs = {Obs("K2", 0, 1200.5), Obs("新1", 45.3015, 0, -0.125)};
    doc.m_Stations[0].m_Obs[1].m_ZeroDirAngle = 1.5;
    testutil::TempDir dir;
    ASSERT_TRUE(doc.WriteDataFile(dir.File("out.txt")));
    const std::string expected =
        "\n[NET]\nName:测试网\nOrgan:测绘院\nObser:张三\nComputer:李四\nRecorder:王五\nRemark: 备注\n"
        "Software:VeyracTolvane2002\n\n[PARA]\nMO:2.5\nMS:3.0\nMR:2.0\nDistanceError:1.2500\nDistanceMethod:2\n"
        "LevelMethod:0\nMothed:1\nLevelTrigon:0\nTrigonObser:0\nTimes:1\nLevel:2\nLevel1:2\nLimit:2\nFormat:3\n"
        "\n[STATION]\nK1,11,0.000000,500.250000,45.500000,1.500000,,\nK2,10,1200.000000,800.000000,,,,\n"
        "新1,01,,,12.300000,,,\nP,00,,,,,,\n"
        "\n[OBSER]\nK1,K2,,1200.500000,,,,,,,\nK1,新1,45.301500,,-0.125000,,,,,,1.500000\n";
    std::string crlf;
    for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(testutil::ReadBytes(dir.File("out.txt")), bresk::Utf8ToGbk(crlf));

    CBreskDoc back;
    back.DeleteContents();
    ASSERT_TRUE(back.ReadDataFile(dir.File("out.txt")));
    ExpectSameProject(doc, back);
    EXPECT_TRUE(back.ReadProblems().empty());
}

TEST(ProjectFile, ReaderGrammar) {
    CRecordingUi ui;
    {
        SCOPED_TRACE("blank lines, data before the first header, sections in any case, LF");
        CBreskDoc doc;
        ReadText(doc, "stray line\n\n   \n[station]\nA,11,1000,2000,50\n  \n[Obser]\nA,B,,123.456\n");
        ASSERT_EQ(doc.m_Stations.size(), 1u);
        const CStation& a = doc.m_Stations[0];
        EXPECT_EQ(a.m_Type, 11);
        EXPECT_EQ(a.m_X, 1000);
        EXPECT_EQ(a.m_Y, 2000);
        EXPECT_EQ(a.m_H, 50);
        EXPECT_EQ(a.m_InstHeight, 0);
        ASSERT_EQ(a.m_Obs.size(), 1u);
        EXPECT_EQ(a.m_Obs[0].m_Direction, 0);
        EXPECT_EQ(a.m_Obs[0].m_Distance, 123.456);
        EXPECT_EQ(a.m_Obs[0].m_RedDistance, 0);  // reduced values wait for the reset
        EXPECT_EQ(doc.ReadProblems(), std::vector<int>{1});
    }
    {
        SCOPED_TRACE("a zero direction goes in front; ignored and dropped observation lines");
        CBreskDoc doc;
        ReadText(doc,
                 "[STATION]\nA,00\nB,00\n[OBSER]\nA,B,30.1520\nA,C,,123.456\nA,,1,2\nnocomma\nQ,B,1\nA,\n"
                 "B,A,0,5\n");
        const auto& obs = doc.m_Stations[0].m_Obs;
        ASSERT_EQ(obs.size(), 3u);
        EXPECT_EQ(obs[0].m_Target, "C");
        EXPECT_EQ(obs[1].m_Target, "B");
        EXPECT_EQ(obs[2].m_Target, "");  // "A," gives an empty target, which validation reports
        EXPECT_EQ(doc.m_Stations[1].m_Obs.size(), 1u);
        EXPECT_EQ(doc.ReadProblems(), (std::vector<int>{7, 8, 9}));
    }
    {
        SCOPED_TRACE("a header right after another header; padded headers");
        CBreskDoc doc;
        ReadText(doc, "[STATION]\n  [OBSER]  \nA,B,1\n  [STATION] \nP7\n");
        ASSERT_EQ(doc.m_Stations.size(), 1u);
        EXPECT_EQ(doc.m_Stations[0].m_Name, "P7");
        EXPECT_EQ(doc.m_Stations[0].m_Type, 0);
        EXPECT_EQ(doc.ReadProblems(), std::vector<int>{3});  // A names no point yet
    }
    {
        SCOPED_TRACE("another section ends the reading");
        CBreskDoc doc;
        ReadText(doc, "[STATION]\nA,10,1,2\n[FOO]\nB,10,3,4\n");
        EXPECT_EQ(doc.m_Stations.size(), 1u);
        EXPECT_EQ(doc.ReadProblems(), std::vector<int>{3});
    }
    {
        SCOPED_TRACE("scheme keys in any case; LEVEL and LEVEL1 apart; header values keep their blanks");
        CBreskDoc doc;
        ReadText(doc, "[PARA]\nmo:3\nLevel:3\nLEVEL1 : 1\nTimes:2.5\nFoo:1\nnocolon\n[NET]\nName: x\nSoftware:abc\n");
        EXPECT_EQ(doc.m_MO, 3);
        EXPECT_EQ(doc.m_Level, 3);
        EXPECT_EQ(doc.m_Level1, 1);
        EXPECT_EQ(doc.m_Degree, 2);
        EXPECT_EQ(doc.m_NetProperty.m_Name, " x");
        EXPECT_EQ(doc.m_MS, 5.0);  // a key the file does not give keeps its value
        EXPECT_EQ(doc.ReadProblems(), (std::vector<int>{5, 6, 7}));
    }
}

TEST(ProjectFile, MalformedNumbersNeverBecomeNonFiniteAndAreReported) {
    CRecordingUi ui;
    CBreskDoc doc;
    ReadText(doc, "[STATION]\nA,11,nan,inf,0x10\nB,10,12abc,-infinity,\n[OBSER]\nA,B,nan,1e999,5\n");
    ASSERT_EQ(doc.m_Stations.size(), 2u);
    const CStation &a = doc.m_Stations[0], &b = doc.m_Stations[1];
    for (double v : {a.m_X, a.m_Y, a.m_H, b.m_X, b.m_Y, a.m_Obs[0].m_Direction, a.m_Obs[0].m_Distance})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(a.m_X, 0);
    EXPECT_EQ(a.m_H, 0);  // "0x10": the number 0, then text
    EXPECT_EQ(b.m_X, 12);
    EXPECT_EQ(a.m_Obs[0].m_HeightDiff, 5);
    EXPECT_EQ(doc.ReadProblems(), (std::vector<int>{2, 3, 5}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("第 2、3、5 行"), std::string::npos) << ui.boxes[0].text;
}

TEST(ProjectFile, TrickyNamesReadBack) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    // 乕 and 乚 have the GBK trail bytes '[' and ']'; names and header texts with brackets are data.
    doc.m_NetProperty.m_Name = "[NET]";
    doc.m_NetProperty.m_Remark = "第[2]期 a:b, c";
    doc.m_NetProperty.m_Organ = "乕乚院";
    doc.m_Stations = {Point("乕", 10, 1, 2, 0), Point("乚]", 0, 0, 0, 0), Point("[X]", 1, 0, 0, 5),
                      Point("A[1]", 0, 0, 0, 0)};
    doc.m_Stations[0].m_Obs = {Obs("乚]", 0, 10), Obs("[X]", 1.3, 0)};
    doc.m_Stations[2].m_Obs = {Obs("A[1]", 0, 0, 1.5)};
    testutil::TempDir dir;
    ASSERT_TRUE(doc.WriteDataFile(dir.File("t.txt")));
    CBreskDoc back;
    back.DeleteContents();
    ASSERT_TRUE(back.ReadDataFile(dir.File("t.txt")));
    ExpectSameProject(doc, back);
    EXPECT_TRUE(back.ReadProblems().empty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(ProjectFile, TextsThatCannotBeFiledAreRefusedOrKeptOnOneLine) {
    struct Case {
        const char* text;
        bool safe;
    } cases[] = {{"测站1", true}, {"[X]", true}, {"a,b", false}, {"a\nb", false},
                 {" a", false},   {"a ", false}, {"\xF0\x9F\x98\x80", false}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(CBreskDoc::IsFileSafeText(c.text, &why), c.safe) << c.text;
        EXPECT_EQ(why.empty(), c.safe) << c.text;
    }
    // A header text with a line end is written on one line and the rest of the file still reads.
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_NetProperty.m_Name = "line1\r\n[STATION]\nline2";
    doc.m_Stations = {Point("A", 10, 1, 2, 0)};
    testutil::TempDir dir;
    ASSERT_TRUE(doc.WriteDataFile(dir.File("t.txt")));
    CBreskDoc back;
    ASSERT_TRUE(back.ReadDataFile(dir.File("t.txt")));
    EXPECT_EQ(back.m_NetProperty.m_Name, "line1  [STATION] line2");
    EXPECT_EQ(back.m_Stations.size(), 1u);
}

TEST(ProjectFile, MissingFilesAndUnwritableTargets) {
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10, 1, 2, 0)};
    EXPECT_FALSE(doc.ReadDataFile("/nonexistent/x.txt"));
    EXPECT_EQ(doc.m_Stations.size(), 1u);  // nothing read, nothing emptied
    EXPECT_FALSE(doc.WriteDataFile("/nonexistent/x.txt"));
}
