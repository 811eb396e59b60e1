// The document's seam to the screen on Qt: message boxes, file dialogs, the station pane's cells and
// rows, the panes' and the view's reactions to the document's events, repaint, the wait cursor, and the
// dialogs the document's commands open (run through bresk::RunModal, so tests can answer them).
#pragma once
#include "DocUi.h"

#include <QString>
#include <QStringList>
#include <functional>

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

    // "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||" -> the file dialog's name filters. "*.*" means every
    // file, also one without an extension.
    static QStringList ConvertFilter(const std::string& filter);

    // Leaves the misclosure display for data entry (as the display switch does), so that a station row a
    // command selects, finds or deletes is on screen.
    static void ShowStationList();

private:
    QWidget* m_Parent;
    std::function<void()> m_StateChanged;
    int m_WaitDepth = 0;
};
