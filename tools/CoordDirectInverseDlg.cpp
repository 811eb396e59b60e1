/*
 * Builds the 坐标正反算 dialog and runs its two modes. UpdateData parses the value fields into the
 * members, 计算 turns them into result texts through coordcalc, and the mode radios relabel the same
 * fields between their two meanings. Name edits keep the disabled name field echoing "A->target"
 * or "A->B". 提取坐标 and 写入坐标 work on the document given, or g_BreskDoc, and both go through
 * UpdateData first (写入坐标 by way of OnOK).
 */
#include "CoordDirectInverseDlg.h"

#include "AngleText.h"
#include "CalcCells.h"
#include "CoordDirectInverseCalc.h"
#include "DocUi.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Shown by OnOK when a result text does not read back as a number.
constexpr const char* kOutOfRange = "计算结果超出范围，请检查输入的数据！";
}

// m_Doc can still end up null when g_BreskDoc is null; 提取坐标 and 写入坐标 then do nothing.
CCoordDirectInverseDlg::CCoordDirectInverseDlg(QWidget* parent, CBreskDoc* doc)
    : QDialog(parent), m_Doc(doc ? doc : g_BreskDoc) {
    setWindowTitle(QStringLiteral("坐标正反算"));

    // Row 0 holds A's name, X and Y. Row 1 holds B's name and two fields whose labels, kLabelXB
    // and kLabelYB, ShowMode switches between B's X and Y and the azimuth and distance.
    auto* known = new QGroupBox(QStringLiteral("已知数据"), this);
    auto* knownGrid = new QGridLayout(known);
    knownGrid->addWidget(new QLabel(QStringLiteral("点名"), known), 0, 0);
    knownGrid->addWidget(AddEdit(kNameA), 0, 1);
    knownGrid->addWidget(AddLabel(kLabelXA, "X值"), 0, 2);
    knownGrid->addWidget(AddEdit(kValue1), 0, 3);
    knownGrid->addWidget(AddLabel(kLabelYA, "Y值"), 0, 4);
    knownGrid->addWidget(AddEdit(kValue2), 0, 5);
    knownGrid->addWidget(new QLabel(QStringLiteral("点名"), known), 1, 0);
    knownGrid->addWidget(AddEdit(kNameB), 1, 1);
    knownGrid->addWidget(AddLabel(kLabelXB, "方位角"), 1, 2);
    knownGrid->addWidget(AddEdit(kValue3), 1, 3);
    knownGrid->addWidget(AddLabel(kLabelYB, "距离"), 1, 4);
    knownGrid->addWidget(AddEdit(kValue4), 1, 5);

    // The target name is typed here in 反算坐标 and echoes "A->B" in 反算方位角. Both result fields are
    // read-only, and only OnOK and ShowMode write them.
    auto* result = new QGroupBox(QStringLiteral("计算成果"), this);
    auto* resultGrid = new QGridLayout(result);
    resultGrid->addWidget(new QLabel(QStringLiteral("点名"), result), 0, 0);
    resultGrid->addWidget(AddEdit(kTargetName), 0, 1);
    resultGrid->addWidget(AddLabel(kLabelResult1, "X值"), 0, 2);
    resultGrid->addWidget(AddEdit(kResult1, true), 0, 3);
    resultGrid->addWidget(AddLabel(kLabelResult2, "Y值"), 0, 4);
    resultGrid->addWidget(AddEdit(kResult2, true), 0, 5);

    auto* modeCoord = new QRadioButton(QStringLiteral("反算坐标"), this);
    auto* modeAzimuth = new QRadioButton(QStringLiteral("反算方位角"), this);
    m_Controls[kModeCoord] = modeCoord;
    m_Controls[kModeAzimuth] = modeAzimuth;
    auto* modes = new QButtonGroup(this);
    modes->addButton(modeCoord);
    modes->addButton(modeAzimuth);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(modeCoord);
    modeRow->addWidget(modeAzimuth);
    modeRow->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::pair<int, const char*> buttonDefs[] = {
        {kCompute, "计算"}, {kFetchCoord, "提取坐标"}, {kWriteCoord, "写入坐标"}, {kReturn, "返回"}};
    for (const auto& [id, text] : buttonDefs) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // No button takes Enter through autoDefault; 计算 is made the only default button below, so
        // Enter in a field runs the computation.
        b->setAutoDefault(false);
        m_Controls[id] = b;
        buttons->addWidget(b);
    }
    static_cast<QPushButton*>(Control(kCompute))->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(known);
    layout->addWidget(result);
    layout->addLayout(modeRow);
    layout->addLayout(buttons);
    // The dialog takes the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only the clicked signal drives the mode, so the setChecked call at the end of construction
    // raises nothing and OnModeCoord is called by hand.
    connect(modeCoord, &QRadioButton::clicked, this, &CCoordDirectInverseDlg::OnModeCoord);
    connect(modeAzimuth, &QRadioButton::clicked, this, &CCoordDirectInverseDlg::OnModeAzimuth);
    // Edits by the user only: the fields this dialog writes raise nothing.
    connect(Edit(kNameA), &QLineEdit::textEdited, this, &CCoordDirectInverseDlg::OnChangeNameA);
    connect(Edit(kNameB), &QLineEdit::textEdited, this, &CCoordDirectInverseDlg::OnChangeNameB);
    connect(Edit(kTargetName), &QLineEdit::textEdited, this, &CCoordDirectInverseDlg::OnChangeTargetName);
    connect(static_cast<QPushButton*>(Control(kCompute)), &QPushButton::clicked, this, &CCoordDirectInverseDlg::OnOK);
    connect(static_cast<QPushButton*>(Control(kFetchCoord)), &QPushButton::clicked, this,
            &CCoordDirectInverseDlg::OnFetchCoord);
    connect(static_cast<QPushButton*>(Control(kWriteCoord)), &QPushButton::clicked, this,
            &CCoordDirectInverseDlg::OnWriteCoord);
    // 返回 rejects. accept is overridden to run 计算 only, so accepting never closes the dialog.
    connect(static_cast<QPushButton*>(Control(kReturn)), &QPushButton::clicked, this, &QDialog::reject);

    // The members at construction shown; 反算坐标 selected.
    for (int id : {kValue1, kValue2, kValue3, kValue4}) Edit(id)->setText(QStringLiteral("0"));
    modeCoord->setChecked(true);
    // m_CoordModeShown starts true, so this call clears no field: it only sets the labels and
    // which name field is enabled.
    OnModeCoord();
}

CCoordDirectInverseDlg::~CCoordDirectInverseDlg() = default;

QLineEdit* CCoordDirectInverseDlg::AddEdit(int id, bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(readOnly);
    // Wide enough for a signed coordinate with seven integer digits and five decimals, plus a
    // 12-pixel margin.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-3400000.00000")) + 12);
    m_Controls[id] = e;
    return e;
}

QLabel* CCoordDirectInverseDlg::AddLabel(int id, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    // Wide enough for either text the label shows.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("方位角")) + 4);
    m_Controls[id] = l;
    return l;
}

// Unknown ids give nullptr. Edit also gives nullptr for a control that is not a line edit, and
// Text then gives an empty string.
QWidget* CCoordDirectInverseDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

QLineEdit* CCoordDirectInverseDlg::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

// A line edit's text, otherwise a label's text (OnOK reads kLabelXB this way for its message),
// otherwise empty.
QString CCoordDirectInverseDlg::Text(int id) const {
    if (QLineEdit* e = Edit(id)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(Control(id))) return l->text();
    return {};
}

bool CCoordDirectInverseDlg::IsCoordMode() const {
    // Relies on the constructor having registered kModeCoord as a radio button.
    return static_cast<QRadioButton*>(Control(kModeCoord))->isChecked();
}

bool CCoordDirectInverseDlg::UpdateData() {
    // All four fields are parsed into a local array first, so one that fails leaves every member
    // as it was. The names are taken only after all four parse.
    const int ids[4] = {kValue1, kValue2, kValue3, kValue4};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!calc::ReadField(Text(ids[i]).toStdString(), values[i])) {
            DocUi().Message(calc::kTypeANumber);
            // The first failing field, in the order X of A, Y of A and then the other two, gets
            // the focus with its text selected.
            Edit(ids[i])->setFocus();
            Edit(ids[i])->selectAll();
            return false;
        }
    }
    m_Value1 = values[0];
    m_Value2 = values[1];
    m_Value3 = values[2];
    m_Value4 = values[3];
    m_NameA = Text(kNameA);
    m_NameB = Text(kNameB);
    m_TargetName = Text(kTargetName);
    return true;
}

void CCoordDirectInverseDlg::ShowMode(bool coord) {
    // What the fields of the other mode hold would stand under this mode's labels: B's X and Y under 方位角
    // and 距离 (or the reverse), the X and Y computed under 方位角, a target's name as the name of B. Those
    // fields start again as the dialog opens, the values at 0 and the names empty; A's name, X and Y mean
    // the same in both modes and stay.
    if (coord != m_CoordModeShown) {
        Edit(kResult1)->clear();
        Edit(kResult2)->clear();
        for (int id : {kValue3, kValue4}) Edit(id)->setText(QStringLiteral("0"));
        m_Value3 = m_Value4 = 0;
        Edit(kNameB)->clear();
        Edit(kTargetName)->clear();
        m_NameB.clear();
        m_TargetName.clear();
        // Recorded only after the reset, so choosing the mode already shown clears nothing.
        m_CoordModeShown = coord;
    }
    static_cast<QLabel*>(Control(kLabelXB))->setText(coord ? QStringLiteral("方位角") : QStringLiteral("X值"));
    static_cast<QLabel*>(Control(kLabelYB))->setText(coord ? QStringLiteral("距离") : QStringLiteral("Y值"));
    static_cast<QLabel*>(Control(kLabelResult1))->setText(coord ? QStringLiteral("X值") : QStringLiteral("方位角"));
    static_cast<QLabel*>(Control(kLabelResult2))->setText(coord ? QStringLiteral("Y值") : QStringLiteral("距离"));
    // The name field that only echoes is disabled: B's name in 反算坐标, the target's name in 反算方位角.
    Edit(kNameB)->setEnabled(!coord);
    Edit(kTargetName)->setEnabled(coord);
}

void CCoordDirectInverseDlg::OnModeCoord() { ShowMode(true); }

void CCoordDirectInverseDlg::OnModeAzimuth() { ShowMode(false); }

void CCoordDirectInverseDlg::OnChangeNameA() {
    m_NameA = Text(kNameA);
    // Refreshes whichever name field echoes in this mode. With A "P1" and target "T5" in 反算坐标, B
    // shows "P1->T5". setText raises no textEdited, so the echo never calls these handlers again.
    if (IsCoordMode()) {
        m_TargetName = Text(kTargetName);
        m_NameB = QString::fromStdString(coordcalc::EchoName(m_NameA.toStdString(), m_TargetName.toStdString()));
        Edit(kNameB)->setText(m_NameB);
    } else {
        m_NameB = Text(kNameB);
        m_TargetName = QString::fromStdString(coordcalc::EchoName(m_NameA.toStdString(), m_NameB.toStdString()));
        Edit(kTargetName)->setText(m_TargetName);
    }
}

// Reached only in 反算方位角, the one mode in which B's name field is enabled.
void CCoordDirectInverseDlg::OnChangeNameB() {
    m_NameA = Text(kNameA);
    m_NameB = Text(kNameB);
    m_TargetName = QString::fromStdString(coordcalc::EchoName(m_NameA.toStdString(), m_NameB.toStdString()));
    Edit(kTargetName)->setText(m_TargetName);
}

// Reached only in 反算坐标, the one mode in which the target name field is enabled.
void CCoordDirectInverseDlg::OnChangeTargetName() {
    m_NameA = Text(kNameA);
    m_TargetName = Text(kTargetName);
    m_NameB = QString::fromStdString(coordcalc::EchoName(m_NameA.toStdString(), m_TargetName.toStdString()));
    Edit(kNameB)->setText(m_NameB);
}

bool CCoordDirectInverseDlg::OnOK() {
    // UpdateData shows its own message for a bad field; the result fields then keep what they
    // held.
    if (!UpdateData()) return false;
    std::string first, second;
    if (IsCoordMode()) {
        // The azimuth is ddd.mmss: 45.6000 is no angle, not 46°.
        if (const QString azimuth = Text(kValue3); !IsDmsText(azimuth.toStdString())) {
            // The message names the field by its current label, which is 方位角 in this mode.
            DocUi().Message(calc::FieldNotAngleMessage(Text(kLabelXB).toStdString(), azimuth.toStdString()));
            Edit(kValue3)->setFocus();
            Edit(kValue3)->selectAll();
            return false;
        }
        // In this mode m_Value3 is the azimuth and m_Value4 the distance; in 反算方位角 they are B's X
        // and Y.
        const coordcalc::CoordinateTexts t = coordcalc::ComputeCoordinates(m_Value1, m_Value2, m_Value3, m_Value4);
        first = t.x;
        second = t.y;
    } else {
        const coordcalc::AzimuthTexts t = coordcalc::ComputeAzimuthDistance(m_Value1, m_Value2, m_Value3, m_Value4);
        first = t.azimuth;
        second = t.distance;
    }
    // Values near the end of the number range give no finite result: nothing is shown for them.
    double check = 0;
    // Both results are read back into one scratch value. A text that reads as no number shows
    // kOutOfRange and leaves the previous result texts in place.
    if (!calc::ReadField(first, check) || !calc::ReadField(second, check)) {
        DocUi().Message(kOutOfRange);
        return false;
    }
    Edit(kResult1)->setText(QString::fromStdString(first));
    Edit(kResult2)->setText(QString::fromStdString(second));
    return true;
}

void CCoordDirectInverseDlg::OnFetchCoord() {
    // A field holding no number stops the fetch before any lookup, with UpdateData's message.
    if (!UpdateData() || !m_Doc) return;
    // Every station is searched, and LastPointNamed takes the last point of the name.
    const size_t n = m_Doc->m_Stations.size();
    // A name that is not found leaves its fields as they are, with no message.
    if (const CStation* a = coordcalc::LastPointNamed(*m_Doc, m_NameA.toStdString(), n)) {
        Edit(kValue1)->setText(QString::fromStdString(bresk::Format("%.4f", a->m_X)));
        Edit(kValue2)->setText(QString::fromStdString(bresk::Format("%.4f", a->m_Y)));
    }
    // In 反算坐标 the second name field only echoes "A->target"; the azimuth and distance stay.
    const CStation* b = IsCoordMode() ? nullptr : coordcalc::LastPointNamed(*m_Doc, m_NameB.toStdString(), n);
    if (b) {
        Edit(kValue3)->setText(QString::fromStdString(bresk::Format("%.4f", b->m_X)));
        Edit(kValue4)->setText(QString::fromStdString(bresk::Format("%.4f", b->m_Y)));
    }
    // Stores the fetched texts in the members so that the members match the fields.
    UpdateData();
}

void CCoordDirectInverseDlg::OnWriteCoord() {
    // In 反算方位角 the result fields hold an azimuth and a distance, not a point, so nothing is
    // written.
    if (!IsCoordMode() || !m_Doc) return;
    // The point written is the one the fields give now, not what an earlier 计算 showed.
    if (!OnOK()) return;
    const std::string name = m_TargetName.toStdString();
    std::string why;
    // The target name must pass the document's file check before any point is looked up; the
    // check's reason is shown when it fails.
    if (!CBreskDoc::IsFileSafeText(name, &why)) {
        DocUi().Message(why);
        return;
    }
    double x = 0, y = 0;
    // The coordinates are read back from the result fields, so the point gets the rounded "%.4f"
    // values shown there. WriteTargetPoint reports a missing point itself.
    if (!calc::ReadField(Text(kResult1).toStdString(), x) || !calc::ReadField(Text(kResult2).toStdString(), y)) return;
    coordcalc::WriteTargetPoint(*m_Doc, name, x, y);
}
