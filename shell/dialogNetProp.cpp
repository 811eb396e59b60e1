#include "dialogNetProp.h"

#include "ModalRunner.h"

#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include "MessageBox.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

enum : int {
    kOk = 1, kCancel = 2,
    kNetName = 1074, kDate = 1075, kObserver = 1076, kRecorder = 1077, kComputer = 1078, kSoftware = 1079,
    kOrgan = 1080, kRemark = 1113,
};

}  // namespace

CNetPropDlg::CNetPropDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("控制网属性"));
    auto* grid = new QGridLayout(this);
    auto addEdit = [this](int id) {
        auto* e = new QLineEdit(this);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("测量单位测量单位")) + 16);
        m_Controls[id] = e;
        return e;
    };
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

    grid->addWidget(label("网名:"), 0, 0);
    grid->addWidget(addEdit(kNetName), 0, 1);
    grid->addWidget(label("日期:"), 0, 2);
    m_DateEdit = new QDateEdit(this);
    m_DateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_DateEdit->setCalendarPopup(true);
    m_Controls[kDate] = m_DateEdit;
    grid->addWidget(m_DateEdit, 0, 3);
    grid->addWidget(label("观测人:"), 1, 0);
    grid->addWidget(addEdit(kObserver), 1, 1);
    grid->addWidget(label("记录人:"), 1, 2);
    grid->addWidget(addEdit(kRecorder), 1, 3);
    grid->addWidget(label("计算者："), 2, 0);
    grid->addWidget(addEdit(kComputer), 2, 1);
    grid->addWidget(label("计算软件:"), 2, 2);
    addEdit(kSoftware)->setEnabled(false);
    grid->addWidget(Control(kSoftware), 2, 3);
    grid->addWidget(label("测量单位:"), 3, 0);
    grid->addWidget(addEdit(kOrgan), 3, 1, 1, 3);
    grid->addWidget(label("备注:"), 4, 0, Qt::AlignTop);
    m_RemarkEdit = new QPlainTextEdit(this);
    m_RemarkEdit->setFixedHeight(m_RemarkEdit->fontMetrics().lineSpacing() * 3 + 12);
    m_Controls[kRemark] = m_RemarkEdit;
    grid->addWidget(m_RemarkEdit, 4, 1, 1, 3);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    m_Controls[kOk] = ok;
    m_Controls[kCancel] = cancel;
    connect(buttons, &QDialogButtonBox::accepted, this, &CNetPropDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNetPropDlg::reject);
    grid->addWidget(buttons, 5, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

CNetPropDlg::~CNetPropDlg() = default;

QWidget* CNetPropDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

bool CNetPropDlg::UpdateData(bool saveAndValidate) {
    struct Text {
        int id;
        std::string* member;
        const char* label;
    } const texts[] = {{kComputer, &m_Computer, "计算者"}, {kOrgan, &m_Organ, "测量单位"},
                       {kNetName, &m_NetName, "网名"},     {kObserver, &m_Observer, "观测人"},
                       {kRecorder, &m_Recorder, "记录人"}};
    auto* software = static_cast<QLineEdit*>(Control(kSoftware));
    const QDateTime shown = QDateTime::fromSecsSinceEpoch(m_Date);
    if (!saveAndValidate) {
        for (const Text& t : texts) static_cast<QLineEdit*>(Control(t.id))->setText(QString::fromStdString(*t.member));
        software->setText(QString::fromStdString(m_Software));
        m_DateEdit->setDate(shown.date());
        m_RemarkEdit->setPlainText(QString::fromStdString(m_Remark));
        return true;
    }
    // Every text is checked before any member changes: the project file carries each on one line.
    auto refuse = [this](QWidget* w, const char* label, const std::string& why) {
        m_LastError = QString::fromUtf8(label) + QStringLiteral("：") + QString::fromStdString(why);
        w->setFocus();
        return false;
    };
    std::string values[std::size(texts)];
    std::string why;
    for (size_t i = 0; i < std::size(texts); ++i) {
        values[i] = static_cast<QLineEdit*>(Control(texts[i].id))->text().toStdString();
        if (!CBreskDoc::IsFileSafeText(values[i], &why, CBreskDoc::FileText::HeaderText))
            return refuse(Control(texts[i].id), texts[i].label, why);
    }
    const std::string remark = m_RemarkEdit->toPlainText().toStdString();
    if (!CBreskDoc::IsFileSafeText(remark, &why, CBreskDoc::FileText::HeaderText))
        return refuse(m_RemarkEdit, "备注", why);
    for (size_t i = 0; i < std::size(texts); ++i) *texts[i].member = values[i];
    m_Remark = remark;
    // Only the day is edited: an unchanged day keeps the value as it was, a new one keeps its time of day.
    if (m_DateEdit->date() != shown.date())
        m_Date = static_cast<std::time_t>(QDateTime(m_DateEdit->date(), shown.time()).toSecsSinceEpoch());
    m_LastError.clear();
    return true;
}

bool CNetPropDlg::OnInitDialog() { return UpdateData(false); }

bool CNetPropDlg::OnOK() {
    if (!UpdateData(true)) {
        if (isVisible()) bresk::MessageBox(this, m_LastError, windowTitle());
        return false;
    }
    done(QDialog::Accepted);
    return true;
}

void CNetPropDlg::accept() { OnOK(); }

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

bool RunNetPropDlg(CNetProperty& property, QWidget* parent) {
    CNetPropDlg dlg(parent);
    dlg.SetProperty(property);
    dlg.OnInitDialog();
    if (bresk::RunModal(dlg) != QDialog::Accepted) return false;
    property = dlg.Property();
    return true;
}
