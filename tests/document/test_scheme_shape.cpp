// The scheme indices refused where a scheme is read, the network shape figures and the precision
// classes of the result dialogs.
#include "CalcScheme.h"
#include "NetFixture.h"
#include "NetShape.h"
#include "PrecisionStat.h"
#include "Profile.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <gtest/gtest.h>

using netfix::Obs;
using netfix::Point;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A profile installed for the test's lifetime.
struct ScopedProfile {
    bresk::CMemoryProfile profile;
    bresk::CProfile* previous;
    ScopedProfile() : previous(bresk::SetProfile(&profile)) {}
    ~ScopedProfile() { bresk::SetProfile(previous); }
};

}  // namespace

// ---- scheme indices ----

TEST(SchemeIndices, EachIndexIsCheckedAtBothEndsOfItsRange) {
    struct Case {
        int CBreskDoc::*member;
        int lo, hi, def;
        const char* field;
    } const cases[] = {
        {&CBreskDoc::m_Level, 0, 6, 2, "平面网等级"},
        {&CBreskDoc::m_Level1, 0, 3, 2, "水准网等级"},
        {&CBreskDoc::m_DisMethod, 0, 2, 0, "边长定权方式"},
        {&CBreskDoc::m_LevelMethod, 0, 1, 0, "水准测量定权方式"},
        {&CBreskDoc::m_Mothed, 0, 1, 1, "平差方法"},
        {&CBreskDoc::m_LevelorAngle, 0, 1, 0, "高程测量方式"},
        {&CBreskDoc::m_MothedLevel, 0, 1, 0, "单向或对向观测"},
    };
    CRecordingUi ui;
    CBreskDoc doc;
    for (const Case& c : cases) {
        for (int v : {c.lo, c.hi}) {
            doc.*c.member = v;
            EXPECT_TRUE(doc.CheckSchemeIndices().empty()) << c.field << " " << v;
            EXPECT_EQ(doc.*c.member, v);
        }
        for (int v : {c.lo - 1, c.hi + 1}) {
            doc.*c.member = v;
            const std::vector<std::string> replaced = doc.CheckSchemeIndices();
            ASSERT_EQ(replaced.size(), 1u) << c.field << " " << v;
            EXPECT_TRUE(Contains(replaced[0], c.field + std::string("为 ") + std::to_string(v))) << replaced[0];
            EXPECT_TRUE(Contains(replaced[0], "已改用默认值 " + std::to_string(c.def))) << replaced[0];
            EXPECT_EQ(doc.*c.member, c.def);
        }
    }
    EXPECT_TRUE(ui.boxes.empty());  // the check itself shows nothing; its callers do
}

TEST(SchemeIndices, TheProfileIsCheckedWithOneMessage) {
    ScopedProfile p;
    p.profile.WriteInt("obser", "Level", 6);
    p.profile.WriteInt("obser", "Level1", 4);
    p.profile.WriteInt("obser", "DisMethod", -1);
    p.profile.WriteInt("obser", "LevelMethod", 1);
    p.profile.WriteInt("obser", "LevelorAngle", 5);  // as the wizard once stored a file's value
    CRecordingUi ui;
    CBreskDoc doc;
    EXPECT_EQ(doc.m_Level, 6);
    EXPECT_EQ(doc.m_Level1, 2);
    EXPECT_EQ(doc.m_DisMethod, 0);
    EXPECT_EQ(doc.m_LevelMethod, 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(Contains(ui.boxes[0].text, "水准网等级为 4，不在 0～3 之内，已改用默认值 2（国家四等）")) << ui.boxes[0].text;
    EXPECT_TRUE(Contains(ui.boxes[0].text, "边长定权方式为 -1，不在 0～2 之内，已改用默认值 0（测距仪）"));
    EXPECT_TRUE(Contains(ui.boxes[0].text, "高程测量方式为 5，不在 0～1 之内，已改用默认值 0（一般水准测量）"));
    EXPECT_EQ(doc.m_LevelorAngle, 0);
    // The coefficient of the grade can be read again.
    EXPECT_EQ(doc.GetCalcScheme().m_HeightLimitCoef, 20);

    // A profile in range says nothing.
    p.profile.WriteInt("obser", "Level1", 3);
    p.profile.WriteInt("obser", "DisMethod", 2);
    p.profile.WriteInt("obser", "LevelorAngle", 1);
    ui.boxes.clear();
    doc.ReadScheme();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(doc.m_Level1, 3);
    EXPECT_EQ(doc.m_DisMethod, 2);
    EXPECT_EQ(doc.m_LevelorAngle, 1);
}

// A "[PARA]" value 计算方案 would refuse is named with its line and not taken: the scheme keeps what it
// had, as where the file has no such line, and the save asks first. The choices take their list's or
// radio buttons' values, the tolerance multiple 1 to 5, the errors their bounds (the a-priori unit-weight
// error more than 0); the iteration count any whole number.
TEST(SchemeIndices, AProjectFileValueCalcSchemeRefusesIsNamedWithItsLineAndNotTaken) {
    struct Case {
        const char* line;
        const char* note;   // the reading's note of line 2, or null when the value is taken
        const char* saved;  // the key's line in the file saved afterwards
    } const cases[] = {
        {"Limit:99", "项目“Limit”（角度闭合差限差倍数）的值“99”须是 1 到 5 之间的整数，没有采用，仍为 3", "Limit:3"},
        {"Limit:0", "项目“Limit”（角度闭合差限差倍数）的值“0”须是 1 到 5 之间的整数，没有采用，仍为 3", "Limit:3"},
        {"limit : -2", "项目“limit”（角度闭合差限差倍数）的值“-2”须是 1 到 5 之间的整数，没有采用，仍为 3", "Limit:3"},
        {"Limit:9x", "项目“Limit”（角度闭合差限差倍数）的值“9x”须是 1 到 5 之间的整数，没有采用，仍为 3", "Limit:3"},
        {"Limit:1", nullptr, "Limit:1"},
        {"Limit:5", nullptr, "Limit:5"},
        {"LevelTrigon:5", "项目“LevelTrigon”（高程测量方式）的值“5”须是 0 到 1 之间的整数，没有采用，仍为 1（三角高程测量）",
         "LevelTrigon:1"},
        {"LevelTrigon:0", nullptr, "LevelTrigon:0"},
        {"TrigonObser:-1", "项目“TrigonObser”（单向或对向观测）的值“-1”须是 0 到 1 之间的整数，没有采用，仍为 1（对向观测）",
         "TrigonObser:1"},
        {"TrigonObser:0", nullptr, "TrigonObser:0"},
        {"Mothed:2", "项目“Mothed”（平差方法）的值“2”须是 0 到 1 之间的整数，没有采用，仍为 0（单次平差）", "Mothed:0"},
        {"Mothed:1", nullptr, "Mothed:1"},
        {"Format:8", "项目“Format”（观测值格式）的值“8”须是 0 到 7 之间的整数，没有采用，仍为 5（(5)三角高程）", "Format:5"},
        {"Format:7", nullptr, "Format:7"},
        {"Level:7", "项目“Level”（平面网等级）的值“7”须是 0 到 6 之间的整数，没有采用，仍为 4（城市二级）", "Level:4"},
        {"Level:6", nullptr, "Level:6"},
        {"Level1:-1", "项目“Level1”（水准网等级）的值“-1”须是 0 到 3 之间的整数，没有采用，仍为 1（国家三等）", "Level1:1"},
        {"DistanceMethod:3", "项目“DistanceMethod”（边长定权方式）的值“3”须是 0 到 2 之间的整数，没有采用，仍为 1（等精度观测）",
         "DistanceMethod:1"},
        {"LevelMethod:2", "项目“LevelMethod”（水准测量定权方式）的值“2”须是 0 到 1 之间的整数，没有采用，仍为 1（按测站定权）",
         "LevelMethod:1"},
        {"MO:0", "项目“MO”（验前单位权中误差）的值“0”须大于 0 且不大于 60(s)，没有采用，仍为 1.5", "MO:1.5"},
        {"MO:60.5", "项目“MO”（验前单位权中误差）的值“60.5”须大于 0 且不大于 60(s)，没有采用，仍为 1.5", "MO:1.5"},
        {"MO:abc", "项目“MO”（验前单位权中误差）的值“abc”须大于 0 且不大于 60(s)，没有采用，仍为 1.5", "MO:1.5"},
        {"MO:60", nullptr, "MO:60.0"},
        {"MS:-0.5", "项目“MS”（测距仪固定误差）的值“-0.5”须在 0 到 100(mm) 之间，没有采用，仍为 3", "MS:3.0"},
        {"MS:0", nullptr, "MS:0.0"},
        {"MR:1e308", "项目“MR”（测距仪比例误差）的值“1e308”须在 0 到 100(mm/km) 之间，没有采用，仍为 2", "MR:2.0"},
        {"MR:100", nullptr, "MR:100.0"},
        {"DistanceError:1000.5", "项目“DistanceError”（边长中误差）的值“1000.5”须在 0 到 1000(mm) 之间，没有采用，仍为 10",
         "DistanceError:10.0000"},
        {"DistanceError:1000", nullptr, "DistanceError:1000.0000"},
        {"Times:-3", nullptr, "Times:-3"},
    };
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testutil::WriteGbkText(path, std::string("[PARA]\n") + c.line + "\n[STATION]\nA,10,0,0\n");
        CRecordingUi ui;
        CBreskDoc doc;
        // The scheme before the file: other values than a new scheme's, so that keeping them shows.
        doc.m_MO = 1.5, doc.m_MS = 3, doc.m_MR = 2, doc.m_DisError = 10, doc.m_DisMethod = 1, doc.m_LevelMethod = 1;
        doc.m_Mothed = 0, doc.m_LevelorAngle = 1, doc.m_MothedLevel = 1, doc.m_Level = 4, doc.m_Level1 = 1;
        doc.m_Limit = 3, doc.m_Format = 5;
        ASSERT_TRUE(doc.ReadDataFile(path));
        if (c.note) {
            EXPECT_EQ(doc.ReadProblems(), std::vector<int>{2});
            EXPECT_EQ(doc.ReadLosses(), std::vector<int>{2});
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_TRUE(Contains(ui.boxes[0].text, std::string("\n第 2 行：") + c.note + "\n")) << ui.boxes[0].text;
        } else {
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        }
        ASSERT_TRUE(doc.WriteDataFile(dir.File("saved.txt")));
        EXPECT_TRUE(Contains(testutil::ReadBytes(dir.File("saved.txt")), std::string("\r\n") + c.saved + "\r\n"));
    }
}

TEST(SchemeIndices, TheLevellingCoefficientTravelsWithItsGrade) {
    CBreskDoc doc;
    doc.m_Level1 = 1;
    CCalcScheme s = doc.GetCalcScheme();
    EXPECT_EQ(s.m_HeightLimitCoef, 12);
    s.m_Level1 = 3;
    s.m_HeightLimitCoef = 40;
    doc.SetCalcScheme(s);
    EXPECT_EQ(doc.m_HeightLimitCoef[3], 40);
    EXPECT_EQ(doc.m_HeightLimitCoef[1], 12);
}

// ---- network shape ----

namespace {

// A known (0, 0), B 100 m east, C 100 m north; each station observes both others with distances.
void RightIsosceles(CBreskDoc& doc) {
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 0, 100, 0), Point("C", 0, 0, 100)};
    doc.m_Stations[0].m_Obs = {Obs("C", 0, 100), Obs("B", 90.0000, 100)};
    doc.m_Stations[1].m_Obs = {Obs("A", 0, 100), Obs("C", 45.0000, 141.4214)};
    doc.m_Stations[2].m_Obs = {Obs("B", 0, 141.4214), Obs("A", 45.0000, 100)};
    doc.CountPoints();
}

}  // namespace

TEST(NetShape, RightIsoscelesNetwork) {
    CRecordingUi ui;
    CBreskDoc doc;
    RightIsosceles(doc);
    CNetShape s;
    ASSERT_TRUE(AnalyseNetShape(doc, s));
    EXPECT_NEAR(s.m_TotalSide, 682.8428, 1e-9);  // every observed distance, each side twice
    EXPECT_EQ(s.m_MeanSide, 113.807);            // 682.8428 / 6 to millimetres
    EXPECT_EQ(s.m_MinSide, 100);
    EXPECT_EQ(s.m_MaxSide, 141.4214);
    EXPECT_NEAR(s.m_MinAngle, 45.0000, 1e-9);
    EXPECT_NEAR(s.m_MaxAngle, 90.0000, 1e-9);
    // No adjustment yet.
    EXPECT_EQ(s.m_WeakPoint, "(0.000m)");
    EXPECT_EQ(s.m_WeakSide, "(0.000m)");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(NetShape, AnglesReadAsWholeMinutesWhereTheyAre) {
    // One angle at K between P (zero direction) and Q. The difference of two converted directions can
    // fall a rounding error below the whole minute, which must not show as 60 seconds.
    const std::pair<double, double> cases[] = {
        {45.0000, 45.0000}, {60.0000, 60.0000}, {59.59595, 59.59595}, {30.1520, 30.1520}, {359.5959, 359.5959}};
    for (auto [direction, expected] : cases) {
        CBreskDoc doc;
        doc.m_Stations = {Point("K", 10), Point("P", 0, 10, 0), Point("Q", 0, 0, 10)};
        doc.m_Stations[0].m_Obs = {Obs("P", 0), Obs("Q", direction)};
        doc.CountPoints();
        CNetShape s;
        ASSERT_TRUE(AnalyseNetShape(doc, s));
        EXPECT_NEAR(s.m_MinAngle, expected, 1e-9) << direction;
        EXPECT_EQ(s.m_MinAngle, s.m_MaxAngle);
    }
}

TEST(NetShape, WithoutAKnownPlanePointNothingIsComputed) {
    CBreskDoc doc;
    RightIsosceles(doc);
    doc.m_Stations[0].m_Type = 1;  // height known only
    doc.CountPoints();
    CNetShape s;
    s.m_TotalSide = 5;
    EXPECT_FALSE(AnalyseNetShape(doc, s));
    for (double v : {s.m_TotalSide, s.m_MeanSide, s.m_MinSide, s.m_MaxSide, s.m_MinAngle, s.m_MaxAngle}) EXPECT_EQ(v, 0);
    EXPECT_EQ(s.m_WeakPoint, "");
    EXPECT_EQ(s.m_WeakSide, "");
}

TEST(NetShape, MissingDirectionsAndUnknownTargetsStayOutQuietly) {
    CRecordingUi ui;
    CBreskDoc doc;
    RightIsosceles(doc);
    // At A a distance-only observation of D right after the zero direction: D has no direction, so there
    // is no angle between C and D (AngleAtStation gives -1, which is no angle of 302°42'15") nor between D
    // and B (its 0 is no reading of 0°, which would give a 90° angle that nobody observed).
    doc.m_Stations.push_back(Point("D", 0, 50, 50));
    auto& a = doc.m_Stations[0].m_Obs;
    a.insert(a.begin() + 1, Obs("D", 0, 70.7107));
    // At B an observation of a name that is no point.
    doc.m_Stations[1].m_Obs.push_back(Obs("X9", 80.0000, 30));
    doc.CountPoints();
    CNetShape s;
    ASSERT_TRUE(AnalyseNetShape(doc, s));
    EXPECT_NEAR(s.m_MinAngle, 45.0000, 1e-9);
    EXPECT_NEAR(s.m_MaxAngle, 45.0000, 1e-9);
    EXPECT_EQ(s.m_MinSide, 30);  // the distance itself still counts
    EXPECT_NEAR(s.m_TotalSide, 682.8428 + 70.7107 + 30, 1e-9);
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
}

TEST(NetShape, ANetworkWithoutAnglesShows360) {
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10), Point("B", 0, 10, 0)};
    doc.m_Stations[0].m_Obs = {Obs("B", 0, 10)};
    doc.CountPoints();
    CNetShape s;
    ASSERT_TRUE(AnalyseNetShape(doc, s));
    EXPECT_EQ(s.m_MinAngle, 360);
    EXPECT_EQ(s.m_MaxAngle, 360);
    EXPECT_EQ(s.m_TotalSide, 10);
}

namespace {

// K known, P1 and P2 new, with a plane result set by hand: P1 has cofactors (1e-4, 1e-4), P2 (4e-4, 0).
void HandResult(CBreskDoc& doc, double m0) {
    doc.m_Stations = {Point("P1", 0, 10, 0), Point("K", 10), Point("P2", 0, 0, 10)};
    doc.CountPoints();
    std::vector<double> q(16, 0.0);
    q[0] = 1e-4;
    q[5] = 1e-4;
    q[10] = 4e-4;
    doc.m_QPlane.SetDense(4, q);
    doc.m_PlaneM0 = m0;
    doc.m_WeakestSide = "K-P2";
    doc.m_WeakestSideError = m0 >= 0 ? 0.0123 : 0;
}

}  // namespace

TEST(NetShape, WeakestPointFromTheCofactors) {
    CBreskDoc doc;
    CNetShape s;
    HandResult(doc, 1.0);
    ASSERT_TRUE(AnalyseNetShape(doc, s));
    EXPECT_EQ(s.m_WeakPoint, "P2(0.020m)");
    EXPECT_EQ(s.m_WeakSide, "K-P2(0.012m)");
    // m0 scales every error alike.
    HandResult(doc, 0.5);
    ASSERT_TRUE(AnalyseNetShape(doc, s));
    EXPECT_EQ(s.m_WeakPoint, "P2(0.010m)");
    // Solved without redundancy: the weakest point is known, its error is not.
    HandResult(doc, CBreskDoc::kM0NotAvailable);
    ASSERT_TRUE(AnalyseNetShape(doc, s));
    EXPECT_EQ(s.m_WeakPoint, "P2");
    EXPECT_EQ(s.m_WeakSide, "K-P2");
    // Results marked stale show none.
    HandResult(doc, 1.0);
    doc.MarkResultsStale();
    ASSERT_TRUE(AnalyseNetShape(doc, s));
    EXPECT_EQ(s.m_WeakPoint, "(0.000m)");
    EXPECT_EQ(s.m_WeakSide, "(0.000m)");
}

TEST(NetShape, APointAddedAfterTheAdjustmentReadsNoCofactorBeyondTheResult) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/traverse.txt")));
    doc.OnCalcLsq();
    ASSERT_TRUE(doc.HasPlaneResult());
    ASSERT_EQ(doc.PlaneCofactorSize(), 2 * doc.m_UnknownPlane);
    CNetShape before;
    ASSERT_TRUE(AnalyseNetShape(doc, before));
    EXPECT_TRUE(Contains(before.m_WeakPoint, "m)") && before.m_WeakPoint.front() != '(') << before.m_WeakPoint;

    // New points, at the front and at the end, recounted as the misclosure command does, the results
    // not marked stale: the cofactors no longer describe the points.
    doc.m_Stations.insert(doc.m_Stations.begin(), Point("N0", 0));
    doc.m_Stations.push_back(Point("N9", 0));
    doc.CountPoints();
    CNetShape after;
    ASSERT_TRUE(AnalyseNetShape(doc, after));
    EXPECT_EQ(after.m_WeakPoint, "(0.000m)");
    EXPECT_EQ(PointErrorClasses(doc), (std::array<int, 10>{}));
}

// ---- precision classes ----

namespace {

// One new plane point whose cofactors (1, 0) make its point error M equal m0.
void OnePoint(CBreskDoc& doc, double m0) {
    doc.m_Stations = {Point("K", 10), Point("P", 0, 1, 1)};
    doc.CountPoints();
    doc.m_QPlane.SetDense(2, {1.0, 0.0, 0.0, 0.0});
    doc.m_PlaneM0 = m0;
}

}  // namespace

TEST(PrecisionStat, ClassBoundsAreInclusiveAbove) {
    const std::pair<double, int> cases[] = {{0, 0}, {0.01, 0}, {0.011, 1}, {0.02, 1}, {0.09, 8}, {0.0901, 9}, {1.5, 9}};
    for (auto [m0, cls] : cases) {
        CBreskDoc doc;
        OnePoint(doc, m0);
        std::array<int, 10> expected{};
        expected[cls] = 1;
        EXPECT_EQ(PointErrorClasses(doc), expected) << m0;
    }
}

TEST(PrecisionStat, NoErrorsWithoutAUnitWeightError) {
    for (double m0 : {-1.0, CBreskDoc::kM0NotAvailable}) {
        CBreskDoc doc;
        OnePoint(doc, m0);
        EXPECT_EQ(PointErrorClasses(doc), (std::array<int, 10>{})) << m0;
    }
}

TEST(PrecisionStat, TickStepReachesThePointCount) {
    const std::pair<int, int> cases[] = {{25, 3}, {10, 1}, {11, 2}, {1, 1}, {0, 1}, {100, 10}};
    for (auto [points, step] : cases) EXPECT_EQ(PrecisionTickStep(points), step) << points;
}
