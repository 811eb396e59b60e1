#include "QtDocUi.h"

#include "ModalRunner.h"
#include "MyPropertySheet.h"
#include "ObserView.h"
#include "PrecisionStatDlg.h"
#include "Resources.h"
#include "StationView.h"
#include "ViewTransform.h"
#include "breskDoc.h"
#include "breskView.h"
#include "dialog.h"
#include "dialogNetProp.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

CQtDocUi::CQtDocUi(QWidget* parent) : m_Parent(parent) {}

CQtDocUi::~CQtDocUi() {
    while (m_WaitDepth > 0) SetWaitCursor(false);
}

MsgResult CQtDocUi::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                               MsgIcon icon) {
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::None: break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Exclamation: qicon = QMessageBox::Warning; break;
    case MsgIcon::Stop: qicon = QMessageBox::Critical; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons qbuttons = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: break;
    case MsgButtons::OkCancel: qbuttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: qbuttons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: qbuttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    const QString title = caption.empty() ? QString::fromUtf8(res::kAppTitle) : QString::fromStdString(caption);
    QMessageBox box(qicon, title, QString::fromStdString(text), qbuttons, m_Parent);
    // The wait cursor of a running computation must not hide the pointer over the box.
    const bool waiting = m_WaitDepth > 0;
    if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = bresk::RunModal(box);
    if (waiting) QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Ok: return MsgResult::Ok;
    default:
        // Closing the box without a button (Escape, the window's close box) answers as Cancel where
        // there is one, otherwise as the only safe answer.
        if (buttons == MsgButtons::YesNo) return MsgResult::No;
        return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
}

QStringList CQtDocUi::ConvertFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& desc = parts[i];
        QString pattern = parts[i + 1];
        if (desc.isEmpty() || pattern.isEmpty()) break;
        pattern.replace(';', ' ');
        if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
        if (desc.endsWith('(' + pattern + ')')) out << desc;
        else out << desc + QStringLiteral(" (") + pattern + ')';
    }
    return out;
}

bool CQtDocUi::FileDialog(bool open, const std::string& filter, const std::string& defaultExt,
                          const std::string& initialPath, std::string& chosenPath) {
    QFileDialog dlg(m_Parent, QString::fromUtf8(open ? "打开" : "另存为"));
    // Names only, as the classic dialog shows them; the details view would bring the desktop's formats.
    dlg.setViewMode(QFileDialog::List);
    dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setNameFilters(ConvertFilter(filter));
    QString ext = QString::fromStdString(defaultExt);
    if (ext.startsWith(QStringLiteral("*."))) ext = ext.mid(2);
    dlg.setDefaultSuffix(ext);
    if (!initialPath.empty()) dlg.selectFile(QString::fromStdString(initialPath));
    if (bresk::RunModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    chosenPath = dlg.selectedFiles().front().toStdString();
    return !chosenPath.empty();
}

void CQtDocUi::SetStationCell(int row, int col, const std::string& text) {
    if (g_StationView) g_StationView->SetStationCell(row, col, text);
}

void CQtDocUi::ShowStationList() {
    if (g_MisclosureMode == 0) return;
    g_MisclosureMode = 0;
    DocUi().Notify(DocEvent::DataEntryMode);
}

void CQtDocUi::SelectStationRow(int row) {
    if (!g_StationView) return;
    ShowStationList();
    g_StationView->SelectRow(row);
}

void CQtDocUi::Notify(DocEvent event) {
    switch (event) {
    case DocEvent::ContentsDeleted:
        if (g_BreskView) g_BreskView->OnContentsDeleted();
        if (g_StationView) g_StationView->OnContentsDeleted();
        if (g_ObserView) g_ObserView->OnContentsDeleted();
        break;
    case DocEvent::FillStationList:
        if (g_StationView) g_StationView->FillStationList();
        break;
    case DocEvent::DataEntryMode:
    case DocEvent::MisclosureMode: {
        const int mode = event == DocEvent::MisclosureMode ? 1 : 0;
        if (g_StationView) g_StationView->ShowMode(mode);
        if (g_ObserView) g_ObserView->ShowMode(mode);
        break;
    }
    case DocEvent::ZoomToAll:
        // Every point fitted into the view's client area; the drawing then paints with the new transform.
        if (g_BreskView) {
            if (const CBreskDoc* doc = g_BreskView->GetDocument())
                ZoomToAllPoints(*doc, g_BreskView->m_ClientCx, g_BreskView->m_ClientCy);
            g_BreskView->viewport()->update();
        }
        break;
    case DocEvent::ReportChanged:
        if (g_BreskView) g_BreskView->OnReportChanged();
        break;
    case DocEvent::ResultsStale:
        if (g_BreskView) g_BreskView->OnResultsStale();
        break;
    case DocEvent::MisclosureListChanged:
        if (g_StationView && g_BreskDoc) g_StationView->FillMisclosureList(g_BreskDoc->m_MisclosureRows);
        if (g_ObserView) g_ObserView->OnSelectedLoopChanged();
        break;
    case DocEvent::FocusView:
        if (g_BreskView) g_BreskView->setFocus(Qt::OtherFocusReason);
        break;
    }
    if (m_StateChanged) m_StateChanged();
}

void CQtDocUi::Repaint() {
    if (g_BreskView) g_BreskView->viewport()->update();
}

void CQtDocUi::SetWaitCursor(bool on) {
    if (on) {
        ++m_WaitDepth;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_WaitDepth > 0) {
        --m_WaitDepth;
        QApplication::restoreOverrideCursor();
    }
}

bool CQtDocUi::PrelimReductionDialog(CPrelimReductionOptions& options) {
    return RunPrelimReductionDlg(options, m_Parent);
}

bool CQtDocUi::LsqWizard(CLsqWizardValues& values) { return RunLsqWizard(values, m_Parent); }

bool CQtDocUi::NetPropertyDialog(CNetProperty& property) { return RunNetPropDlg(property, m_Parent); }

void CQtDocUi::PrecisionStatDialog(CBreskDoc& doc) { RunPrecisionStatDlg(doc, m_Parent); }
