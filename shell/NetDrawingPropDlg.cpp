/*
 * Implements the network drawing settings value and its dialog. The eight drawing globals are
 * copied into a CNetDrawingProps and back. The dialog exchanges the switches and the scale between
 * its members and the controls in UpdateData, while the colours go from the members into the
 * pickers and return through the colorSet slots. The controls are built and filed by resource id
 * in the constructor, so the members must be set (SetProps) before OnInitDialog shows them.
 */
#include "NetDrawingPropDlg.h"

#include "ColorPicker.h"
#include "DialogFields.h"
#include "DialogUnits.h"
#include "MainFrm.h"
#include "ModalRunner.h"

#include <QButtonGroup>
#include <QCheckBox>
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

// ToSettings is the exact inverse, so a field added to CNetDrawingProps needs a line in both.
CNetDrawingProps CNetDrawingProps::FromSettings() {
    CNetDrawingProps p;
    p.m_ShowGrid = g_ShowGrid;
    p.m_ShowRato = g_ShowRato;
    p.m_ShowWC = g_ShowWC;
    p.m_ElipseColor = g_ElipseColor;
    p.m_BackColor = g_BackColor;
    p.m_AbserveColor = g_AbserveColor;
    p.m_StationColor = g_StationColor;
    p.m_BkScale = g_BkScale;
    return p;
}

void CNetDrawingProps::ToSettings() const {
    g_ShowGrid = m_ShowGrid;
    g_ShowRato = m_ShowRato;
    g_ShowWC = m_ShowWC;
    g_ElipseColor = m_ElipseColor;
    g_BackColor = m_BackColor;
    g_AbserveColor = m_AbserveColor;
    g_StationColor = m_StationColor;
    g_BkScale = m_BkScale;
}

namespace {

// These ids serve only as keys of m_Controls, through which Control finds a widget.
enum : int {
    kOk = 1, kCancel = 2,
    kShowGrid = 1013, kShowRato = 1014, kEllipsePicker = 1019, kBackPicker = 1021, kObservePicker = 1022,
    kStationPicker = 1023, kNoEllipse = 1031, kPointEllipse = 1032, kRelativeEllipse = 1033, kDefaults = 1049,
    kBkScale = 1050,
};

}  // namespace

CNetDrawingPropDlg::CNetDrawingPropDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("网图属性"));

    // 显示内容: the ellipse radios, the two checks and the ellipse scale.
    auto* content = new QGroupBox(QStringLiteral("显示内容"), this);
    auto* contentLayout = new QGridLayout(content);
    m_ShowWCGroup = new QButtonGroup(this);
    // Each radio's group id is its index: 0 none, 1 point, 2 relative, the value m_ShowWC holds.
    // The resource id is only its key in m_Controls.
    const std::pair<int, const char*> radios[] = {
        {kNoEllipse, "不显示误差椭圆"}, {kPointEllipse, "点位误差椭圆"}, {kRelativeEllipse, "点间误差椭圆"}};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(radios[i].second), content);
        m_ShowWCGroup->addButton(r, i);
        m_Controls[radios[i].first] = r;
        contentLayout->addWidget(r, i, 0);
    }
    m_GridCheck = new QCheckBox(QStringLiteral("显示网格"), content);
    m_RatoCheck = new QCheckBox(QStringLiteral("显示比例尺"), content);
    m_Controls[kShowGrid] = m_GridCheck;
    m_Controls[kShowRato] = m_RatoCheck;
    contentLayout->addWidget(m_GridCheck, 0, 1);
    contentLayout->addWidget(m_RatoCheck, 1, 1);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("误差椭圆比例:"), content));
    m_ScaleEdit = new QLineEdit(content);
    m_ScaleEdit->setAlignment(Qt::AlignRight);
    // Wide enough for seven digits in the current font plus 12 pixels.
    m_ScaleEdit->setFixedWidth(m_ScaleEdit->fontMetrics().horizontalAdvance(QStringLiteral("1000000")) + 12);
    m_Controls[kBkScale] = m_ScaleEdit;
    scaleRow->addWidget(m_ScaleEdit);
    scaleRow->addWidget(new QLabel(QStringLiteral(": 1"), content));
    scaleRow->addStretch(1);
    // The radios fill rows 0 to 2 of column 0, so the scale row goes below them in row 3, spanning
    // both columns.
    contentLayout->addLayout(scaleRow, 3, 0, 1, 2);

    // 颜色设置: four pickers with their labels.
    auto* colours = new QGroupBox(QStringLiteral("颜色设置"), this);
    auto* coloursLayout = new QGridLayout(colours);
    // Each picker gets its label in column 0 and sits in column 1 of the given row. It is filed
    // under its id and returned so the caller keeps its own pointer.
    auto addPicker = [&](int row, int id, const char* text) {
        coloursLayout->addWidget(new QLabel(QString::fromUtf8(text), colours), row, 0);
        auto* picker = new CColorPicker(colours);
        picker->setFixedSize(bresk::DluToPixels(font(), 14, 14));
        m_Controls[id] = picker;
        coloursLayout->addWidget(picker, row, 1);
        return picker;
    };
    m_EllipsePicker = addPicker(0, kEllipsePicker, "误差椭圆颜色");
    m_BackPicker = addPicker(1, kBackPicker, "背景颜色");
    m_ObservePicker = addPicker(2, kObservePicker, "观测值颜色");
    m_StationPicker = addPicker(3, kStationPicker, "测站点颜色");
    connect(m_EllipsePicker, &CColorPicker::colorSet, this, &CNetDrawingPropDlg::OnEllipseColor);
    connect(m_BackPicker, &CColorPicker::colorSet, this, &CNetDrawingPropDlg::OnBackColor);
    connect(m_ObservePicker, &CColorPicker::colorSet, this, &CNetDrawingPropDlg::OnObserveColor);
    connect(m_StationPicker, &CColorPicker::colorSet, this, &CNetDrawingPropDlg::OnStationColor);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* defaults = buttons->addButton(QStringLiteral("默认值"), QDialogButtonBox::ResetRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    m_Controls[kOk] = ok;
    m_Controls[kDefaults] = defaults;
    m_Controls[kCancel] = cancel;
    // accepted reaches the overridden accept, which validates through OnOK. A ResetRole button
    // emits neither accepted nor rejected, so 默认值 needs its own clicked connection and leaves the
    // dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &CNetDrawingPropDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNetDrawingPropDlg::reject);
    connect(defaults, &QPushButton::clicked, this, &CNetDrawingPropDlg::OnDefaults);

    auto* grid = new QGridLayout(this);
    grid->addWidget(content, 0, 0);
    grid->addWidget(colours, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    // SetFixedSize gives the dialog its layout's size and stops the user from resizing it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

CNetDrawingPropDlg::~CNetDrawingPropDlg() = default;

// find, not operator[], so an unknown id gives nullptr without adding an entry.
QWidget* CNetDrawingPropDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

bool CNetDrawingPropDlg::UpdateData(bool saveAndValidate) {
    // Members into controls; this direction always returns true.
    if (!saveAndValidate) {
        m_GridCheck->setChecked(m_ShowGrid != 0);
        m_RatoCheck->setChecked(m_ShowRato != 0);
        bresk::SetRadio(m_ShowWCGroup, m_ShowWC);
        m_ScaleEdit->setText(QString::number(m_BkScale));
        return true;
    }
    // The scale is read before any member is written, so a refused scale leaves all members as
    // they were, the switches included.
    int scale = 0;
    if (!bresk::TakeInt(m_ScaleEdit, "误差椭圆比例", scale, &m_LastError, kMinBkScale, kMaxBkScale)) return false;
    m_BkScale = scale;
    m_ShowGrid = m_GridCheck->isChecked() ? 1 : 0;
    m_ShowRato = m_RatoCheck->isChecked() ? 1 : 0;
    // checkedId is -1 when no radio is checked, the member's "no selection" value.
    m_ShowWC = m_ShowWCGroup->checkedId();
    m_LastError.clear();
    return true;
}

void CNetDrawingPropDlg::ShowColours() {
    m_EllipsePicker->SetColor(m_ElipseColor);
    m_BackPicker->SetColor(m_BackColor);
    m_ObservePicker->SetColor(m_AbserveColor);
    m_StationPicker->SetColor(m_StationColor);
}

bool CNetDrawingPropDlg::OnInitDialog() {
    UpdateData(false);
    ShowColours();
    return true;
}

bool CNetDrawingPropDlg::OnOK() {
    if (!UpdateData(true)) {
        // When the dialog is not on screen, the refusal is silent and only LastError holds the
        // text.
        if (isVisible()) bresk::MessageBox(this, m_LastError, windowTitle());
        return false;
    }
    // done closes the dialog directly; calling accept() here would re-enter this override.
    done(QDialog::Accepted);
    return true;
}

void CNetDrawingPropDlg::accept() { OnOK(); }

// The defaults replace the members and are shown at once, but Cancel after 默认值 still leaves the
// caller's settings unchanged.
void CNetDrawingPropDlg::OnDefaults() {
    m_ShowGrid = 0;
    m_ShowRato = 1;
    m_ShowWC = 1;
    m_BkScale = 2000;
    m_ElipseColor = bresk::MakeColorRef(0, 0, 0);
    m_BackColor = bresk::MakeColorRef(220, 220, 220);
    m_AbserveColor = bresk::MakeColorRef(0, 0, 255);
    m_StationColor = bresk::MakeColorRef(0, 200, 0);
    UpdateData(false);
    ShowColours();
}

void CNetDrawingPropDlg::OnEllipseColor() { m_ElipseColor = m_EllipsePicker->GetColor(); }
void CNetDrawingPropDlg::OnBackColor() { m_BackColor = m_BackPicker->GetColor(); }
void CNetDrawingPropDlg::OnObserveColor() { m_AbserveColor = m_ObservePicker->GetColor(); }
void CNetDrawingPropDlg::OnStationColor() { m_StationColor = m_StationPicker->GetColor(); }

// Fills the members only; the controls show them once OnInitDialog runs.
void CNetDrawingPropDlg::SetProps(const CNetDrawingProps& p) {
    m_ShowGrid = p.m_ShowGrid;
    m_ShowRato = p.m_ShowRato;
    m_ShowWC = p.m_ShowWC;
    m_BkScale = p.m_BkScale;
    m_ElipseColor = p.m_ElipseColor;
    m_BackColor = p.m_BackColor;
    m_AbserveColor = p.m_AbserveColor;
    m_StationColor = p.m_StationColor;
}

CNetDrawingProps CNetDrawingPropDlg::Props() const {
    CNetDrawingProps p;
    p.m_ShowGrid = m_ShowGrid;
    p.m_ShowRato = m_ShowRato;
    p.m_ShowWC = m_ShowWC;
    p.m_BkScale = m_BkScale;
    // The pickers hold the colours the user sees; their notices reach the members only later.
    p.m_ElipseColor = m_EllipsePicker->GetColor();
    p.m_BackColor = m_BackPicker->GetColor();
    p.m_AbserveColor = m_ObservePicker->GetColor();
    p.m_StationColor = m_StationPicker->GetColor();
    return p;
}

// SetProps must precede OnInitDialog so the controls show the given props. props is overwritten
// only on Accepted, and Cancel leaves it unchanged.
bool RunNetDrawingPropDlg(CNetDrawingProps& props, QWidget* parent) {
    CNetDrawingPropDlg dlg(parent);
    dlg.SetProps(props);
    dlg.OnInitDialog();
    if (bresk::RunModal(dlg) != QDialog::Accepted) return false;
    props = dlg.Props();
    return true;
}
