#include "QtDocUi.h"

#include "MessageBox.h"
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
#include <QCloseEvent>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <climits>

CQtDocUi::CQtDocUi(QWidget* parent) : m_Parent(parent) {}

CQtDocUi::~CQtDocUi() {
    while (m_WaitDepth > 0) SetWaitCursor(false);
    while (!m_Work.empty()) EndProgress();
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
    // The wait cursor of a running computation must not hide the pointer over the box.
    const bool waiting = m_WaitDepth > 0;
    if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = bresk::RunMessageBox(m_Parent, QString::fromStdString(text), title, qbuttons, qicon);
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
    // A path with a folder starts there; a bare name or none in the folder last used.
    const QString initial = QString::fromStdString(initialPath);
    if (initial.isEmpty() || QFileInfo(initial).isRelative()) dlg.setDirectory(StartFolder());
    if (!initial.isEmpty()) dlg.selectFile(initial);
    if (bresk::RunModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    chosenPath = dlg.selectedFiles().front().toStdString();
    if (!chosenPath.empty()) m_LastFolder = QFileInfo(dlg.selectedFiles().front()).absolutePath();
    return !chosenPath.empty();
}

QString CQtDocUi::StartFolder() {
    // A project opened or saved since the last dialog (from the command line or the wizard too) has its
    // folder taken as the one last used.
    const std::string project = g_BreskDoc ? g_BreskDoc->GetPathName() : std::string();
    if (project != m_ProjectSeen) {
        m_ProjectSeen = project;
        if (!project.empty()) m_LastFolder = QFileInfo(QString::fromStdString(project)).absolutePath();
    }
    return !m_LastFolder.isEmpty() && QFileInfo(m_LastFolder).isDir() ? m_LastFolder : QDir::currentPath();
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

// ---- progress of long work ----

namespace {
// The window is brought up to date (and the events processed) at most this often.
constexpr qint64 kProgressUpdateMs = 50;
}  // namespace

CProgressWindow::CProgressWindow(QWidget* parent) : QProgressDialog(parent) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QString::fromUtf8(res::kAppTitle));
    setWindowModality(Qt::ApplicationModal);
    // Shown and hidden by the work, never by the dialog's own clock or when the bar is full.
    setMinimumDuration(INT_MAX);
    setAutoReset(false);
    setAutoClose(false);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("正在生成打印预览……")) * 2);
    SetCanStop(true);
}

void CProgressWindow::SetCanStop(bool on) {
    if (on == m_CanStop) return;
    m_CanStop = on;
    setCancelButtonText(on ? QStringLiteral("取消") : QString());
}

QPushButton* CProgressWindow::CancelButton() const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("取消")) return b;
    return nullptr;
}

void CProgressWindow::reject() {
    // Escape: as 取消 (which stops the work and hides the window), while the work may be stopped.
    if (m_CanStop) emit canceled();
}

void CProgressWindow::closeEvent(QCloseEvent* event) {
    if (m_CanStop) QProgressDialog::closeEvent(event);
    else event->ignore();
}

void CQtDocUi::BeginProgress(const std::string& text, long long total, bool cancellable) {
    if (m_Work.empty()) {
        m_WorkClock.start();
        m_LastShown = 0;
        m_StopAsked = false;
    }
    m_Work.push_back({QString::fromStdString(text), std::max(0LL, total), cancellable, 0});
    ShowProgress(true);
}

bool CQtDocUi::StepProgress(long long done) {
    if (m_Work.empty()) return true;
    m_Work.back().done = done;
    ShowProgress(false);
    return !(m_StopAsked && m_Work.back().cancellable);
}

void CQtDocUi::EndProgress() {
    if (m_Work.empty()) return;
    m_Work.pop_back();
    if (!m_Work.empty()) {
        ShowProgress(true);
        return;
    }
    if (m_ProgressWindow) {
        QWidget* owner = m_ProgressWindow->parentWidget() ? m_ProgressWindow->parentWidget()->window() : nullptr;
        delete m_ProgressWindow;
        QApplication::restoreOverrideCursor();
        // The window it stood over takes the keyboard back, as after a dialog.
        bresk::GiveKeyboardBack(owner, m_FocusBeforeProgress);
    }
}

void CQtDocUi::ShowProgress(bool now) {
    if (m_Work.empty() || !m_WorkClock.isValid()) return;
    const qint64 t = m_WorkClock.elapsed();
    // Work that ends soon shows nothing; then the window follows the work at its own pace.
    if (t < m_ProgressDelay || (!now && m_ProgressWindow && t - m_LastShown < kProgressUpdateMs)) return;
    m_LastShown = t;
    if (!m_ProgressWindow) {
        QWidget* modal = QApplication::activeModalWidget();
        m_FocusBeforeProgress = QApplication::focusWidget();
        m_ProgressWindow = new CProgressWindow(modal ? modal : m_Parent);
        QObject::connect(m_ProgressWindow, &QProgressDialog::canceled, m_ProgressWindow, [this] {
            if (!m_Work.empty() && m_Work.back().cancellable) m_StopAsked = true;
        });
        // The pointer over the window is an arrow, whatever the work's wait cursor says.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const CWork& w = m_Work.back();
    CProgressWindow& win = *m_ProgressWindow;
    win.setLabelText(w.text);
    const int total = static_cast<int>(std::min<long long>(w.total, INT_MAX));
    if (win.maximum() != total) win.setRange(0, total);
    win.setValue(total > 0 ? static_cast<int>(std::clamp<long long>(w.done, 0, total)) : 0);
    win.SetCanStop(w.cancellable && !m_StopAsked);
    if (!m_StopAsked && win.isHidden()) win.show();
    // Paints the window and lets the user press 取消.
    QCoreApplication::processEvents();
}
