// A stand-in for the screen: records every message, question, cell write and event the document sends,
// and answers questions and file dialogs from a script.
#pragma once
#include "DocUi.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CRecordingUi : public CDocUi {
public:
    struct Box {
        std::string text, caption;
        MsgButtons buttons;
        MsgIcon icon;
    };

    // Installs itself as the document's seam for its lifetime.
    CRecordingUi();
    ~CRecordingUi() override;

    MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) override;
    bool FileDialog(bool open, const std::string& filter, const std::string& defaultExt,
                    const std::string& initialPath, std::string& chosenPath) override;
    void SetStationCell(int row, int col, const std::string& text) override;
    void SelectStationRow(int row) override;
    void Notify(DocEvent event) override;
    void Repaint() override { ++repaints; }
    void SetWaitCursor(bool on) override { waitCursorChanges.push_back(on); }

    // Answers for the next questions, in order; when none is left, Yes (or OK) is given.
    std::deque<MsgResult> answers;
    // Paths for the next file dialogs, in order; an empty string cancels. When none is left, cancel.
    std::deque<std::string> files;

    std::vector<Box> boxes;
    std::map<std::pair<int, int>, std::string> cells;
    std::vector<int> selectedRows;
    std::vector<DocEvent> events;
    std::vector<bool> waitCursorChanges;
    int repaints = 0;

    // Texts of all boxes shown, in order.
    std::vector<std::string> Texts() const;

private:
    CDocUi* previous_;
};
