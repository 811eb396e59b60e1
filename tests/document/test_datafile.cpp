#include "Gbk.h"
#include "Numbers.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "MessageList.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <random>
#include <set>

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

std::string Crlf(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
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
        EXPECT_NEAR(p.m_EccDistance, q.m_EccDistance, 5e-7);
        EXPECT_NEAR(p.m_EccAngle, q.m_EccAngle, 5e-7);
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
            EXPECT_NEAR(o.m_TargetEccDistance, r.m_TargetEccDistance, 5e-7);
            EXPECT_NEAR(o.m_TargetEccAngle, r.m_TargetEccAngle, 5e-7);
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
    // Every field its own value, so that two columns swapped in both the writer and the reader show.
    doc.m_Stations[0].m_InstHeight = 1.5;
    doc.m_Stations[0].m_EccDistance = 0.125;
    doc.m_Stations[0].m_EccAngle = 45.3;
    doc.m_Stations[1].m_EccAngle = 7.25;
    doc.m_Stations[0].m_Obs = {Obs("K2", 0, 1200.5), Obs("新1", 45.3015, 0, -0.125)};
    CObservation& k2 = doc.m_Stations[0].m_Obs[0];
    k2.m_SlopeDist = 1201.25;
    k2.m_VertAngle = 2.153;
    k2.m_TargetHeight = 1.625;
    k2.m_TargetEccDistance = 0.0625;
    k2.m_TargetEccAngle = 120.3;
    doc.m_Stations[0].m_Obs[1].m_ZeroDirAngle = 1.5;
    testutil::TempDir dir;
    ASSERT_TRUE(doc.WriteDataFile(dir.File("out.txt")));
    const std::string expected =
        "\n[NET]\nName:测试网\nOrgan:测绘院\nObser:张三\nComputer:李四\nRecorder:王五\nRemark: 备注\n"
        "Software:VeyracTolvane2002\n\n[PARA]\nMO:2.5\nMS:3.0\nMR:2.0\nDistanceError:1.2500\nDistanceMethod:2\n"
        "LevelMethod:0\nMothed:1\nLevelTrigon:0\nTrigonObser:0\nTimes:1\nLevel:2\nLevel1:2\nLimit:2\nFormat:3\n"
        "\n[STATION]\nK1,11,0.000000,500.250000,45.500000,1.500000,0.125000,45.300000\n"
        "K2,10,1200.000000,800.000000,,,,7.250000\n新1,01,,,12.300000,,,\nP,00,,,,,,\n"
        "\n[OBSER]\nK1,K2,,1200.500000,,1201.250000,2.153000,1.625000,0.062500,120.300000,\n"
        "K1,新1,45.301500,,-0.125000,,,,,,1.500000\n";
    std::string crlf;
    for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(testutil::ReadBytes(dir.File("out.txt")), bresk::Utf8ToGbk(crlf));

    CBreskDoc back;
    back.DeleteContents();
    ASSERT_TRUE(back.ReadDataFile(dir.File("out.txt")));
    ExpectSameProject(doc, back);
    EXPECT_TRUE(back.ReadProblems().empty());
}

// The example projects, saved by the program, write back byte for byte.
TEST(ProjectFile, FilesSavedBeforeWriteBackByteForByte) {
    CRecordingUi ui;
    testutil::TempDir dir;
    for (const char* sample : {"traverse", "levelling", "combined", "triangulation"}) {
        const std::string path = testutil::SourcePath(std::string("examples/") + sample + ".txt");
        CBreskDoc doc;
        ASSERT_TRUE(doc.ReadDataFile(path)) << sample;
        ASSERT_TRUE(doc.WriteDataFile(dir.File("out.txt"))) << sample;
        EXPECT_EQ(testutil::ReadBytes(dir.File("out.txt")), testutil::ReadBytes(path)) << sample;
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(ProjectFile, ValuesTooSmallForSixDecimalsReadBackAsTheyWere) {
    // Filed as 0.000000 they would read back as 0, and a direction of 0 goes first at its station.
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 11, 0, 0, 0), Point("B", 0, 0, 0, 0), Point("C", 0, 0, 0, 0)};
    doc.m_Stations[0].m_InstHeight = -1e-7;
    doc.m_Stations[0].m_Obs = {Obs("B", 45.3, 100), Obs("C", 4e-7, -4.9e-7, 1e-300)};
    testutil::TempDir dir;
    ASSERT_TRUE(doc.WriteDataFile(dir.File("p.txt")));
    const std::string bytes = testutil::ReadBytes(dir.File("p.txt"));
    EXPECT_NE(bytes.find("A,11,0.000000,0.000000,0.000000,-1.000000e-07,,\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("A,C,4.000000e-07,-4.900000e-07,1.000000e-300,,,,,,\r\n"), std::string::npos);
    CBreskDoc back;
    back.DeleteContents();
    ASSERT_TRUE(back.ReadDataFile(dir.File("p.txt")));
    ExpectSameProject(doc, back);
    EXPECT_EQ(back.m_Stations[0].m_Obs[1].m_Direction, 4e-7);
    ASSERT_TRUE(back.WriteDataFile(dir.File("again.txt")));
    EXPECT_EQ(testutil::ReadBytes(dir.File("again.txt")), bytes);
}

// Every filed number keeps the digits it holds: the form the file always had where that form holds the
// value (so files saved before write back byte for byte), the shortest text that reads back as the value
// otherwise. Each value is read back as the very double it was.
TEST(ProjectFile, NumbersKeepTheirDigits) {
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&, double)> set;
        std::function<double(const CBreskDoc&)> get;
        double value;
        const char* filed;  // the line as filed (without its line end)
    } cases[] = {
        {"MO", [](CBreskDoc& d, double v) { d.m_MO = v; }, [](const CBreskDoc& d) { return d.m_MO; }, 0.75, "MO:0.75"},
        {"MO as always", [](CBreskDoc& d, double v) { d.m_MO = v; }, [](const CBreskDoc& d) { return d.m_MO; }, 2.5,
         "MO:2.5"},
        {"MS", [](CBreskDoc& d, double v) { d.m_MS = v; }, [](const CBreskDoc& d) { return d.m_MS; }, 1.25, "MS:1.25"},
        {"MR", [](CBreskDoc& d, double v) { d.m_MR = v; }, [](const CBreskDoc& d) { return d.m_MR; }, 0.333,
         "MR:0.333"},
        {"MR whole", [](CBreskDoc& d, double v) { d.m_MR = v; }, [](const CBreskDoc& d) { return d.m_MR; }, 3, "MR:3.0"},
        {"side error", [](CBreskDoc& d, double v) { d.m_DisError = v; }, [](const CBreskDoc& d) { return d.m_DisError; },
         0.00005, "DistanceError:0.00005"},
        {"side error as always", [](CBreskDoc& d, double v) { d.m_DisError = v; },
         [](const CBreskDoc& d) { return d.m_DisError; }, 1.25, "DistanceError:1.2500"},
        {"known X", [](CBreskDoc& d, double v) { d.m_Stations[0].m_X = v; },
         [](const CBreskDoc& d) { return d.m_Stations[0].m_X; }, 3386012.3371234, "A,11,3386012.3371234,0.000000,0.000000,,,"},
        {"known X too small for six decimals", [](CBreskDoc& d, double v) { d.m_Stations[0].m_X = v; },
         [](const CBreskDoc& d) { return d.m_Stations[0].m_X; }, 1e-7, "A,11,1.000000e-07,0.000000,0.000000,,,"},
        {"height", [](CBreskDoc& d, double v) { d.m_Stations[0].m_H = v; },
         [](const CBreskDoc& d) { return d.m_Stations[0].m_H; }, -0.0000015, "A,11,0.000000,0.000000,-0.0000015,,,"},
        {"a computed distance", [](CBreskDoc& d, double v) { d.m_Stations[0].m_Obs[0].m_Distance = v; },
         [](const CBreskDoc& d) { return d.m_Stations[0].m_Obs[0].m_Distance; }, 0.1 + 0.2,
         "A,B,,0.30000000000000004,,,,,,,"},
        {"a tiny height difference", [](CBreskDoc& d, double v) { d.m_Stations[0].m_Obs[0].m_HeightDiff = v; },
         [](const CBreskDoc& d) { return d.m_Stations[0].m_Obs[0].m_HeightDiff; }, 1.23456789e-7,
         "A,B,,,0.000000123456789,,,,,,"},
        {"a height difference of many digits too small for six decimals or for plain digits",
         [](CBreskDoc& d, double v) { d.m_Stations[0].m_Obs[0].m_HeightDiff = v; },
         [](const CBreskDoc& d) { return d.m_Stations[0].m_Obs[0].m_HeightDiff; }, -1.23456789e-100,
         "A,B,,,-1.23456789e-100,,,,,,"},
    };
    CRecordingUi ui;
    testutil::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_Stations = {Point("A", 11, 0, 0, 0), Point("B", 0, 0, 0, 0)};
        doc.m_Stations[0].m_Obs = {Obs("B", 0, 0)};
        c.set(doc, c.value);
        ASSERT_TRUE(doc.WriteDataFile(dir.File("p.txt")));
        const std::string bytes = testutil::ReadBytes(dir.File("p.txt"));
        EXPECT_NE(bytes.find("\r\n" + std::string(c.filed) + "\r\n"), std::string::npos) << bytes;
        CBreskDoc back;
        ASSERT_TRUE(back.ReadDataFile(dir.File("p.txt")));
        EXPECT_EQ(c.get(back), c.value);
        ASSERT_TRUE(back.WriteDataFile(dir.File("again.txt")));
        EXPECT_EQ(testutil::ReadBytes(dir.File("again.txt")), bytes);
    }
    EXPECT_TRUE(ui.boxes.empty());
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
        SCOPED_TRACE("every field in its place");
        CBreskDoc doc;
        ReadText(doc, "[STATION]\nA,11,1,2,3,4,5,6\nB,00\n[OBSER]\nA,B,7,8,9,10,11,12,13,14,15\n");
        ASSERT_EQ(doc.m_Stations.size(), 2u);
        const CStation& a = doc.m_Stations[0];
        EXPECT_EQ((std::vector<double>{a.m_X, a.m_Y, a.m_H, a.m_InstHeight, a.m_EccDistance, a.m_EccAngle}),
                  (std::vector<double>{1, 2, 3, 4, 5, 6}));
        ASSERT_EQ(a.m_Obs.size(), 1u);
        const CObservation& o = a.m_Obs[0];
        EXPECT_EQ((std::vector<double>{o.m_Direction, o.m_Distance, o.m_HeightDiff, o.m_SlopeDist, o.m_VertAngle,
                                       o.m_TargetHeight, o.m_TargetEccDistance, o.m_TargetEccAngle, o.m_ZeroDirAngle}),
                  (std::vector<double>{7, 8, 9, 10, 11, 12, 13, 14, 15}));
        EXPECT_TRUE(doc.ReadProblems().empty());
    }
    {
        SCOPED_TRACE("a zero direction goes in front; ignored and dropped observation lines");
        CBreskDoc doc;
        ReadText(doc,
                 "[STATION]\nA,00\nB,00\n[OBSER]\nA,B,30.1520\nA,C,,123.456\nA,,1,2\nnocomma\nQ,B,1\nA,\n"
                 "B,A,0,5\n");
        const auto& obs = doc.m_Stations[0].m_Obs;
        ASSERT_EQ(obs.size(), 2u);
        EXPECT_EQ(obs[0].m_Target, "C");
        EXPECT_EQ(obs[1].m_Target, "B");
        EXPECT_EQ(doc.m_Stations[1].m_Obs.size(), 1u);
        // "A," names no target and is dropped like "A,,1,2", the form the writer would give it.
        EXPECT_EQ(doc.ReadProblems(), (std::vector<int>{7, 8, 9, 10}));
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
        SCOPED_TRACE("another section is passed over, and the reading goes on after it");
        CBreskDoc doc;
        ReadText(doc, "[STATION]\nA,10,1,2\n[FOO]\nB,10,3,4\n[STATION]\nC,00\n");
        ASSERT_EQ(doc.m_Stations.size(), 2u);
        EXPECT_EQ(doc.m_Stations[1].m_Name, "C");
        EXPECT_EQ(doc.ReadProblems(), std::vector<int>{3});
        EXPECT_TRUE(doc.ReadLosses().empty());
    }
    {
        SCOPED_TRACE("markers with blanks inside the brackets, in any case");
        CBreskDoc doc;
        ReadText(doc, "[ Station ]\nA,10,1,2\n[\tOBSER]\nA,B,1\n[station]\nB,00\n[ para]\nMO : 3\n");
        ASSERT_EQ(doc.m_Stations.size(), 2u);
        EXPECT_EQ(doc.m_MO, 3);
        EXPECT_EQ(doc.m_Stations[0].m_Obs.size(), 1u);
        EXPECT_TRUE(doc.ReadProblems().empty());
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

// What a file holds beside the project (lines before the first section, keys the program does not know,
// other sections, fields after a line's last one, coordinates of a point whose type marks them unknown, both
// on one line) is kept and written back where it belongs; blanks around names, and trailing fields that
// hold nothing but blanks, are dropped. Nothing of it is lost, so the reading leaves no line a save would
// change, and the saved file reads back and saves to the same bytes.
TEST(ProjectFile, WhatTheFileHoldsBesideTheProjectIsWrittenBack) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    const std::string observation = "A,B,0,1500,,,,,,,,REMARK,7";
    testutil::WriteGbkText(path, "测量数据 2003年\n[NET]\nName:检验网\nDate:2003-05-01\n无冒号的一行\n[PARA]\nMO:0.75\n"
                                 "PetLimitErr:1\n[STATION]\nA,10,1000,2000,,,,,备注A\nB,00,1500.25,2000.75,66.6,,,,备注B\nC \n"
                                 "D\t\n[OBSER]\n" + observation + "\nC,A,45.3,,,,,,,,,, ,\t\n[Survey]\n仪器:全站仪\nx,y\n"
                                 "[ STATION ]\nE,00,,,,,,,, ,\n");
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_EQ(doc.m_Stations.size(), 5u);
    EXPECT_EQ(doc.m_Stations[2].m_Name, "C");
    EXPECT_EQ(doc.m_Stations[3].m_Name, "D");
    ASSERT_EQ(doc.m_Stations[2].m_Obs.size(), 1u);  // C's observation found its station
    EXPECT_EQ(doc.ReadProblems(), (std::vector<int>{1, 4, 5, 8, 17}));
    EXPECT_TRUE(doc.ReadLosses().empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("第 8 行：不认识的项目“PetLimitErr”，没有读入，保存时原样保留\n"), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find("第 17 行：“[Survey]”不是数据文件的节，这一节没有读入，保存时原样保留在文件末尾\n"),
              std::string::npos);
    EXPECT_EQ(ui.boxes[0].text.find("不能照原样写回"), std::string::npos);

    ASSERT_TRUE(doc.WriteDataFile(path));
    const std::string saved = testutil::ReadBytes(path);
    EXPECT_EQ(saved, bresk::Utf8ToGbk(Crlf(
                         "测量数据 2003年\n\n[NET]\nName:检验网\nOrgan:\nObser:\nComputer:\nRecorder:\nRemark:\n"
                         "Software:VeyracTolvane2002\nDate:2003-05-01\n无冒号的一行\n\n[PARA]\nMO:0.75\nMS:5.0\nMR:5.0\n"
                         "DistanceError:0.0000\nDistanceMethod:0\nLevelMethod:0\nMothed:1\nLevelTrigon:0\nTrigonObser:0\n"
                         "Times:1\nLevel:2\nLevel1:2\nLimit:2\nFormat:0\nPetLimitErr:1\n\n[STATION]\n"
                         "A,10,1000.000000,2000.000000,,,,,备注A\nB,00,1500.25,2000.75,66.6,,,,备注B\nC,00,,,,,,\nD,00,,,,,,\n"
                         "E,00,,,,,,\n\n[OBSER]\nA,B,,1500.000000,,,,,,,,REMARK,7\nC,A,45.300000,,,,,,,,\n\n[Survey]\n"
                         "仪器:全站仪\nx,y\n")));
    CBreskDoc back;
    back.DeleteContents();
    ASSERT_TRUE(back.ReadDataFile(path));
    ExpectSameProject(doc, back);
    ASSERT_TRUE(back.WriteDataFile(dir.File("again.txt")));
    EXPECT_EQ(testutil::ReadBytes(dir.File("again.txt")), saved);

    // The file's coordinates of B are written back only while its type marks them unknown.
    CStation& b = back.m_Stations[1];
    b.m_Type = 10;
    b.m_X = 1;
    b.m_Y = 2;
    ASSERT_TRUE(back.WriteDataFile(dir.File("typed.txt")));
    EXPECT_NE(bresk::GbkToUtf8(testutil::ReadBytes(dir.File("typed.txt"))).find("\r\nB,10,1.000000,2.000000,66.6,,,,备注B\r\n"),
              std::string::npos);
    b.m_Type = 1;
    ASSERT_TRUE(back.WriteDataFile(dir.File("typed.txt")));
    EXPECT_NE(bresk::GbkToUtf8(testutil::ReadBytes(dir.File("typed.txt"))).find("\r\nB,01,1500.25,2000.75,66.600000,,,,备注B\r\n"),
              std::string::npos);

    // A new project keeps nothing of the file.
    back.DeleteContents();
    ASSERT_TRUE(back.WriteDataFile(dir.File("new.txt")));
    const std::string fresh = bresk::GbkToUtf8(testutil::ReadBytes(dir.File("new.txt")));
    EXPECT_EQ(fresh.rfind("\r\n[NET]", 0), 0u);
    for (const char* gone : {"测量", "Date", "PetLimitErr", "Survey"}) EXPECT_EQ(fresh.find(gone), std::string::npos) << gone;
}

// A key of "[NET]" or "[PARA]" given again, in its section or in a section of the same name further on,
// replaces the value (the last one counts): the lines of the values replaced are named at opening and asked
// about before the save, which writes each key once. The same value given again loses nothing and is not
// named; points and observations of sections given again are all kept.
TEST(ProjectFile, AKeyGivenAgainNamesTheLinesItReplaces) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    testutil::WriteGbkText(path,
                           "[NET]\nName:first\nOrgan:院\n[PARA]\nMO:2.5\nMS:4.50\nmo:3.0\nMS:4.5\nLimit:1\nLimit:2\n"
                           "Limit:3\n[STATION]\nA,10,1000,2000\n[OBSER]\nA,B,0,100\n[NET]\nName:second\nOrgan:院\n"
                           "[PARA]\nMS:9.0\n[STATION]\nB,00\nC,01,,,50\n[OBSER]\nB,A,0,100\nA,C,45,200\n");
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.ReadDataFile(path));
    EXPECT_EQ(doc.m_NetProperty.m_Name, "second");
    EXPECT_EQ(doc.m_MO, 3.0);
    EXPECT_EQ(doc.m_MS, 9.0);
    EXPECT_EQ(doc.m_Limit, 3);
    EXPECT_EQ(doc.ReadProblems(), (std::vector<int>{2, 5, 6, 8, 9, 10}));
    EXPECT_EQ(doc.ReadLosses(), doc.ReadProblems());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "文件“" + path + "”中以下各行有问题，请检查数据：\n"
                                "第 2 行：项目“Name”在第 17 行再次给出，这一行的值没有采用，保存时不保留\n"
                                "第 5 行：项目“MO”在第 7 行再次给出，这一行的值没有采用，保存时不保留\n"
                                "第 6 行：项目“MS”在第 20 行再次给出，这一行的值没有采用，保存时不保留\n"
                                "第 8 行：项目“MS”在第 20 行再次给出，这一行的值没有采用，保存时不保留\n"
                                "第 9 行：项目“Limit”在第 10 行再次给出，这一行的值没有采用，保存时不保留\n"
                                "第 10 行：项目“Limit”在第 11 行再次给出，这一行的值没有采用，保存时不保留\n"
                                "除注明“保存时原样保留”的以外，这些行在保存时不能照原样写回文件；保存到这个文件前会再询问。\n");

    ui.boxes.clear();
    ui.answers = {MsgResult::No};
    EXPECT_FALSE(doc.SaveProjectFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("其中有 6 行没有读入或没有照原样读入（第 2、5、6、8、9、10 行"), std::string::npos)
        << ui.boxes[0].text;
    EXPECT_TRUE(doc.SaveProjectFile(path));
    EXPECT_EQ(testutil::ReadBytes(path),
              bresk::Utf8ToGbk(Crlf("\n[NET]\nName:second\nOrgan:院\nObser:\nComputer:\nRecorder:\nRemark:\n"
                                    "Software:VeyracTolvane2002\n\n[PARA]\nMO:3.0\nMS:9.0\nMR:5.0\nDistanceError:0.0000\n"
                                    "DistanceMethod:0\nLevelMethod:0\nMothed:1\nLevelTrigon:0\nTrigonObser:0\nTimes:1\n"
                                    "Level:2\nLevel1:2\nLimit:3\nFormat:0\n\n[STATION]\nA,10,1000.000000,2000.000000,,,,\n"
                                    "B,00,,,,,,\nC,01,,,50.000000,,,\n\n[OBSER]\nA,B,,100.000000,,,,,,,\n"
                                    "A,C,45.000000,200.000000,,,,,,,\nB,A,,100.000000,,,,,,,\n")));
    ui.boxes.clear();
    ASSERT_TRUE(doc.ReadDataFile(path));
    EXPECT_TRUE(ui.boxes.empty());
}

// A point type is a whole number. Other text is read as the whole number it starts with, and the note at
// opening says so with the file's text; a number beyond any type is kept as the file wrote it: the pane
// shows it, the data check names it and the save writes it back, until another type is given.
TEST(ProjectFile, PointTypesAreWholeNumbersAndMessagesQuoteTheFile) {
    const std::string nines(100, '9');
    struct Case {
        std::string field;
        short type;
        std::string note;   // "" for none
        std::string shown;  // as the pane shows it, the data check names it and the save writes it
    } cases[] = {
        {"11", 11, "", "11"},
        {"011", 11, "", "11"},
        {" 10 ", 10, "", "10"},
        {"+1", 1, "", "01"},
        {"", 0, "", "00"},
        {"-1", -1, "", "-01"},
        {"32767", 32767, "", "32767"},
        {"10.5", 10, "类型“10.5”不是一个整数，按 10 读入", "10"},
        {"11.9999999999", 11, "类型“11.9999999999”不是一个整数，按 11 读入", "11"},
        {"10.0", 10, "类型“10.0”不是一个整数，按 10 读入", "10"},
        {"1e1", 1, "类型“1e1”不是一个整数，按 1 读入", "01"},
        {"1e308", 1, "类型“1e308”不是一个整数，按 1 读入", "01"},
        {"abc", 0, "类型“abc”不是一个整数，按 0 读入", "00"},
        {"-", 0, "类型“-”不是一个整数，按 0 读入", "00"},
        {"99999", 32767, "", "99999"},
        {"4294967306", 32767, "", "4294967306"},  // 2^32 + 10: no wrap-around to 10
        {"-99999", -32768, "", "-99999"},
        {"99999.5", 32767, "", "99999.5"},
        {nines, 32767, "", nines},
    };
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE("type \"" + c.field.substr(0, 20) + "\"");
        testutil::WriteGbkText(path, "[STATION]\nA," + c.field + ",1,2,3\n");
        CBreskDoc doc;
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path));
        const CStation& a = doc.m_Stations.at(0);
        EXPECT_EQ(a.m_Type, c.type);
        EXPECT_EQ(a.TypeText(), c.shown);
        if (c.note.empty()) {
            EXPECT_TRUE(ui.boxes.empty());
            EXPECT_TRUE(doc.ReadLosses().empty());
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_NE(ui.boxes[0].text.find("第 2 行：" + c.note + "\n"), std::string::npos) << ui.boxes[0].text;
            EXPECT_EQ(doc.ReadLosses(), std::vector<int>{2});
        }
        const bool valid = c.type == 0 || c.type == 1 || c.type == 10 || c.type == 11;
        ui.boxes.clear();
        EXPECT_EQ(doc.CheckData(), valid);
        if (!valid) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            const std::string named = c.shown == nines ? std::string(40, '9') + "…（共 100 个字符）" : c.shown;
            EXPECT_NE(ui.boxes[0].text.find("第1个测站点：\"A\"的点类型" + named + "有误，只能为00、01、10或11！"),
                      std::string::npos)
                << ui.boxes[0].text;
        }
        ASSERT_TRUE(doc.WriteDataFile(dir.File("out.txt")));
        EXPECT_NE(testutil::ReadBytes(dir.File("out.txt")).find("\r\nA," + c.shown + ","), std::string::npos);
    }

    // The file's text stands until another type is given.
    testutil::WriteGbkText(path, "[STATION]\nA,99999,1,2,3\n");
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(path));
    doc.m_Stations[0].m_Type = 11;
    EXPECT_EQ(doc.m_Stations[0].TypeText(), "11");
    ASSERT_TRUE(doc.WriteDataFile(path));
    EXPECT_NE(testutil::ReadBytes(path).find("\r\nA,11,1.000000,2.000000,3.000000,,,\r\n"), std::string::npos);
}

// What the file cannot carry back as it stands (a character GBK lacks, a control character) is not kept,
// and the note says so; such a line is one a save changes.
TEST(ProjectFile, WhatCannotBeWrittenBackIsNamed) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    testutil::WriteBytes(path, Crlf("[STATION]\nA,00,,,,,,,备注𡈼\nB,00,1\x01\x32\n[Survey]\n仪器\x02\n[测𡈼]\nz\n"));
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(path));
    EXPECT_EQ(doc.ReadLosses(), (std::vector<int>{2, 3, 5, 6, 7}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& text = ui.boxes[0].text;
    EXPECT_NE(text.find("第 2 行：行末多出的字段“备注𡈼”不能存入数据文件（文字中含有GBK编码不能表示的字符“𡈼”），保存时不保留\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("第 3 行：X“1□2”不能存入数据文件（文字中不能含有控制字符），保存时不保留；X“1□2”不是一个数，按 1 读入\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("第 5 行：这一行“仪器□”不能存入数据文件（文字中不能含有控制字符），保存时不保留\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("第 6 行：“[测𡈼]”不是数据文件的节，这一节没有读入；节名不能存入数据文件（文字中含有GBK编码不能"
                        "表示的字符“𡈼”），这一节保存时不保留\n第 7 行：所在的节保存时不保留\n"),
              std::string::npos)
        << text;
    ASSERT_TRUE(doc.WriteDataFile(dir.File("out.txt")));
    const std::string out = bresk::GbkToUtf8(testutil::ReadBytes(dir.File("out.txt")));
    EXPECT_NE(out.find("\r\nA,00,,,,,,\r\nB,00,,,,,,\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\r\n[Survey]\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("\r\nz\r\n"), std::string::npos) << out;
}

// Line ends of every kind read alike; a stray CR inside a field is shown where it stands.
TEST(ProjectFile, LineEndsOfEveryKind) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    for (const char* eol : {"\r", "\n", "\r\n"}) {
        std::string text = "[STATION]_A,10,1,2_B,00_[OBSER]_A,B,0,100_";
        for (size_t at; (at = text.find('_')) != std::string::npos;) text.replace(at, 1, eol);
        testutil::WriteBytes(path, text);
        CBreskDoc doc;
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path)) << eol[0];
        ASSERT_EQ(doc.m_Stations.size(), 2u);
        EXPECT_EQ(doc.m_Stations[0].m_Obs.size(), 1u);
        EXPECT_TRUE(ui.boxes.empty());
    }
    testutil::WriteBytes(path, "[STATION]\r\nA,10,1\r2,5\r\n");
    CBreskDoc doc;
    ui.boxes.clear();
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("第 2 行：X“1\\r2”不是一个数，按 1 读入\n"), std::string::npos) << ui.boxes[0].text;

    // A stray CR in a header text, which no save can file, is named at opening.
    testutil::WriteBytes(path, "[NET]\r\nName:a\rb\r\n[STATION]\r\nA,10,1,2\r\n");
    ui.boxes.clear();
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "文件“" + path + "”中以下名称或文字不能存入数据文件，保存前须修改：\n"
                                "网名“a\\rb”：文字中不能含有换行符！\n");
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Exclamation);
}

// A file whose lines end in CR CR LF (a second conversion of CR LF), or in CR LF, LF, CR and CR CR LF by
// turns, reads as its CR LF twin: the same lines, and a save of the same bytes. The CR CR LF file gives
// the same notes; where CRs alone end some lines among LF line ends, each such CR is named besides, as a
// CR that slipped into a line would be.
TEST(ProjectFile, DoubledAndMixedLineEndsReadAsTheCrLfFile) {
    const std::string text =
        "测量数据 2003年\n[NET]\nName:检验网\nOrgan:测绘院\nDate:2003-05-01\n[PARA]\nMO:0.75\nMO:1.5\n"
        "PetLimitErr:1\n[STATION]\nA,10,1000,2000,,,,,备注A\nB,00,1500.25,2000.75,66.6,,,,备注B\nC,10,x,1\n"
        "[OBSER]\nA,B,0,1500,,,,,,,,REMARK\nC,A,45.3\n[Survey]\n仪器:全站仪\n\n";
    auto withEnds = [&](std::vector<std::string> ends) {
        std::string bytes;
        size_t k = 0;
        for (char c : bresk::Utf8ToGbk(text)) bytes += c == '\n' ? ends[k++ % ends.size()] : std::string(1, c);
        return bytes;
    };
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    testutil::WriteBytes(path, withEnds({"\r\n"}));
    CBreskDoc twin;
    ASSERT_TRUE(twin.ReadDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string note = ui.boxes[0].text;
    EXPECT_EQ(twin.ReadProblems(), (std::vector<int>{1, 5, 7, 9, 13, 17}));
    EXPECT_EQ(twin.ReadLosses(), (std::vector<int>{7, 13}));
    ASSERT_TRUE(twin.WriteDataFile(dir.File("twin.txt")));
    const std::string saved = testutil::ReadBytes(dir.File("twin.txt"));

    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"CR CR LF", {"\r\r\n"}},
        {"CR LF, LF, CR and CR CR LF by turns", {"\r\n", "\n", "\r", "\r\r\n"}},
        {"LF and CR by turns", {"\n", "\r"}},
    };
    for (const auto& [what, ends] : cases) {
        SCOPED_TRACE(what);
        const std::string bytes = withEnds(ends);
        testutil::WriteBytes(path, bytes);
        CBreskDoc doc;
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path));
        ExpectSameProject(twin, doc);
        ASSERT_EQ(ui.boxes.size(), 1u);
        size_t crEnds = 0, named = 0;  // CRs followed by other text; the notes of them
        for (size_t i = 0; i + 1 < bytes.size(); ++i) crEnds += bytes[i] == '\r' && bytes[i + 1] != '\r' && bytes[i + 1] != '\n';
        for (size_t at = 0; (at = ui.boxes[0].text.find("中的回车符（CR）被当作行尾", at)) != std::string::npos; ++at) ++named;
        EXPECT_EQ(named, crEnds);
        if (crEnds == 0) {
            EXPECT_EQ(doc.ReadLosses(), twin.ReadLosses());
            EXPECT_EQ(ui.boxes[0].text, note);
        }
        ui.boxes.clear();
        ASSERT_TRUE(doc.SaveProjectFile(path));
        EXPECT_EQ(ui.boxes.size(), 1u);  // the question for the line whose value was replaced
        EXPECT_EQ(testutil::ReadBytes(path), saved);
    }
}

// CRs that slipped into two distances of the traverse example (a CR LF file, and its LF twin) cut each
// distance where it stands: opening names both lines under the numbers an editor shows, with the text
// around each CR, the notes on the cut-off tails under the same numbers; the save asks first. The same
// CRs where the file's lines end in CR alone are line ends like every other, and nothing is said.
TEST(ProjectFile, CrsThatCutFieldsAreNamedWhereTheyStand) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("t.txt");
    std::string text = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath("examples/traverse.txt")));
    auto insertCr = [&](const std::string& at) {
        const size_t p = text.find(at);
        ASSERT_NE(p, std::string::npos) << at;
        text.insert(p + at.size(), "\r");
    };
    insertCr("白云寺,导1,188.112540,286.4");
    insertCr("青龙岗,导7,,229.15");
    const std::string box =
        "文件“" + path + "”中以下各行有问题，请检查数据：\n"
        "第 42 行：“白云寺,导1,188.112540,286.4\\r17200,,,,,,,”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；"
        "照准点名为空，已忽略\n"
        "第 43 行：“青龙岗,导7,,229.15\\r7500,,,,,,,”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；"
        "照准点名为空，已忽略\n"
        "除注明“保存时原样保留”的以外，这些行在保存时不能照原样写回文件；保存到这个文件前会再询问。\n";
    std::string lf = text;
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.replace(at, 2, "\n");
    for (const std::string& file : {text, lf}) {
        SCOPED_TRACE(file.size());
        testutil::WriteBytes(path, bresk::Utf8ToGbk(file));
        CBreskDoc doc;
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, box);
        EXPECT_EQ(doc.ReadLosses(), (std::vector<int>{42, 43}));
        // The save asks before it writes the cut distances.
        ui.boxes.clear();
        ui.answers = {MsgResult::No};
        const std::string before = testutil::ReadBytes(path);
        EXPECT_FALSE(doc.SaveProjectFile(path));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_NE(ui.boxes[0].text.find("42、43"), std::string::npos) << ui.boxes[0].text;
        EXPECT_EQ(testutil::ReadBytes(path), before);
    }

    // The same CRs where every line ends in CR alone: two lines more, each as it stands.
    std::string mac = lf;
    std::replace(mac.begin(), mac.end(), '\n', '\r');
    testutil::WriteBytes(path, bresk::Utf8ToGbk(mac));
    CBreskDoc doc;
    ui.boxes.clear();
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.find("回车符"), std::string::npos) << ui.boxes[0].text;
    EXPECT_NE(ui.boxes[0].text.find("第 43 行：照准点名为空，已忽略\n第 45 行：照准点名为空，已忽略\n"), std::string::npos)
        << ui.boxes[0].text;
}

namespace {
// An example project as text (UTF-8), its lines ending in LF.
std::string ExampleText(const char* name) {
    std::string text = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath(std::string("examples/") + name)));
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}
// Puts a CR after the first occurrence of at (from the place from on).
void InsertCr(std::string& text, const std::string& at, size_t from = 0) {
    const size_t p = text.find(at, from);
    ASSERT_NE(p, std::string::npos) << at;
    text.insert(p + at.size(), "\r");
}
// The first line of a box that begins with "第 N 行：".
std::string NoteOfLine(const std::string& box, int line) {
    const std::string head = bresk::Format("第 %d 行：", line);
    const size_t at = box.find(head);
    return at == std::string::npos ? std::string() : box.substr(at, box.find('\n', at) - at);
}
}  // namespace

// CRs that end lines where the file ends most of its lines in CR, and some in LF, are told once, at the
// first of them, with how many there are; every line so ended is read as a line of its own number, as in
// a file of CR line ends, and the save asks before it files what was read. Fewer such CRs than LF line
// ends cut their lines, each told where it stands; a save asks then too, even where the only cut lines
// are the header's (whose pieces are kept as they stand).
TEST(ProjectFile, CrsAmongLfLineEndsAreToldAndTheSaveAsks) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");

    // Three stray CRs in each of the 30 observation lines of the combined example (69 lines): the first
    // cuts the distance of 南塔 to 西山 (line 40), 895.040800, after "89".
    std::string combined = ExampleText("combined.txt");
    {
        const size_t obser = combined.find("[OBSER]\n") + 8;
        std::string head = combined.substr(0, obser), body;
        int lines = 0;
        for (size_t at = obser; at < combined.size();) {
            const size_t end = combined.find('\n', at);
            std::string line = combined.substr(at, end - at);
            at = end + 1;
            // After two characters of the distance, and one of the vertical angle and of the target height.
            size_t comma = 0;
            std::vector<size_t> commas;
            while ((comma = line.find(',', comma)) != std::string::npos) commas.push_back(comma++);
            if (commas.size() < 7) {
                body += line + "\n";
                continue;
            }
            line.insert(commas[6] + 2, "\r");
            line.insert(commas[5] + 2, "\r");
            line.insert(commas[2] + 3, "\r");
            body += line + "\n";
            ++lines;
        }
        ASSERT_EQ(lines, 30);
        combined = head + body;
    }
    // The levelling example with CRs in two of its header fields and in the markers of its points and
    // observations, cut there: the points and observations are then not read.
    std::string levelling = ExampleText("levelling.txt");
    InsertCr(levelling, "Name:");
    InsertCr(levelling, "Remark:");
    InsertCr(levelling, "[STA");
    InsertCr(levelling, "[OB");
    // The same, its lines from the first point on ending in CR alone.
    std::string levellingMac = levelling;
    for (size_t at = levellingMac.find("[STA"); (at = levellingMac.find('\n', at)) != std::string::npos;)
        levellingMac[at] = '\r';
    // CRs in the header fields of the traverse example alone.
    std::string traverse = ExampleText("traverse.txt");
    InsertCr(traverse, "Name:白云寺至");
    InsertCr(traverse, "Remark:全站仪观测");

    struct Case {
        const char* what;
        std::string text;
        int points;
        std::vector<int> losses;
        std::string firstNote;  // of the first line lost
    } cases[] = {
        {"three stray CRs in each observation line", combined, 9, {39, 40, 41, 42, 44},
         "第 39 行：“南塔,西岭,,89\\r5.040800,,,3”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；"
         "文件的行尾既有换行符（LF），又有更多单独的回车符（CR），这样的回车符共有 90 个，都被当作行尾，行号也按它们计算"},
        {"CRs that cut the markers of an LF file", levelling, 0, {3, 8, 27, 40},
         "第 3 行：“Name:\\r"},
        {"the same, most lines ending in CR", levellingMac, 0, {3},
         "第 3 行：“Name:\\r"},
        {"CRs that cut header fields only", traverse, 11, {3, 8},
         "第 3 行：“Name:白云寺至\\r青龙岗四等附合导线”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；没有“:”，没有读入，"
         "保存时原样保留"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::WriteBytes(path, bresk::Utf8ToGbk(c.text));
        CBreskDoc doc;
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(doc.m_Stations.size(), static_cast<size_t>(c.points));
        const std::vector<int>& losses = doc.ReadLosses();
        EXPECT_EQ(std::vector<int>(losses.begin(), losses.begin() + std::min(losses.size(), c.losses.size())), c.losses);
        EXPECT_EQ(NoteOfLine(ui.boxes[0].text, c.losses[0]).substr(0, c.firstNote.size()), c.firstNote)
            << ui.boxes[0].text;
        // The save asks before it writes what was read, and writes nothing when told not to.
        ui.boxes.clear();
        ui.answers = {MsgResult::No};
        const std::string before = testutil::ReadBytes(path);
        EXPECT_FALSE(doc.SaveProjectFile(path));
        EXPECT_EQ(ui.boxes.size(), 1u);
        if (!ui.boxes.empty()) EXPECT_EQ(ui.boxes[0].caption, "保存数据文件");
        EXPECT_EQ(testutil::ReadBytes(path), before);
    }
}

// A file whose every section marker CRs cut is refused, as any file without a marker is, and the
// message names each marker cut, with its CRs, so the user sees why.
TEST(ProjectFile, AFileWhoseMarkersCrsCutIsRefusedWithTheMarkersNamed) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    std::string lf = ExampleText("traverse.txt");
    InsertCr(lf, "[NE");
    InsertCr(lf, "[PA");
    InsertCr(lf, "[STATI");
    InsertCr(lf, "[OB");
    lf.insert(lf.find("SER]"), "\r\r");  // a run of CRs: "[OB\r\r\rSER]"
    std::string mac = lf;  // most lines ending in CR alone
    for (size_t at = mac.find("[STATI"); (at = mac.find('\n', at)) != std::string::npos;) mac[at] = '\r';
    for (const auto& [text, crEnds] : {std::pair{lf, false}, std::pair{Crlf(lf), false}, std::pair{mac, true}}) {
        testutil::WriteBytes(path, bresk::Utf8ToGbk(text));
        CBreskDoc doc;
        ui.boxes.clear();
        EXPECT_FALSE(doc.ReadDataFile(path));
        ASSERT_EQ(ui.boxes.size(), 1u);
        const std::string box = ui.boxes[0].text;
        // Where CRs end the lines mostly, every line they end counts.
        EXPECT_EQ(box, "文件“" + path + "”中没有[NET]、[PARA]、[STATION]或[OBSER]节，不是数据文件，没有打开。\n"
                       "其中以下节名被回车符（CR）分成了几行（回车符被当作行尾）：\n"
                       "第 2 行：“[NE\\rT]”\n第 " + std::string(crEnds ? "12" : "11") + " 行：“[PA\\rRA]”\n" +
                       (crEnds ? "第 29 行：“[STATI\\rON]”\n第 43 行：“[OB\\r\\r\\rSER]”\n"
                               : "第 27 行：“[STATI\\rON]”\n第 40 行：“[OB\\r\\r\\rSER]”\n") +
                       "用文本编辑器删去这些回车符后就可以打开。")
            << box;
        EXPECT_TRUE(doc.m_Stations.empty());
    }
}

// However many lines CRs cut, and however many times, the opening's box names the first lines and counts
// the others, each line once with at most a few of its notes.
TEST(ProjectFile, ManyCutLinesGiveAShortBox) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    std::string text = "[STATION]\nA,10,100,100\nB,10,200,100\n[OBSER]\n";
    // One line cut at 1,500 places, then 8,000 lines cut once (each leaving a piece whose station is no
    // point), and blank lines: more LF line ends than places cut.
    text += "A,B,0";
    for (int i = 0; i < 1500; ++i) text += "\rX,Y";
    text += "\n";
    for (int i = 0; i < 8000; ++i) text += "A,B,0\rY,Z\n";
    text += std::string(3000, '\n');
    testutil::WriteBytes(path, text);
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& box = ui.boxes[0].text;
    EXPECT_LT(box.size(), 16000u);
    EXPECT_EQ(NoteOfLine(box, 5),
              "第 5 行：“A,B,0\\rX,Y”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；这一行中共有 1500 处这样的回车符；"
              "测站“X”不是此前列出的点，这条观测已忽略；测站“X”不是此前列出的点，这条观测已忽略；测站“X”不是此前列出的点，"
              "这条观测已忽略；测站“X”不是此前列出的点，这条观测已忽略；……（这一行共有 1501 处问题，以上只列出前 5 处）");
    EXPECT_EQ(NoteOfLine(box, 6),
              "第 6 行：“A,B,0\\rY,Z”中的回车符（CR）被当作行尾，其后的文字作为下一行读入；测站“Y”不是此前列出的点，这条观测已忽略");
    EXPECT_NE(box.find("……以上只列出前 30 行，共有 8001 行有问题。"), std::string::npos) << box;
    EXPECT_EQ(doc.ReadLosses().size(), 8001u);
}

// The notes of a file's lines, given in any order and any number, come out as one list in the order of
// the lines, each line's notes joined in the order they came: against a plain sort of every note.
TEST(LineNotes, KeepTheTextsOfTheLinesShownWhateverTheOrderAndNumber) {
    std::mt19937 random(7);
    for (const int notes : {10, 40, 3000, 20000}) {
        SCOPED_TRACE(notes);
        CLineNotes kept;
        std::map<int, std::vector<std::string>> all;
        std::set<int> lost;
        for (int i = 0; i < notes; ++i) {
            // Mostly in the file's order, now and then a line read before, and now and then many notes on one.
            int line = i / 2 + 1;
            if (random() % 8 == 0) line = static_cast<int>(random() % static_cast<unsigned>(line)) + 1;
            if (i % 100 > 90) line = 17;
            const bool isLost = random() % 3 != 0;
            const std::string note = "n" + std::to_string(i);
            kept.Add(line, note, isLost);
            all[line].push_back(note);
            if (isLost) lost.insert(line);
        }
        kept.Finish();
        std::vector<int> lines;
        std::vector<std::string> texts;
        for (const auto& [line, list] : all) {
            lines.push_back(line);
            if (texts.size() == CMessageList::kShownAtMost) continue;
            std::string text;
            for (size_t k = 0; k < std::min(list.size(), CLineNotes::kNotesPerLine); ++k) text += (k ? "；" : "") + list[k];
            if (list.size() > CLineNotes::kNotesPerLine)
                text += bresk::Format("；……（这一行共有 %zu 处问题，以上只列出前 5 处）", list.size());
            texts.push_back(text);
        }
        EXPECT_EQ(kept.Lines(), lines);
        EXPECT_EQ(kept.Losses(), std::vector<int>(lost.begin(), lost.end()));
        EXPECT_EQ(kept.Notes(), texts);
    }
}

// A message quotes at most forty characters of what the file holds, whatever its length.
TEST(ProjectFile, MessagesQuoteFieldsShort) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    const std::string huge(10 << 20, 'x');
    const std::string quoted = std::string(40, 'x') + "…（共 10485760 个字符）";
    struct Case {
        std::string text, note;
    } cases[] = {
        {"[STATION]\nA,10," + huge + "\n", "X“" + quoted + "”不是一个数，按 0 读入"},
        {"[PARA]\n" + huge + ":1\n", "不认识的项目“" + quoted + "”"},
        {"[STATION]\nA,00\n[OBSER]\n" + huge + ",A\n", "测站“" + quoted + "”不是此前列出的点"},
        {"[STATION]\n[" + huge + "]\n", "“[" + std::string(39, 'x') + "…（共 10485762 个字符）”不是数据文件的节"},
    };
    for (const Case& c : cases) {
        testutil::WriteBytes(path, c.text);
        CBreskDoc doc;
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_LT(ui.boxes[0].text.size(), 1000u);
        EXPECT_NE(ui.boxes[0].text.find(c.note), std::string::npos) << ui.boxes[0].text;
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
}

// Each line the reader skipped or guessed at is listed with what became of it; a field that is not wholly
// a number shows what was read from it.
TEST(ProjectFile, ProblemLinesSayWhatWasRead) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    testutil::WriteGbkText(path,
                           "stray\n[NET]\nName\nFoo:1\n[PARA]\nMO:abc\nTimes:2.5\n[STATION]\n"
                           "A,11,33860l2.337,5000,1..5\nB,00\n[OBSER]\nA\nA,,1\nQ,A,1\nA,B,1,2x\n[FOO]\nC,00\n");
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(path));
    EXPECT_EQ(doc.m_Stations[0].m_X, 33860);
    EXPECT_EQ(doc.m_Stations[0].m_H, 1);
    EXPECT_EQ(doc.m_Degree, 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "读取数据文件");
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui.boxes[0].text, "文件“" + path + "”中以下各行有问题，请检查数据：\n"
                                "第 1 行：不在任何节中，没有读入，保存时原样保留\n"
                                "第 3 行：没有“:”，没有读入，保存时原样保留\n"
                                "第 4 行：不认识的项目“FOO”，没有读入，保存时原样保留\n"
                                "第 6 行：项目“MO”（验前单位权中误差）的值“abc”须大于 0 且不大于 60(s)，没有采用，仍为 2.5\n"
                                "第 7 行：Times“2.5”不是一个整数，按 2 读入\n"
                                "第 9 行：X“33860l2.337”不是一个数，按 33860 读入；H“1..5”不是一个数，按 1 读入\n"
                                "第 12 行：没有“,”，已忽略\n"
                                "第 13 行：照准点名为空，已忽略\n"
                                "第 14 行：测站“Q”不是此前列出的点，这条观测已忽略\n"
                                "第 15 行：距离“2x”不是一个数，按 2 读入\n"
                                "第 16 行：“[FOO]”不是数据文件的节，这一节没有读入，保存时原样保留在文件末尾\n"
                                "除注明“保存时原样保留”的以外，这些行在保存时不能照原样写回文件；保存到这个文件前会再询问。\n");
    EXPECT_EQ(doc.ReadLosses(), (std::vector<int>{6, 7, 9, 12, 13, 14, 15}));

    // Many problem lines: the first 30 are listed, then how many there are in all.
    std::string text = "[STATION]\n";
    for (int i = 0; i < 59; ++i) text += bresk::Format("P%d,10,x\n", i);
    testutil::WriteGbkText(path, text);
    ui.boxes.clear();
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& msg = ui.boxes[0].text;
    EXPECT_NE(msg.find("第 31 行：X“x”不是一个数，按 0 读入\n……以上只列出前 30 行，共有 59 行有问题。\n"),
              std::string::npos)
        << msg;
    EXPECT_EQ(msg.find("第 32 行"), std::string::npos);
    EXPECT_EQ(msg.find("行 行"), std::string::npos);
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

TEST(ProjectFile, WhichTextsTheFileCanHold) {
    using K = CBreskDoc::FileText;
    struct Case {
        const char* text;
        K kind;
        const char* why;  // "" when the text can be filed
    } cases[] = {
        {"测站1", K::PointName, ""},
        {"[X]", K::PointName, ""},
        {"a\tb", K::PointName, ""},
        {"a,b", K::PointName, "名称中不能含有逗号“,”！"},
        {"a,b", K::HeaderText, ""},
        {" a", K::PointName, "名称的首尾不能有空格！"},
        {"a ", K::PointName, "名称的首尾不能有空格！"},
        {" 备注 ", K::HeaderText, ""},
        {"a\nb", K::PointName, "名称中不能含有换行符！"},
        {"a\r", K::HeaderText, "文字中不能含有换行符！"},
        {"a\x01", K::HeaderText, "文字中不能含有控制字符！"},
        {"测𡈼", K::PointName, "名称中含有GBK编码不能表示的字符“𡈼”！"},
        {"网\xF0\x9F\x98\x80", K::HeaderText, "文字中含有GBK编码不能表示的字符“\xF0\x9F\x98\x80”！"},
        {"A\xEF\xBF\xBD", K::PointName, "名称中含有GBK编码不能表示的字符“\xEF\xBF\xBD”！"},
    };
    for (const Case& c : cases) {
        std::string why = "?";
        EXPECT_EQ(CBreskDoc::IsFileSafeText(c.text, &why, c.kind), *c.why == 0) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
}

// A name or text the file cannot hold would come back changed (a comma splits the point's fields, blanks
// are trimmed, '?' stands for a character GBK lacks, a line end splits the line): nothing is written, and
// one message lists them all.
TEST(ProjectFile, WriterRefusesWhatWouldNotReadBack) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("net.txt");
    testutil::WriteBytes(path, "old");
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_NetProperty.m_Name = "line1\nline2";
    doc.m_NetProperty.m_Remark = "备注𡈼";
    doc.m_Stations = {Point("K1,东", 10, 100, 200, 0), Point("K2 ", 0, 0, 0, 0), Point("测𡈼", 0, 0, 0, 0),
                      Point("K3", 10, 1, INFINITY, 0), Point("东", 0, 0, 0, 0)};
    doc.m_Stations[0].m_Obs = {Obs("东 ", 0, 10)};
    doc.m_Stations[4].m_Obs = {Obs("", 1.2, 10)};  // would be filed as "东,,1.2,10,..." which the reader drops
    EXPECT_FALSE(doc.WriteDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "下列名称或数据不能存入数据文件，文件“" + path + "”没有保存：\n"
                                "网名“line1↵line2”：文字中不能含有换行符！\n"
                                "备注“备注𡈼”：文字中含有GBK编码不能表示的字符“𡈼”！\n"
                                "点名“K1,东”：名称中不能含有逗号“,”！\n"
                                "点名“K2 ”：名称的首尾不能有空格！\n"
                                "点名“测𡈼”：名称中含有GBK编码不能表示的字符“𡈼”！\n"
                                "点“K3”：坐标、高程或偏心数据不是有限的数\n"
                                "测站“K1,东”的照准点名“东 ”：名称的首尾不能有空格！\n"
                                "测站“东”：有一个观测值的照准点名为空\n"
                                "请修改后再保存。");
    EXPECT_EQ(testutil::ReadBytes(path), "old");
    EXPECT_FALSE(doc.WriteDataFile(dir.File("new.txt")));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"net.txt"});

    // Once the names are mended the project is written.
    doc.m_NetProperty.m_Name = "line1 line2";
    doc.m_NetProperty.m_Remark = "备注";
    doc.m_Stations[0].m_Name = "K1东";
    doc.m_Stations[1].m_Name = "K2";
    doc.m_Stations[2].m_Name = "P1";
    doc.m_Stations[3].m_Y = 2;
    doc.m_Stations[0].m_Obs[0].m_Target = "东";
    doc.m_Stations[4].m_Obs[0].m_Target = "K2";
    ui.boxes.clear();
    EXPECT_TRUE(doc.WriteDataFile(path));
    EXPECT_TRUE(ui.boxes.empty());
}

// Bytes that are not GBK are listed among the problems, shown as U+FFFD, and never saved back.
TEST(ProjectFile, BytesThatAreNotGbk) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    testutil::WriteBytes(path, "[STATION]\r\nA\xFF,10,1,2\r\nB,10,3,4\r\n");
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_EQ(doc.m_Stations.size(), 2u);
    EXPECT_EQ(doc.m_Stations[0].m_Name, "A\xEF\xBF\xBD");
    EXPECT_EQ(doc.ReadProblems(), std::vector<int>{2});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("第 2 行：含有不是GBK编码的字节，已换成“\xEF\xBF\xBD”\n"), std::string::npos)
        << ui.boxes[0].text;
    ui.boxes.clear();
    EXPECT_FALSE(doc.WriteDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("点名“A\xEF\xBF\xBD”"), std::string::npos);
    EXPECT_EQ(testutil::ReadBytes(path), "[STATION]\r\nA\xFF,10,1,2\r\nB,10,3,4\r\n");
}

// Each line with a byte that is not GBK is named on its own, whichever line of the file it is, the last
// one too (with its line end or without): the lines before and after it are not.
TEST(ProjectFile, BytesThatAreNotGbkNameTheirOwnLines) {
    const std::string bad = "\xFF", shown = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::vector<int> lines;  // the lines of the points A, B, C (2, 3, 4) that hold the bad byte
        const char* end;         // the file's last line end
    } const cases[] = {
        {"the first point", {2}, "\r\n"},
        {"the middle point", {3}, "\r\n"},
        {"the last point", {4}, "\r\n"},
        {"the last line without its end", {4}, ""},
        {"every point", {2, 3, 4}, "\r\n"},
        {"the first and the last", {2, 4}, ""},
    };
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto has = [&](int line) { return std::count(c.lines.begin(), c.lines.end(), line) > 0; };
        testutil::WriteBytes(path, "[STATION]\r\nA" + std::string(has(2) ? bad : "") + ",10,1,2\r\nB" +
                                       (has(3) ? bad : "") + ",10,3,4\r\nC" + (has(4) ? bad : "") + ",10,5,6" + c.end);
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.ReadDataFile(path));
        ASSERT_EQ(doc.m_Stations.size(), 3u);
        for (int line = 2; line <= 4; ++line)
            EXPECT_EQ(doc.m_Stations[line - 2].m_Name, std::string(1, "ABC"[line - 2]) + (has(line) ? shown : ""));
        EXPECT_EQ(doc.ReadProblems(), c.lines);
        std::string named;
        for (int line : c.lines) named += bresk::Format("第 %d 行：含有不是GBK编码的字节，已换成“", line) + shown + "”\n";
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_NE(ui.boxes[0].text.find("请检查数据：\n" + named + "除注明"), std::string::npos) << ui.boxes[0].text;
        // Each name that holds the replaced byte is named among what the save cannot file, whichever line
        // it stands on (the save checks every name where any line held such a byte).
        for (int line : c.lines)
            EXPECT_NE(ui.boxes[0].text.find("点名“" + std::string(1, "ABC"[line - 2]) + shown + "”："), std::string::npos)
                << ui.boxes[0].text;
    }
}

// Files that are no project are refused and the document is left as it was; an empty file, or one of
// blank lines only, is an empty project.
TEST(ProjectFile, FilesThatAreNoProject) {
    CRecordingUi ui;
    testutil::TempDir dir;
    // A binary of 20 KB that starts like text.
    std::string binary = "[NET]\r\nName:x\r\n";
    for (int i = 0; binary.size() < 20480; ++i) binary += static_cast<char>(i * 37 % 256);
    testutil::WriteBytes(dir.File("bin.txt"), binary);
    testutil::WriteGbkText(dir.File("notes.txt"), "测量记录\n第一天 晴\n");
    testutil::WriteBytes(dir.File("u16.txt"), std::string("\xFF\xFE[\0N\0E\0T\0]\0\0\0", 14));
    testutil::WriteBytes(dir.File("nobom.txt"), std::string("[\0N\0E\0T\0]\0\r\0\n\0", 14));
    std::filesystem::create_directory(dir.File("folder.txt"));
    struct Case {
        std::string path, message;
    } cases[] = {
        {dir.File("bin.txt"), "文件“" + dir.File("bin.txt") + "”含有二进制数据，不是文本文件，也就不是数据文件，没有打开。"},
        {dir.File("u16.txt"), "文件“" + dir.File("u16.txt") + "”含有二进制数据，不是文本文件，也就不是数据文件，没有打开。"},
        {dir.File("nobom.txt"), "文件“" + dir.File("nobom.txt") +
                                    "”含有二进制数据，可能是没有字节顺序标记（BOM）的UTF-16编码文本，没有打开。\n"
                                    "可以用文本编辑器把它另存为GBK编码（或带BOM的UTF-8、UTF-16编码）后再打开。"},
        // Its length changes between the opening and the reading, as when another program is writing it.
        {"/proc/self/status", "文件“/proc/self/status”在读取时被其他程序改动（变短或变长）了，没有读完整，没有打开。\n"
                              "请等其他程序写完后再打开。"},
        {dir.File("notes.txt"),
         "文件“" + dir.File("notes.txt") + "”中没有[NET]、[PARA]、[STATION]或[OBSER]节，不是数据文件，没有打开。"},
        {dir.File("folder.txt"), "“" + dir.File("folder.txt") + "”是一个文件夹，不是数据文件，没有打开。"},
        {dir.File("missing.txt"),
         "无法打开文件“" + dir.File("missing.txt") + "”。\n请检查文件是否存在以及是否有读取权限。"},
    };
    for (const Case& c : cases) {
        CBreskDoc doc;
        doc.m_Stations = {Point("A", 10, 1, 2, 0)};
        doc.m_NetProperty.m_Name = "旧网";
        ui.boxes.clear();
        EXPECT_FALSE(doc.ReadDataFile(c.path)) << c.path;
        EXPECT_EQ(doc.m_Stations.size(), 1u) << c.path;
        EXPECT_EQ(doc.m_NetProperty.m_Name, "旧网");
        ASSERT_EQ(ui.boxes.size(), 1u) << c.path;
        EXPECT_EQ(ui.boxes[0].text, c.message);
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
    }
    for (const char* text : {"", "\r\n  \r\n\t\n"}) {
        testutil::WriteBytes(dir.File("empty.txt"), text);
        CBreskDoc doc;
        doc.m_Stations = {Point("A", 10, 1, 2, 0)};
        ui.boxes.clear();
        EXPECT_TRUE(doc.ReadDataFile(dir.File("empty.txt")));
        EXPECT_TRUE(doc.m_Stations.empty());
        EXPECT_TRUE(ui.boxes.empty());
    }
}

namespace {

const char* const kChineseProject =
    "[NET]\nName:测试网\nOrgan:测绘院\n[STATION]\n甲,10,1000,2000\n乙,10,1500,2500\n丙,00\n"
    "[OBSER]\n甲,乙,0,707.1068\n甲,丙,45.3000,500\n";

std::string Utf16(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Only characters of the basic plane occur here; 𡈼 is added by hand where it is needed.
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        unsigned cp;
        if (c < 0x80) cp = c, i += 1;
        else if (c < 0xE0) cp = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F), i += 2;
        else cp = (c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F), i += 3;
        const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

}  // namespace

// A project another editor saved as UTF-8 (with or without a byte-order mark) or UTF-16 reads as the GBK
// one does, with one note that it will be saved in GBK; saving writes the GBK file.
TEST(ProjectFile, UnicodeProjects) {
    CRecordingUi ui;
    testutil::TempDir dir;
    testutil::WriteGbkText(dir.File("gbk.txt"), kChineseProject);
    CBreskDoc reference;
    reference.DeleteContents();
    ASSERT_TRUE(reference.ReadDataFile(dir.File("gbk.txt")));
    ASSERT_TRUE(reference.WriteDataFile(dir.File("gbk-saved.txt")));
    const std::string gbkSaved = testutil::ReadBytes(dir.File("gbk-saved.txt"));
    ASSERT_TRUE(ui.boxes.empty());

    const std::string text = Crlf(kChineseProject);
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
    } cases[] = {
        {"UTF-8", text, "UTF-8"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + text, "UTF-8"},
        {"UTF-16LE", Utf16(text, false), "UTF-16"},
        {"UTF-16BE", Utf16(text, true), "UTF-16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("u.txt");
        testutil::WriteBytes(path, c.bytes);
        CBreskDoc doc;
        doc.DeleteContents();
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path));
        ExpectSameProject(reference, doc);
        EXPECT_TRUE(doc.ReadProblems().empty());
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "文件“" + path + "”是" + c.name + "编码的文本，已按" + c.name +
                                        "读入；保存时将以GBK编码保存。\n");
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Information);
        ASSERT_TRUE(doc.WriteDataFile(path));
        EXPECT_EQ(testutil::ReadBytes(path), gbkSaved);
    }

    // A character GBK cannot hold is read, named in the note, and stops the save until it is changed. (测𡈼
    // read as GBK would be no GBK.)
    const std::string path = dir.File("rare.txt");
    testutil::WriteBytes(path, Crlf("[STATION]\n测𡈼,10,1,2\n"));
    CBreskDoc doc;
    ui.boxes.clear();
    ASSERT_TRUE(doc.ReadDataFile(path));
    ASSERT_EQ(doc.m_Stations.size(), 1u);
    EXPECT_EQ(doc.m_Stations[0].m_Name, "测𡈼");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "文件“" + path +
                                    "”是UTF-8编码的文本，已按UTF-8读入；保存时将以GBK编码保存。\n"
                                    "以下名称或文字不能以GBK编码保存，保存前须修改：\n"
                                    "点名“测𡈼”：名称中含有GBK编码不能表示的字符“𡈼”！\n");
    EXPECT_FALSE(doc.WriteDataFile(path));
    EXPECT_EQ(testutil::ReadBytes(path), Crlf("[STATION]\n测𡈼,10,1,2\n"));
}

// GBK that happens to be well-formed UTF-8 (水准, 一, 山, 站 are all two-byte UTF-8 sequences) stays GBK.
TEST(ProjectFile, GbkThatLooksLikeUtf8) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    testutil::WriteGbkText(path, "[NET]\nName:水准\n[STATION]\n一,01,,,10\n山,00\n[OBSER]\n一,山,,1000,0.5\n站\n");
    ASSERT_TRUE(bresk::IsStrictUtf8(testutil::ReadBytes(path)));
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(path));
    EXPECT_EQ(doc.m_NetProperty.m_Name, "水准");
    ASSERT_EQ(doc.m_Stations.size(), 2u);
    EXPECT_EQ(doc.m_Stations[0].m_Name, "一");
    EXPECT_EQ(doc.m_Stations[1].m_Name, "山");
    EXPECT_EQ(doc.m_Stations[0].m_Obs[0].m_Target, "山");
    ASSERT_EQ(ui.boxes.size(), 1u);  // only the line "站" without a comma, not an encoding note
    EXPECT_EQ(doc.ReadProblems(), std::vector<int>{8});
}

namespace {

// A levelling project whose only Chinese is the name of its second point.
void Levelling(CBreskDoc& doc, const std::string& name) {
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 1, 0, 0, 10), Point(name.c_str(), 0, 0, 0, 0)};
    doc.m_Stations[0].m_Obs = {Obs(name.c_str(), 0, 1000, 0.583)};
}

}  // namespace

// A GB2312 name whose GBK bytes are well-formed UTF-8 too (皓坎 is F0 A9 BF B2, the UTF-8 of U+29FF2) reads
// back as it was saved; the project typed as UTF-8 reads as UTF-8 and is saved as that GBK, which reads back.
TEST(ProjectFile, GbkNamesThatAreUtf8TooReadBackAsWritten) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    CBreskDoc doc, back;
    Levelling(doc, "皓坎");
    ASSERT_TRUE(doc.WriteDataFile(path));
    const std::string gbk = testutil::ReadBytes(path);
    EXPECT_NE(gbk.find("\r\n\xF0\xA9\xBF\xB2,00,"), std::string::npos);
    ASSERT_TRUE(back.ReadDataFile(path));
    ExpectSameProject(doc, back);
    EXPECT_TRUE(ui.boxes.empty());

    // 袛, GBK D0 94, is the two-byte UTF-8 of Д: as the only Chinese of a project it stays GBK.
    CBreskDoc rare;
    Levelling(rare, "袛");
    ASSERT_TRUE(rare.WriteDataFile(dir.File("rare.txt")));
    EXPECT_NE(testutil::ReadBytes(dir.File("rare.txt")).find("\r\n\xD0\x94,00,"), std::string::npos);
    ASSERT_TRUE(back.ReadDataFile(dir.File("rare.txt")));
    ExpectSameProject(rare, back);

    testutil::WriteBytes(path, bresk::GbkToUtf8(gbk));
    ASSERT_TRUE(back.ReadDataFile(path));
    ExpectSameProject(doc, back);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("文件“" + path + "”是UTF-8编码的文本", 0), 0u);
    ASSERT_TRUE(back.WriteDataFile(path));
    EXPECT_EQ(testutil::ReadBytes(path), gbk);
    ui.boxes.clear();
    ASSERT_TRUE(back.ReadDataFile(path));
    ExpectSameProject(doc, back);
    EXPECT_TRUE(ui.boxes.empty());

    // Random GB2312 names (second-level characters lead with E0-F7, which start UTF-8 sequences of three and
    // four bytes; first-level ones lead with B0-D7): those whose bytes are well-formed UTF-8 read back as
    // written.
    std::mt19937 rng(7);
    int found = 0;
    for (int k = 0; k < 200000 && found < 25; ++k) {
        std::string name;
        for (int n = 2 + static_cast<int>(rng() % 3); n > 0; --n)
            name += {static_cast<char>(0xB0 + rng() % 72), static_cast<char>(0xA1 + rng() % 94)};
        bool bad = false;
        const std::string utf8 = bresk::GbkToUtf8(name, &bad);
        int longest = 1;
        if (bad || !bresk::IsStrictUtf8(name, &longest) || longest < 3) continue;
        ++found;
        Levelling(doc, utf8);
        ASSERT_TRUE(doc.WriteDataFile(path));
        ASSERT_TRUE(back.ReadDataFile(path));
        EXPECT_EQ(back.m_Stations[1].m_Name, utf8);
        EXPECT_EQ(back.m_Stations[0].m_Obs[0].m_Target, utf8);
    }
    EXPECT_EQ(found, 25);
    EXPECT_TRUE(ui.boxes.empty());

    // A name of GBK's rare characters whose bytes would read as UTF-8 (涓板浗 is 丰国 in UTF-8) is saved
    // as UTF-8 with a byte-order mark and reads back as it was.
    Levelling(doc, "涓板浗");
    ASSERT_TRUE(doc.WriteDataFile(path));
    EXPECT_EQ(testutil::ReadBytes(path).rfind("\xEF\xBB\xBF\r\n[NET]\r\n", 0), 0u);
    ASSERT_TRUE(back.ReadDataFile(path));
    ExpectSameProject(doc, back);
}

// The note on opening says how the next save will store the file, by the writer's own rule: nothing for a
// file this program saved, in GBK or (for names or header texts of GBK's rare characters that would be
// taken for UTF-8) in UTF-8 with a byte-order mark; the UTF-8 fallback named where the file came in
// another encoding; GBK where that is what the save will write. Each save then reopens without a note.
TEST(ProjectFile, TheEncodingNoteSaysWhatTheNextSaveWillDo) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    // 涓板浗's GBK bytes are 丰国 in UTF-8; it stands as a point name, in the remark only, as a target only
    // (beside names of ASCII: GBK bytes of common Chinese are no UTF-8 and would keep the file GBK).
    CBreskDoc rare, common, remark, target;
    Levelling(rare, "涓板浗");
    Levelling(common, "测站");
    Levelling(remark, "B");
    remark.m_NetProperty.m_Remark = "涓板浗";
    Levelling(target, "B");
    target.m_Stations[0].m_Obs.push_back(Obs("涓板浗", 0, 500, 0.1));
    auto saved = [&](const CBreskDoc& doc) {
        EXPECT_TRUE(doc.WriteDataFile(path));
        return testutil::ReadBytes(path);
    };
    const std::string rareSaved = saved(rare), commonSaved = saved(common), remarkSaved = saved(remark),
                      targetSaved = saved(target);
    for (const std::string* s : {&rareSaved, &remarkSaved, &targetSaved}) ASSERT_EQ(s->rfind("\xEF\xBB\xBF", 0), 0u);
    ASSERT_NE(commonSaved.rfind("\xEF\xBB\xBF", 0), 0u);
    const std::string toUtf8 = "其中的生僻字以GBK编码保存后会被误认作UTF-8编码的文字，保存时将以带字节顺序标记（BOM）的"
                               "UTF-8编码保存。\n";
    const std::string toGbk = "保存时将以GBK编码保存。\n";
    const std::string asUtf8 = "是UTF-8编码的文本，已按UTF-8读入；";
    struct Case {
        const char* what;
        const CBreskDoc& project;
        std::string bytes;
        std::string note;  // the start of the message, "" for none
        const std::string& saved;
    } cases[] = {
        {"its own UTF-8 save", rare, rareSaved, "", rareSaved},
        {"its own UTF-8 save, the rare text in the remark", remark, remarkSaved, "", remarkSaved},
        {"its own GBK save", common, commonSaved, "", commonSaved},
        {"rare names in UTF-8 without BOM", rare, rareSaved.substr(3), asUtf8 + toUtf8, rareSaved},
        {"a rare target in UTF-8 without BOM", target, targetSaved.substr(3), asUtf8 + toUtf8, targetSaved},
        {"rare names in UTF-16", rare, Utf16(rareSaved.substr(3), false), "是UTF-16编码的文本，已按UTF-16读入；" + toUtf8,
         rareSaved},
        {"common names in UTF-8 with BOM", common, "\xEF\xBB\xBF" + bresk::GbkToUtf8(commonSaved), asUtf8 + toGbk,
         commonSaved},
        // An observation of no listed station is left out; it alone made the file GBK (其他 is no UTF-8).
        {"rare names in GBK", rare, bresk::Utf8ToGbk(rareSaved.substr(3) + "其他,A,1\r\n"),
         "是GBK编码的文本，已按GBK读入；" + toUtf8, rareSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::WriteBytes(path, c.bytes);
        CBreskDoc doc;
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path));
        ExpectSameProject(c.project, doc);
        if (c.note.empty()) {
            EXPECT_TRUE(ui.boxes.empty());
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text.rfind("文件“" + path + "”" + c.note, 0), 0u) << ui.boxes[0].text;
        }
        ASSERT_TRUE(doc.WriteDataFile(path));
        EXPECT_EQ(testutil::ReadBytes(path), c.saved);
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(path));
        EXPECT_TRUE(ui.boxes.empty());
    }
}

TEST(ProjectFile, MissingFilesAndUnwritableTargets) {
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10, 1, 2, 0)};
    EXPECT_FALSE(doc.ReadDataFile("/nonexistent/x.txt"));
    EXPECT_EQ(doc.m_Stations.size(), 1u);  // nothing read, nothing emptied
    EXPECT_FALSE(doc.WriteDataFile("/nonexistent/x.txt"));
}

// A second project opened into the same document finds every point it lists, also where it lists more
// points than the first (the names of the first project's points are forgotten with them).
TEST(ProjectFile, ASecondProjectFindsItsOwnPoints) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    for (const char* sample : {"traverse", "levelling", "combined"}) {
        ui.boxes.clear();
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath(std::string("examples/") + sample + ".txt"))) << sample;
        EXPECT_TRUE(ui.boxes.empty()) << sample << ": " << ui.boxes[0].text;
        CBreskDoc fresh;
        fresh.DeleteContents();
        ASSERT_TRUE(fresh.OpenDataFile(testutil::SourcePath(std::string("examples/") + sample + ".txt")));
        size_t observations = 0, freshObservations = 0;
        for (const CStation& st : doc.m_Stations) observations += st.m_Obs.size();
        for (const CStation& st : fresh.m_Stations) freshObservations += st.m_Obs.size();
        EXPECT_EQ(observations, freshObservations) << sample;
    }
}

// An angle of six decimals is filed as it always was, with its seconds carried at 60 where its binary value
// lies a hair below its text; one held to more decimals keeps them all, so the file reads back as the very
// angle, which the data check takes as before (30.5959999 is 30°59'59.9999", never rounded to 30.596000,
// 60 seconds, nor moved to 31°); an angle the check refuses is filed as it stands, for the user to correct.
TEST(ProjectFile, AnglesAreFiledAsAnglesAndBadOnesAsTheyStand) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = {Point("A", 0, 0, 0, 0), Point("B", 0, 0, 0, 0)};
    doc.m_Stations[0].m_EccAngle = 359.5959999;
    doc.m_Stations[1].m_EccAngle = 499986.1;  // past a full turn: its seconds are not carried
    doc.m_Stations[0].m_Obs = {Obs("B", 30.5959999, 0)};
    CObservation& o = doc.m_Stations[0].m_Obs[0];
    o.m_VertAngle = -2.0559999;
    o.m_TargetEccAngle = 118.751829;  // 75 minutes
    o.m_ZeroDirAngle = 175.1823685;   // 175.18236849999…, which "%f" would round down
    o.m_Distance = 12.3456789;
    testutil::TempDir dir;
    ASSERT_TRUE(doc.WriteDataFile(dir.File("a.txt")));
    const std::string text = bresk::GbkToUtf8(testutil::ReadBytes(dir.File("a.txt")));
    EXPECT_NE(text.find("\r\nA,00,,,,,,359.5959999\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nB,00,,,,,,499986.100000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nA,B,30.5959999,12.3456789,,,-2.0559999,,,118.751829,175.1823685\r\n"), std::string::npos)
        << text;
    CBreskDoc read;
    ASSERT_TRUE(read.ReadDataFile(dir.File("a.txt")));
    ExpectSameProject(doc, read);
    EXPECT_EQ(read.m_Stations[0].m_Obs[0].m_Direction, 30.5959999);
    EXPECT_EQ(read.m_Stations[0].m_Obs[0].m_ZeroDirAngle, 175.1823685);
    ui.boxes.clear();
    CBreskDoc back;
    ASSERT_TRUE(back.OpenDataFile(dir.File("a.txt")));
    // Only the angles that were refused before are refused again, as they were.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("第1个测站点：\"A\"的第1个观测值（照准点\"B\"）的偏心角“118.751829”不是有效的角度"
                                    "（度.分秒，分和秒都须小于60）！\n"),
              std::string::npos)
        << ui.boxes[0].text;
    EXPECT_NE(ui.boxes[0].text.find("“499986.1”超过了360度"), std::string::npos) << ui.boxes[0].text;
}

// Numbers whose texts are easily got wrong, filed as a known coordinate (every value, 0 too) and as a
// distance (0 left empty): six decimals where they read back as the value, the form with an exponent
// where the six decimals are all zeros, the shortest text otherwise. Each reads back as the very double.
TEST(ProjectFile, HardNumbersAreFiledWithTheirDigits) {
    const struct {
        double value;
        const char* filed;
    } cases[] = {
        {0.1, "0.100000"},
        {123456.78905, "123456.789050"},
        {1e21, "1000000000000000000000.000000"},
        {1e23, "99999999999999991611392.000000"},  // the double's own digits, which read back as it
        {1e-6, "0.000001"},
        {5e-7, "5.000000e-07"},  // a hair below 5e-7: six decimals are zeros
        {1.5e-6, "0.0000015"},   // "0.000002" would read back as another value
        {-1.2345678e-7, "-0.00000012345678"},
        {5e-324, "4.940656e-324"},
        {1.0000005, "1.0000005"},
        {0.0078125, "0.0078125"},  // 1/128: six decimals would round the tie
        {8589934592.0078125, "8589934592.007812"},  // where the tie's text reads back, it stands
        {-0.0, "-0.000000"},
    };
    CRecordingUi ui;
    testutil::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filed);
        CBreskDoc doc;
        doc.DeleteContents();
        doc.m_Stations = {Point("A", 11, c.value, 0, 0), Point("B", 0, 0, 0, 0)};
        doc.m_Stations[0].m_Obs = {Obs("B", 0, c.value)};
        ASSERT_TRUE(doc.WriteDataFile(dir.File("p.txt")));
        const std::string bytes = testutil::ReadBytes(dir.File("p.txt"));
        EXPECT_NE(bytes.find("\r\nA,11," + std::string(c.filed) + ",0.000000,0.000000,,,\r\n"), std::string::npos)
            << bytes;
        const std::string distance = c.value == 0 ? "" : c.filed;
        EXPECT_NE(bytes.find("\r\nA,B,," + distance + ",,,,,,,\r\n"), std::string::npos) << bytes;
        CBreskDoc back;
        ASSERT_TRUE(back.ReadDataFile(dir.File("p.txt")));
        EXPECT_EQ(back.m_Stations[0].m_X, c.value);
        EXPECT_EQ(std::signbit(back.m_Stations[0].m_X), std::signbit(c.value));
        EXPECT_EQ(back.m_Stations[0].m_Obs[0].m_Distance, c.value);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// Opening names every name a save would refuse, whatever the file: names with bytes that were not GBK
// (station and target), and a header text an earlier file left that the GBK file opened now does not
// replace; names of GBK's own characters, its extensions and the euro sign 80 among them, open without a
// word and save back byte for byte.
TEST(ProjectFile, OpeningNamesWhatGbkCannotHoldWhateverTheFile) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const std::string bad = dir.File("bad.txt");
    testutil::WriteBytes(bad, "[STATION]\r\nA\xFF,10,1,2\r\nB,10,3,4\r\n[OBSER]\r\nB,C\xFE,0,100\r\n");
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(bad));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("中以下名称或文字不能存入数据文件，保存前须修改：\n"
                                    "点名“A\xEF\xBF\xBD”：名称中含有GBK编码不能表示的字符“\xEF\xBF\xBD”！\n"
                                    "测站“B”的照准点名“C\xEF\xBF\xBD”：名称中含有GBK编码不能表示的字符“\xEF\xBF\xBD”！\n"),
              std::string::npos)
        << ui.boxes[0].text;

    const std::string gbk = "\r\n[NET]\r\nName:\xB2\xE2\xC1\xBF\r\nOrgan:\r\nObser:\r\nComputer:\r\nRecorder:\r\n"
                            "Remark:\r\nSoftware:" + std::string(kSoftwareName) + "\r\n";
    const std::string points = "\r\n[STATION]\r\n\x81\x40\xB2\xE2,10,1.000000,2.000000,,,,\r\n"
                               "\x80" "1,10,3.000000,4.000000,,,,\r\n\r\n[OBSER]\r\n\x81\x40\xB2\xE2,\x80" "1,,100.000000,,,,,,,\r\n";
    {
        SCOPED_TRACE("a header text of a UTF-8 file opened before");
        const std::string utf8 = dir.File("utf8.txt");
        testutil::WriteBytes(utf8, "[NET]\r\nName:测𡈼网\r\n[STATION]\r\nA,10,1,2\r\n");
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(utf8));
        const std::string noHeader = dir.File("noheader.txt");
        testutil::WriteBytes(noHeader, "[STATION]\r\n\x81\x40\xB2\xE2,10,1,2\r\n");
        ui.boxes.clear();
        ASSERT_TRUE(doc.ReadDataFile(noHeader));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "文件“" + noHeader + "”中以下名称或文字不能存入数据文件，保存前须修改：\n"
                                    "网名“测𡈼网”：文字中含有GBK编码不能表示的字符“𡈼”！\n");
    }
    {
        SCOPED_TRACE("GBK's own characters");
        const std::string good = dir.File("good.txt");
        // The scheme as a fresh document files it, between the header and the points.
        CBreskDoc fresh;
        fresh.DeleteContents();
        fresh.m_NetProperty.m_Name = "测量";
        ASSERT_TRUE(fresh.WriteDataFile(good));
        std::string file = testutil::ReadBytes(good);
        const size_t para = file.find("\r\n[PARA]");
        const size_t station = file.find("\r\n[STATION]");
        ASSERT_NE(para, std::string::npos);
        ASSERT_NE(station, std::string::npos);
        file = gbk + file.substr(para, station - para) + points;
        testutil::WriteBytes(good, file);
        ui.boxes.clear();
        CBreskDoc read;
        ASSERT_TRUE(read.ReadDataFile(good));
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        ASSERT_EQ(read.m_Stations.size(), 2u);
        EXPECT_EQ(read.m_Stations[0].m_Name, "丂测");
        EXPECT_EQ(read.m_Stations[1].m_Name, "€1");
        ASSERT_TRUE(read.WriteDataFile(dir.File("again.txt")));
        EXPECT_EQ(testutil::ReadBytes(dir.File("again.txt")), file);
    }
}

// A known point's coordinate or height left empty (or cut off by the end of its line) is read as 0. Opening
// names the point and the field where a computation uses it: the coordinates where the adjustment runs its
// plane part (by the points known) on directions or distances, a height where it runs its height part on
// height differences or, with trigonometric heighting, on sights with an instrument height and a distance.
// The save then asks before it files "0.000000" where the file held nothing. A typed 0 is a value, and a
// field no computation uses passes unnamed.
TEST(ProjectFile, EmptyKnownFieldsTheComputationsUseAreNamed) {
    const std::string benchmark = "Ⅲ宁12,11,3545312.460000,496187.930000,14.286300,,,";
    const std::string start = "凤凰山,10,3386012.337000,511108.553000,,,,";
    const std::string tower = "南塔,11,3421012.437100,467318.269400,86.412700,1.452000,,";
    const std::string lion = "狮子山,10,3512134.581800,436412.504600,,,,";
    struct Case {
        const char* file;
        std::vector<std::pair<std::string, std::string>> edits;  // lines replaced, the first one named
        const char* note;                                        // its note, or null for none
        int emptied = -1;  // the value left empty on every observation line: 0 the direction, 1 the distance
    } const cases[] = {
        {"levelling.txt", {{benchmark, "Ⅲ宁12,11,3545312.460000,496187.930000,,,,"}}, "已知点“Ⅲ宁12”的高程为空，按 0 读入"},
        {"levelling.txt", {{benchmark, "Ⅲ宁12,11,3545312.460000,496187.930000,0,,,"}}, nullptr},
        // Every plane coordinate is known: the levelling net has no plane part to run.
        {"levelling.txt", {{benchmark, "Ⅲ宁12,11,,,14.286300,,,"}}, nullptr},
        {"traverse.txt", {{start, "凤凰山,10,,,,,,"}}, "已知点“凤凰山”的X坐标、Y坐标为空，按 0 读入"},
        {"traverse.txt", {{start, "凤凰山,10,3386012.337000"}}, "已知点“凤凰山”的Y坐标为空，按 0 读入"},
        {"traverse.txt", {{start, "凤凰山,11"}}, "已知点“凤凰山”的X坐标、Y坐标为空，按 0 读入"},
        {"traverse.txt", {{start, "凤凰山,10,0,0.0,,,,"}}, nullptr},
        // A network of directions only, and one of distances only: each places the known points by their
        // coordinates.
        {"triangulation.txt", {{lion, "狮子山,10,3512134.581800,,,,,"}}, "已知点“狮子山”的Y坐标为空，按 0 读入", 1},
        {"triangulation.txt", {{lion, "狮子山,10,,436412.504600,,,,"}}, "已知点“狮子山”的X坐标为空，按 0 读入", 0},
        // A known height in a traverse without height differences: the height part has nothing to use.
        {"traverse.txt", {{start, "凤凰山,11,3386012.337000,511108.553000,,,,"}}, nullptr},
        {"combined.txt", {{tower, "南塔,11,3421012.437100,467318.269400,,1.452000,,"}}, "已知点“南塔”的高程为空，按 0 读入"},
        // The same sights without trigonometric heighting carry no height difference.
        {"combined.txt", {{tower, "南塔,11,3421012.437100,467318.269400,,1.452000,,"}, {"LevelTrigon:1", "LevelTrigon:0"}},
         nullptr},
    };
    testutil::TempDir dir;
    const std::string path = dir.File("net.txt");
    for (const Case& c : cases) {
        std::string text = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath(std::string("examples/") + c.file)));
        SCOPED_TRACE(std::string(c.file) + ": " + c.edits[0].second);
        for (const auto& [from, to] : c.edits) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        if (c.emptied >= 0) {
            std::string emptied;
            bool observations = false;
            for (size_t at = 0, end; at < text.size(); at = end) {
                end = std::min(text.find('\n', at), text.size() - 1) + 1;
                std::string line = text.substr(at, end - at);
                // The value's first byte: past the station, the target and the values before it.
                size_t field = 0;
                for (int k = 0; k < 2 + c.emptied && field != std::string::npos; ++k) {
                    const size_t comma = line.find(',', field);
                    field = comma == std::string::npos ? comma : comma + 1;
                }
                if (observations && field != std::string::npos) line.erase(field, line.find(',', field) - field);
                observations = observations || line.rfind("[OBSER]", 0) == 0;
                emptied += line;
            }
            text = emptied;
        }
        const int line = static_cast<int>(std::count(text.begin(), text.begin() + text.find(c.edits[0].second), '\n')) + 1;
        testutil::WriteBytes(path, bresk::Utf8ToGbk(text));
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.ReadDataFile(path));
        for (const CStation& st : doc.m_Stations)
            for (const CObservation& o : st.m_Obs) {
                if (c.emptied >= 0) {
                    ASSERT_EQ(c.emptied == 0 ? o.m_Direction : o.m_Distance, 0);
                }
            }
        if (!c.note) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
            EXPECT_TRUE(doc.ReadProblems().empty());
            continue;
        }
        EXPECT_EQ(doc.ReadProblems(), std::vector<int>{line});
        EXPECT_EQ(doc.ReadLosses(), std::vector<int>{line});
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "文件“" + path + "”中以下各行有问题，请检查数据：\n" +
                                        bresk::Format("第 %d 行：", line) + c.note +
                                        "\n除注明“保存时原样保留”的以外，这些行在保存时不能照原样写回文件；"
                                        "保存到这个文件前会再询问。\n");
    }

    // The benchmark without its height: the save asks first, and files the 0 only when told to.
    std::string text = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath("examples/levelling.txt")));
    text.replace(text.find(benchmark), benchmark.size(), "Ⅲ宁12,11,3545312.460000,496187.930000,,,,");
    const std::string bytes = bresk::Utf8ToGbk(text);
    testutil::WriteBytes(path, bytes);
    CRecordingUi ui;
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(path));
    ui.boxes.clear();
    ui.answers = {MsgResult::No, MsgResult::Yes};
    EXPECT_FALSE(doc.SaveProjectFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("其中有 1 行没有读入或没有照原样读入（第 28 行，打开时已列出）"), std::string::npos)
        << ui.boxes[0].text;
    EXPECT_EQ(testutil::ReadBytes(path), bytes);
    EXPECT_TRUE(doc.SaveProjectFile(path));
    EXPECT_NE(bresk::GbkToUtf8(testutil::ReadBytes(path)).find("\r\nⅢ宁12,11,3545312.460000,496187.930000,0.000000,,,\r\n"),
              std::string::npos);
}

// An empty known field that no computation uses passes without a note and is saved empty, so the file
// is written back byte for byte and opening it names the blank once a computation comes to use it; a
// value typed into the field, 0 included, is saved as typed.
TEST(ProjectFile, EmptyKnownFieldsNoComputationUsesAreSavedEmpty) {
    struct Case {
        const char* file;
        std::string from, to;
    } const cases[] = {
        {"levelling", "Ⅲ宁12,11,3545312.460000,496187.930000,", "Ⅲ宁12,11,,,"},
        {"levelling", "Ⅲ宁12,11,3545312.460000,496187.930000,", "Ⅲ宁12,11,3545312.460000,,"},
        {"traverse", "凤凰山,10,3386012.337000,511108.553000,,", "凤凰山,11,3386012.337000,511108.553000,,"},
    };
    testutil::TempDir dir;
    const std::string path = dir.File("net.txt"), saved = dir.File("saved.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(testutil::WriteExampleChanged(c.file, c.from, c.to, path));
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.ReadDataFile(path));
        EXPECT_TRUE(ui.boxes.empty());
        ASSERT_TRUE(doc.SaveProjectFile(path));
        EXPECT_TRUE(ui.boxes.empty());
        std::string expected =
            bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath(std::string("examples/") + c.file + ".txt")));
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(testutil::FirstDifference(bresk::Utf8ToGbk(expected), testutil::ReadBytes(path)), "");
    }

    // Typed into, the field is saved as typed; a field left alone stays empty.
    ASSERT_TRUE(testutil::WriteExampleChanged("levelling", cases[0].from, cases[0].to, path));
    CRecordingUi ui;
    CBreskDoc doc;
    ASSERT_TRUE(doc.ReadDataFile(path));
    doc.m_Stations[0].m_X = 0;
    doc.KeepTypedCoordinate(0, 0);
    ASSERT_TRUE(doc.WriteDataFile(saved));
    EXPECT_NE(bresk::GbkToUtf8(testutil::ReadBytes(saved)).find("\r\nⅢ宁12,11,0.000000,,14.286300,,,\r\n"), std::string::npos);
    doc.m_Stations[0].m_Y = 496187.93;
    ASSERT_TRUE(doc.WriteDataFile(saved));
    EXPECT_NE(bresk::GbkToUtf8(testutil::ReadBytes(saved)).find("\r\nⅢ宁12,11,0.000000,496187.930000,14.286300,,,\r\n"),
              std::string::npos);

    // The blanks saved empty are named once the plane part comes to use them (张村 made a new point).
    ASSERT_TRUE(testutil::WriteExampleChanged("levelling", cases[0].from, cases[0].to, path));
    CBreskDoc first;
    ASSERT_TRUE(first.ReadDataFile(path));
    ASSERT_TRUE(first.SaveProjectFile(path));
    std::string text = bresk::GbkToUtf8(testutil::ReadBytes(path));
    text.replace(text.find("张村,10,"), 9, "张村,00,");
    testutil::WriteBytes(path, bresk::Utf8ToGbk(text));
    ui.boxes.clear();
    CBreskDoc again;
    ASSERT_TRUE(again.ReadDataFile(path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("第 28 行：已知点“Ⅲ宁12”的X坐标、Y坐标为空，按 0 读入"), std::string::npos) << ui.boxes[0].text;
}
