/*
 * Builds the pages of the adjustment wizard on a common CWizardPage, which draws a picture down
 * the left and stacks the page's widgets in a body column beside it. Each page files its controls
 * under resource ids, so later code finds them again through Control. The data pages copy their
 * members into the controls in initializePage. They read the controls back in validatePage, with
 * checks and a warning on refusal, and in cleanupPage without checks, so going back keeps what was
 * typed. Choosing a file on the second page has the sheet pre-read it before the later pages fill
 * in.
 */
#include "MyPropertyPage1.h"

#include "ProjectHeaderForm.h"

#include "CalcScheme.h"
#include "DialogFields.h"
#include "DocUi.h"
#include "LsqWizard.h"
#include "MessageBox.h"
#include "MyPropertySheet.h"
#include "Numbers.h"
#include "WizardPictures.h"
#include "dialogScheme.h"
#include "breskDoc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The resource ids of the pages' controls.
enum : int {
    // data file
    kPath = 1010, kBrowse = 1115,
    // scheme
    kMO = 1002, kLevel = 1004, kDisMethod = 1005, kLevelMethod = 1006, kLevel1 = 1007, kMS = 1008, kMR = 1009,
    kSingle = 1011, kIterative = 1012, kDegree = 1045, kDegreeLabel = 1044, kLimit = 1046, kDefault = 1047,
    kDisError = 1114, kTwoWay = 1123, kOrdinary = 1124, kTrig = 1125, kOneWay = 1126,
    // reduction
    kBudgetary = 1016, kCenterCure = 1051, kGaoSiCure = 1052, kIncludeY = 1053, kHeightDisDie = 1054,
    kHeightDie = 1055, kHeightDieLabel = 1058, kRadio54 = 1056, kRadio80 = 1057, kRadioWgs84 = 1073,
    kRadioCustom = 1136, kPlaneGroup = 1104, kLRLabel = 1105, kSRLabel = 1106, kLR = 1134, kSR = 1135,
    kWeatherDie = 1140, kTemperature = 1141, kWaveR = 1142, kAriPressure = 1143, kHumidity = 1060,
    kTemperature0 = 1149, kAriPressure0 = 1151, kHumidity0 = 1153, kTemperatureLabel = 1144,
    kHumidityLabel = 1145, kWaveRLabel = 1065, kAriPressureLabel = 1147, kTemperature0Label = 1148,
    kAriPressure0Label = 1150, kHumidity0Label = 1152,
};

// The minimum width fits the sample text in the edit's own font plus 16 pixels of padding, so a
// long coordinate or axis value is not cut off.
QLineEdit* NumberEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("6356755.28815")) + 16);
    return e;
}

// The picture at the left of a page, drawn to the page's full height.
class CPagePicture : public QWidget {
public:
    // The id picks the picture res::DrawWizardPicture draws. The width is fixed and the height can
    // grow, so the picture stretches with the page.
    CPagePicture(int id, QWidget* parent) : QWidget(parent), m_Id(id) {
        setObjectName(QStringLiteral("WizardPicture"));
        setFixedWidth(res::kWizardPictureWidth);
        setMinimumHeight(res::kWizardPictureHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The picture is drawn to the widget's current size on every paint, never cached.
        res::DrawWizardPicture(p, m_Id, size());
    }

private:
    int m_Id;
};

// A pressure or humidity converted from the settings' units: to 0.001 mmHg, without trailing zeros.
QString ShortText(double v) {
    // Traced: 760.500 becomes "760.5", 12.000 becomes "12", and -0.0001 gives "-0.000", then "-0",
    // then "0". Because %.3f always writes a point, stripping zeros stops there and never eats the
    // integer part (100.000 gives "100").
    std::string s = bresk::Format("%.3f", v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s.erase(0, 1);  // no sign on a zero
    return QString::fromStdString(s);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

CWizardPage::CWizardPage(int pictureId, const char* caption, QWidget* parent)
    : QWizardPage(parent), m_Caption(QString::fromUtf8(caption)) {
    // The picture comes first and the body takes stretch 1, so all extra width goes to the body;
    // zero margins let the picture reach the page's edges.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new CPagePicture(pictureId, this));
    m_Body = new QVBoxLayout;
    row->addLayout(m_Body, 1);
}

// Gives nullptr for an id no page registered. The callers in this file cast and use the result
// directly, so every id they look up is added in the constructors.
QWidget* CWizardPage::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

QLabel* CWizardPage::AddText(const QString& text) {
    // Every body text wraps, so long Chinese sentences fit the body's width instead of widening
    // the page.
    auto* l = new QLabel(text, this);
    l->setWordWrap(true);
    m_Body->addWidget(l);
    return l;
}

// Keeps the message in m_LastError as well as showing it, and returns false so a validator can end
// with "return Refuse(...)" or "ok || Refuse(...)".
bool CWizardPage::Refuse(const QString& message) {
    m_LastError = message;
    bresk::MessageBox(this, message, m_Caption, QMessageBox::Ok, QMessageBox::Warning);
    return false;
}

// ---------------------------------------------------------------------------------------------------------

CMyPropertyPage1::CMyPropertyPage1(QWidget* parent) : CWizardPage(161, "平差向导-欢迎使用平差向导", parent) {
    QLabel* title = AddText(QStringLiteral("欢迎使用平差向导"));
    QFont f = title->font();
    f.setBold(true);
    // The heading is the label's font made bold at 1.4 times its point size, e.g. 9 pt becomes
    // 12.6 pt.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    Body()->addSpacing(12);
    AddText(QStringLiteral("欢迎使用Tolvane向导！本向导将帮助您打开一个平差数据文件设置有关参数并进行平差计算。"
                           "您只需按照向导提示一步一步做下去，即可进行一次控制网的平差工作。 "));
    Body()->addSpacing(8);
    AddText(QStringLiteral("本向导只适用于对已经编辑好的平差数据文件进行设置、平差等工作。"));
    Body()->addStretch(1);
    AddText(QStringLiteral("请单击“下一步”选择平差数据文件。"));
}

// ---------------------------------------------------------------------------------------------------------

CMyPropertyPage2::CMyPropertyPage2(QWidget* parent) : CWizardPage(162, "平差向导-选择数据文件", parent) {
    AddText(QStringLiteral("请选择一个已存在的平差数据文件。 \n\n单击“下一步”进入控制网的属性设置页面。"));
    Body()->addSpacing(16);
    auto* row = new QHBoxLayout;
    // Add files the control under its id for Control and hands it back typed, so it can be kept in
    // a member at once.
    m_PathEdit = Add(kPath, new QLineEdit(this));
    // The path is only ever set by browsing: the field cannot be typed into, and focus passes on to 浏览….
    m_PathEdit->setReadOnly(true);
    // The filter below sends focus that lands on the read-only field on to the browse button.
    m_PathEdit->installEventFilter(this);
    // Wide enough for about forty average characters of a path before the field starts to scroll.
    m_PathEdit->setMinimumWidth(m_PathEdit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    m_BrowseButton = Add(kBrowse, new QPushButton(QStringLiteral("浏览…"), this));
    row->addWidget(m_PathEdit, 1);
    row->addWidget(m_BrowseButton);
    Body()->addLayout(row);
    Body()->addStretch(1);
    connect(m_BrowseButton, &QPushButton::clicked, this, &CMyPropertyPage2::OnBrowse);
}

// Next stays disabled until a file is chosen; SetPath emits completeChanged so the wizard asks
// again.
bool CMyPropertyPage2::isComplete() const { return !m_Path.isEmpty(); }

bool CMyPropertyPage2::validatePage() { return !m_Path.isEmpty(); }

bool CMyPropertyPage2::eventFilter(QObject* watched, QEvent* event) {
    // The base filter's result is returned, so the focus event still reaches the edit after focus
    // moves on.
    if (watched == m_PathEdit && event->type() == QEvent::FocusIn) m_BrowseButton->setFocus(Qt::OtherFocusReason);
    return CWizardPage::eventFilter(watched, event);
}

void CMyPropertyPage2::SetPath(const QString& path) {
    // m_Path, not the edit's text, is what the page checks and passes on.
    m_Path = path;
    m_PathEdit->setText(path);
    emit completeChanged();
}

void CMyPropertyPage2::OnBrowse() {
    std::string chosen;
    // The dialog starts from the current path. When it yields no file the page keeps the path it
    // had.
    if (!DocUi().FileDialog(true, "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||", "*.txt", m_Path.toStdString(), chosen))
        return;
    SetPath(QString::fromStdString(chosen));
    // The next pages start from the file's own header and scheme.
    if (auto* sheet = qobject_cast<CMyPropertySheet*>(wizard())) sheet->PreRead(m_Path);
}

// ---------------------------------------------------------------------------------------------------------

CMyPropertyPage6::CMyPropertyPage6(QWidget* parent)
    : CWizardPage(163, "平差向导-欢迎使用平差向导", parent), m_Software(kSoftwareName) {
    AddText(QStringLiteral("    您可以在这里修改控制网的基本属性，这些数据在平差报告的首页中可以看到。\n\n"
                           "    设置好后请单击“下一步”进入控制网参数设置页面。"));
    Body()->addSpacing(8);
    auto* grid = new QGridLayout;
    // The header fields are as wide as the software's name in this page's font plus 16 pixels.
    const int width = QFontMetrics(font()).horizontalAdvance(QString::fromUtf8(kSoftwareName)) + 16;
    // The form lays its fields into the grid and hands each one back through the callback, so Add
    // registers it and HeaderRefs can reach it by id.
    m_Form = std::make_unique<CProjectHeaderForm>(this, grid, width, [this](int id, QWidget* w) { Add(id, w); });
    Body()->addLayout(grid);
    Body()->addStretch(1);
}

CMyPropertyPage6::~CMyPropertyPage6() = default;

// With save false the members are shown in the form. With save true the form takes the fields
// back, checking the listed ones only when validate is set, and a failure refuses with the form's
// message.
bool CMyPropertyPage6::UpdateData(bool save, bool validate) {
    if (!save) {
        m_Form->Show(HeaderRefs(*this));
        return true;
    }
    using namespace headerform;
    QString error;
    if (!m_Form->Take(HeaderRefs(*this), validate, {kNetName, kObserver, kRecorder, kComputer, kOrgan}, &error))
        return Refuse(error);
    m_LastError.clear();
    return true;
}

void CMyPropertyPage6::initializePage() { UpdateData(false); }
bool CMyPropertyPage6::validatePage() { return UpdateData(true, true); }
// Going back stores the header unchecked, so half-typed entries survive a return to this page.
void CMyPropertyPage6::cleanupPage() { UpdateData(true, false); }

// ---------------------------------------------------------------------------------------------------------

CMyPropertyPage3::CMyPropertyPage3(QWidget* parent) : CWizardPage(164, "平差向导-设置计算方案", parent) {
    auto combo = [this](int id, const QStringList& items) {
        auto* c = Add(id, new QComboBox(this));
        // setCurrentIndex(-1) leaves a list blank until ShowMembers selects the member's entry.
        c->addItems(items);  // once: the lists never grow however often the page is shown
        c->setCurrentIndex(-1);
        return c;
    };
    auto edit = [this](int id) { return Add(id, NumberEdit(this)); };
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    // The button's id in its group is the member's value, so checkedId reads the value straight
    // back and SetRadio can check by value.
    auto radio = [this](QButtonGroup* group, int value, int id, const char* text) {
        auto* r = Add(id, new QRadioButton(QString::fromUtf8(text), this));
        group->addButton(r, value);
        return r;
    };

    m_LevelCombo = combo(kLevel, bresk::NameList(kPlaneGradeNames));
    m_Level1Combo = combo(kLevel1, bresk::NameList(kLevelGradeNames));
    m_DisMethodCombo = combo(kDisMethod, bresk::NameList(kDisMethodNames));
    m_LevelMethodCombo = combo(kLevelMethod, bresk::NameList(kLevelMethodNames));

    auto* errors = new QGroupBox(QStringLiteral("误差值:"), this);
    auto* eg = new QGridLayout(errors);
    eg->addWidget(label("边长定权方式"), 0, 0);
    eg->addWidget(m_DisMethodCombo, 0, 1);
    eg->addWidget(label("测距仪固定误差(mm)"), 1, 0);
    eg->addWidget(edit(kMS), 1, 1);
    eg->addWidget(label("测距仪比例误差(mm)"), 2, 0);
    eg->addWidget(edit(kMR), 2, 1);
    eg->addWidget(label("边长中误差(mm)"), 3, 0);
    eg->addWidget(edit(kDisError), 3, 1);
    eg->addWidget(label("验前单位权中误差 (s)"), 4, 0);
    eg->addWidget(edit(kMO), 4, 1);

    auto* limits = new QGroupBox(QStringLiteral("限差及等级"), this);
    auto* lg = new QGridLayout(limits);
    lg->addWidget(label("平面网等级"), 0, 0);
    lg->addWidget(m_LevelCombo, 0, 1);
    lg->addWidget(label("水准网等级"), 1, 0);
    lg->addWidget(m_Level1Combo, 1, 1);
    lg->addWidget(label("水准测量定权方式"), 2, 0);
    lg->addWidget(m_LevelMethodCombo, 2, 1);
    lg->addWidget(label("角度闭合差限差倍数"), 3, 0);
    lg->addWidget(edit(kLimit), 3, 1);

    auto* method = new QGroupBox(QStringLiteral("平差方法:"), this);
    auto* mg = new QHBoxLayout(method);
    m_MothedGroup = new QButtonGroup(this);
    mg->addWidget(radio(m_MothedGroup, 0, kSingle, kMothedNames[0]));
    mg->addWidget(radio(m_MothedGroup, 1, kIterative, kMothedNames[1]));
    // The iteration count is kept, never shown.
    Add(kDegreeLabel, label("迭代次数"))->setVisible(false);
    edit(kDegree)->setVisible(false);

    auto* heights = new QGroupBox(QStringLiteral("高程平差"), this);
    auto* hg = new QGridLayout(heights);
    m_LevelorAngleGroup = new QButtonGroup(this);
    m_MothedLevelGroup = new QButtonGroup(this);
    hg->addWidget(radio(m_LevelorAngleGroup, 0, kOrdinary, kLevelorAngleNames[0]), 0, 0);
    hg->addWidget(radio(m_LevelorAngleGroup, 1, kTrig, kLevelorAngleNames[1]), 0, 1);
    hg->addWidget(radio(m_MothedLevelGroup, 0, kOneWay, kMothedLevelNames[0]), 1, 0);
    hg->addWidget(radio(m_MothedLevelGroup, 1, kTwoWay, kMothedLevelNames[1]), 1, 1);

    auto* defaults = Add(kDefault, new QPushButton(QStringLiteral("默认"), this));

    auto* grid = new QGridLayout;
    grid->addWidget(errors, 0, 0);
    grid->addWidget(limits, 0, 1);
    grid->addWidget(method, 1, 0);
    grid->addWidget(heights, 1, 1);
    Body()->addLayout(grid);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(defaults);
    Body()->addLayout(buttonRow);
    Body()->addStretch(1);

    // A list's handler runs when the user changes the selection, not when the page sets it.
    connect(m_LevelCombo, &QComboBox::activated, this, &CMyPropertyPage3::OnSelchangeLevel);
    connect(m_Level1Combo, &QComboBox::activated, this, &CMyPropertyPage3::OnSelchangeLevel1);
    connect(m_DisMethodCombo, &QComboBox::activated, this, &CMyPropertyPage3::OnSelchangeDisMethod);
    connect(m_LevelMethodCombo, &QComboBox::activated, this, &CMyPropertyPage3::OnSelchangeLevelMethod);
    connect(defaults, &QPushButton::clicked, this, &CMyPropertyPage3::OnDefault);
    // Control returns a plain QWidget, so the radio is cast to reach its clicked signal.
    auto clicked = [this](int id, void (CMyPropertyPage3::*slot)()) {
        connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this, slot);
    };
    clicked(kSingle, &CMyPropertyPage3::OnSingle);
    clicked(kIterative, &CMyPropertyPage3::OnIterative);
    clicked(kOrdinary, &CMyPropertyPage3::OnOrdinaryLevelling);
    clicked(kTrig, &CMyPropertyPage3::OnTrigLevelling);
}

QLineEdit* CMyPropertyPage3::Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }

void CMyPropertyPage3::ShowMembers() {
    const std::pair<QComboBox*, int> combos[] = {
        {m_LevelCombo, m_Level}, {m_Level1Combo, m_Level1}, {m_DisMethodCombo, m_DisMethod}, {m_LevelMethodCombo, m_LevelMethod}};
    // A member outside the list's range, e.g. -1 or a grade past the last entry, leaves the list
    // blank rather than selecting a wrong grade.
    for (auto [c, index] : combos) c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    const std::pair<int, double> doubles[] = {{kMR, m_MR}, {kMS, m_MS}, {kMO, m_MO}, {kDisError, m_DisError}};
    for (auto [id, v] : doubles) Edit(id)->setText(bresk::NumberText(v));
    Edit(kDegree)->setText(QString::number(m_Degree));
    Edit(kLimit)->setText(QString::number(m_Limit));
    bresk::SetRadio(m_MothedGroup, m_Mothed);
    bresk::SetRadio(m_LevelorAngleGroup, m_LevelorAngle);
    bresk::SetRadio(m_MothedLevelGroup, m_MothedLevel);
}

bool CMyPropertyPage3::UpdateData(bool validate) {
    // Each entry ties an edit and its label to the double or the int member it fills, with the
    // range that field is checked against.
    const bresk::NumberField fields[] = {
        {Edit(kMR), "测距仪比例误差(mm)", &m_MR, nullptr, 1, 0, &schemeranges::kProportionalError},
        {Edit(kMS), "测距仪固定误差(mm)", &m_MS, nullptr, 1, 0, &schemeranges::kConstantError},
        {Edit(kMO), "验前单位权中误差 (s)", &m_MO, nullptr, 1, 0, &schemeranges::kAprioriUnitWeightError},
        {Edit(kDegree), "迭代次数", nullptr, &m_Degree, 1, 0},
        {Edit(kLimit), "角度闭合差限差倍数", nullptr, &m_Limit, schemeranges::kLimitLo, schemeranges::kLimitHi},
        {Edit(kDisError), "边长中误差(mm)", &m_DisError, nullptr, 1, 0, &schemeranges::kSideError},
    };
    // Every field is read before any member changes, so a refusal (with the field focused and the message
    // naming it) leaves the members as they were.
    if (!bresk::TakeNumberFields(fields, validate, &m_LastError)) return false;
    const std::pair<QComboBox*, int*> combos[] = {
        {m_LevelCombo, &m_Level}, {m_Level1Combo, &m_Level1}, {m_DisMethodCombo, &m_DisMethod}, {m_LevelMethodCombo, &m_LevelMethod}};
    // A blank list or a group with no button checked gives -1, and the member keeps its value
    // instead of taking -1.
    for (auto [c, member] : combos)
        if (c->currentIndex() >= 0) *member = c->currentIndex();
    const std::pair<QButtonGroup*, int*> radios[] = {
        {m_MothedGroup, &m_Mothed}, {m_LevelorAngleGroup, &m_LevelorAngle}, {m_MothedLevelGroup, &m_MothedLevel}};
    for (auto [g, member] : radios)
        if (g->checkedId() >= 0) *member = g->checkedId();
    m_LastError.clear();
    return true;
}

void CMyPropertyPage3::EnableDistanceFields(int disMethod) {
    // 测距仪: constant and proportional errors; 等精度观测: none; 自定义: the side error.
    Control(kMS)->setEnabled(disMethod == 0);
    Control(kMR)->setEnabled(disMethod == 0);
    Control(kDisError)->setEnabled(disMethod == 2);
}

void CMyPropertyPage3::initializePage() {
    ShowMembers();
    // The hidden iteration field still tracks the method, so the enable state matches OnSingle and
    // OnIterative.
    Control(kDegree)->setEnabled(m_Mothed != 0);
    EnableDistanceFields(m_DisMethod);
    // Trigonometric heighting weights by distance only.
    m_LevelMethodCombo->setEnabled(m_LevelorAngle != 1);
}

// Refuse returns false, so the warning appears only when UpdateData fails, and then validatePage
// is false either way.
bool CMyPropertyPage3::validatePage() { return UpdateData(true) || Refuse(m_LastError); }

void CMyPropertyPage3::cleanupPage() { UpdateData(false); }

void CMyPropertyPage3::OnSelchangeLevel() {
    // Reading the page first puts the new grade into m_Level and keeps the values typed into the
    // other fields.
    UpdateData(false);
    // 自定义 keeps the a-priori error the user gives.
    if (m_Level >= 0 && m_Level < static_cast<int>(std::size(kPlaneGradeMO))) {
        m_MO = kPlaneGradeMO[m_Level];
        Edit(kMO)->setText(bresk::NumberText(m_MO));
    }
}

void CMyPropertyPage3::OnSelchangeLevel1() {
    // Only the levelling grade is taken; the other fields stay as typed until the page is read
    // again.
    if (m_Level1Combo->currentIndex() >= 0) m_Level1 = m_Level1Combo->currentIndex();
}

void CMyPropertyPage3::OnSelchangeDisMethod() {
    // The page is read first so m_DisMethod holds the new choice before the fields are enabled
    // from it.
    UpdateData(false);
    EnableDistanceFields(m_DisMethod);
}

void CMyPropertyPage3::OnSelchangeLevelMethod() {
    if (m_LevelMethodCombo->currentIndex() >= 0) m_LevelMethod = m_LevelMethodCombo->currentIndex();
}

void CMyPropertyPage3::OnSingle() { Control(kDegree)->setEnabled(false); }
void CMyPropertyPage3::OnIterative() { Control(kDegree)->setEnabled(true); }

void CMyPropertyPage3::OnOrdinaryLevelling() { m_LevelMethodCombo->setEnabled(true); }

void CMyPropertyPage3::OnTrigLevelling() {
    // Trigonometric heighting forces the first weighting method and locks the list, the same rule
    // initializePage applies.
    m_LevelMethodCombo->setCurrentIndex(0);
    m_LevelMethod = 0;
    m_LevelMethodCombo->setEnabled(false);
}

void CMyPropertyPage3::OnDefault() {
    UpdateData(false);
    // The current choices go into a scheme, SetSchemeDefaults fills it in, and the result is
    // copied back into the members.
    CCalcScheme s;
    s.m_MR = m_MR, s.m_MS = m_MS, s.m_MO = m_MO, s.m_Mothed = m_Mothed, s.m_Level = m_Level, s.m_Level1 = m_Level1;
    s.m_Degree = m_Degree, s.m_Limit = m_Limit, s.m_LevelorAngle = m_LevelorAngle, s.m_MothedLevel = m_MothedLevel;
    s.m_DisError = m_DisError, s.m_DisMethod = m_DisMethod, s.m_LevelMethod = m_LevelMethod;
    SetSchemeDefaults(s);
    m_MR = s.m_MR, m_MS = s.m_MS, m_MO = s.m_MO, m_Mothed = s.m_Mothed, m_Level = s.m_Level, m_Level1 = s.m_Level1;
    m_Degree = s.m_Degree, m_Limit = s.m_Limit, m_LevelorAngle = s.m_LevelorAngle;
    m_DisMethod = s.m_DisMethod, m_LevelMethod = s.m_LevelMethod;
    // ShowMembers reloads every control from the members, so a value the defaults left alone shows
    // as it was read.
    ShowMembers();
    EnableDistanceFields(m_DisMethod);
    Control(kDegree)->setEnabled(false);
    m_LevelMethodCombo->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------------------

CMyPropertyPage4::CMyPropertyPage4(QWidget* parent) : CWizardPage(165, "平差向导-选择概算", parent) {
    AddText(QStringLiteral("请决定是否进行概算。\n单击“完成”开始进行平差。"));
    auto check = [this](int id, const char* text) { return Add(id, new QCheckBox(QString::fromUtf8(text), this)); };
    auto label = [this](int id, const char* text) { return Add(id, new QLabel(QString::fromUtf8(text), this)); };
    auto edit = [this](int id) { return Add(id, NumberEdit(this)); };

    // 概算 switches the whole reduction group; EnableControls follows its check state.
    Body()->addWidget(check(kBudgetary, "概算"));

    auto* plane = new QGroupBox(QStringLiteral("平面网概算"), this);
    m_PlaneGroup = Add(kPlaneGroup, plane);
    auto* pg = new QGridLayout(plane);
    pg->addWidget(check(kCenterCure, "归心改正"), 0, 0);
    pg->addWidget(check(kGaoSiCure, "高斯改化"), 0, 1);
    pg->addWidget(check(kIncludeY, "Y含500公里"), 0, 2);
    // The reduction of distances to a height surface is kept and stored, never shown.
    check(kHeightDisDie, "距离高程面归算")->setVisible(false);
    pg->addWidget(label(kHeightDieLabel, "归算高程:"), 1, 0);
    pg->addWidget(edit(kHeightDie), 1, 1, 1, 2);
    m_CoorSysGroup = new QButtonGroup(this);
    const std::pair<int, const char*> radios[] = {
        {kRadio54, "北京54系"}, {kRadio80, "国家80系"}, {kRadioWgs84, "WGS84系"}, {kRadioCustom, "自定义"}};
    auto* radioRow = new QHBoxLayout;
    // The group ids 0 to 3 follow the list's order and are the values m_CoorSys holds;
    // EnableControls treats id 3 as the custom ellipsoid.
    for (int i = 0; i < 4; ++i) {
        auto* r = Add(radios[i].first, new QRadioButton(QString::fromUtf8(radios[i].second), this));
        m_CoorSysGroup->addButton(r, i);
        radioRow->addWidget(r);
    }
    pg->addLayout(radioRow, 2, 0, 1, 3);
    pg->addWidget(label(kLRLabel, "椭球长半轴半径(m)"), 3, 0);
    pg->addWidget(edit(kLR), 3, 1, 1, 2);
    pg->addWidget(label(kSRLabel, "椭球短半轴半径(m)"), 4, 0);
    pg->addWidget(edit(kSR), 4, 1, 1, 2);

    // The weather of the distance measurements and the reference weather.
    pg->addWidget(check(kWeatherDie, "气象改正"), 5, 0);
    auto* weather = new QGridLayout;
    weather->addWidget(label(kTemperatureLabel, "摄氏气温℃"), 0, 0);
    weather->addWidget(edit(kTemperature), 0, 1);
    weather->addWidget(label(kTemperature0Label, "气温℃"), 0, 2);
    weather->addWidget(edit(kTemperature0), 0, 3);
    weather->addWidget(label(kAriPressureLabel, "大气压强mmHg"), 1, 0);
    weather->addWidget(edit(kAriPressure), 1, 1);
    weather->addWidget(label(kAriPressure0Label, "气压mmHg"), 1, 2);
    weather->addWidget(edit(kAriPressure0), 1, 3);
    weather->addWidget(label(kHumidityLabel, "绝对湿度mmHg"), 2, 0);
    weather->addWidget(edit(kHumidity), 2, 1);
    weather->addWidget(label(kHumidity0Label, "湿度mmHg"), 2, 2);
    weather->addWidget(edit(kHumidity0), 2, 3);
    weather->addWidget(label(kWaveRLabel, "测距仪波长μm"), 3, 0);
    weather->addWidget(edit(kWaveR), 3, 1);
    pg->addLayout(weather, 6, 0, 1, 3);
    Body()->addWidget(plane);
    Body()->addStretch(1);

    // Each entry names the edit, the member, the label used in messages, and whether the value is
    // shown in the rounded form ShortText gives.
    m_Numbers = {
        {kHeightDie, &m_HeightDie, "归算高程", false},         {kWaveR, &m_WaveR, "测距仪波长μm", false},
        {kAriPressure, &m_AriPressure, "大气压强mmHg", true},  {kTemperature, &m_Temperature, "摄氏气温℃", false},
        {kHumidity, &m_Humidity, "绝对湿度mmHg", true},        {kAriPressure0, &m_AriPressure0, "气压mmHg", true},
        {kTemperature0, &m_Temperature0, "气温℃", false},      {kHumidity0, &m_Humidity0, "湿度mmHg", true},
        {kLR, &m_LR, "椭球长半轴半径(m)", false},              {kSR, &m_SR, "椭球短半轴半径(m)", false},
    };

    connect(Check(kBudgetary), &QAbstractButton::clicked, this, &CMyPropertyPage4::OnBudgetary);
    connect(static_cast<QAbstractButton*>(Control(kRadio54)), &QAbstractButton::clicked, this, &CMyPropertyPage4::OnEllipsoid54);
    connect(static_cast<QAbstractButton*>(Control(kRadio80)), &QAbstractButton::clicked, this, &CMyPropertyPage4::OnEllipsoid80);
    connect(static_cast<QAbstractButton*>(Control(kRadioWgs84)), &QAbstractButton::clicked, this,
            &CMyPropertyPage4::OnEllipsoidWgs84);
    connect(static_cast<QAbstractButton*>(Control(kRadioCustom)), &QAbstractButton::clicked, this,
            &CMyPropertyPage4::OnCustomEllipsoid);
}

namespace {

// The reduction page's check boxes with their members.
constexpr std::pair<int, int CMyPropertyPage4::*> kPage4Checks[] = {
    {kBudgetary, &CMyPropertyPage4::m_Budgetary},     {kCenterCure, &CMyPropertyPage4::m_CenterCure},
    {kGaoSiCure, &CMyPropertyPage4::m_GaoSiCure},     {kIncludeY, &CMyPropertyPage4::m_IncludeY},
    {kHeightDisDie, &CMyPropertyPage4::m_HeightDisDie}, {kWeatherDie, &CMyPropertyPage4::m_WeatherDie}};

}  // namespace

QCheckBox* CMyPropertyPage4::Check(int id) const { return static_cast<QCheckBox*>(Control(id)); }

void CMyPropertyPage4::ShowMembers() {
    // Any non-zero member checks its box; reading back stores 1 or 0.
    for (auto [id, member] : kPage4Checks) Check(id)->setChecked(this->*member != 0);
    for (const Number& n : m_Numbers) {
        const QString text = n.mmHg ? ShortText(*n.member) : bresk::NumberText(*n.member);
        static_cast<QLineEdit*>(Control(n.id))->setText(text);
        // m_Shown keeps the exact text given to each field, which UpdateData compares against to
        // tell untouched fields from edited ones.
        m_Shown[n.id] = text;
    }
    bresk::SetRadio(m_CoorSysGroup, m_CoorSys);
}

bool CMyPropertyPage4::UpdateData(bool validate) {
    // The values are gathered first and stored only after every field passed, so a refusal part
    // way leaves all members as they were.
    std::vector<double> values(m_Numbers.size());
    std::vector<bool> taken(m_Numbers.size());
    for (size_t i = 0; i < m_Numbers.size(); ++i) {
        const Number& n = m_Numbers[i];
        auto* edit = static_cast<QLineEdit*>(Control(n.id));
        // A field still showing what it was given keeps its member exactly (the converted pressures and
        // humidities are shown rounded).
        if (edit->text() == m_Shown[n.id]) continue;
        bool held = false;
        // Only a field the user can reach is checked, so values in a disabled group (概算 off, or
        // fixed axes) never block the page. held says whether the field gave a value; without one
        // the member stays.
        if (!bresk::TakeDoubleIfUsed(edit, n.label, validate && edit->isEnabledTo(this), values[i], &held, &m_LastError))
            return false;
        taken[i] = held;
    }
    for (size_t i = 0; i < m_Numbers.size(); ++i)
        if (taken[i]) {
            *m_Numbers[i].member = values[i];
            // The stored text becomes the new reference, so reading the same text again leaves the
            // member alone.
            m_Shown[m_Numbers[i].id] = static_cast<QLineEdit*>(Control(m_Numbers[i].id))->text();
        }
    // The check boxes are stored unconditionally, since they cannot fail.
    for (auto [id, member] : kPage4Checks) this->*member = Check(id)->isChecked() ? 1 : 0;
    if (m_CoorSysGroup->checkedId() >= 0) m_CoorSys = m_CoorSysGroup->checkedId();
    m_LastError.clear();
    return true;
}

void CMyPropertyPage4::EnableControls() {
    // Every reduction control follows 概算; the custom ellipsoid's axes are in use only with 自定义.
    const bool on = Check(kBudgetary)->isChecked();
    for (int id : {kCenterCure, kGaoSiCure, kIncludeY, kHeightDisDie, kHeightDie, kHeightDieLabel, kRadio54, kRadio80,
                   kRadioWgs84, kRadioCustom, kWeatherDie, kTemperatureLabel, kHumidityLabel, kWaveRLabel,
                   kAriPressureLabel, kTemperature0Label, kAriPressure0Label, kHumidity0Label, kTemperature, kHumidity,
                   kWaveR, kAriPressure, kTemperature0, kHumidity0, kAriPressure0})
        Control(id)->setEnabled(on);
    // The axes are in use only when 概算 is on and the checked radio is the custom one (id 3).
    const bool custom = on && m_CoorSysGroup->checkedId() == 3;
    for (int id : {kLR, kSR, kLRLabel, kSRLabel}) Control(id)->setEnabled(custom);
}

void CMyPropertyPage4::initializePage() {
    ShowMembers();
    EnableControls();
}

bool CMyPropertyPage4::validatePage() {
    // After the fields pass, the reduction settings are copied into a CLsqWizardValues and checked
    // together. A non-empty problem text becomes the refusal message.
    if (!UpdateData(true)) return Refuse(m_LastError);
    CLsqWizardValues v;
    v.m_Budgetary = m_Budgetary;
    v.m_GaoSiCure = m_GaoSiCure;
    v.m_CoorSys = m_CoorSys;
    v.m_LR = m_LR;
    v.m_SR = m_SR;
    v.m_WeatherDie = m_WeatherDie;
    v.m_WaveR = m_WaveR;
    v.m_AriPressure = m_AriPressure;
    v.m_Temperature = m_Temperature;
    v.m_Humidity = m_Humidity;
    v.m_AriPressure0 = m_AriPressure0;
    v.m_Temperature0 = m_Temperature0;
    v.m_Humidity0 = m_Humidity0;
    const std::string problem = LsqWizardReductionProblem(v);
    return problem.empty() || Refuse(QString::fromStdString(problem));
}

void CMyPropertyPage4::cleanupPage() { UpdateData(false); }

void CMyPropertyPage4::OnBudgetary() {
    // The page is read into the members first, then every reduction control is enabled or disabled
    // from the new state of 概算.
    UpdateData(false);
    EnableControls();
}

// Each ellipsoid choice only re-enables the controls; the axes are editable only under the custom
// choice.
void CMyPropertyPage4::OnCustomEllipsoid() { EnableControls(); }
void CMyPropertyPage4::OnEllipsoid54() { EnableControls(); }
void CMyPropertyPage4::OnEllipsoid80() { EnableControls(); }
void CMyPropertyPage4::OnEllipsoidWgs84() { EnableControls(); }
