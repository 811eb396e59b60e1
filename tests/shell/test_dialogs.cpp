// The settings and result dialogs driven without exec(): the scheme dialog's handlers and checks, the
// project header, the shape figures, the point search, the precision chart and the drawing settings;
// each grabbed to PNG (BRESK_GRAB_DIR) and checked for clipped texts.
#include "ColorPicker.h"
#include "Graph.h"
#include "ModalRunner.h"
#include "NetDrawingPropDlg.h"
#include "NetFixture.h"
#include "PrecisionStatDlg.h"
#include "RecordingUi.h"
#include "TextFit.h"
#include "breskDoc.h"
#include "dialogFind.h"
#include "dialogNetProp.h"
#include "dialogScheme.h"
#include "dialogShape.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using netfix::Obs;
using netfix::Point;

namespace {

// Looks at a shown dialog: every text shows whole (TextFit.h); with BRESK_GRAB_DIR set the dialog is
// saved there as a PNG.
void LookAt(QDialog& d, const char* file) {
    // ShowAndCheck returns the texts that do not fit; on failure they are listed one per line
    // under the file name.
    const QStringList misfits = textfit::ShowAndCheck(d, QString::fromUtf8(file));
    EXPECT_TRUE(misfits.isEmpty()) << file << ":\n" << misfits.join(QLatin1Char('\n')).toStdString();
}

// A user's choice in a list: the selection changes and the list reports it.
void Choose(QWidget* combo, int index) {
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices;
    // emitting it by hand runs the handlers that react to the user.
    auto* c = qobject_cast<QComboBox*>(combo);
    // An ASSERT in a void function returns early, so a non-combo id stops here rather than
    // crashing below.
    ASSERT_NE(c, nullptr);
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// Casting helpers give null when the control is of another kind.
QLineEdit* Edit(QWidget* w) { return qobject_cast<QLineEdit*>(w); }
QAbstractButton* Button(QWidget* w) { return qobject_cast<QAbstractButton*>(w); }
// Casts without a check, so it must be given a combo box.
int Selected(QWidget* combo) { return qobject_cast<QComboBox*>(combo)->currentIndex(); }

// Each value differs from what 默认 sets, so a reset or a lost field shows. Same compares doubles
// exactly, so the dialog must show and read m_MS without losing a digit.
CCalcScheme Sample() {
    CCalcScheme s;
    s.m_MR = 3.5;
    s.m_MS = 1.0000000000000002;  // needs 17 digits
    s.m_MO = 1.8;
    s.m_Mothed = 0;
    s.m_Level = 4;
    s.m_Level1 = 1;
    s.m_Degree = 3;
    s.m_Limit = 3;
    s.m_LevelorAngle = 0;
    s.m_MothedLevel = 1;
    s.m_DisError = 7.25;
    s.m_DisMethod = 2;
    s.m_LevelMethod = 1;
    s.m_HeightLimitCoef = 12;
    s.m_PetLimitErr = 0;
    return s;
}

// Exact equality on every field, doubles included: any rounding on the way through the dialog
// fails.
bool Same(const CCalcScheme& a, const CCalcScheme& b) {
    return a.m_MR == b.m_MR && a.m_MS == b.m_MS && a.m_MO == b.m_MO && a.m_Mothed == b.m_Mothed &&
           a.m_Level == b.m_Level && a.m_Level1 == b.m_Level1 && a.m_Degree == b.m_Degree && a.m_Limit == b.m_Limit &&
           a.m_LevelorAngle == b.m_LevelorAngle && a.m_MothedLevel == b.m_MothedLevel &&
           a.m_DisError == b.m_DisError && a.m_DisMethod == b.m_DisMethod && a.m_LevelMethod == b.m_LevelMethod &&
           a.m_HeightLimitCoef == b.m_HeightLimitCoef && a.m_PetLimitErr == b.m_PetLimitErr;
}

// A scheme dialog opened on the sample.
struct SchemeDlg {
    // Sets the scheme before OnInitDialog, which fills the controls from it; the call operator
    // looks a control up by id.
    CCalcSchemeDlg d;
    explicit SchemeDlg(const CCalcScheme& s = Sample()) {
        d.SetScheme(s);
        d.OnInitDialog();
    }
    QWidget* operator()(int id) { return d.Control(id); }
};

}  // namespace

// ---- 计算方案 ----

TEST(CalcSchemeDlg, TheSchemePassesThroughUnchangedAndIsShown) {
    SchemeDlg s;
    EXPECT_EQ(s.d.windowTitle(), "计算方案");
    // 1004 shows m_Level 4, 1007 m_Level1 1, 1005 m_DisMethod 2 and 1006 m_LevelMethod 1.
    EXPECT_EQ(Selected(s(1004)), 4);
    EXPECT_EQ(Selected(s(1007)), 1);
    EXPECT_EQ(Selected(s(1005)), 2);
    EXPECT_EQ(Selected(s(1006)), 1);
    EXPECT_EQ(Edit(s(1009))->text(), "3.5");
    EXPECT_EQ(Edit(s(1096))->text(), "12");
    EXPECT_TRUE(Button(s(1011))->isChecked());
    EXPECT_TRUE(Button(s(1123))->isChecked());
    ASSERT_TRUE(s.d.OnOK());
    EXPECT_EQ(s.d.result(), QDialog::Accepted);
    // After OK the scheme equals the sample exactly, including the 17-digit m_MS.
    EXPECT_TRUE(Same(s.d.Scheme(), Sample()));
    LookAt(s.d, "calc-scheme.png");
}

TEST(CalcSchemeDlg, PlaneGradeSetsTheAprioriError) {
    // Grades 0 to 5 give these a-priori errors; grade 6, 自定义, keeps whatever is there, here the
    // sample's 1.8.
    const double mo[] = {0.5, 1.5, 2.5, 5.0, 8.0, 12.0};
    for (int grade = 0; grade < 7; ++grade) {
        SchemeDlg s;
        Choose(s(1004), grade);
        const double expected = grade < 6 ? mo[grade] : 1.8;  // 自定义 keeps it
        EXPECT_EQ(s.d.m_Level, grade);
        // Exact double compare: the grade sets the value itself rather than computing it.
        EXPECT_EQ(s.d.m_MO, expected) << grade;
        ASSERT_TRUE(s.d.OnOK());
        EXPECT_EQ(s.d.Scheme().m_MO, expected) << grade;
        EXPECT_EQ(s.d.Scheme().m_Level, grade);
    }
}

TEST(CalcSchemeDlg, AGradeChangeKeepsWhatWasTyped) {
    SchemeDlg s;
    // 1009 is m_MR, 1046 the tolerance multiple m_Limit and 1002 the a-priori error m_MO.
    Edit(s(1009))->setText("7.5");
    Edit(s(1046))->setText("4");
    Edit(s(1002))->setText("3.3");
    Choose(s(1004), 6);  // 自定义: the typed a-priori error stays too
    // A grade change first takes the typed values into the members, so 7.5 and 4 are held without
    // any OK.
    EXPECT_EQ(s.d.m_MR, 7.5);
    EXPECT_EQ(s.d.m_Limit, 4);
    EXPECT_EQ(Edit(s(1009))->text(), "7.5");
    EXPECT_EQ(Edit(s(1002))->text(), "3.3");
    Choose(s(1007), 3);
    Choose(s(1005), 0);
    s.d.OnDefaults();  // takes the fields it does not reset
    Edit(s(1114))->setText("abc");  // typed after: kept as typed, refused on OK
    // Grade 1 sets the a-priori error but must leave the typed 1114 text alone.
    Choose(s(1004), 1);
    EXPECT_EQ(Edit(s(1114))->text(), "abc");
    EXPECT_FALSE(s.d.OnOK());
    // The refusal names the field whose text is not a number.
    EXPECT_TRUE(s.d.LastError().contains("边长中误差(mm)"));
    Edit(s(1114))->setText("2");
    ASSERT_TRUE(s.d.OnOK());
    EXPECT_EQ(s.d.m_DisError, 2);
    EXPECT_EQ(s.d.m_Level, 1);
    // 1.5 is grade 1's value from the table above, replacing the typed 3.3.
    EXPECT_EQ(s.d.m_MO, 1.5);
}

TEST(CalcSchemeDlg, LevellingGradeSetsTheCoefficientUnlessFixed) {
    // Levelling grades 0 to 3 write these coefficients into 1096.
    const int coef[] = {4, 12, 20, 35};
    for (int grade = 0; grade < 4; ++grade) {
        SchemeDlg s;
        Choose(s(1007), grade);
        EXPECT_EQ(Edit(s(1096))->text(), QString::number(coef[grade]));
        ASSERT_TRUE(s.d.OnOK());
        EXPECT_EQ(s.d.Scheme().m_Level1, grade);
        EXPECT_EQ(s.d.Scheme().m_HeightLimitCoef, coef[grade]);
    }
    // 固定: the picture goes, and neither the grade nor the fixed tolerance follows the list.
    SchemeDlg s;
    s.d.show();
    EXPECT_TRUE(s(1104)->isVisible());
    Edit(s(1096))->setText("30");
    // 1156 turns on the fixed tolerance.
    Button(s(1156))->click();
    EXPECT_FALSE(s(1104)->isVisible());
    Choose(s(1007), 3);
    // The handler puts the selection back to 1, so a fixed tolerance keeps its grade.
    EXPECT_EQ(Selected(s(1007)), 1);
    EXPECT_EQ(Edit(s(1096))->text(), "30");
    ASSERT_TRUE(s.d.OnOK());
    EXPECT_EQ(s.d.Scheme().m_Level1, 1);
    EXPECT_EQ(s.d.Scheme().m_HeightLimitCoef, 30);
    // m_PetLimitErr 1 records the fixed tolerance.
    EXPECT_EQ(s.d.Scheme().m_PetLimitErr, 1);
    // Opened fixed: the picture is hidden from the start; unchecking shows it.
    CCalcScheme fixed = Sample();
    fixed.m_PetLimitErr = 1;
    SchemeDlg f(fixed);
    f.d.show();
    EXPECT_FALSE(f(1104)->isVisible());
    Button(f(1156))->click();
    EXPECT_TRUE(f(1104)->isVisible());
}

TEST(CalcSchemeDlg, DistanceWeightingEnablesItsFieldsAndResetsTheSideError) {
    struct Case {
        int method;
        bool ms, mr, side;
    } const cases[] = {{0, true, true, false}, {1, false, false, false}, {2, false, false, true}};
    for (const Case& c : cases) {
        // As the dialog opens.
        CCalcScheme opened = Sample();
        opened.m_DisMethod = c.method;
        SchemeDlg o(opened);
        EXPECT_EQ(o(1008)->isEnabled(), c.ms) << c.method;
        EXPECT_EQ(o(1009)->isEnabled(), c.mr) << c.method;
        EXPECT_EQ(o(1114)->isEnabled(), c.side) << c.method;
        // As the user chooses.
        SchemeDlg s;
        Choose(s(1005), c.method);
        EXPECT_EQ(s(1008)->isEnabled(), c.ms) << c.method;
        EXPECT_EQ(s(1009)->isEnabled(), c.mr) << c.method;
        EXPECT_EQ(s(1114)->isEnabled(), c.side) << c.method;
        // Choosing a method resets the side error to 0, even method 2 chosen again over the
        // sample's 2 with 7.25.
        EXPECT_EQ(Edit(s(1114))->text(), "0");
        ASSERT_TRUE(s.d.OnOK());
        EXPECT_EQ(s.d.Scheme().m_DisMethod, c.method);
        EXPECT_EQ(s.d.Scheme().m_DisError, 0);
    }
}

TEST(CalcSchemeDlg, TrigonometricHeightingWeightsByDistance) {
    SchemeDlg s;
    // 1125 picks trigonometric heighting, which sets the weighting to 0 and disables its list;
    // 1124 goes back and enables it.
    Button(s(1125))->click();
    EXPECT_EQ(Selected(s(1006)), 0);
    EXPECT_EQ(s.d.m_LevelMethod, 0);
    EXPECT_FALSE(s(1006)->isEnabled());
    Button(s(1124))->click();
    EXPECT_TRUE(s(1006)->isEnabled());
    Choose(s(1006), 1);
    EXPECT_EQ(s.d.m_LevelMethod, 1);
    // Switching to trigonometric again resets the weighting chosen as 1 back to 0.
    Button(s(1125))->click();
    ASSERT_TRUE(s.d.OnOK());
    EXPECT_EQ(s.d.Scheme().m_LevelorAngle, 1);
    EXPECT_EQ(s.d.Scheme().m_LevelMethod, 0);
    // Opened with trigonometric heighting, the weighting is fixed too.
    CCalcScheme trig = Sample();
    trig.m_LevelorAngle = 1;
    trig.m_LevelMethod = 0;
    SchemeDlg t(trig);
    // Opened with trigonometric heighting, the weighting list starts disabled.
    EXPECT_FALSE(t(1006)->isEnabled());
}

TEST(CalcSchemeDlg, DefaultsResetTheSchemeButKeepTwoWaySideErrorAndCoefficient) {
    CCalcScheme s0 = Sample();
    s0.m_PetLimitErr = 1;
    SchemeDlg s(s0);
    // Trigonometric heighting is chosen first so that 默认 (1047) is seen to switch back to
    // levelling.
    Button(s(1125))->click();
    Button(s(1047))->click();
    EXPECT_EQ(Selected(s(1004)), 2);
    EXPECT_EQ(Selected(s(1007)), 2);
    EXPECT_EQ(Selected(s(1005)), 0);
    EXPECT_EQ(Selected(s(1006)), 0);
    EXPECT_TRUE(s(1008)->isEnabled());
    EXPECT_TRUE(s(1009)->isEnabled());
    EXPECT_FALSE(s(1114)->isEnabled());
    // Back on levelling, the weighting list is enabled again.
    EXPECT_TRUE(s(1006)->isEnabled());
    ASSERT_TRUE(s.d.OnOK());
    const CCalcScheme r = s.d.Scheme();
    EXPECT_EQ(r.m_Level, 2);
    EXPECT_EQ(r.m_Level1, 2);
    EXPECT_EQ(r.m_DisMethod, 0);
    EXPECT_EQ(r.m_LevelMethod, 0);
    EXPECT_EQ(r.m_MR, 5.0);
    EXPECT_EQ(r.m_MS, 5.0);
    EXPECT_EQ(r.m_MO, 2.5);
    EXPECT_EQ(r.m_Mothed, 1);
    EXPECT_EQ(r.m_Degree, 1);
    EXPECT_EQ(r.m_Limit, 2);
    EXPECT_EQ(r.m_LevelorAngle, 0);
    // Untouched by 默认.
    EXPECT_EQ(r.m_MothedLevel, 1);
    EXPECT_EQ(r.m_DisError, 7.25);
    EXPECT_EQ(r.m_HeightLimitCoef, 12);
    EXPECT_EQ(r.m_PetLimitErr, 1);
}

TEST(CalcSchemeDlg, OkRefusesAToleranceMultipleOutsideOneToFiveAndNonNumbers) {
    struct Case {
        int field;
        const char* text;
        const char* named;  // nullptr: accepted
    } const cases[] = {
        {1046, "0", "角度闭合差限差倍数"}, {1046, "6", "角度闭合差限差倍数"}, {1046, "2.5", "角度闭合差限差倍数"},
        {1046, "", "角度闭合差限差倍数"},  {1046, "1", nullptr},              {1046, "5", nullptr},
        {1009, "3,5", "测距仪比例误差(mm)"}, {1002, "nan", "验前单位权中误差 (s)"}, {1096, "1e3", "高差闭合差"},
        {1008, " 2.0 ", nullptr},
        // No a-priori error is negative, the unit-weight error is more than 0, and none lies beyond what an
        // instrument or survey has.
        {1002, "-1", "验前单位权中误差 (s)"}, {1002, "0", "验前单位权中误差 (s)"}, {1002, "0.1", nullptr},
        {1002, "60", nullptr}, {1002, "60.5", "验前单位权中误差 (s)"},
        {1009, "1e308", "测距仪比例误差(mm)"}, {1009, "-0.5", "测距仪比例误差(mm)"}, {1009, "0", nullptr},
        {1009, "100", nullptr}, {1008, "-1", "测距仪固定误差(mm)"}, {1008, "100", nullptr},
        {1008, "100.5", "测距仪固定误差(mm)"}, {1114, "-2", "边长中误差(mm)"}, {1114, "0", nullptr},
        {1114, "1000", nullptr}, {1114, "1e4", "边长中误差(mm)"},
    };
    // A fresh dialog per case, so one refusal does not carry into the next.
    for (const Case& c : cases) {
        SchemeDlg s;
        Edit(s(c.field))->setText(QString::fromUtf8(c.text));
        const bool ok = s.d.OnOK();
        EXPECT_EQ(ok, c.named == nullptr) << c.field << " '" << c.text << "'";
        if (c.named) {
            EXPECT_NE(s.d.result(), QDialog::Accepted);
            EXPECT_TRUE(s.d.LastError().contains(QString::fromUtf8(c.named))) << s.d.LastError().toStdString();
            // On refusal the returned scheme is still the sample: no field was taken.
            EXPECT_TRUE(Same(s.d.Scheme(), Sample()));  // nothing taken
        }
    }
    SchemeDlg s;
    Edit(s(1046))->setText("9");
    EXPECT_FALSE(s.d.OnOK());
    // Integer fields get the "是 1 到 5 之间的整数" wording; the a-priori error and instrument fields use
    // other wordings, as below.
    EXPECT_EQ(s.d.LastError(), "“角度闭合差限差倍数”必须是 1 到 5 之间的整数，请重新输入！");
    // 1046 is made valid again so that the next refusal is about 1002 alone.
    Edit(s(1046))->setText("2");
    Edit(s(1002))->setText("-1");
    EXPECT_FALSE(s.d.OnOK());
    EXPECT_EQ(s.d.LastError(), "“验前单位权中误差 (s)”必须大于 0，且不大于 60，请重新输入！");
    Edit(s(1002))->setText("2.5");
    Edit(s(1009))->setText("1e308");
    EXPECT_FALSE(s.d.OnOK());
    EXPECT_EQ(s.d.LastError(), "“测距仪比例误差(mm)”必须是 0 到 100 之间的数，请重新输入！");
    // m_MR keeps the sample's 3.5 after the refused 1e308.
    EXPECT_EQ(s.d.m_MR, Sample().m_MR);
}

TEST(CalcSchemeDlg, RunKeepsTheSchemeOnCancel) {
    CCalcScheme s = Sample();
    // The runner changes the grade, then rejects: the caller's scheme must stay as given.
    bresk::SetModalRunner([](QDialog& d) {
        auto& dlg = static_cast<CCalcSchemeDlg&>(d);
        Choose(dlg.Control(1004), 0);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(RunCalcSchemeDlg(s, nullptr));
    EXPECT_TRUE(Same(s, Sample()));
    // Here OK is pressed inside the runner and its result returned, so the change reaches s.
    bresk::SetModalRunner([](QDialog& d) {
        auto& dlg = static_cast<CCalcSchemeDlg&>(d);
        Choose(dlg.Control(1004), 0);
        dlg.OnOK();
        return dlg.result();
    });
    EXPECT_TRUE(RunCalcSchemeDlg(s, nullptr));
    EXPECT_EQ(s.m_Level, 0);
    // Grade 0 gives 0.5, the first entry of the grade table.
    EXPECT_EQ(s.m_MO, 0.5);
    // An empty runner is installed so that later tests do not inherit this one.
    bresk::SetModalRunner({});
}

// ---- 控制网属性 ----

namespace {

CNetProperty Header() {
    CNetProperty p;
    p.m_Name = "城西控制网";
    p.m_Date = 1700000000;  // 2023-11-14 22:13:20 UTC
    p.m_Obser = "王工";
    p.m_Recorder = "李工";
    p.m_Computer = "张工";
    p.m_Software = kSoftwareName;
    // The comma inside the text checks that it comes back whole.
    p.m_Organ = "测绘院, 二队";
    p.m_Remark = "全站仪观测";
    return p;
}

}  // namespace

TEST(NetPropDlg, TheHeaderPassesThroughAndANewDayKeepsItsTime) {
    CNetPropDlg d;
    d.SetProperty(Header());
    d.OnInitDialog();
    EXPECT_EQ(Edit(d.Control(1074))->text(), "城西控制网");
    // 1079 shows the software name and is read-only for the user, being disabled.
    EXPECT_EQ(Edit(d.Control(1079))->text(), "VeyracTolvane2002");
    EXPECT_FALSE(d.Control(1079)->isEnabled());
    ASSERT_TRUE(d.OnOK());
    const CNetProperty p = d.Property();
    EXPECT_EQ(p.m_Date, Header().m_Date);
    EXPECT_EQ(p.m_Organ, "测绘院, 二队");
    EXPECT_EQ(p.m_Remark, "全站仪观测");
    EXPECT_EQ(p.m_Software, kSoftwareName);
    LookAt(d, "net-prop.png");

    // 1075 is the date field; moving it by days keeps the stored time of day.
    auto* date = qobject_cast<QDateEdit*>(d.Control(1075));
    date->setDate(date->date().addDays(3));
    ASSERT_TRUE(d.OnOK());
    // Three days add 3 × 86400 = 259200 seconds to the stored value.
    EXPECT_EQ(d.Property().m_Date, Header().m_Date + 3 * 86400);
}

// A field widens to show the name it holds whole; a short name leaves it at its least width, and an
// endless one makes it no wider than three times that (the rest scrolls in the field).
TEST(NetPropDlg, AFieldWidensToItsNameUpToThreeTimesItsLeastWidth) {
    // The least width is read from a fresh dialog's name field before any name widens it.
    const int least = CNetPropDlg().Control(1074)->minimumWidth();
    struct Case {
        std::string name;
        int width;  // 0: the name's own
    } const cases[] = {{"城西网", least}, {"白云寺至青龙岗四等附合导线", 0}, {std::string(200, 'W'), 3 * least}};
    for (const Case& c : cases) {
        CNetProperty h = Header();
        h.m_Name = c.name;
        CNetPropDlg d;
        d.SetProperty(h);
        d.OnInitDialog();
        QLineEdit* e = Edit(d.Control(1074));
        // The name's own width is its text advance plus 16 pixels.
        const int own = e->fontMetrics().horizontalAdvance(e->text()) + 16;
        EXPECT_EQ(e->minimumWidth(), c.width ? c.width : own) << c.name;
        if (!c.width) {
            // The long name must really exceed the least width, or the middle case would prove
            // nothing.
            EXPECT_GT(own, least);
            LookAt(d, "net-prop-name.png");
        }
    }
}

// A header text longer than a line edit holds by default (32767 characters), as a file may bring it, is
// shown and taken back whole by 确定, in every one-line field; the mirror, a text of 32767, too.
TEST(NetPropDlg, AHeaderTextLongerThanAnEditsDefaultStaysWhole) {
    // 32767 is QLineEdit's default maximum length; 40000 goes past it.
    for (const int length : {32767, 40000}) {
        CNetProperty h = Header();
        // Pointers let one loop fill the five fields, each with its own character repeated length
        // times.
        std::string* fields[] = {&h.m_Name, &h.m_Obser, &h.m_Recorder, &h.m_Computer, &h.m_Organ};
        const char* const characters[] = {"网", "W", "李", "张", "院"};
        for (size_t i = 0; i < std::size(fields); ++i) {
            fields[i]->clear();
            for (int k = 0; k < length; ++k) *fields[i] += characters[i];
        }
        CNetPropDlg d;
        d.SetProperty(h);
        d.OnInitDialog();
        // 网 is one UTF-16 unit, so a whole text has exactly length units; a cut at the default
        // maximum would show here.
        EXPECT_EQ(Edit(d.Control(1074))->text().size(), length);
        ASSERT_TRUE(d.OnOK()) << d.LastError().toStdString();
        const CNetProperty p = d.Property();
        EXPECT_EQ(p.m_Name, h.m_Name) << length;
        EXPECT_EQ(p.m_Obser, h.m_Obser) << length;
        EXPECT_EQ(p.m_Recorder, h.m_Recorder) << length;
        EXPECT_EQ(p.m_Computer, h.m_Computer) << length;
        EXPECT_EQ(p.m_Organ, h.m_Organ) << length;
    }
}

// Tab leaves the remark for 确定 and then 取消, and Shift+Tab comes back, as in every other field: no tab
// is typed into the remark.
TEST(NetPropDlg, TabLeavesTheRemarkForTheButtons) {
    CNetPropDlg d;
    d.SetProperty(Header());
    d.OnInitDialog();
    d.show();
    QApplication::setActiveWindow(&d);
    auto* remark = qobject_cast<QPlainTextEdit*>(d.Control(1113));
    remark->setFocus();
    // The cursor goes to the end so the typed "ok" is appended to the remark.
    remark->moveCursor(QTextCursor::End);
    QTest::keyClicks(remark, QStringLiteral("ok"));
    // Tab moves the focus to 确定 (id 1) instead of typing a tab character.
    QTest::keyClick(remark, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.Control(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.Control(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Two Shift+Tabs go back past 取消 and 确定 to the remark.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), remark);
    ASSERT_TRUE(d.OnOK());
    // Only "ok" was added: no tab character reached the remark.
    EXPECT_EQ(d.Property().m_Remark, "全站仪观测ok");
}

TEST(NetPropDlg, ATextTheProjectFileCannotCarryIsRefusedNamingTheField) {
    struct Case {
        int id;
        const char* text;
        const char* message;
    } const cases[] = {
        {1113, "第一行\n第二行", "备注：文字中不能含有换行符！"},
        {1074, "网\x01名", "网名：文字中不能含有控制字符！"},
        {1076, "José 😀", "观测人：文字中含有GBK编码不能表示的字符“😀”！"},
    };
    for (const Case& c : cases) {
        CNetPropDlg d;
        d.SetProperty(Header());
        d.OnInitDialog();
        // The field is a line edit or a plain text edit; the cast picks how to set its text.
        if (auto* e = Edit(d.Control(c.id))) e->setText(QString::fromUtf8(c.text));
        else qobject_cast<QPlainTextEdit*>(d.Control(c.id))->setPlainText(QString::fromUtf8(c.text));
        // Changing 1078 as well lets the test show that a refusal takes no field, since m_Computer
        // stays 张工.
        Edit(d.Control(1078))->setText("赵工");
        EXPECT_FALSE(d.OnOK()) << c.id;
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.LastError().toStdString(), c.message);
        EXPECT_EQ(d.m_Computer, "张工");  // nothing taken
    }
}

// ---- 网形分析 ----

TEST(NetShapeAnalysisDlg, ShowsTheFiguresAtOpen) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 0, 100, 0), Point("C", 0, 0, 100)};
    doc.m_Stations[0].m_Obs = {Obs("C", 0, 100), Obs("B", 90.0000, 100)};
    doc.m_Stations[1].m_Obs = {Obs("A", 0, 100), Obs("C", 45.0000, 141.4214)};
    doc.m_Stations[2].m_Obs = {Obs("B", 0, 141.4214), Obs("A", 45.0000, 100)};
    doc.CountPoints();
    CNetShapeAnalysisDlg d(doc);
    EXPECT_EQ(d.windowTitle(), "网形分析");
    EXPECT_TRUE(d.OnInitDialog());
    // 682.8428 is the sum of the six distances observed (four of 100 and two of 141.4214) and
    // 113.807 that sum over six. 100 and 141.4214 are the shortest and longest, and 45 and 90 the
    // smallest and largest direction differences at a station.
    const std::pair<int, const char*> shown[] = {{1085, "682.8428"}, {1086, "113.807"}, {1087, "100"},
                                                 {1088, "141.4214"}, {1089, "45"},      {1090, "90"},
                                                 {1083, "(0.000m)"}, {1084, "(0.000m)"}};
    for (auto [id, text] : shown) EXPECT_EQ(Edit(d.Control(id))->text(), text) << id;
    EXPECT_TRUE(Edit(d.Control(1085))->isReadOnly());
    LookAt(d, "net-shape.png");

    // With the first station's type set to 0 and the points recounted, OnInitDialog returns false;
    // the figure fields show 0 and the two bracketed fields stay empty.
    doc.m_Stations[0].m_Type = 0;
    doc.CountPoints();
    CNetShapeAnalysisDlg none(doc);
    EXPECT_FALSE(none.OnInitDialog());
    for (int id : {1085, 1086, 1087, 1088, 1089, 1090}) EXPECT_EQ(Edit(none.Control(id))->text(), "0") << id;
    for (int id : {1083, 1084}) EXPECT_EQ(Edit(none.Control(id))->text(), "") << id;
}

// ---- 查找记录 ----

TEST(FindRecordDlg, FindsTheFirstExactNameAndStaysOpen) {
    CRecordingUi ui;
    CBreskDoc doc;
    // a and A differ only in case, and A appears twice, at rows 1 and 3.
    doc.m_Stations = {Point("a", 0), Point("A", 0), Point("B1", 0), Point("A", 0)};
    CFindRecordDlg d(doc);
    EXPECT_EQ(d.windowTitle(), "查找记录");
    LookAt(d, "find-record.png");
    struct Case {
        const char* text;
        int row;              // -1: not found
        const char* message;  // the box shown, or nullptr
    } const cases[] = {
        {"A", 1, nullptr},  {"a", 0, nullptr}, {"B1", 2, nullptr}, {"b1", -1, "没有找到记录！"},
        {"A ", -1, "没有找到记录！"}, {"", -1, "请输入查找内容!"},
    };
    for (const Case& c : cases) {
        ui.boxes.clear();
        ui.selectedRows.clear();
        d.Edit()->setText(QString::fromUtf8(c.text));
        d.FindButton()->click();
        // The find button never closes the dialog, whether or not a row is found.
        EXPECT_TRUE(d.isVisible()) << c.text;  // the dialog stays for a further search
        if (c.row >= 0) {
            EXPECT_EQ(ui.selectedRows, std::vector<int>{c.row}) << c.text;
            EXPECT_TRUE(ui.boxes.empty());
        } else {
            EXPECT_TRUE(ui.selectedRows.empty()) << c.text;
            ASSERT_EQ(ui.boxes.size(), 1u) << c.text;
            EXPECT_EQ(ui.boxes[0].text, c.message);
        }
    }
    EXPECT_EQ(d.m_FindText, "");
}

// ---- 精度统计 ----

namespace {

// n points, the first known, every other a new plane point whose point error is errors[i] (metres):
// cofactors (errors[i]², 0) with m0 = 1.
void PrecisionDoc(CBreskDoc& doc, int n, const std::vector<double>& errors) {
    doc.m_Stations.clear();
    doc.m_Stations.push_back(Point("K", 10));
    for (int i = 1; i < n; ++i) doc.m_Stations.push_back(Point(QStringLiteral("P%1").arg(i).toStdString().c_str(), 0));
    doc.CountPoints();
    // CountPoints sets the number of new plane points, which decides the matrix size: two rows and
    // columns per point.
    const int u = doc.m_UnknownPlane;
    const size_t m = 2 * static_cast<size_t>(u);
    std::vector<double> q(m * m, 0.0);
    for (int i = 0; i < u; ++i) {
        const double e = errors[i % errors.size()];
        // Index 2i·(m+1) is the diagonal entry at row and column 2i, the first cofactor of point
        // i; the second stays 0. With 24 points, m is 48, and point 1 lands at 98, row 2 column 2.
        q[2 * i * (m + 1)] = e * e;
    }
    doc.m_QPlane.SetDense(static_cast<int>(m), q);
    doc.m_PlaneM0 = 1.0;
}

int CountColour(const QImage& img, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == rgb;
    return n;
}

}  // namespace

TEST(PrecisionStatDlg, ClassesTicksAndBothChartsInTheFrame) {
    CBreskDoc doc;
    // 25 points, 24 of them new: errors 5 mm, 15 mm and 12 cm in turn, so 8 in each of classes 1, 2, >9.
    PrecisionDoc(doc, 25, {0.005, 0.015, 0.12});
    CPrecisionStatDlg d(doc);
    EXPECT_EQ(d.windowTitle(), "精度统计");
    // Before the dialog is set up the frame holds no chart and is white.
    EXPECT_EQ(d.Graph(), nullptr);
    // Grabbed before OnInitDialog, every pixel of the frame is white.
    const QImage empty = d.m_GraphFrame->grab().toImage();
    EXPECT_EQ(CountColour(empty, 0xFFFFFF), empty.width() * empty.height());
    // Opened, the dialog shows the bar chart at once; 直方图 draws it again.
    d.OnInitDialog();
    ASSERT_NE(d.Graph(), nullptr);
    LookAt(d, "precision-opened.png");
    const QImage opened = d.m_GraphFrame->grab().toImage();
    // Green pixels show that bars were drawn.
    EXPECT_GT(CountColour(opened, 0x00FF00), 0);

    d.m_HistogramButton->click();
    ASSERT_NE(d.Graph(), nullptr);
    // Ten series, one per class, the last being >9(cm).
    ASSERT_EQ(d.Graph()->SeriesCount(), 10);
    // The frame paints the chart from what it holds, at every paint.
    const QImage bars = d.m_GraphFrame->grab().toImage();
    // The histogram button redraws exactly the bar chart the dialog opened with.
    EXPECT_EQ(bars, opened);
    const CGraph::Layout l = d.Graph()->GetLayout();
    EXPECT_EQ(l.ticks, 10);
    bool top = false, label = false;
    for (const auto& s : d.Graph()->TextSpots()) {
        top = top || s.text == "30";  // step 3, ten ticks
        label = label || s.text == ">9(cm)";
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(label);
    const int green = CountColour(bars, 0x00FF00);
    EXPECT_GT(green, 0);
    // A second grab paints the same green again: the frame redraws from what it holds.
    EXPECT_EQ(CountColour(d.m_GraphFrame->grab().toImage(), 0x00FF00), green);
    LookAt(d, "precision-histogram.png");

    d.m_LineButton->click();
    const QImage line = d.m_GraphFrame->grab().toImage();
    EXPECT_GT(CountColour(line, 0x00FF00), 0);
    EXPECT_LT(CountColour(line, 0x00FF00), green);  // a line, not three bars
    LookAt(d, "precision-line.png");
}

TEST(PrecisionStatDlg, TheStepFollowsThePointCountAndNoResultDrawsNoBars) {
    CBreskDoc doc;
    PrecisionDoc(doc, 11, {0.005, 0.015, 0.12});
    CPrecisionStatDlg d(doc);
    // Built directly without OnInitDialog; the frame is grabbed once so the chart has been painted
    // before its text spots are read.
    d.BuildGraph(CGraph::kBar);
    d.m_GraphFrame->grab();
    // 10 new points: 4, 3, 3 over classes "1", "2", ">9(cm)"; 11 points give a step of 2.
    bool twenty = false;
    for (const auto& s : d.Graph()->TextSpots()) twenty = twenty || s.text == "20";
    EXPECT_TRUE(twenty);
    CBreskDoc none;
    PrecisionDoc(none, 11, {0.005});
    // A negative m0 makes the document hold no result, so the chart draws no bars.
    none.m_PlaneM0 = -1;
    CPrecisionStatDlg e(none);
    e.BuildGraph(CGraph::kBar);
    const QImage img = e.m_GraphFrame->grab().toImage();
    EXPECT_EQ(CountColour(img, 0x00FF00), 0);  // no bars, only axes and labels
}

// ---- 网图属性 ----

namespace {

CNetDrawingProps Settings() {
    CNetDrawingProps p;
    p.m_ShowGrid = 1;
    p.m_ShowRato = 0;
    p.m_ShowWC = 2;
    // Colours are stored as 0x00BBGGRR, so 0x0000FF is red; 0x123456 only needs to differ from
    // every default.
    p.m_ElipseColor = 0x0000FF;  // red
    p.m_BackColor = 0xFFFFFF;
    p.m_AbserveColor = 0x123456;
    p.m_StationColor = 0x00FF00;
    p.m_BkScale = 500;
    return p;
}

// Compares every field, so a default that leaks through a cancel shows.
bool Same(const CNetDrawingProps& a, const CNetDrawingProps& b) {
    return a.m_ShowGrid == b.m_ShowGrid && a.m_ShowRato == b.m_ShowRato && a.m_ShowWC == b.m_ShowWC &&
           a.m_ElipseColor == b.m_ElipseColor && a.m_BackColor == b.m_BackColor &&
           a.m_AbserveColor == b.m_AbserveColor && a.m_StationColor == b.m_StationColor && a.m_BkScale == b.m_BkScale;
}

}  // namespace

TEST(NetDrawingPropDlg, DefaultsThenOkGiveTheDefaultColoursAsColorRefs) {
    CNetDrawingPropDlg d;
    d.SetProps(Settings());
    d.OnInitDialog();
    EXPECT_EQ(d.windowTitle(), "网图属性");
    // 1033 and 1050 show the settings: the grid radio and the scale 500.
    EXPECT_TRUE(Button(d.Control(1033))->isChecked());
    EXPECT_EQ(Edit(d.Control(1050))->text(), "500");
    LookAt(d, "net-drawing-prop.png");
    // The four colour swatches must be visible and at least 14 pixels each way.
    for (int id : {1019, 1021, 1022, 1023}) {
        EXPECT_TRUE(d.Control(id)->isVisible()) << id;
        EXPECT_GE(d.Control(id)->width(), 14) << id;
        EXPECT_GE(d.Control(id)->height(), 14) << id;
    }

    // 1049 is 默认.
    Button(d.Control(1049))->click();
    EXPECT_TRUE(Button(d.Control(1032))->isChecked());
    EXPECT_FALSE(Button(d.Control(1013))->isChecked());
    EXPECT_TRUE(Button(d.Control(1014))->isChecked());
    EXPECT_EQ(Edit(d.Control(1050))->text(), "2000");
    // Pickers show #RRGGBB while members store 0x00BBGGRR: #DCDCDC is 14474460, #0000FF becomes
    // 0xFF0000 = 16711680, and #00C800 becomes 0x00C800 = 51200.
    EXPECT_EQ(d.m_BackPicker->GetColorText(), "#DCDCDC");
    EXPECT_EQ(d.m_ObservePicker->GetColorText(), "#0000FF");
    EXPECT_EQ(d.m_StationPicker->GetColorText(), "#00C800");
    ASSERT_TRUE(d.OnOK());
    const CNetDrawingProps p = d.Props();
    EXPECT_EQ(p.m_ShowGrid, 0);
    EXPECT_EQ(p.m_ShowRato, 1);
    EXPECT_EQ(p.m_ShowWC, 1);
    EXPECT_EQ(p.m_BkScale, 2000);
    // The ellipse colour default is 0, black.
    EXPECT_EQ(p.m_ElipseColor, 0u);
    EXPECT_EQ(p.m_BackColor, 14474460u);
    EXPECT_EQ(p.m_AbserveColor, 16711680u);
    EXPECT_EQ(p.m_StationColor, 51200u);
    // The pickers' notices reach the colour members after the caller's code.
    QApplication::processEvents();
    EXPECT_EQ(d.m_BackColor, 14474460u);
    EXPECT_EQ(d.m_AbserveColor, 16711680u);
    EXPECT_EQ(d.m_StationColor, 51200u);
    EXPECT_EQ(d.m_ElipseColor, 0u);
    LookAt(d, "net-drawing-prop-defaults.png");
}

TEST(NetDrawingPropDlg, DefaultsThenCancelChangeNothing) {
    CNetDrawingProps p = Settings();
    bresk::SetModalRunner([](QDialog& d) {
        // 默认 resets the dialog, and the pickers' notices are delivered before rejecting, yet p
        // must come back unchanged.
        static_cast<CNetDrawingPropDlg&>(d).OnDefaults();
        QApplication::processEvents();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(RunNetDrawingPropDlg(p, nullptr));
    EXPECT_TRUE(Same(p, Settings()));
    bresk::SetModalRunner([](QDialog& d) {
        auto& dlg = static_cast<CNetDrawingPropDlg&>(d);
        // A colour set on a picker and confirmed reaches the caller's m_BackColor as the same
        // value.
        dlg.m_BackPicker->SetColor(0x00FF8040);
        dlg.OnOK();
        return dlg.result();
    });
    EXPECT_TRUE(RunNetDrawingPropDlg(p, nullptr));
    CNetDrawingProps expected = Settings();
    expected.m_BackColor = 0x00FF8040;
    EXPECT_TRUE(Same(p, expected));
    bresk::SetModalRunner({});
}

TEST(NetDrawingPropDlg, TheEllipseScaleTakesWholeNumbersFromOneTo100000) {
    const std::pair<const char*, bool> cases[] = {{"12a", false}, {"0", false},     {"-5", false},  {"100001", false},
                                                  {"", false},    {"2.5", false},   {"1", true},    {"100000", true},
                                                  {" 750 ", true}};
    for (auto [text, ok] : cases) {
        CNetDrawingPropDlg d;
        d.SetProps(Settings());
        d.OnInitDialog();
        Edit(d.Control(1050))->setText(text);
        EXPECT_EQ(d.OnOK(), ok) << text;
        if (!ok) {
            EXPECT_NE(d.result(), QDialog::Accepted) << text;
            EXPECT_TRUE(d.LastError().contains("误差椭圆比例")) << text;
            // On refusal the scale keeps the settings' 500.
            EXPECT_EQ(d.m_BkScale, 500);
        } else {
            // std::stoi skips the leading space, so " 750 " is expected as 750.
            EXPECT_EQ(d.m_BkScale, std::stoi(text));
        }
    }
}

// ---- a refused field on screen ----

// The settings dialogs tell of a refused field in a message box of their own title, run like every other
// modal dialog (so that it shows over the dialog and can be answered), and stay open.
TEST(SettingsDialogs, ARefusedFieldIsToldInAMessageOverTheDialog) {
    std::vector<std::pair<QString, QString>> shown;  // title, text
    // Every message box goes through this runner, which records its title and text and answers Ok.
    bresk::ModalRunner old = bresk::SetModalRunner([&](QDialog& box) {
        if (auto* m = qobject_cast<QMessageBox*>(&box)) shown.emplace_back(m->windowTitle(), m->text());
        return int(QMessageBox::Ok);
    });
    // Shows the dialog, presses OK through the given call, and checks that exactly one box with
    // the dialog's title and its LastError text appeared while the dialog stayed open.
    auto check = [&](QDialog& d, const std::function<bool()>& ok, const std::function<QString()>& error) {
        SCOPED_TRACE(d.windowTitle().toStdString());
        shown.clear();
        d.show();
        QApplication::processEvents();
        // A box run outside the runner would wait for a click: closed here, so the test fails, not hangs.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        EXPECT_FALSE(ok());
        // Runs the queued close, so a box that waited outside the runner is shut and the count
        // check fails instead of hanging.
        QApplication::processEvents();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, d.windowTitle());
        EXPECT_EQ(shown[0].second, error());
        // The error must not be empty, or the text comparison would prove nothing.
        EXPECT_FALSE(error().isEmpty());
        EXPECT_TRUE(d.isVisible());
        d.hide();
    };
    SchemeDlg scheme;
    // Each dialog gets one refused field: letters in the side error, a scale of 0, a control
    // character in the name.
    Edit(scheme(1114))->setText("abc");
    check(scheme.d, [&] { return scheme.d.OnOK(); }, [&] { return scheme.d.LastError(); });
    CNetDrawingPropDlg drawing;
    drawing.SetProps(Settings());
    drawing.OnInitDialog();
    Edit(drawing.Control(1050))->setText("0");
    check(drawing, [&] { return drawing.OnOK(); }, [&] { return drawing.LastError(); });
    CNetPropDlg header;
    header.SetProperty(Header());
    header.OnInitDialog();
    Edit(header.Control(1074))->setText(QString::fromUtf8("网\x01名"));
    check(header, [&] { return header.OnOK(); }, [&] { return header.LastError(); });
    // The runner in place before the test is restored.
    bresk::SetModalRunner(old);
}
