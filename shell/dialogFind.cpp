/*
 * Implements the 查找记录 dialog: a name field, 查找 routed through the overridden accept into OnOK, and
 * 返回 bound to reject. OnOK compares the text with each of the document's station names in order
 * and asks the document UI to select the first matching row. The dialog stays open, so the user
 * can search again.
 */
#include "dialogFind.h"

#include "DocUi.h"
#include "ModalRunner.h"
#include "breskDoc.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CFindRecordDlg::CFindRecordDlg(CBreskDoc& doc, QWidget* parent) : QDialog(parent), m_Doc(doc) {
    setWindowTitle(QStringLiteral("查找记录"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查找点名:"), this), 0, 0);
    m_Edit = new QLineEdit(this);
    // The minimum width is eight CJK characters in the edit's font plus 16 pixels of room.
    m_Edit->setMinimumWidth(m_Edit->fontMetrics().horizontalAdvance(QStringLiteral("点名点名点名点名")) + 16);
    grid->addWidget(m_Edit, 0, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_FindButton = buttons->addButton(QStringLiteral("查找"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("返回"), QDialogButtonBox::RejectRole);
    m_FindButton->setDefault(true);
    // accepted calls the overridden accept, which searches but never closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CFindRecordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFindRecordDlg::reject);
    grid->addWidget(buttons, 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

CFindRecordDlg::~CFindRecordDlg() = default;

int CFindRecordDlg::OnOK() {
    m_FindText = m_Edit->text().toStdString();
    if (m_FindText.empty()) {
        DocUi().Message("请输入查找内容!");
        return -1;
    }
    // The station list shows the points in array order, one row each.
    for (size_t row = 0; row < m_Doc.m_Stations.size(); ++row) {
        // The comparison is between std::strings taken from toStdString, so the text must equal
        // the stored name byte for byte.
        if (m_Doc.m_Stations[row].m_Name != m_FindText) continue;
        DocUi().SelectStationRow(static_cast<int>(row));
        return static_cast<int>(row);
    }
    DocUi().Message("没有找到记录！");
    return -1;
}

void CFindRecordDlg::accept() { OnOK(); }

// The row found is not passed out; the selection in the station pane is the only result.
void RunFindRecordDlg(CBreskDoc& doc, QWidget* parent) {
    CFindRecordDlg dlg(doc, parent);
    bresk::RunModal(dlg);
}
