// The coordinate direct and inverse dialog: the two modes through their fields, the echoed names,
// fields without a number, 提取坐标 and 写入坐标.
#include "CalcFixture.h"
#include "CoordDirectInverseDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Dlg = CCoordDirectInverseDlg;

void SetValues(Dlg& dlg, const char* v1, const char* v2, const char* v3, const char* v4) {
    dlg.Edit(Dlg::kValue1)->setText(QString::fromUtf8(v1));
    dlg.Edit(Dlg::kValue2)->setText(QString::fromUtf8(v2));
    dlg.Edit(Dlg::kValue3)->setText(QString::fromUtf8(v3));
    dlg.Edit(Dlg::kValue4)->setText(QString::fromUtf8(v4));
}

void Click(Dlg& dlg, int id) { static_cast<QAbstractButton*>(dlg.Control(id))->click(); }

std::string Text(const Dlg& dlg, int id) { return dlg.Text(id).toStdString(); }

}  // namespace

using DirectInverseDialog = CalcTest;

TEST_F(DirectInverseDialog, BothModesThroughTheirFields) {
    struct Case {
        bool coord;
        const char* v[4];
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {true, {"1000", "2000", "90.0000", "100"}, "1000.0000", "2100.0000"},
        {false, {"0", "0", "0", "100"}, "90.000000", "100.0000"},
        {false, {"0", "0", "-100", "0"}, "180.000000", "100.0000"},
        {false, {"0", "0", "100", "0"}, "360.000000", "100.0000"},  // due north, as every azimuth shows
    };
    Dlg dlg;
    for (const Case& c : cases) {
        Click(dlg, c.coord ? Dlg::kModeCoord : Dlg::kModeAzimuth);
        SetValues(dlg, c.v[0], c.v[1], c.v[2], c.v[3]);
        Click(dlg, Dlg::kCompute);
        EXPECT_EQ(Text(dlg, Dlg::kResult1), c.first);
        EXPECT_EQ(Text(dlg, Dlg::kResult2), c.second);
    }
    EXPECT_TRUE(ui.boxes.empty());
    // The labels follow the mode.
    EXPECT_EQ(Text(dlg, Dlg::kLabelXB), "X值");
    EXPECT_EQ(Text(dlg, Dlg::kLabelResult1), "方位角");
    EXPECT_TRUE(dlg.Edit(Dlg::kNameB)->isEnabled());
    EXPECT_FALSE(dlg.Edit(Dlg::kTargetName)->isEnabled());
    Click(dlg, Dlg::kModeCoord);
    EXPECT_EQ(Text(dlg, Dlg::kLabelXB), "方位角");
    EXPECT_EQ(Text(dlg, Dlg::kLabelYB), "距离");
    EXPECT_EQ(Text(dlg, Dlg::kLabelResult2), "Y值");
    EXPECT_FALSE(dlg.Edit(Dlg::kNameB)->isEnabled());
}

// A field means one thing in one mode: switching the mode either way empties the results, puts the fields
// that hold the azimuth and distance in one mode and B's X and Y in the other back to 0 as the dialog
// opens, and empties the second name and the target name (an echo in one mode, typed in the other);
// A's name, X and Y stay. Choosing the mode already shown leaves every field.
TEST_F(DirectInverseDialog, SwitchingTheModeStartsAgainWhatChangesMeaning) {
    const struct {
        int mode, otherMode;
        const char* values[4];
        const char* name;        // typed into the name field the mode takes: the target, or B
        const char* first;       // the first result, as computed
        const char* otherLabel;  // the first result's label in the other mode
    } cases[] = {
        {Dlg::kModeCoord, Dlg::kModeAzimuth, {"1000", "2000", "45.0000", "100"}, "N7", "1070.7107", "方位角"},
        {Dlg::kModeAzimuth, Dlg::kModeCoord, {"1000", "2000", "1000", "2100"}, "K2", "90.000000", "X值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Dlg dlg;
        Click(dlg, c.mode);
        SetValues(dlg, c.values[0], c.values[1], c.values[2], c.values[3]);
        QTest::keyClicks(dlg.Edit(Dlg::kNameA), QStringLiteral("K1"));
        QTest::keyClicks(dlg.Edit(c.mode == Dlg::kModeCoord ? Dlg::kTargetName : Dlg::kNameB), QString::fromUtf8(c.name));
        Click(dlg, Dlg::kCompute);
        const std::vector<std::string> shown = {Text(dlg, Dlg::kValue3), Text(dlg, Dlg::kValue4), Text(dlg, Dlg::kNameB),
                                                Text(dlg, Dlg::kTargetName)};
        Click(dlg, c.mode);
        EXPECT_EQ(Text(dlg, Dlg::kResult1), c.first);
        EXPECT_EQ((std::vector<std::string>{Text(dlg, Dlg::kValue3), Text(dlg, Dlg::kValue4), Text(dlg, Dlg::kNameB),
                                            Text(dlg, Dlg::kTargetName)}),
                  shown);
        Click(dlg, c.otherMode);
        EXPECT_EQ(Text(dlg, Dlg::kLabelResult1), c.otherLabel);
        EXPECT_EQ(Text(dlg, Dlg::kResult1), "");
        EXPECT_EQ(Text(dlg, Dlg::kResult2), "");
        EXPECT_EQ(Text(dlg, Dlg::kValue3), "0");
        EXPECT_EQ(Text(dlg, Dlg::kValue4), "0");
        EXPECT_EQ(Text(dlg, Dlg::kNameB), "");
        EXPECT_EQ(Text(dlg, Dlg::kTargetName), "");
        EXPECT_EQ(Text(dlg, Dlg::kNameA), "K1");
        EXPECT_EQ(Text(dlg, Dlg::kValue1), c.values[0]);
        EXPECT_EQ(Text(dlg, Dlg::kValue2), c.values[1]);
        // The new mode works from there: names echo, and 计算 takes the fields as they now stand.
        ASSERT_TRUE(dlg.UpdateData());
        EXPECT_EQ(dlg.m_Value3, 0);
        EXPECT_EQ(dlg.m_Value4, 0);
        EXPECT_TRUE(dlg.m_NameB.isEmpty());
        EXPECT_TRUE(dlg.m_TargetName.isEmpty());
        QTest::keyClicks(dlg.Edit(c.otherMode == Dlg::kModeCoord ? Dlg::kTargetName : Dlg::kNameB), QStringLiteral("P9"));
        EXPECT_EQ(Text(dlg, c.otherMode == Dlg::kModeCoord ? Dlg::kNameB : Dlg::kTargetName), "K1->P9");
        EXPECT_TRUE(ui.boxes.empty());
    }
}

// Typed names are echoed into the disabled field; a value field holding no number stays quiet until a
// button reads it.
TEST_F(DirectInverseDialog, NamesAreEchoedWithoutReadingTheValues) {
    Dlg dlg;
    dlg.Edit(Dlg::kValue3)->setText(QStringLiteral("12a"));
    QTest::keyClicks(dlg.Edit(Dlg::kNameA), QStringLiteral("K1"));
    QTest::keyClicks(dlg.Edit(Dlg::kTargetName), QStringLiteral("N7"));
    EXPECT_EQ(Text(dlg, Dlg::kNameB), "K1->N7");
    Click(dlg, Dlg::kModeAzimuth);
    dlg.Edit(Dlg::kNameB)->clear();
    QTest::keyClicks(dlg.Edit(Dlg::kNameB), QStringLiteral("K2"));
    EXPECT_EQ(Text(dlg, Dlg::kTargetName), "K1->K2");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DirectInverseDialog, AFieldWithoutANumberStopsEveryButton) {
    for (const char* bad : {"", "12a", "nan"}) {
        Dlg dlg;
        SetValues(dlg, "1000", "2000", bad, "100");
        dlg.Edit(Dlg::kTargetName)->setText(QStringLiteral("K2"));
        dlg.Edit(Dlg::kNameA)->setText(QStringLiteral("K1"));
        for (int button : {Dlg::kCompute, Dlg::kFetchCoord, Dlg::kWriteCoord}) {
            ui.boxes.clear();
            Click(dlg, button);
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{"请键入一个数。"}) << bad << " " << button;
        }
        EXPECT_EQ(Text(dlg, Dlg::kResult1), "");
        EXPECT_EQ(Text(dlg, Dlg::kValue1), "1000") << "nothing fetched";
        EXPECT_EQ(doc.m_Stations[1].m_X, 3400.12345) << "nothing written";
        EXPECT_FALSE(doc.IsModified());
    }
}

// The azimuth of 反算坐标 is ddd.mmss: minutes or seconds of 60 are refused by every button that computes
// (45.6000 is not 46°); in 反算方位角 the same field is B's X and takes any number.
TEST_F(DirectInverseDialog, AnAzimuthWithSixtyMinutesOrSecondsIsRefused) {
    for (const char* bad : {"45.6000", "30.0060", "359.60"}) {
        Dlg dlg;
        dlg.Edit(Dlg::kTargetName)->setText(QStringLiteral("K2"));
        SetValues(dlg, "1000", "2000", bad, "100");
        for (int button : {Dlg::kCompute, Dlg::kWriteCoord}) {
            ui.boxes.clear();
            Click(dlg, button);
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{std::string("方位角“") + bad +
                                                           "”不是有效的角度（度.分秒，分和秒都须小于60），请改正后再计算。"})
                << bad;
        }
        EXPECT_EQ(Text(dlg, Dlg::kResult1), "");
        EXPECT_EQ(doc.m_Stations[1].m_X, 3400.12345) << "nothing written";
        Click(dlg, Dlg::kModeAzimuth);
        ui.boxes.clear();
        Click(dlg, Dlg::kCompute);
        EXPECT_TRUE(ui.boxes.empty()) << bad;
    }
    Dlg dlg;
    SetValues(dlg, "1000", "2000", "45.5959", "100");
    Click(dlg, Dlg::kCompute);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Text(dlg, Dlg::kResult1), "1069.4662");
    EXPECT_EQ(Text(dlg, Dlg::kResult2), "2071.9336");
}

TEST_F(DirectInverseDialog, FetchTakesTheLastPointOfEachName) {
    AddPoint("K1", 3100.00004, 5100.00006);  // a second K1: the last one wins
    Dlg dlg;
    Click(dlg, Dlg::kModeAzimuth);
    dlg.Edit(Dlg::kNameA)->setText(QStringLiteral("K1"));
    dlg.Edit(Dlg::kNameB)->setText(QStringLiteral("K2"));
    Click(dlg, Dlg::kFetchCoord);
    EXPECT_EQ(Text(dlg, Dlg::kValue1), "3100.0000");
    EXPECT_EQ(Text(dlg, Dlg::kValue2), "5100.0001");
    EXPECT_EQ(Text(dlg, Dlg::kValue3), "3400.1235");
    EXPECT_EQ(Text(dlg, Dlg::kValue4), "5900.5000");
    // In 反算坐标 the azimuth and distance are not replaced by B's coordinates.
    Click(dlg, Dlg::kModeCoord);
    SetValues(dlg, "0", "0", "45.0000", "10");
    Click(dlg, Dlg::kFetchCoord);
    EXPECT_EQ(Text(dlg, Dlg::kValue1), "3100.0000");
    EXPECT_EQ(Text(dlg, Dlg::kValue3), "45.0000");
}

// 写入坐标 writes what the fields give now: inputs edited after 计算 are computed again first.
TEST_F(DirectInverseDialog, WriteComputesAgainAndIsAnEditOfTheProject) {
    doc.m_Stations[1].m_H = 55.5;
    doc.m_ApproxReady = 1;
    Dlg dlg;
    dlg.Edit(Dlg::kNameA)->setText(QStringLiteral("K1"));
    dlg.Edit(Dlg::kTargetName)->setText(QStringLiteral("K2"));
    SetValues(dlg, "1000", "2000", "90.0000", "100");
    Click(dlg, Dlg::kCompute);
    ASSERT_EQ(Text(dlg, Dlg::kResult2), "2100.0000");
    dlg.Edit(Dlg::kValue4)->setText(QStringLiteral("250.25"));  // edited, 计算 not pressed again
    Click(dlg, Dlg::kWriteCoord);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Text(dlg, Dlg::kResult2), "2250.2500");
    const CStation& k2 = doc.m_Stations[1];
    EXPECT_EQ(k2.m_X, 1000.0);
    EXPECT_EQ(k2.m_Y, 2250.25);
    EXPECT_EQ(k2.m_Type, 10);
    EXPECT_EQ(k2.m_H, 55.5);
    EXPECT_EQ(ui.cells[std::make_pair(1, 3)], "1000.0000");
    EXPECT_EQ(ui.cells[std::make_pair(1, 4)], "2250.2500");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_ApproxReady, 0);
}

TEST_F(DirectInverseDialog, WriteRefusesUnknownAndUnfitNamesAndTheAzimuthMode) {
    struct Case {
        const char* name;
        bool azimuthMode;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"K9", false, {"找不到点K9，写入坐标失败"}},
        {"", false, {"找不到点，写入坐标失败"}},
        {"K2,", false, {"名称中不能含有逗号“,”！"}},
        {"K2", true, {}},  // 反算方位角 computes no point to write
    };
    for (const Case& c : cases) {
        ui.boxes.clear();
        Dlg dlg;
        SetValues(dlg, "1000", "2000", "90.0000", "100");
        dlg.Edit(Dlg::kTargetName)->setText(QString::fromUtf8(c.name));
        if (c.azimuthMode) Click(dlg, Dlg::kModeAzimuth);
        Click(dlg, Dlg::kWriteCoord);
        EXPECT_EQ(ui.Texts(), c.messages) << c.name;
        EXPECT_EQ(doc.m_Stations[1].m_X, 3400.12345);
        EXPECT_TRUE(ui.cells.empty());
        EXPECT_FALSE(doc.IsModified());
    }
}
