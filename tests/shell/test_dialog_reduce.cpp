// The preliminary reduction dialog, driven without exec() (and once through exec() with a timer, as the
// reduction command opens it through the document's seam).
#include "dialog.h"

#include "ModalRunner.h"
#include "Profile.h"
#include "QtDocUi.h"
#include "breskDoc.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <clocale>
#include <gtest/gtest.h>

namespace {

QLineEdit* Edit(CPrelimReductionDlg& d, int id) { return qobject_cast<QLineEdit*>(d.Control(id)); }
QAbstractButton* Button(CPrelimReductionDlg& d, int id) { return qobject_cast<QAbstractButton*>(d.Control(id)); }

CPrelimReductionOptions Sample() {
    CPrelimReductionOptions o;
    o.m_CenterCure = 1;
    o.m_GaoSiCure = 0;
    o.m_DisCure = 1;
    o.m_HeightDisDie = 1;
    o.m_IncludeY = 0;
    o.m_HeightDie = 52.75;
    o.m_LR = 6378245.0;
    o.m_SR = 6356863.018773047;  // 16 significant digits
    o.m_CoorSys = 3;
    o.m_WeatherDie = 1;
    o.m_Weather = {1008.4, 31.5, 2100, 0.86, 1013.25, 20, 0};
    return o;
}

bool Same(const CPrelimReductionOptions& a, const CPrelimReductionOptions& b) {
    const CWeatherSettings &w = a.m_Weather, &v = b.m_Weather;
    return a.m_CenterCure == b.m_CenterCure && a.m_GaoSiCure == b.m_GaoSiCure && a.m_DisCure == b.m_DisCure &&
           a.m_HeightDisDie == b.m_HeightDisDie && a.m_IncludeY == b.m_IncludeY && a.m_HeightDie == b.m_HeightDie &&
           a.m_LR == b.m_LR && a.m_SR == b.m_SR && a.m_CoorSys == b.m_CoorSys && a.m_WeatherDie == b.m_WeatherDie &&
           w.m_AriPressure == v.m_AriPressure && w.m_Temperature == v.m_Temperature && w.m_Humidity == v.m_Humidity &&
           w.m_WaveR == v.m_WaveR && w.m_AriPressure0 == v.m_AriPressure0 && w.m_Temperature0 == v.m_Temperature0 &&
           w.m_Humidity0 == v.m_Humidity0;
}

const int kSemiAxes[] = {1134, 1135, 1104, 1105};
const int kWeather[] = {1144, 1145, 1065, 1147, 1148, 1150, 1152, 1141, 1060, 1142, 1143, 1149, 1153, 1151};

}  // namespace

TEST(PrelimReductionDlg, TextsAndConstructorValues) {
    CPrelimReductionDlg d;
    EXPECT_EQ(d.windowTitle(), "选择概算");
    EXPECT_EQ(Button(d, 1)->text(), "开始概算");
    EXPECT_EQ(Button(d, 2)->text(), "取消");
    const std::pair<int, const char*> texts[] = {
        {1051, "归心改正"}, {1140, "气象改正"}, {1052, "方向改化"}, {1154, "距离改化"}, {1053, "Y含500公里"},
        {1054, "距离高程面归算"}, {1056, "北京54系"}, {1057, "国家80系"}, {1073, "WGS84系"}, {1136, "自定义"}};
    for (auto [id, text] : texts) EXPECT_EQ(Button(d, id)->text(), QString::fromUtf8(text)) << id;
    EXPECT_EQ(qobject_cast<QLabel*>(d.Control(1104))->text(), "椭球长半轴半径(m)");
    EXPECT_EQ(qobject_cast<QLabel*>(d.Control(1105))->text(), "椭球短半轴半径(m)");
    EXPECT_EQ(qobject_cast<QLabel*>(d.Control(1065))->text(), "测距仪波长μm");
    EXPECT_EQ(qobject_cast<QLabel*>(d.Control(1144))->text(), "摄氏气温℃");
    QStringList groups;
    for (QGroupBox* g : d.findChildren<QGroupBox*>()) groups << g->title();
    groups.sort();
    QStringList expected = {"", "概算项目", "高斯改化", "坐标系统", "实际气象条件", "参考气象条件"};
    expected.sort();
    EXPECT_EQ(groups, expected);

    // Constructor values, shown as they are and confirmed unchanged (no radio: -1).
    d.OnInitDialog();
    EXPECT_EQ(Edit(d, 1143)->text(), "760");
    EXPECT_EQ(Edit(d, 1135)->text(), "6356755.28815");
    EXPECT_EQ(Edit(d, 1142)->text(), "0.91");
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.m_CoorSys, -1);
    EXPECT_EQ(d.m_AriPressure, 760);
    EXPECT_EQ(d.m_Humidity, 20);
    EXPECT_EQ(d.m_SR, 6356755.28815);
}

TEST(PrelimReductionDlg, OptionsPassThroughUnchanged) {
    CPrelimReductionDlg d;
    d.SetOptions(Sample());
    d.OnInitDialog();
    ASSERT_TRUE(d.OnOK());
    EXPECT_TRUE(Same(d.Options(), Sample()));
    // The hidden check is never on screen; its value went through.
    d.show();
    EXPECT_FALSE(d.Control(1054)->isVisible());
    EXPECT_EQ(d.m_HeightDisDie, 1);
}

TEST(PrelimReductionDlg, SemiAxesOnlyForTheCustomEllipsoid) {
    CPrelimReductionDlg d;
    CPrelimReductionOptions o = Sample();
    d.SetOptions(o);
    d.OnInitDialog();
    for (int id : kSemiAxes) EXPECT_TRUE(d.Control(id)->isEnabled()) << id;
    for (int radio : {1056, 1057, 1073}) {
        Button(d, radio)->click();
        for (int id : kSemiAxes) EXPECT_FALSE(d.Control(id)->isEnabled()) << radio << " " << id;
        Button(d, 1136)->click();
        for (int id : kSemiAxes) EXPECT_TRUE(d.Control(id)->isEnabled()) << id;
    }
    Button(d, 1073)->click();
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(d.m_CoorSys, 2);

    for (int coorSys : {0, 1, 2, -1, 7}) {
        CPrelimReductionDlg e;
        o.m_CoorSys = coorSys;
        e.SetOptions(o);
        e.OnInitDialog();
        for (int id : kSemiAxes) EXPECT_FALSE(e.Control(id)->isEnabled()) << coorSys;
        ASSERT_TRUE(e.OnOK());
        // A setting outside 0..3 selects no radio and comes back as "no choice".
        EXPECT_EQ(e.m_CoorSys, coorSys >= 0 && coorSys <= 3 ? coorSys : -1);
    }
}

TEST(PrelimReductionDlg, WeatherFieldsFollowTheCheckAndKeepTheirValues) {
    CPrelimReductionDlg d;
    CPrelimReductionOptions o = Sample();
    o.m_WeatherDie = 0;
    d.SetOptions(o);
    d.OnInitDialog();
    for (int id : kWeather) EXPECT_FALSE(d.Control(id)->isEnabled()) << id;
    Button(d, 1140)->click();
    for (int id : kWeather) EXPECT_TRUE(d.Control(id)->isEnabled()) << id;
    Edit(d, 1141)->setText("12.5");
    Button(d, 1140)->click();
    for (int id : kWeather) EXPECT_FALSE(d.Control(id)->isEnabled()) << id;
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(d.m_WeatherDie, 0);
    EXPECT_EQ(d.m_Temperature, 12.5);
    EXPECT_EQ(d.m_AriPressure, 1008.4);
}

TEST(PrelimReductionDlg, AFieldThatIsNotANumberKeepsTheDialogOpen) {
    for (const char* text : {"", "abc", "nan", "inf", "1,5", "0x10"}) {
        CPrelimReductionDlg d;
        d.SetOptions(Sample());
        d.OnInitDialog();
        Button(d, 1051)->click();  // would change m_CenterCure
        Edit(d, 1135)->setText(text);
        EXPECT_FALSE(d.OnOK()) << text;
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.LastError(), "“椭球短半轴半径(m)”必须是一个数，请重新输入！");
        EXPECT_TRUE(Same(d.Options(), Sample())) << text;  // nothing taken
    }
}

// Only the fields in use are checked. Text left in a field that is disabled (weather data without
// 气象改正, semi-axes of a standard ellipsoid) never blocks OK: the member keeps its value. In use, the
// same text is refused and the focus goes to that field.
TEST(PrelimReductionDlg, OnlyTheFieldsInUseAreChecked) {
    struct Case {
        int field;          // the edit that holds text that is not a number
        int toggle;         // the control clicked after typing (0 none)
        int coorSys;        // the ellipsoid the dialog opens with
        int weather;        // 气象改正 when it opens
        bool refused;
        const char* name;   // the field named by the message when refused
    } const cases[] = {
        {1141, 1140, 3, 1, false, ""},                  // typed, then 气象改正 unticked
        {1153, 0, 3, 0, false, ""},                     // a weather field while the correction is off
        {1141, 0, 3, 1, true, "摄氏气温℃"},             // the correction on: in use
        {1060, 1140, 3, 0, true, "绝对湿度(Pa)"},        // the correction ticked again: in use
        {1134, 1057, 3, 1, false, ""},                  // typed, then 国家80系 chosen
        {1134, 0, 0, 1, false, ""},                     // 北京54系: the semi-axes are not used
        {1134, 0, 3, 1, true, "椭球长半轴半径(m)"},       // 自定义: in use
        {1135, 1136, 2, 1, true, "椭球短半轴半径(m)"},    // 自定义 chosen after typing
    };
    // The message of a refused field shows while the dialog is on screen.
    QStringList messages;
    bresk::SetModalRunner([&](QDialog& box) {
        if (auto* m = qobject_cast<QMessageBox*>(&box)) messages << m->text();
        return int(QMessageBox::Ok);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        messages.clear();
        CPrelimReductionOptions o = Sample();
        o.m_CoorSys = c.coorSys;
        o.m_WeatherDie = c.weather;
        CPrelimReductionDlg d;
        d.SetOptions(o);
        d.OnInitDialog();
        d.show();
        QApplication::processEvents();
        Edit(d, c.field)->setText("abc");  // (in a disabled field: left from before it was disabled)
        Edit(d, 1055)->setText("12.5");
        if (c.toggle) Button(d, c.toggle)->click();
        EXPECT_EQ(d.OnOK(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(d.LastError(), QStringLiteral("“%1”必须是一个数，请重新输入！").arg(QString::fromUtf8(c.name)));
            EXPECT_EQ(messages, QStringList{d.LastError()});
            EXPECT_EQ(d.focusWidget(), d.Control(c.field));
            EXPECT_TRUE(d.Control(c.field)->isEnabled());
            CPrelimReductionOptions unchanged = o;
            unchanged.m_WeatherDie = d.m_WeatherDie;  // the check itself is taken as it is clicked
            EXPECT_TRUE(Same(d.Options(), unchanged));  // nothing else taken
        } else {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.m_HeightDie, 12.5);  // the fields in use are taken
            CPrelimReductionOptions expected = o;
            expected.m_HeightDie = 12.5;
            expected.m_CoorSys = d.m_CoorSys;
            expected.m_WeatherDie = d.m_WeatherDie;
            EXPECT_TRUE(Same(d.Options(), expected));  // the disabled field's member kept its value
        }
        d.hide();
    }
    bresk::SetModalRunner({});
}

// The command asks the seam for the dialog; on Qt the seam runs the real dialog, here through exec()
// (confirmed from a timer), and the question after it through the modal runner.
TEST(PrelimReductionDlg, TheCommandRunsTheDialogThroughTheSeam) {
    bresk::CMemoryProfile profile;
    bresk::CProfile* old = bresk::SetProfile(&profile);
    const int oldCoorSys = g_CoorSys, oldWeather = g_WeatherDie;
    CQtDocUi qtUi;
    CDocUi* oldUi = SetDocUi(&qtUi);
    QStringList questions;
    bool confirm = false;
    bresk::ModalRunner oldRunner = bresk::SetModalRunner([&](QDialog& d) {
        if (qobject_cast<CPrelimReductionDlg*>(&d)) {
            if (!confirm) return int(QDialog::Rejected);
            return d.exec();
        }
        if (auto* box = qobject_cast<QMessageBox*>(&d)) questions << box->text();
        return int(QMessageBox::No);
    });
    CBreskDoc doc;
    CStation p;
    p.m_Name = "P";
    p.m_Type = 10;
    p.m_X = 3500000;
    p.m_Y = 500000;
    doc.m_Stations = {p};

    // Cancelled: nothing is stored and nothing is asked.
    doc.OnCalcPrelimReduction();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(profile.Has("BudgetarySetting", "CoorSys"));

    // Confirm whatever dialog is showing once the command waits in it; change the ellipsoid first.
    confirm = true;
    auto showing = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<CPrelimReductionDlg*>(w); d && d->isVisible()) return d;
        return static_cast<CPrelimReductionDlg*>(nullptr);
    };
    // Should the dialog not be found, it is cancelled later rather than left waiting.
    QTimer::singleShot(5000, [showing] {
        if (auto* d = showing()) d->reject();
    });
    QTimer::singleShot(0, [showing] {
        CPrelimReductionDlg* d = showing();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(qobject_cast<QLineEdit*>(d->Control(1143))->text(), "1013.2");
        qobject_cast<QAbstractButton*>(d->Control(1057))->click();
        EXPECT_TRUE(d->OnOK());
    });
    doc.OnCalcPrelimReduction();
    EXPECT_EQ(questions, QStringList{"是否保存概算结果？"});
    EXPECT_EQ(g_CoorSys, 1);
    EXPECT_EQ(profile.GetInt("BudgetarySetting", "CoorSys", -1), 1);
    EXPECT_EQ(profile.GetString("BudgetarySetting", "AriPressure", ""), "1013.200");

    bresk::SetModalRunner(oldRunner);
    SetDocUi(oldUi);
    g_CoorSys = oldCoorSys;
    g_WeatherDie = oldWeather;
    bresk::SetProfile(old);
}

// Every text fits its control once laid out; with BRESK_GRAB_DIR set the dialog is saved there as a
// picture to look at.
TEST(PrelimReductionDlg, NothingIsClipped) {
    CPrelimReductionDlg d;
    d.SetOptions(Sample());
    d.OnInitDialog();
    d.show();
    QApplication::processEvents();
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->metaObject()->className();
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->metaObject()->className();
        }
        // The edit's frame and text margins take a few pixels of its width.
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            EXPECT_GE(e->width() - 8, e->fontMetrics().horizontalAdvance(e->text())) << e->text().toStdString();
        }
    }
    const QByteArray dir = qgetenv("BRESK_GRAB_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(d.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("prelim-reduction.png")));
    }
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
