// The adjustment wizard's run on small project files, with the pages answered through the recording seam.
#include <algorithm>
#include "LsqWizard.h"
#include "NetFixture.h"
#include "Gbk.h"
#include "Numbers.h"
#include "Profile.h"
#include "RecordingUi.h"
#include "Reduction.h"
#include "TestUtil.h"
#include "WizardPreRead.h"
#include "breskDoc.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using bresk::Format;

namespace {

// Two known points and a new one near 3000 km north, 500 km east (the false easting included), with
// directions and distances computed exactly from the coordinates below.
struct Truth {
    const char* name;
    double x, y;
};
const Truth kA{"A", 3000000.0, 500000.0}, kB{"B", 3000600.0, 500800.0}, kP{"P", 3000700.0, 500100.0};

double Az(const Truth& f, const Truth& t) { return CBreskDoc::Azimuth(t.y - f.y, t.x - f.x); }
double Dist(const Truth& f, const Truth& t) { return std::hypot(t.y - f.y, t.x - f.x); }
// One observation line: the direction from the station's first target, and the distance.
std::string ObsLine(const Truth& s, const Truth& zero, const Truth& t) {
    double a = Az(s, t) - Az(s, zero);
    if (a < 0) a += 2 * kPi;
    const double dms = &t == &zero ? 0 : CBreskDoc::RadToDms(a);
    return Format("%s,%s,%.10f,%.6f\n", s.name, t.name, dms, Dist(s, t));
}

std::string PlaneProject(const std::string& para = "[PARA]\nMO:1.8\nLevel:3\n") {
    return "[NET]\nName:文件网名\nObser:文件观测人\n" + para +
           Format("[STATION]\nA,10,%.6f,%.6f,\nB,10,%.6f,%.6f,\nP,00,,,\n", kA.x, kA.y, kB.x, kB.y) + "[OBSER]\n" +
           ObsLine(kA, kB, kB) + ObsLine(kA, kB, kP) + ObsLine(kB, kA, kA) + ObsLine(kB, kA, kP) +
           ObsLine(kP, kA, kA) + ObsLine(kP, kA, kB);
}

// A height network of two plane-known points: A of known height observes P over 600 m at a vertical
// angle of 1°, instrument and target 1.5 m; no levelled height difference.
std::string TrigProject(int levelTrigon) {
    return Format("[PARA]\nLevelTrigon:%d\n", levelTrigon) +
           "[STATION]\nA,11,1000,1000,100.000,1.5\nP,10,1000,1600,,1.5\n[OBSER]\nA,P,0,600,0,0,1.0000,1.5\n";
}

// The recording seam whose wizard pages are filled by the test.
class WizardUi : public CRecordingUi {
public:
    bool LsqWizard(CLsqWizardValues& values) override {
        presets.push_back(values);
        return pages ? pages(values) : false;
    }
    std::function<bool(CLsqWizardValues&)> pages;
    std::vector<CLsqWizardValues> presets;
};

class WizardRun : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = CurrentPrelimReductionOptions();
        oldProfile_ = bresk::SetProfile(&profile);
        CPrelimReductionOptions d;
        d.m_CenterCure = d.m_GaoSiCure = d.m_DisCure = d.m_HeightDisDie = d.m_IncludeY = 1;
        d.m_LR = 6378140.0;
        d.m_SR = 6356755.28815;
        d.m_CoorSys = 0;
        SetPrelimReductionGlobals(d);
        doc = std::make_unique<CBreskDoc>();
    }
    void TearDown() override {
        doc.reset();
        SetPrelimReductionGlobals(saved_);
        bresk::SetProfile(oldProfile_);
    }

    // The pages: the file is chosen (and pre-read, as 浏览… does), then change() edits what the user
    // edits, and 完成 is pressed.
    void Finish(const std::string& path, std::function<void(CLsqWizardValues&)> change = {}) {
        ui.pages = [path, change](CLsqWizardValues& v) {
            v.m_Path = path;
            CWizardPreRead found;
            if (PreReadProjectFile(path, found)) ApplyWizardPreRead(found, v);
            if (change) change(v);
            return true;
        };
    }
    std::string Key(const char* section, const char* key) { return profile.GetString(section, key, "<none>"); }
    bool AllRaw() const {
        for (const CStation& s : doc->m_Stations)
            for (const CObservation& o : s.m_Obs)
                if (o.m_RedDirection != o.m_Direction || o.m_RedDistance != o.m_Distance) return false;
        return true;
    }

    testutil::TempDir dir;
    WizardUi ui;
    bresk::CMemoryProfile profile;
    std::unique_ptr<CBreskDoc> doc;

private:
    CPrelimReductionOptions saved_;
    bresk::CProfile* oldProfile_ = nullptr;
};

}  // namespace

TEST_F(WizardRun, PresetFromTheDocumentAndTheSettings) {
    doc->m_Level1 = 3;
    doc->m_DisMethod = 2;
    doc->m_DisError = 4.5;
    profile.WriteString("BudgetarySetting", "AriPressure", Format("%.3f", 760 * kHpaPerMmHg));
    profile.WriteString("BudgetarySetting", "Humidity", "3332.000");
    g_LR = 6378000;
    const std::time_t before = std::time(nullptr);
    const CLsqWizardValues v = doc->LsqWizardPreset();
    EXPECT_TRUE(v.m_Path.empty());
    EXPECT_EQ(v.m_Scheme.m_Level1, 3);
    EXPECT_EQ(v.m_Scheme.m_DisMethod, 2);
    EXPECT_EQ(v.m_Scheme.m_DisError, 4.5);
    EXPECT_EQ(v.m_Budgetary, 0);
    EXPECT_EQ(v.m_LR, 6378000);
    // The settings' hectopascals and pascals are shown in millimetres of mercury.
    EXPECT_NEAR(v.m_AriPressure, 760, 1e-9);
    EXPECT_NEAR(v.m_Humidity, 25, 1e-9);
    EXPECT_NEAR(v.m_AriPressure0, 1013.2 / 1.3328, 1e-9);  // the default
    // The header page starts at today, not at 1970.
    EXPECT_GE(v.m_Date, before);
    EXPECT_LE(v.m_Date, std::time(nullptr));
    EXPECT_EQ(v.m_Software, "VeyracTolvane2002");
    EXPECT_TRUE(v.m_NetName.empty());
}

// Values the file gives that 计算方案 does not take leave the pages' own, as opening leaves the scheme's,
// and the user is told; choices the pages hold outside their lists (from old settings) are put back to
// their defaults, told first.
TEST_F(WizardRun, PreReadValuesOutsideTheirBoundsKeepThePages) {
    testutil::WriteGbkText(dir.File("p.txt"),
                           "[PARA]\nLevel:9\nLevel1:3\nDistanceMethod:-1\nLevelMethod:2\nMO:x\nLimit:0\nTimes:-3\n");
    CWizardPreRead found;
    ASSERT_TRUE(PreReadProjectFile(dir.File("p.txt"), found));
    CLsqWizardValues v;
    v.m_Scheme.m_MO = 7;
    v.m_Scheme.m_Level = 5;
    v.m_Scheme.m_DisMethod = 2;
    v.m_Scheme.m_Limit = 3;
    v.m_Scheme.m_Mothed = 5;
    const CMessageList notes = ApplyWizardPreRead(found, v);
    EXPECT_EQ(v.m_Scheme.m_Level, 5);
    EXPECT_EQ(v.m_Scheme.m_Level1, 3);
    EXPECT_EQ(v.m_Scheme.m_DisMethod, 2);
    EXPECT_EQ(v.m_Scheme.m_LevelMethod, 0);
    EXPECT_EQ(v.m_Scheme.m_MO, 7);
    EXPECT_EQ(v.m_Scheme.m_Limit, 3);
    EXPECT_EQ(v.m_Scheme.m_Degree, -3);  // the iteration count is kept and filed only
    EXPECT_EQ(v.m_Scheme.m_Mothed, 1);
    EXPECT_EQ(notes.Text(), "平差方法为 5，不在 0～1 之内，已改用默认值 1（迭代平差）。\n"
                            "第 2 行：项目“Level”（平面网等级）的值“9”须是 0 到 6 之间的整数，没有采用。\n"
                            "第 4 行：项目“DistanceMethod”（边长定权方式）的值“-1”须是 0 到 2 之间的整数，没有采用。\n"
                            "第 5 行：项目“LevelMethod”（水准测量定权方式）的值“2”须是 0 到 1 之间的整数，没有采用。\n"
                            "第 6 行：项目“MO”（验前单位权中误差）的值“x”须大于 0 且不大于 60(s)，没有采用。\n"
                            "第 7 行：项目“Limit”（角度闭合差限差倍数）的值“0”须是 1 到 5 之间的整数，没有采用。\n");

    // Behind more unreadable lines than the message shows, the settings put back are still shown, and
    // the count counts every line.
    std::string many = "[PARA]\nLevel:9\n";
    for (int i = 0; i < 40; ++i) many += "MS:x\n";
    testutil::WriteGbkText(dir.File("many.txt"), many);
    found = CWizardPreRead();
    ASSERT_TRUE(PreReadProjectFile(dir.File("many.txt"), found));
    v.m_Scheme.m_LevelorAngle = -1;
    const std::string text = ApplyWizardPreRead(found, v).Text();
    EXPECT_EQ(text.rfind("高程测量方式为 -1，不在 0～1 之内，已改用默认值 0（一般水准测量）。\n第 2 行：项目“Level”", 0), 0u)
        << text;
    EXPECT_NE(text.find("\n……共 42 处。\n"), std::string::npos) << text;
}

// The whole run: the file becomes the project with the pages' header and scheme, is adjusted and written
// back with them.
TEST_F(WizardRun, FinishOpensAdjustsAndWritesTheFileBack) {
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, PlaneProject());
    Finish(path, [](CLsqWizardValues& v) {
        v.m_NetName = "向导网名";
        v.m_Organ = "测绘院";
        v.m_Computer = "李";
        v.m_Recorder = "张";
        v.m_Remark = "a:b";
        v.m_Date = 1700000000;
        // Every field of the scheme page reaches the document and the file.
        v.m_Scheme.m_MO = 2.0;
        v.m_Scheme.m_Level1 = 3;
        v.m_Scheme.m_DisMethod = 2;
        v.m_Scheme.m_DisError = 4.5;
        v.m_Scheme.m_LevelMethod = 1;
        v.m_Scheme.m_MothedLevel = 1;
        v.m_Scheme.m_Limit = 4;
    });
    int zooms = 0;
    ui.onEvent = [&](DocEvent e) { zooms += e == DocEvent::ZoomToAll; };
    g_MisclosureMode = 1;  // the wizard started from the misclosure display returns to data entry
    doc->OnFileLsqWizard();
    EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(g_MisclosureMode, 0);
    EXPECT_NE(std::find(ui.events.begin(), ui.events.end(), DocEvent::DataEntryMode), ui.events.end());
    ASSERT_EQ(ui.presets.size(), 1u);

    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(zooms, 1);
    ASSERT_EQ(doc->m_Stations.size(), 3u);
    EXPECT_TRUE(doc->HasPlaneResult());
    EXPECT_NEAR(doc->m_Stations[2].m_X, kP.x, 1e-4);
    EXPECT_NEAR(doc->m_Stations[2].m_Y, kP.y, 1e-4);
    EXPECT_EQ(doc->m_NetProperty.m_Name, "向导网名");
    EXPECT_EQ(doc->m_NetProperty.m_Obser, "文件观测人");  // pre-read, not changed on the page
    EXPECT_EQ(doc->m_NetProperty.m_Date, 1700000000);
    EXPECT_EQ(doc->m_NetProperty.m_Software, "VeyracTolvane2002");
    EXPECT_EQ(doc->m_Level, 3);  // pre-read from the file
    EXPECT_EQ(doc->m_Level1, 3);
    EXPECT_EQ(doc->m_DisMethod, 2);
    EXPECT_EQ(doc->m_DisError, 4.5);
    EXPECT_EQ(doc->m_LevelMethod, 1);
    EXPECT_EQ(doc->m_MothedLevel, 1);
    EXPECT_TRUE(AllRaw());  // 概算 off

    const std::string file = testutil::ReadBytes(path);
    for (const char* line : {"Name:向导网名\r\n", "Organ:测绘院\r\n", "Obser:文件观测人\r\n", "Computer:李\r\n",
                             "Recorder:张\r\n", "Remark:a:b\r\n", "MO:2.0\r\n", "DistanceError:4.5000\r\n",
                             "DistanceMethod:2\r\n", "LevelMethod:1\r\n", "TrigonObser:1\r\n", "Level:3\r\n",
                             "Level1:3\r\n", "Limit:4\r\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(file.find(bresk::Utf8ToGbk(line)), std::string::npos);
    }

    // The scheme keys of the profile; the reduction settings and the weather are stored with 概算 off.
    EXPECT_EQ(Key("obser", "MO"), "2.000000");
    EXPECT_EQ(Key("obser", "Level"), "3");
    EXPECT_EQ(Key("obser", "Limit"), "4");
    EXPECT_EQ(Key("BudgetarySetting", "CenterCure"), "1");
    // The default hectopascals went through the page's millimetres of mercury and came back unchanged.
    EXPECT_EQ(Key("BudgetarySetting", "AriPressure"), "1013.200");
    EXPECT_EQ(Key("BudgetarySetting", "Humidity"), "3332.000");
    EXPECT_EQ(Key("BudgetarySetting", "LR"), "6378140.00000");
}

// A file without "[PARA]": the pages show the document's scheme, and it goes into the file unchanged.
TEST_F(WizardRun, NoSchemeInTheFileKeepsThePreviousOne) {
    doc->m_MO = 1.2;
    doc->m_MS = 3;
    doc->m_MR = 2;
    doc->m_Mothed = 0;
    doc->m_Level = 5;
    doc->m_Level1 = 1;
    doc->m_Degree = 3;
    doc->m_Limit = 3;
    doc->m_DisMethod = 1;
    doc->m_LevelMethod = 1;
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, PlaneProject(""));
    Finish(path);
    doc->OnFileLsqWizard();
    EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    const std::string file = testutil::ReadBytes(path);
    EXPECT_NE(file.find("[PARA]\r\nMO:1.2\r\nMS:3.0\r\nMR:2.0\r\nDistanceError:0.0000\r\nDistanceMethod:1\r\n"
                        "LevelMethod:1\r\nMothed:0\r\nLevelTrigon:0\r\nTrigonObser:0\r\nTimes:3\r\nLevel:5\r\n"
                        "Level1:1\r\nLimit:3\r\n"),
              std::string::npos)
        << file;
}

// Nothing changes before 完成, nor when the save question is cancelled or its save does not happen.
TEST_F(WizardRun, CancelChangesNothing) {
    const std::string current = dir.File("current.txt"), chosen = dir.File("net.txt");
    testutil::WriteGbkText(chosen, PlaneProject());
    const std::string chosenBytes = testutil::ReadBytes(chosen);
    struct Case {
        const char* what;
        bool finish;
        bool named;  // the current project has a file
        std::vector<MsgResult> answers;
    } cases[] = {
        {"wizard cancelled", false, true, {}},
        {"save question cancelled", true, true, {MsgResult::Cancel}},
        {"save as dialog cancelled", true, false, {MsgResult::Yes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->DeleteContents();
        doc->m_Stations = {netfix::Point("K", 10, 1, 2)};
        doc->m_NetProperty.m_Name = "当前";
        doc->SetPathName(c.named ? current : "");
        doc->SetModifiedFlag(true);
        ui.boxes.clear();
        ui.answers.assign(c.answers.begin(), c.answers.end());
        if (c.finish) Finish(chosen, [](CLsqWizardValues& v) { v.m_Budgetary = 1; });
        else ui.pages = nullptr;
        doc->OnFileLsqWizard();
        ASSERT_EQ(doc->m_Stations.size(), 1u);
        EXPECT_EQ(doc->m_NetProperty.m_Name, "当前");
        EXPECT_EQ(doc->GetPathName(), c.named ? current : "");
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(testutil::ReadBytes(chosen), chosenBytes);
        EXPECT_EQ(Key("BudgetarySetting", "CenterCure"), "<none>");
        EXPECT_EQ(Key("obser", "MO"), "<none>");
        EXPECT_EQ(ui.boxes.size(), c.answers.size());
    }
    // Answering No goes on without saving.
    ui.answers = {MsgResult::No};
    Finish(chosen);
    doc->OnFileLsqWizard();
    EXPECT_EQ(doc->m_Stations.size(), 3u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(std::ifstream(current).good());
}

// Data that fail validation stay loaded with the pages' values; nothing is computed, stored or written.
TEST_F(WizardRun, ValidationFailureStops) {
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, "[STATION]\nA,10,1,2,\nA,10,3,4,\n");
    const std::string bytes = testutil::ReadBytes(path);
    Finish(path, [](CLsqWizardValues& v) { v.m_NetName = "新网"; });
    doc->OnFileLsqWizard();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "数据错误");
    EXPECT_EQ(doc->m_Stations.size(), 2u);
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->m_NetProperty.m_Name, "新网");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->HasPlaneResult());
    EXPECT_EQ(testutil::ReadBytes(path), bytes);
    EXPECT_EQ(Key("obser", "MO"), "<none>");
}

// Known points that do not observe each other (GPS-fixed): P, which observes both, is placed by a local
// solution fitted onto them, and the run goes on to the adjustment and writes the file back.
TEST_F(WizardRun, KnownPointsThatDoNotObserveEachOther) {
    const std::string path = dir.File("gps.txt");
    testutil::WriteGbkText(path, Format("[STATION]\nA,10,%.6f,%.6f,\nB,10,%.6f,%.6f,\nP,00,,,\n", kA.x, kA.y, kB.x, kB.y) +
                                     "[OBSER]\n" + ObsLine(kA, kP, kP) + ObsLine(kB, kP, kP) + ObsLine(kP, kA, kA) +
                                     ObsLine(kP, kA, kB));
    const std::string bytes = testutil::ReadBytes(path);
    Finish(path);
    doc->OnFileLsqWizard();
    EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(doc->m_ApproxReady, 1);
    EXPECT_TRUE(doc->HasPlaneResult());
    EXPECT_NEAR(doc->m_Stations[2].m_X, kP.x, 1e-4);
    EXPECT_NEAR(doc->m_Stations[2].m_Y, kP.y, 1e-4);
    EXPECT_NE(testutil::ReadBytes(path), bytes);
}

// The scheme page's heighting decides the approximate heights as it decides the adjustment. When the
// approximations fail the run stops after their message: no adjustment, no file written, the project
// loaded with the pages' values and marked modified.
TEST_F(WizardRun, HeightingOfThePageAndApproximationFailure) {
    const double h = std::tan(CBreskDoc::DmsToRad(1.0)) * 600 + 0.42 * 600 * 600 / 6370000 + 1.5 - 1.5;
    struct Case {
        int file, page;
    } cases[] = {{0, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string path = dir.File(Format("h%d.txt", c.page));
        testutil::WriteGbkText(path, TrigProject(c.file));
        const std::string bytes = testutil::ReadBytes(path);
        ui.boxes.clear();
        profile = bresk::CMemoryProfile();
        Finish(path, [&](CLsqWizardValues& v) {
            EXPECT_EQ(v.m_Scheme.m_LevelorAngle, c.file);
            v.m_Scheme.m_LevelorAngle = c.page;
            v.m_NetName = "高程网";
        });
        doc->OnFileLsqWizard();
        EXPECT_EQ(doc->m_LevelorAngle, c.page);
        EXPECT_EQ(doc->m_NetProperty.m_Name, "高程网");
        if (c.page) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
            EXPECT_EQ(doc->m_ApproxReady, 1);
            EXPECT_NEAR(doc->m_Stations[1].m_H, 100 + h, 1e-6);
            EXPECT_TRUE(doc->HasHeightResult());
            EXPECT_FALSE(doc->IsModified());
            EXPECT_NE(testutil::ReadBytes(path), bytes);
        } else {
            // The section the levelling cannot use named, then the approximation's own message, nothing
            // after it.
            EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                      "第1个测站点：\"A\"的第1个观测值（照准点\"P\"）有距离(或测站数)但高差为空或为0，不参加平差！\n",
                                      "数据不够，至少有一个点无法推算出高程！\n下列点无法由已知点和观测值推算出高程：\nP\n"}));
            EXPECT_EQ(doc->m_ApproxReady, 0);
            EXPECT_FALSE(doc->HasHeightResult());
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(testutil::ReadBytes(path), bytes);
            EXPECT_EQ(Key("obser", "MO"), "<none>");
        }
    }
}

// With 概算: the weather values of the page are millimetres of mercury for the correction and are
// stored as hectopascals and pascals; the custom ellipsoid's axes are the page's.
TEST_F(WizardRun, ReductionsUseThePagesUnitsAndAxes) {
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, PlaneProject());
    // A sphere: the latitude of a point on the central meridian is its northing over the radius.
    const double R = 6371000;
    Finish(path, [&](CLsqWizardValues& v) {
        v.m_Budgetary = 1;
        v.m_CenterCure = 0;
        v.m_GaoSiCure = 1;
        v.m_IncludeY = 1;
        v.m_HeightDie = 1000;
        v.m_CoorSys = 3;
        v.m_LR = R;
        v.m_SR = R;
        v.m_WeatherDie = 1;
        v.m_WaveR = 0.91;
        v.m_AriPressure = 700;
        v.m_Temperature = 20;
        v.m_Humidity = 0;
        v.m_AriPressure0 = 760;
        v.m_Temperature0 = 20;
        v.m_Humidity0 = 0;
    });
    doc->OnFileLsqWizard();
    EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    EXPECT_NEAR(doc->m_Stations[0].m_B, kA.x / R, 1e-9);
    EXPECT_EQ(g_LR, R);
    EXPECT_EQ(g_SR, R);
    EXPECT_EQ(Key("BudgetarySetting", "LR"), "6371000.00000");
    EXPECT_EQ(Key("BudgetarySetting", "CoorSys"), "3");
    EXPECT_EQ(Key("BudgetarySetting", "AriPressure"), Format("%.3f", 700 * 1.3328));
    EXPECT_EQ(Key("BudgetarySetting", "AriPressure0"), Format("%.3f", 760 * 1.3328));
    EXPECT_EQ(Key("BudgetarySetting", "Humidity"), "0.000");
    // The distance A-B: to the reduction height and onto the projection plane with the mean radius of the
    // reductions (400 m east of the central meridian on average), then n′ − n = (ng − 1)/(1 + αT)·60/760
    // with the pressures in mmHg.
    const double G = std::pow(std::cos((kA.x + kB.x) / 2 / R), 2);
    const double Rm = 6399698.902 - G * (43124.531 - G * (290.596 - G * (1.958 - 0.013 * G)));
    const double ng1 = (2876.04 + 48.864 / (0.91 * 0.91) + 0.68 / std::pow(0.91, 4)) * 1e-7;
    const double scale = ng1 / (1 + 20 / 273.16) * 60 / 760;
    const double factor = (1 - 1000 / Rm + 1000 * 1000 / (Rm * Rm)) * (1 + 400.0 * 400 / (2 * Rm * Rm)) * (1 + scale);
    const CObservation& ab = doc->m_Stations[0].m_Obs[0];
    ASSERT_EQ(ab.m_Target, "B");
    EXPECT_NEAR(ab.m_RedDistance / ab.m_Distance, factor, 1e-11);
}

// Values of the pages that the run cannot use are refused before anything changes.
TEST_F(WizardRun, UnusableValuesAreRefused) {
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, PlaneProject());
    struct Case {
        const char* what;
        std::function<void(CLsqWizardValues&)> change;
        std::string message;
    } cases[] = {
        {"b > a", [](CLsqWizardValues& v) { v.m_CoorSys = 3, v.m_LR = 6356755, v.m_SR = 6378140; }, kEllipsoidErrorText},
        {"b <= 0", [](CLsqWizardValues& v) { v.m_CoorSys = 3, v.m_LR = 6378140, v.m_SR = 0; }, kEllipsoidErrorText},
        {"no wavelength", [](CLsqWizardValues& v) { v.m_WeatherDie = 1, v.m_WaveR = 0; }, kMeteoErrorText},
        {"below absolute zero", [](CLsqWizardValues& v) { v.m_WeatherDie = 1, v.m_Temperature0 = -300; },
         kMeteoErrorText},
        {"a remark of two lines",
         [](CLsqWizardValues& v) { v.m_Remark = "a\nb"; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        Finish(path, [&](CLsqWizardValues& v) {
            v.m_Budgetary = 1;
            v.m_GaoSiCure = 1;
            c.change(v);
        });
        doc->OnFileLsqWizard();
        ASSERT_EQ(ui.boxes.size(), 1u);
        if (!c.message.empty()) EXPECT_EQ(ui.boxes[0].text, c.message);
        else EXPECT_EQ(ui.boxes[0].text.rfind("备注：", 0), 0u) << ui.boxes[0].text;
        EXPECT_TRUE(doc->m_Stations.empty());
        EXPECT_EQ(Key("BudgetarySetting", "CoorSys"), "<none>");
    }
    // Axes that no chosen reduction uses are not judged.
    ui.boxes.clear();
    Finish(path, [](CLsqWizardValues& v) { v.m_CoorSys = 3, v.m_LR = 1, v.m_SR = 2, v.m_WaveR = 0; });
    doc->OnFileLsqWizard();
    EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(doc->m_Stations.size(), 3u);
}

// The wizard writes back what the file holds beside the project; a file whose reading left a line out is
// rewritten only when the user says so, after a question naming the line.
TEST_F(WizardRun, ItAsksBeforeItRewritesAFileThatWouldLoseALine) {
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, PlaneProject() + "Q,A,1\n[Survey]\n仪器:全站仪\n");
    const std::string before = testutil::ReadBytes(path);
    const int lostLine = 18;  // "Q,A,1": no point Q
    Finish(path);
    ui.answers = {MsgResult::No};
    doc->OnFileLsqWizard();
    ASSERT_EQ(ui.boxes.size(), 2u);  // what the reading found, then the question
    EXPECT_NE(ui.boxes[0].text.find(Format("第 %d 行：测站“Q”不是此前列出的点", lostLine)), std::string::npos);
    EXPECT_EQ(ui.boxes[1].buttons, MsgButtons::YesNo);
    EXPECT_NE(ui.boxes[1].text.find(Format("（第 %d 行，打开时已列出）", lostLine)), std::string::npos);
    EXPECT_TRUE(doc->HasPlaneResult());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(testutil::ReadBytes(path), before);

    ui.boxes.clear();
    ui.answers = {MsgResult::Yes};
    doc->OnFileLsqWizard();
    EXPECT_FALSE(doc->IsModified());
    const std::string after = bresk::GbkToUtf8(testutil::ReadBytes(path));
    EXPECT_EQ(after.find("Q,A"), std::string::npos);
    EXPECT_NE(after.find("\r\n\r\n[Survey]\r\n仪器:全站仪\r\n"), std::string::npos) << after;

    // A file read whole is written back without a question, its extra section with it.
    ui.boxes.clear();
    doc->OnFileLsqWizard();
    for (const auto& box : ui.boxes) EXPECT_NE(box.buttons, MsgButtons::YesNo) << box.text;
    EXPECT_NE(bresk::GbkToUtf8(testutil::ReadBytes(path)).find("[Survey]\r\n仪器:全站仪\r\n"), std::string::npos);
}
