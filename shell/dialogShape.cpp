/*
 * Builds the read-only 网形分析 dialog that shows figures computed from a document.
 * RunNetShapeAnalysisDlg constructs it and calls OnInitDialog, which runs AnalyseNetShape into a
 * CNetShape, writes the weakest side and point straight into their edits, and copies the six
 * numeric figures into members that ShowMembers formats. The only button is 返回, and the result of
 * the modal run is not used.
 */
#include "dialogShape.h"

#include "DialogFields.h"
#include "ModalRunner.h"
#include "NetShape.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum : int {
    kCancel = 2,
    kWeakPoint = 1083, kWeakSide = 1084, kTotalSide = 1085, kMeanSide = 1086, kMinSide = 1087, kMaxSide = 1088,
    kMinAngle = 1089, kMaxAngle = 1090,
};

}  // namespace

CNetShapeAnalysisDlg::CNetShapeAnalysisDlg(CBreskDoc& doc, QWidget* parent) : QDialog(parent), m_Doc(doc) {
    setWindowTitle(QStringLiteral("网形分析"));
    auto addField = [this](QGridLayout* layout, int row, int id, const char* text) {
        layout->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0);
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        // Wide enough for the sample text plus 16 pixels.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("QQ12-QQ13(0.000m)")) + 16);
        m_Controls[id] = e;
        layout->addWidget(e, row, 1);
        return e;
    };

    auto* weak = new QGroupBox(QStringLiteral("最弱信息"), this);
    auto* weakLayout = new QGridLayout(weak);
    // The two text fields are kept as members because they are set directly, not through
    // ShowMembers.
    m_WeakSideEdit = addField(weakLayout, 0, kWeakSide, "最弱边：");
    m_WeakPointEdit = addField(weakLayout, 1, kWeakPoint, "最弱点：");

    auto* sides = new QGroupBox(QStringLiteral("边长信息"), this);
    auto* sidesLayout = new QGridLayout(sides);
    addField(sidesLayout, 0, kMaxSide, "最大边长：");
    addField(sidesLayout, 1, kMinSide, "最短边长：");
    addField(sidesLayout, 2, kMeanSide, "平均边长：");
    addField(sidesLayout, 3, kTotalSide, "总边长：");

    auto* angles = new QGroupBox(QStringLiteral("角度信息"), this);
    auto* anglesLayout = new QGridLayout(angles);
    addField(anglesLayout, 0, kMaxAngle, "最大角度：");
    addField(anglesLayout, 1, kMinAngle, "最小角度：");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* back = buttons->addButton(QStringLiteral("返回"), QDialogButtonBox::RejectRole);
    back->setDefault(true);
    m_Controls[kCancel] = back;
    // Only rejected is connected; Enter presses the default 返回 and closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(weak, 0, 0);
    grid->addWidget(angles, 1, 0);
    grid->addWidget(sides, 0, 1, 2, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The members are still 0 here, so every number field reads 0 until OnInitDialog runs.
    ShowMembers();
}

CNetShapeAnalysisDlg::~CNetShapeAnalysisDlg() = default;

QWidget* CNetShapeAnalysisDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

void CNetShapeAnalysisDlg::ShowMembers() {
    const std::pair<int, double> values[] = {{kMaxAngle, m_MaxAngle}, {kMaxSide, m_MaxSide},   {kMinAngle, m_MinAngle},
                                             {kMeanSide, m_MeanSide}, {kMinSide, m_MinSide},   {kTotalSide, m_TotalSide}};
    // The cast assumes each id was registered by addField as a QLineEdit.
    for (auto [id, v] : values) static_cast<QLineEdit*>(Control(id))->setText(bresk::DisplayText(v));
}

bool CNetShapeAnalysisDlg::OnInitDialog() {
    CNetShape shape;
    const bool computed = AnalyseNetShape(m_Doc, shape);
    // The fields are filled whether or not the analysis succeeded, so whatever AnalyseNetShape
    // left in shape is what is shown.
    m_WeakSideEdit->setText(QString::fromStdString(shape.m_WeakSide));
    m_WeakPointEdit->setText(QString::fromStdString(shape.m_WeakPoint));
    m_MaxAngle = shape.m_MaxAngle;
    m_MaxSide = shape.m_MaxSide;
    m_MinAngle = shape.m_MinAngle;
    m_MeanSide = shape.m_MeanSide;
    m_MinSide = shape.m_MinSide;
    m_TotalSide = shape.m_TotalSide;
    ShowMembers();
    return computed;
}

void RunNetShapeAnalysisDlg(CBreskDoc& doc, QWidget* parent) {
    CNetShapeAnalysisDlg dlg(doc, parent);
    // The dialog opens even when OnInitDialog returns false; its return value is not checked.
    dlg.OnInitDialog();
    bresk::RunModal(dlg);
}
