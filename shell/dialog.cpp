/*
 * Builds the 选择概算 dialog and moves its values between the member fields, the controls and the
 * command's options. The constructor creates the controls and records most of them in m_Controls
 * under their resource ids; UpdateData, the enable helpers and callers then reach widgets by id
 * through Control. The expected order is SetOptions, OnInitDialog, the modal run, then Options
 * after Accepted, which is what RunPrelimReductionDlg does. UpdateData(true) reads every number
 * before it writes any member. The radio slots and the 气象改正 check set the enabled states, and
 * those states decide which fields are validated.
 */
#include "dialog.h"

#include "DialogFields.h"
#include "MessageBox.h"
#include "ModalRunner.h"
#include "breskDoc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The resource ids of the controls.
enum : int {
    // These ids are the keys of m_Controls, so each must differ from the others; a repeated id
    // would make the later control replace the earlier one in the map.
    kCenterCure = 1051, kGaoSiCure = 1052, kIncludeY = 1053, kHeightDisDie = 1054, kHeightDie = 1055,
    kRadio54 = 1056, kRadio80 = 1057, kRadioWgs84 = 1073, kRadioCustom = 1136,
    kLR = 1134, kSR = 1135, kLRLabel = 1104, kSRLabel = 1105,
    kWeatherDie = 1140, kTemperature = 1141, kWaveR = 1142, kAriPressure = 1143, kHumidity = 1060,
    kTemperature0 = 1149, kAriPressure0 = 1151, kHumidity0 = 1153, kDisCure = 1154,
    kTemperatureLabel = 1144, kHumidityLabel = 1145, kWaveRLabel = 1065, kAriPressureLabel = 1147,
    kTemperature0Label = 1148, kAriPressure0Label = 1150, kHumidity0Label = 1152,
    // kOk and kCancel key the two buttons of the button box, so callers can reach 开始概算 and 取消 by
    // id like the other controls.
    kOk = 1, kCancel = 2,
};

// The fourteen controls of the meteorological data, labels and edits.
constexpr int kWeatherControls[] = {kTemperatureLabel, kHumidityLabel, kWaveRLabel, kAriPressureLabel,
                                    kTemperature0Label, kAriPressure0Label, kHumidity0Label, kTemperature,
                                    kHumidity, kWaveR, kAriPressure, kTemperature0, kHumidity0, kAriPressure0};

}  // namespace

CPrelimReductionDlg::CPrelimReductionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("选择概算"));

    // 概算项目, 高斯改化 and the untitled group with the reduction height, one above the other.
    auto* items = new QGroupBox(QStringLiteral("概算项目"), this);
    // Each layout built with a widget argument installs itself on that widget; the group boxes are
    // children of the dialog and are placed in the dialog's grid at the end.
    auto* itemsLayout = new QVBoxLayout(items);
    itemsLayout->addWidget(AddCheck(kCenterCure, QStringLiteral("归心改正")));
    itemsLayout->addWidget(AddCheck(kWeatherDie, QStringLiteral("气象改正")));

    auto* gauss = new QGroupBox(QStringLiteral("高斯改化"), this);
    auto* gaussLayout = new QVBoxLayout(gauss);
    gaussLayout->addWidget(AddCheck(kGaoSiCure, QStringLiteral("方向改化")));
    gaussLayout->addWidget(AddCheck(kDisCure, QStringLiteral("距离改化")));

    auto* height = new QGroupBox(this);
    auto* heightLayout = new QGridLayout(height);
    // Id 0 creates a label that is not recorded, so Control has no entry for the height label and
    // it is never enabled or disabled.
    heightLayout->addWidget(AddLabel(0, QStringLiteral("归算高程")), 0, 0);
    heightLayout->addWidget(AddEdit(kHeightDie), 0, 1);
    heightLayout->addWidget(AddCheck(kIncludeY, QStringLiteral("Y含500公里")), 1, 0, 1, 2);

    // The reduction of distances to a height surface is kept and stored, never shown.
    AddCheck(kHeightDisDie, QStringLiteral("距离高程面归算"))->setVisible(false);

    auto* coorSys = new QGroupBox(QStringLiteral("坐标系统"), this);
    auto* coorLayout = new QGridLayout(coorSys);
    // The button ids 0 to 3 given below are the values of m_CoorSys, so SetRadio and checkedId
    // convert directly between the member and the selection.
    m_CoorSysGroup = new QButtonGroup(this);
    const std::pair<int, const char*> radios[] = {
        {kRadio54, "北京54系"}, {kRadio80, "国家80系"}, {kRadioWgs84, "WGS84系"}, {kRadioCustom, "自定义"}};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(radios[i].second), coorSys);
        m_Controls[radios[i].first] = r;
        m_CoorSysGroup->addButton(r, i);
        // Two radios per row: i = 0 goes to row 0 column 0, i = 1 to row 0 column 1, i = 2 to row
        // 1 column 0, i = 3 to row 1 column 1, which leaves rows 2 and 3 for the semi-axes.
        coorLayout->addWidget(r, i / 2, i % 2);
    }
    coorLayout->addWidget(AddLabel(kLRLabel, QStringLiteral("椭球长半轴半径(m)")), 2, 0);
    coorLayout->addWidget(AddEdit(kLR), 2, 1);
    coorLayout->addWidget(AddLabel(kSRLabel, QStringLiteral("椭球短半轴半径(m)")), 3, 0);
    coorLayout->addWidget(AddEdit(kSR), 3, 1);
    coorLayout->setRowStretch(4, 1);
    // These string-based connections are resolved at run time by the slot names declared in the
    // header; a misspelt name only prints a warning and leaves the enabled states unchanged on
    // click. Selecting a radio from code does not emit clicked, so OnInitDialog sets the states
    // itself.
    connect(Control(kRadio54), SIGNAL(clicked()), this, SLOT(OnEllipsoid54()));
    connect(Control(kRadio80), SIGNAL(clicked()), this, SLOT(OnEllipsoid80()));
    connect(Control(kRadioWgs84), SIGNAL(clicked()), this, SLOT(OnEllipsoidWgs84()));
    connect(Control(kRadioCustom), SIGNAL(clicked()), this, SLOT(OnCustomEllipsoid()));
    // The weather check updates m_WeatherDie as soon as it is clicked, not only on OK.
    connect(Control(kWeatherDie), SIGNAL(clicked()), this, SLOT(OnWeatherDie()));

    auto* actual = new QGroupBox(QStringLiteral("实际气象条件"), this);
    auto* actualLayout = new QGridLayout(actual);
    actualLayout->addWidget(AddLabel(kTemperatureLabel, QStringLiteral("摄氏气温℃")), 0, 0);
    actualLayout->addWidget(AddEdit(kTemperature), 0, 1);
    actualLayout->addWidget(AddLabel(kHumidityLabel, QStringLiteral("绝对湿度(Pa)")), 1, 0);
    actualLayout->addWidget(AddEdit(kHumidity), 1, 1);
    actualLayout->addWidget(AddLabel(kWaveRLabel, QStringLiteral("测距仪波长μm")), 2, 0);
    actualLayout->addWidget(AddEdit(kWaveR), 2, 1);
    actualLayout->addWidget(AddLabel(kAriPressureLabel, QStringLiteral("大气压强(hPa)")), 3, 0);
    actualLayout->addWidget(AddEdit(kAriPressure), 3, 1);

    auto* reference = new QGroupBox(QStringLiteral("参考气象条件"), this);
    auto* referenceLayout = new QGridLayout(reference);
    referenceLayout->addWidget(AddLabel(kTemperature0Label, QStringLiteral("摄氏气温℃")), 0, 0);
    referenceLayout->addWidget(AddEdit(kTemperature0), 0, 1);
    referenceLayout->addWidget(AddLabel(kAriPressure0Label, QStringLiteral("气压(hPa)")), 1, 0);
    referenceLayout->addWidget(AddEdit(kAriPressure0), 1, 1);
    referenceLayout->addWidget(AddLabel(kHumidity0Label, QStringLiteral("湿度(Pa)")), 2, 0);
    referenceLayout->addWidget(AddEdit(kHumidity0), 2, 1);
    referenceLayout->setRowStretch(3, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("开始概算"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // The two buttons are recorded under ids 1 and 2.
    m_Controls[kOk] = ok;
    m_Controls[kCancel] = cancel;
    // accepted is routed to the overridden accept, which validates before closing, instead of
    // straight to QDialog::accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrelimReductionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrelimReductionDlg::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(items);
    left->addWidget(gauss);
    left->addWidget(height);
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addWidget(coorSys, 0, 1);
    grid->addWidget(actual, 1, 0);
    grid->addWidget(reference, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    // With a fixed size constraint the dialog takes the size of its layout and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

CPrelimReductionDlg::~CPrelimReductionDlg() = default;

QCheckBox* CPrelimReductionDlg::AddCheck(int id, const QString& text) {
    auto* c = new QCheckBox(text, this);
    m_Controls[id] = c;
    return c;
}

QLineEdit* CPrelimReductionDlg::AddEdit(int id) {
    auto* e = new QLineEdit(this);
    // Wide enough for a semi-axis with all its digits.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-6356863.018773047")) + 16);
    m_Controls[id] = e;
    return e;
}

QLabel* CPrelimReductionDlg::AddLabel(int id, const QString& text) {
    auto* l = new QLabel(text, this);
    // An id of 0 leaves the label out of m_Controls.
    if (id) m_Controls[id] = l;
    return l;
}

// Gives nullptr for an id that was never recorded. The callers in this file cast and dereference
// the result without a check, so they may only pass ids the constructor recorded.
QWidget* CPrelimReductionDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

// The two tables pair each control id with its member. UpdateData(false) copies the members into
// the controls. UpdateData(true) reads the controls back in two passes, numbers first and checks
// after, so a number that is refused stops the exchange before any member changes.
bool CPrelimReductionDlg::UpdateData(bool saveAndValidate) {
    struct Check {
        int id;
        int* member;
    } const checks[] = {{kGaoSiCure, &m_GaoSiCure}, {kDisCure, &m_DisCure},       {kIncludeY, &m_IncludeY},
                        {kHeightDisDie, &m_HeightDisDie}, {kCenterCure, &m_CenterCure}, {kWeatherDie, &m_WeatherDie}};
    struct Number {
        int id;
        double* member;
        const char* name;
    } const numbers[] = {
        {kHeightDie, &m_HeightDie, "归算高程"},       {kWaveR, &m_WaveR, "测距仪波长μm"},
        {kAriPressure, &m_AriPressure, "大气压强(hPa)"}, {kTemperature, &m_Temperature, "摄氏气温℃"},
        {kHumidity, &m_Humidity, "绝对湿度(Pa)"},     {kAriPressure0, &m_AriPressure0, "气压(hPa)"},
        {kTemperature0, &m_Temperature0, "摄氏气温℃"}, {kHumidity0, &m_Humidity0, "湿度(Pa)"},
        {kLR, &m_LR, "椭球长半轴半径(m)"},            {kSR, &m_SR, "椭球短半轴半径(m)"},
    };
    if (!saveAndValidate) {
        // The static_casts hold because each id in the tables was recorded by AddCheck or AddEdit
        // with that widget type.
        for (const Check& c : checks) static_cast<QCheckBox*>(Control(c.id))->setChecked(*c.member != 0);
        for (const Number& n : numbers) static_cast<QLineEdit*>(Control(n.id))->setText(bresk::NumberText(*n.member));
        // A value outside 0..3 selects no radio, as a radio group does.
        bresk::SetRadio(m_CoorSysGroup, m_CoorSys);
        return true;
    }
    // Every number is read before any member changes, so a refused field leaves the members as they were.
    // Only the fields in use are checked: a disabled field (weather data without 气象改正, the semi-axes of
    // a standard ellipsoid) passes its number through when it holds one and otherwise keeps the value it
    // had, so text left in it never blocks OK and the focus never goes to a field the user cannot edit.
    double values[std::size(numbers)];
    bool taken[std::size(numbers)];
    for (size_t i = 0; i < std::size(numbers); ++i) {
        auto* edit = static_cast<QLineEdit*>(Control(numbers[i].id));
        // isEnabledTo(this) follows the edit's ancestors only up to the dialog, so it gives the
        // same answer before the dialog is shown. Returning false here leaves every member
        // unchanged, because nothing is written until the next loop.
        if (!bresk::TakeDoubleIfUsed(edit, numbers[i].name, edit->isEnabledTo(this), values[i], &taken[i], &m_LastError))
            return false;
    }
    // Only a taken value is stored, so a disabled field that held no number keeps its member's old
    // value.
    for (size_t i = 0; i < std::size(numbers); ++i)
        if (taken[i]) *numbers[i].member = values[i];
    // Checks cannot fail, so they are written only after all numbers have passed.
    for (const Check& c : checks) *c.member = static_cast<QCheckBox*>(Control(c.id))->isChecked() ? 1 : 0;
    // checkedId is -1 when no radio is selected, which is the member's meaning of no coordinate
    // system.
    m_CoorSys = m_CoorSysGroup->checkedId();
    m_LastError.clear();
    return true;
}

// The controls must show the members first; the enabled states are then derived from the members,
// not from the controls, and the result is always true.
bool CPrelimReductionDlg::OnInitDialog() {
    UpdateData(false);
    // Only 3 (自定义) enables the semi-axes; -1 and 0 to 2 leave them disabled.
    EnableSemiAxes(m_CoorSys == 3);
    EnableWeather(m_WeatherDie != 0);
    return true;
}

// When validation fails, done is not called and the dialog stays open. The warning appears only
// while the dialog is visible, so a call made without showing the dialog just returns false with
// the text in m_LastError.
bool CPrelimReductionDlg::OnOK() {
    if (!UpdateData(true)) {
        if (isVisible()) bresk::MessageBox(this, m_LastError, windowTitle(), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    done(QDialog::Accepted);
    return true;
}

// QDialog::accept is never called here; closing happens only through done(Accepted) in OnOK after
// the data have been taken.
void CPrelimReductionDlg::accept() { OnOK(); }

void CPrelimReductionDlg::OnCustomEllipsoid() { EnableSemiAxes(true); }
void CPrelimReductionDlg::OnEllipsoid54() { EnableSemiAxes(false); }
void CPrelimReductionDlg::OnEllipsoid80() { EnableSemiAxes(false); }
void CPrelimReductionDlg::OnEllipsoidWgs84() { EnableSemiAxes(false); }

void CPrelimReductionDlg::OnWeatherDie() {
    m_WeatherDie = static_cast<QCheckBox*>(Control(kWeatherDie))->isChecked() ? 1 : 0;
    EnableWeather(m_WeatherDie != 0);
}

// The labels are disabled together with the edits, so both semi-axis rows look inactive.
void CPrelimReductionDlg::EnableSemiAxes(bool on) {
    for (int id : {kLR, kSR, kLRLabel, kSRLabel}) Control(id)->setEnabled(on);
}

void CPrelimReductionDlg::EnableWeather(bool on) {
    for (int id : kWeatherControls) Control(id)->setEnabled(on);
}

// Copies the options into the members only; the controls change when OnInitDialog or
// UpdateData(false) runs afterwards.
void CPrelimReductionDlg::SetOptions(const CPrelimReductionOptions& o) {
    m_CenterCure = o.m_CenterCure;
    m_GaoSiCure = o.m_GaoSiCure;
    m_DisCure = o.m_DisCure;
    m_HeightDisDie = o.m_HeightDisDie;
    m_IncludeY = o.m_IncludeY;
    m_HeightDie = o.m_HeightDie;
    m_LR = o.m_LR;
    m_SR = o.m_SR;
    m_CoorSys = o.m_CoorSys;
    m_WeatherDie = o.m_WeatherDie;
    m_AriPressure = o.m_Weather.m_AriPressure;
    m_Temperature = o.m_Weather.m_Temperature;
    m_Humidity = o.m_Weather.m_Humidity;
    m_WaveR = o.m_Weather.m_WaveR;
    m_AriPressure0 = o.m_Weather.m_AriPressure0;
    m_Temperature0 = o.m_Weather.m_Temperature0;
    m_Humidity0 = o.m_Weather.m_Humidity0;
}

// Starts from a default-constructed CPrelimReductionOptions and fills the same members SetOptions
// reads, with the weather values gathered back into m_Weather.
CPrelimReductionOptions CPrelimReductionDlg::Options() const {
    CPrelimReductionOptions o;
    o.m_CenterCure = m_CenterCure;
    o.m_GaoSiCure = m_GaoSiCure;
    o.m_DisCure = m_DisCure;
    o.m_HeightDisDie = m_HeightDisDie;
    o.m_IncludeY = m_IncludeY;
    o.m_HeightDie = m_HeightDie;
    o.m_LR = m_LR;
    o.m_SR = m_SR;
    o.m_CoorSys = m_CoorSys;
    o.m_WeatherDie = m_WeatherDie;
    o.m_Weather.m_AriPressure = m_AriPressure;
    o.m_Weather.m_Temperature = m_Temperature;
    o.m_Weather.m_Humidity = m_Humidity;
    o.m_Weather.m_WaveR = m_WaveR;
    o.m_Weather.m_AriPressure0 = m_AriPressure0;
    o.m_Weather.m_Temperature0 = m_Temperature0;
    o.m_Weather.m_Humidity0 = m_Humidity0;
    return o;
}

// The options are overwritten only when the dialog ends with Accepted; on Cancel or close they are
// left exactly as passed in.
bool RunPrelimReductionDlg(CPrelimReductionOptions& options, QWidget* parent) {
    CPrelimReductionDlg dlg(parent);
    dlg.SetOptions(options);
    dlg.OnInitDialog();
    if (bresk::RunModal(dlg) != QDialog::Accepted) return false;
    options = dlg.Options();
    return true;
}
