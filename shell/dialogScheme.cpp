/*
 * Builds the 计算方案 dialog and carries a CCalcScheme between its members and its controls.
 * RunCalcSchemeDlg copies the scheme in with SetScheme, OnInitDialog shows it through
 * UpdateData(false) and sets the enabled states, and after an accepted modal run Scheme() copies
 * the members back out. Controls are kept in m_Controls by resource id, and the seven number edits
 * are described by m_Fields, which UpdateData, TakeTyped and ShowField all walk. Each list or
 * check handler first takes what was typed (TakeTyped), then changes members and redisplays only
 * the fields it changed. Every accept passes through OnOK, which validates and keeps the dialog
 * open on a refusal.
 */
#include "dialogScheme.h"

#include "DialogFields.h"
#include "ModalRunner.h"
#include "Pictures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include "MessageBox.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The resource ids of the controls.
enum : int {
    // kDegree, kDegreeLabel, kPicture and kDefaults are registered so Control can find them;
    // kDegree and its label get no place in any layout.
    kOk = 1, kCancel = 2,
    kMO = 1002, kPlaneGrade = 1004, kDisMethod = 1005, kLevelMethod = 1006, kLevelGrade = 1007,
    kMS = 1008, kMR = 1009, kSinglePass = 1011, kIterative = 1012, kDegree = 1045, kDegreeLabel = 1044,
    kLimit = 1046, kDefaults = 1047, kHeightLimitCoef = 1096, kPicture = 1104, kDisError = 1114,
    kTwoWay = 1123, kOrdinaryLevelling = 1124, kTrigLevelling = 1125, kOneWay = 1126, kFixed = 1156,
};

// Every entry of m_Fields sets exactly one of d and i: a double member is formatted with
// bresk::NumberText, an int member is shown in decimal.
void ShowNumber(const bresk::NumberField& f) { f.edit->setText(f.d ? bresk::NumberText(*f.d) : QString::number(*f.i)); }

}  // namespace

CCalcSchemeDlg::CCalcSchemeDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("计算方案"));

    auto addCombo = [this](int id, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->addItems(items);
        // The list starts with no selection; UpdateData(false) later selects the member's index.
        c->setCurrentIndex(-1);
        m_Controls[id] = c;
        return c;
    };
    auto addEdit = [this](int id) {
        auto* e = new QLineEdit(this);
        // Wide enough for the sample text "-1.0000000000000002" plus 16 pixels.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-1.0000000000000002")) + 16);
        m_Controls[id] = e;
        return e;
    };
    auto addRadio = [this](QButtonGroup* group, int groupId, int id, const char* text) {
        auto* r = new QRadioButton(QString::fromUtf8(text), this);
        // The group id is what checkedId returns and SetRadio selects by, so the first radio of
        // each pair stands for member value 0 and the second for 1.
        group->addButton(r, groupId);
        m_Controls[id] = r;
        return r;
    };
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

    // 中误差及仪器参数: the distance weighting with its three fields, and the a-priori error.
    auto* errors = new QGroupBox(QStringLiteral("中误差及仪器参数"), this);
    auto* errorsLayout = new QGridLayout(errors);
    errorsLayout->addWidget(label("边长定权方式"), 0, 0);
    errorsLayout->addWidget(addCombo(kDisMethod, bresk::NameList(kDisMethodNames)), 0, 1);
    errorsLayout->addWidget(label("测距仪固定误差(mm)"), 1, 0);
    errorsLayout->addWidget(addEdit(kMS), 1, 1);
    errorsLayout->addWidget(label("测距仪比例误差(mm)"), 2, 0);
    errorsLayout->addWidget(addEdit(kMR), 2, 1);
    errorsLayout->addWidget(label("边长中误差(mm)"), 3, 0);
    errorsLayout->addWidget(addEdit(kDisError), 3, 1);
    errorsLayout->addWidget(label("验前单位权中误差 (s)"), 4, 0);
    errorsLayout->addWidget(addEdit(kMO), 4, 1);

    // 平差方法: one pass or iterated; the iteration count is kept but never shown.
    auto* method = new QGroupBox(QStringLiteral("平差方法"), this);
    auto* methodLayout = new QHBoxLayout(method);
    m_MothedGroup = new QButtonGroup(this);
    methodLayout->addWidget(addRadio(m_MothedGroup, 0, kSinglePass, kMothedNames[0]));
    methodLayout->addWidget(addRadio(m_MothedGroup, 1, kIterative, kMothedNames[1]));
    QLabel* degreeLabel = label("迭代次数");
    m_Controls[kDegreeLabel] = degreeLabel;
    // The count still goes through m_Fields, so it is shown, read on OK and has its enabled state
    // toggled, even though the user never sees it.
    degreeLabel->setVisible(false);
    addEdit(kDegree)->setVisible(false);

    // 限差及等级: grades, tolerance multiple, levelling coefficient with its unit and the fixed check,
    // and the levelling weighting.
    auto* limits = new QGroupBox(QStringLiteral("限差及等级"), this);
    auto* limitsLayout = new QGridLayout(limits);
    limitsLayout->addWidget(label("平面网等级"), 0, 0);
    limitsLayout->addWidget(addCombo(kPlaneGrade, bresk::NameList(kPlaneGradeNames)), 0, 1, 1, 3);
    limitsLayout->addWidget(label("角度闭合差限差倍数"), 1, 0);
    limitsLayout->addWidget(addEdit(kLimit), 1, 1, 1, 3);
    limitsLayout->addWidget(label("水准网等级"), 2, 0);
    limitsLayout->addWidget(addCombo(kLevelGrade, bresk::NameList(kLevelGradeNames)), 2, 1, 1, 3);
    limitsLayout->addWidget(label("高差闭合差"), 3, 0);
    limitsLayout->addWidget(addEdit(kHeightLimitCoef), 3, 1);
    m_Picture = new QLabel(this);
    // The pixmap is drawn for the dialog's font; its visibility follows m_PetLimitErr, hidden
    // while 固定 is set.
    m_Picture->setPixmap(res::LevellingLimitPicture(font()));
    m_Controls[kPicture] = m_Picture;
    limitsLayout->addWidget(m_Picture, 3, 2);
    m_FixedCheck = new QCheckBox(QStringLiteral("固定"), this);
    m_Controls[kFixed] = m_FixedCheck;
    limitsLayout->addWidget(m_FixedCheck, 3, 3);
    limitsLayout->addWidget(label("水准测量定权方式"), 4, 0);
    limitsLayout->addWidget(addCombo(kLevelMethod, bresk::NameList(kLevelMethodNames)), 4, 1, 1, 3);
    limitsLayout->setColumnStretch(1, 1);

    // 高程平差: ordinary levelling or trigonometric heighting, one-way or two-way.
    auto* heights = new QGroupBox(QStringLiteral("高程平差"), this);
    auto* heightsLayout = new QGridLayout(heights);
    m_LevelorAngleGroup = new QButtonGroup(this);
    m_MothedLevelGroup = new QButtonGroup(this);
    heightsLayout->addWidget(addRadio(m_LevelorAngleGroup, 0, kOrdinaryLevelling, kLevelorAngleNames[0]), 0, 0);
    heightsLayout->addWidget(addRadio(m_LevelorAngleGroup, 1, kTrigLevelling, kLevelorAngleNames[1]), 0, 1);
    heightsLayout->addWidget(addRadio(m_MothedLevelGroup, 0, kOneWay, kMothedLevelNames[0]), 1, 0);
    heightsLayout->addWidget(addRadio(m_MothedLevelGroup, 1, kTwoWay, kMothedLevelNames[1]), 1, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* defaults = buttons->addButton(QStringLiteral("默认"), QDialogButtonBox::ResetRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Enter presses 确定, and so goes through accept and its validation.
    ok->setDefault(true);
    m_Controls[kOk] = ok;
    m_Controls[kDefaults] = defaults;
    m_Controls[kCancel] = cancel;
    // Connected to the override, so OK validates and takes the controls before the dialog can
    // close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalcSchemeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCalcSchemeDlg::reject);
    // A ResetRole button makes the button box emit neither accepted nor rejected, so 默认 needs its
    // own connection.
    connect(defaults, &QPushButton::clicked, this, &CCalcSchemeDlg::OnDefaults);

    // A list's handler runs when the user changes the selection, not when the program sets it.
    connect(Combo(kPlaneGrade), &QComboBox::activated, this, &CCalcSchemeDlg::OnSelchangePlaneGrade);
    connect(Combo(kLevelGrade), &QComboBox::activated, this, &CCalcSchemeDlg::OnSelchangeLevelGrade);
    connect(Combo(kDisMethod), &QComboBox::activated, this, &CCalcSchemeDlg::OnSelchangeDisMethod);
    connect(Combo(kLevelMethod), &QComboBox::activated, this, &CCalcSchemeDlg::OnSelchangeLevelMethod);
    // Control returns QWidget, so the radios are cast to reach clicked; the one-way and two-way
    // radios get no handler and are only read by TakeTyped and UpdateData.
    connect(static_cast<QAbstractButton*>(Control(kSinglePass)), &QAbstractButton::clicked, this,
            &CCalcSchemeDlg::OnSinglePass);
    connect(static_cast<QAbstractButton*>(Control(kIterative)), &QAbstractButton::clicked, this,
            &CCalcSchemeDlg::OnIterative);
    connect(static_cast<QAbstractButton*>(Control(kOrdinaryLevelling)), &QAbstractButton::clicked, this,
            &CCalcSchemeDlg::OnOrdinaryLevelling);
    connect(static_cast<QAbstractButton*>(Control(kTrigLevelling)), &QAbstractButton::clicked, this,
            &CCalcSchemeDlg::OnTrigLevelling);
    // clicked is emitted for user clicks, not for setChecked in UpdateData(false), so showing the
    // members does not run OnFixedLimit.
    connect(m_FixedCheck, &QAbstractButton::clicked, this, &CCalcSchemeDlg::OnFixedLimit);

    auto* left = new QVBoxLayout;
    left->addWidget(errors);
    left->addWidget(method);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(limits);
    right->addWidget(heights);
    right->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    // The dialog takes its layout's size hint and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // In the order the fields are taken and checked.
    m_Fields = {
        {Edit(kMR), "测距仪比例误差(mm)", &m_MR, nullptr, 1, 0, &schemeranges::kProportionalError},
        {Edit(kMS), "测距仪固定误差(mm)", &m_MS, nullptr, 1, 0, &schemeranges::kConstantError},
        {Edit(kMO), "验前单位权中误差 (s)", &m_MO, nullptr, 1, 0, &schemeranges::kAprioriUnitWeightError},
        {Edit(kDegree), "迭代次数", nullptr, &m_Degree, 1, 0},
        {Edit(kLimit), "角度闭合差限差倍数", nullptr, &m_Limit, schemeranges::kLimitLo, schemeranges::kLimitHi},
        {Edit(kDisError), "边长中误差(mm)", &m_DisError, nullptr, 1, 0, &schemeranges::kSideError},
        {Edit(kHeightLimitCoef), "高差闭合差", nullptr, &m_HeightLimitCoef, 1, 0},
    };
}

CCalcSchemeDlg::~CCalcSchemeDlg() = default;

QWidget* CCalcSchemeDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

// The casts are unchecked: callers must pass an id that was registered with a QComboBox or a
// QLineEdit.
QComboBox* CCalcSchemeDlg::Combo(int id) const { return static_cast<QComboBox*>(Control(id)); }
QLineEdit* CCalcSchemeDlg::Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }

// Matches the entry by its edit pointer; an id with no entry in m_Fields (a list, a radio) shows
// nothing.
void CCalcSchemeDlg::ShowField(int id) {
    for (const bresk::NumberField& f : m_Fields)
        if (f.edit == Edit(id)) ShowNumber(f);
}

bool CCalcSchemeDlg::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        // A list index outside its list selects nothing.
        const std::pair<int, int> combos[] = {
            {kPlaneGrade, m_Level}, {kLevelGrade, m_Level1}, {kDisMethod, m_DisMethod}, {kLevelMethod, m_LevelMethod}};
        // The member itself is not changed, so an out-of-range index survives into Scheme() unless
        // the user picks an item.
        for (auto [id, index] : combos) Combo(id)->setCurrentIndex(index >= 0 && index < Combo(id)->count() ? index : -1);
        for (const bresk::NumberField& f : m_Fields) ShowNumber(f);
        bresk::SetRadio(m_MothedGroup, m_Mothed);
        bresk::SetRadio(m_LevelorAngleGroup, m_LevelorAngle);
        bresk::SetRadio(m_MothedLevelGroup, m_MothedLevel);
        // Any nonzero value checks the box; the save direction writes it back as exactly 0 or 1.
        m_FixedCheck->setChecked(m_PetLimitErr != 0);
        return true;
    }
    // Every field is read before any member changes, so a refused field leaves the members as they were.
    if (!bresk::TakeNumberFields(m_Fields, true, &m_LastError)) return false;
    // Lists are not read here, because their handlers already set their members; checkedId gives
    // -1 when no radio of the group is checked.
    m_Mothed = m_MothedGroup->checkedId();
    m_LevelorAngle = m_LevelorAngleGroup->checkedId();
    m_MothedLevel = m_MothedLevelGroup->checkedId();
    m_PetLimitErr = m_FixedCheck->isChecked() ? 1 : 0;
    // Cleared on success, so LastError only ever reports the latest refusal.
    m_LastError.clear();
    return true;
}

// Unlike UpdateData(true) it never fails and leaves m_LastError alone; fields that do not parse
// keep their old members.
void CCalcSchemeDlg::TakeTyped() {
    bresk::TakeNumberFields(m_Fields, false, nullptr);
    m_Mothed = m_MothedGroup->checkedId();
    m_LevelorAngle = m_LevelorAngleGroup->checkedId();
    m_MothedLevel = m_MothedLevelGroup->checkedId();
    m_PetLimitErr = m_FixedCheck->isChecked() ? 1 : 0;
}

// Any index other than 0 or 2, including -1, leaves all three edits disabled.
void CCalcSchemeDlg::EnableDistanceFields(int disMethod) {
    // 测距仪: constant and proportional errors; 等精度观测: none; 自定义: the side error.
    Control(kMS)->setEnabled(disMethod == 0);
    Control(kMR)->setEnabled(disMethod == 0);
    Control(kDisError)->setEnabled(disMethod == 2);
}

bool CCalcSchemeDlg::OnInitDialog() {
    UpdateData(false);
    // 1 is the iterative radio, the only method in which the count can be edited.
    Control(kDegree)->setEnabled(m_Mothed == 1);
    EnableDistanceFields(m_DisMethod);
    // Trigonometric heighting weights by distance only.
    Control(kLevelMethod)->setEnabled(m_LevelorAngle != 1);
    m_Picture->setVisible(m_PetLimitErr == 0);
    return true;
}

bool CCalcSchemeDlg::OnOK() {
    if (!UpdateData(true)) {
        // The message box is shown only while the dialog is on screen, so a test can call OnOK
        // directly and read LastError instead.
        if (isVisible()) bresk::MessageBox(this, m_LastError, windowTitle());
        return false;
    }
    // done is used rather than QDialog::accept: accept is overridden and would call OnOK again
    // without end.
    done(QDialog::Accepted);
    return true;
}

void CCalcSchemeDlg::accept() { OnOK(); }

void CCalcSchemeDlg::OnSelchangePlaneGrade() {
    TakeTyped();
    // m_Level is set even for an entry without an error in kPlaneGradeMO, which leaves m_MO as
    // typed.
    m_Level = Combo(kPlaneGrade)->currentIndex();
    // 自定义 keeps the a-priori error the user gives.
    if (m_Level >= 0 && m_Level < static_cast<int>(std::size(kPlaneGradeMO))) {
        m_MO = kPlaneGradeMO[m_Level];
        // Only the kMO edit is rewritten; the other fields keep their text, which TakeTyped has
        // already copied into the members.
        ShowField(kMO);
    }
}

void CCalcSchemeDlg::OnSelchangeLevelGrade() {
    if (m_PetLimitErr) {
        // A fixed tolerance keeps the grade it was fixed with; the list shows it again.
        Combo(kLevelGrade)->setCurrentIndex(m_Level1 >= 0 && m_Level1 < Combo(kLevelGrade)->count() ? m_Level1 : -1);
        return;
    }
    TakeTyped();
    const int grade = Combo(kLevelGrade)->currentIndex();
    // A -1 index, or an entry without a coefficient, returns before m_Level1 changes.
    if (grade < 0 || grade >= static_cast<int>(std::size(kLevelGradeCoef))) return;
    m_Level1 = grade;
    m_HeightLimitCoef = kLevelGradeCoef[grade];
    // Grade g sets m_HeightLimitCoef to kLevelGradeCoef[g], and only that edit is rewritten.
    ShowField(kHeightLimitCoef);
}

void CCalcSchemeDlg::OnSelchangeDisMethod() {
    TakeTyped();
    const int method = Combo(kDisMethod)->currentIndex();
    if (method < 0) return;
    EnableDistanceFields(method);
    m_DisMethod = method;
    // activated fires even when the same item is picked again, so re-selecting the current method
    // also empties the side error to 0.
    m_DisError = 0;
    ShowField(kDisError);
}

void CCalcSchemeDlg::OnSelchangeLevelMethod() {
    // TakeTyped is not needed: no other member or field is touched.
    const int method = Combo(kLevelMethod)->currentIndex();
    if (method >= 0) m_LevelMethod = method;
}

void CCalcSchemeDlg::OnSinglePass() { Control(kDegree)->setEnabled(false); }
void CCalcSchemeDlg::OnIterative() { Control(kDegree)->setEnabled(true); }

// Enabling the list again does not restore the weighting that OnTrigLevelling replaced with entry
// 0.
void CCalcSchemeDlg::OnOrdinaryLevelling() { Control(kLevelMethod)->setEnabled(true); }

void CCalcSchemeDlg::OnTrigLevelling() {
    // setCurrentIndex emits no activated, so the member is set by hand to match the list.
    Combo(kLevelMethod)->setCurrentIndex(0);
    m_LevelMethod = 0;
    Control(kLevelMethod)->setEnabled(false);
}

void CCalcSchemeDlg::OnFixedLimit() {
    // TakeTyped copies the new check state into m_PetLimitErr first; without it the picture would
    // follow the state before the click.
    TakeTyped();
    m_Picture->setVisible(m_PetLimitErr == 0);
}

void CCalcSchemeDlg::OnDefaults() {
    // The two-way choice, the side error, the coefficient and 固定 keep what the user gave them.
    TakeTyped();
    // The members go through a CCalcScheme so that SetSchemeDefaults alone decides the defaults;
    // TakeTyped makes sure nothing typed is dropped from that copy.
    CCalcScheme s = Scheme();
    SetSchemeDefaults(s);
    SetScheme(s);
    Combo(kPlaneGrade)->setCurrentIndex(m_Level);
    Combo(kLevelGrade)->setCurrentIndex(m_Level1);
    Combo(kDisMethod)->setCurrentIndex(m_DisMethod);
    Combo(kLevelMethod)->setCurrentIndex(m_LevelMethod);
    for (int id : {kMR, kMS, kMO, kDegree, kLimit}) ShowField(id);
    bresk::SetRadio(m_MothedGroup, m_Mothed);
    bresk::SetRadio(m_LevelorAngleGroup, m_LevelorAngle);
    // These enabled states are fixed values, not read from the members just set.
    EnableDistanceFields(0);
    Control(kDegree)->setEnabled(false);
    Control(kLevelMethod)->setEnabled(true);
}

// SetScheme and Scheme copy field by field; a field added to CCalcScheme has to be added to both,
// or it is lost across the dialog.
void CCalcSchemeDlg::SetScheme(const CCalcScheme& s) {
    m_MR = s.m_MR;
    m_MS = s.m_MS;
    m_MO = s.m_MO;
    m_Mothed = s.m_Mothed;
    m_Level = s.m_Level;
    m_Level1 = s.m_Level1;
    m_Degree = s.m_Degree;
    m_Limit = s.m_Limit;
    m_LevelorAngle = s.m_LevelorAngle;
    m_MothedLevel = s.m_MothedLevel;
    m_DisError = s.m_DisError;
    m_DisMethod = s.m_DisMethod;
    m_LevelMethod = s.m_LevelMethod;
    m_HeightLimitCoef = s.m_HeightLimitCoef;
    m_PetLimitErr = s.m_PetLimitErr;
}

CCalcScheme CCalcSchemeDlg::Scheme() const {
    CCalcScheme s;
    s.m_MR = m_MR;
    s.m_MS = m_MS;
    s.m_MO = m_MO;
    s.m_Mothed = m_Mothed;
    s.m_Level = m_Level;
    s.m_Level1 = m_Level1;
    s.m_Degree = m_Degree;
    s.m_Limit = m_Limit;
    s.m_LevelorAngle = m_LevelorAngle;
    s.m_MothedLevel = m_MothedLevel;
    s.m_DisError = m_DisError;
    s.m_DisMethod = m_DisMethod;
    s.m_LevelMethod = m_LevelMethod;
    s.m_HeightLimitCoef = m_HeightLimitCoef;
    s.m_PetLimitErr = m_PetLimitErr;
    return s;
}

bool RunCalcSchemeDlg(CCalcScheme& scheme, QWidget* parent) {
    CCalcSchemeDlg dlg(parent);
    dlg.SetScheme(scheme);
    // Must follow SetScheme so the controls show the preset rather than the member defaults; on
    // cancel the caller's scheme is left as it was.
    dlg.OnInitDialog();
    if (bresk::RunModal(dlg) != QDialog::Accepted) return false;
    scheme = dlg.Scheme();
    return true;
}
