// The document's seam to the screen on Qt: message boxes, file dialogs, the station pane's cells and
// rows, the panes' and the view's reactions to the document's events, repaint, the wait cursor, and the
// dialogs the document's commands open (run through bresk::RunModal, so tests can answer them).
#pragma once
#include "DocUi.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CProgressWindow;
class QPushButton;
class QWidget;

class CQtDocUi : public CDocUi {
public:
    // parent: the window the dialogs belong to (may change; see SetParent).
    explicit CQtDocUi(QWidget* parent = nullptr);
    ~CQtDocUi() override;

    void SetParent(QWidget* parent) { m_Parent = parent; }
    // Called after every event the document sends, so that command states follow the document.
    void SetStateChanged(std::function<void()> callback) { m_StateChanged = std::move(callback); }

    MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) override;
    // The open and save dialogs start in the folder last used in this session: where a file was last
    // chosen, or the folder of the project opened or saved since; the working folder at first (or when
    // that folder is gone).
    bool FileDialog(bool open, const std::string& filter, const std::string& defaultExt,
                    const std::string& initialPath, std::string& chosenPath) override;
    void SetStationCell(int row, int col, const std::string& text) override;
    void SelectStationRow(int row) override;
    void Notify(DocEvent event) override;
    void Repaint() override;
    void SetWaitCursor(bool on) override;
    bool PrelimReductionDialog(CPrelimReductionOptions& options) override;
    bool LsqWizard(CLsqWizardValues& values) override;
    bool NetPropertyDialog(CNetProperty& property) override;
    void PrecisionStatDialog(CBreskDoc& doc) override;
    // Long work: a progress window (application-modal, titled like the application, the innermost
    // work's text, its steps on a bar or a busy bar when they are not known, 取消 while the work may be
    // stopped) shown once the outermost work has run for ProgressDelay() milliseconds, and kept up to
    // date, with the events processed, at most every 50 ms; closed when the outermost work ends.
    void BeginProgress(const std::string& text, long long total, bool cancellable) override;
    bool StepProgress(long long done) override;
    void EndProgress() override;
    // The progress window while it is shown, else null.
    CProgressWindow* ProgressWindow() const { return m_ProgressWindow; }
    // How long work runs before its window shows (500 ms; tests set 0).
    int ProgressDelay() const { return m_ProgressDelay; }
    void SetProgressDelay(int ms) { m_ProgressDelay = ms; }

    // "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||" -> the file dialog's name filters. "*.*" means every
    // file, also one without an extension.
    static QStringList ConvertFilter(const std::string& filter);

    // Leaves the misclosure display for data entry (as the display switch does), so that a station row a
    // command selects, finds or deletes is on screen.
    static void ShowStationList();

private:
    // The folder the next file dialog starts in: the one last used, else the working folder.
    QString StartFolder();
    // Shows the innermost work in the window once the delay has passed: at once when `now`, else when
    // the last update is old enough.
    void ShowProgress(bool now);

    QWidget* m_Parent;
    std::function<void()> m_StateChanged;
    QString m_LastFolder;       // where a file was last chosen, or the project's folder
    std::string m_ProjectSeen;  // the project's path when the last dialog opened
    int m_WaitDepth = 0;
    // The work running, innermost last.
    struct CWork {
        QString text;
        long long total = 0;
        bool cancellable = false;
        long long done = 0;
    };
    std::vector<CWork> m_Work;
    QPointer<CProgressWindow> m_ProgressWindow;
    QPointer<QWidget> m_FocusBeforeProgress;  // the widget with the focus when the window came up
    QElapsedTimer m_WorkClock;  // since the outermost work began
    qint64 m_LastShown = 0;     // when the window was last brought up to date (ms on m_WorkClock)
    bool m_StopAsked = false;   // 取消 was pressed
    int m_ProgressDelay = 500;
};

// The window of long work: a progress dialog whose 取消, Escape and close box stop the work only
// while it may be stopped, and do nothing otherwise.
class CProgressWindow : public QProgressDialog {
    Q_OBJECT
public:
    explicit CProgressWindow(QWidget* parent);
    // Whether the work shown may be stopped: 取消 is shown then, and hidden otherwise.
    void SetCanStop(bool on);
    bool CanStop() const { return m_CanStop; }
    // 取消, when it is shown; null otherwise.
    QPushButton* CancelButton() const;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_CanStop = false;
};
