/*
 * Implements the 控制网属性 dialog. CProjectHeaderForm builds the fields and exchanges their values;
 * this file adds the buttons, the id-to-control map and the copy to and from CNetProperty. The
 * form is given the grid, a field width and a callback that records each control it creates in
 * m_Controls, so Control finds the form's fields as well as 确定 and 取消. The expected order is
 * SetProperty, OnInitDialog, the modal run, then Property after Accepted, as RunNetPropDlg does.
 */
#include "dialogNetProp.h"

#include "ModalRunner.h"
#include "ProjectHeaderForm.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include "MessageBox.h"

#include <QPushButton>

namespace {

enum : int {
    kOk = 1, kCancel = 2,
};

}  // namespace

CNetPropDlg::CNetPropDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("控制网属性"));
    auto* grid = new QGridLayout(this);
    const int width = QFontMetrics(font()).horizontalAdvance(QStringLiteral("测量单位测量单位")) + 16;
    // The callback captures this and writes into m_Controls, which the form reaches only through
    // it.
    m_Form = std::make_unique<CProjectHeaderForm>(this, grid, width, [this](int id, QWidget* w) { m_Controls[id] = w; });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    m_Controls[kOk] = ok;
    m_Controls[kCancel] = cancel;
    connect(buttons, &QDialogButtonBox::accepted, this, &CNetPropDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNetPropDlg::reject);
    // The buttons take row 5 of the grid shared with the form, across four columns.
    grid->addWidget(buttons, 5, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

CNetPropDlg::~CNetPropDlg() = default;

QWidget* CNetPropDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

bool CNetPropDlg::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        m_Form->Show(HeaderRefs(*this));
        return true;
    }
    using namespace headerform;
    // The error text comes back through m_LastError, which is cleared only when Take succeeds.
    if (!m_Form->Take(HeaderRefs(*this), true, {kComputer, kOrgan, kNetName, kObserver, kRecorder}, &m_LastError))
        return false;
    m_LastError.clear();
    return true;
}

bool CNetPropDlg::OnInitDialog() { return UpdateData(false); }

bool CNetPropDlg::OnOK() {
    if (!UpdateData(true)) {
        // The message appears only while the dialog is visible; done is not called, so the dialog
        // stays open.
        if (isVisible()) bresk::MessageBox(this, m_LastError, windowTitle());
        return false;
    }
    done(QDialog::Accepted);
    return true;
}

void CNetPropDlg::accept() { OnOK(); }

// The property's m_Obser feeds m_Observer; the other names match one to one.
void CNetPropDlg::SetProperty(const CNetProperty& p) {
    m_NetName = p.m_Name;
    m_Date = p.m_Date;
    m_Observer = p.m_Obser;
    m_Recorder = p.m_Recorder;
    m_Computer = p.m_Computer;
    m_Software = p.m_Software;
    m_Organ = p.m_Organ;
    m_Remark = p.m_Remark;
}

CNetProperty CNetPropDlg::Property() const {
    CNetProperty p;
    p.m_Name = m_NetName;
    p.m_Date = m_Date;
    p.m_Obser = m_Observer;
    p.m_Recorder = m_Recorder;
    p.m_Computer = m_Computer;
    p.m_Software = m_Software;
    p.m_Organ = m_Organ;
    p.m_Remark = m_Remark;
    return p;
}

// The property is overwritten only when the dialog ends with Accepted.
bool RunNetPropDlg(CNetProperty& property, QWidget* parent) {
    CNetPropDlg dlg(parent);
    dlg.SetProperty(property);
    dlg.OnInitDialog();
    if (bresk::RunModal(dlg) != QDialog::Accepted) return false;
    property = dlg.Property();
    return true;
}
