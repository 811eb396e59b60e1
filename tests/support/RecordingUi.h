// A stand-in for the screen: records every message, question, cell write and event the document sends,
// and answers questions, file dialogs and the commands' dialogs from a script.
#pragma once
#include "DocUi.h"
#include "LsqWizard.h"
#include "Reduction.h"
#include "breskDoc.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The script of one kind of dialog: what each opening was preset with, and the answers in order.
template <class Options>
struct CDialogScript {
    // The next answers: the values the user confirms with OK, or std::nullopt for Cancel. When none is
    // left the dialog is cancelled.
    std::deque<std::optional<Options>> answers;
    // The values each opening of the dialog was preset with, in order.
    std::vector<Options> shown;

    bool Run(Options& options) {
        shown.push_back(options);
        if (answers.empty()) return false;
        std::optional<Options> a = std::move(answers.front());
        answers.pop_front();
        if (!a) return false;
        options = *a;
        return true;
    }
};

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
    bool PrelimReductionDialog(CPrelimReductionOptions& options) override { return prelimReduction.Run(options); }
    bool LsqWizard(CLsqWizardValues& values) override { return lsqWizard.Run(values); }
    bool NetPropertyDialog(CNetProperty& property) override { return netProperty.Run(property); }
    void PrecisionStatDialog(CBreskDoc& doc) override { precisionStat.push_back(&doc); }
    void BeginProgress(const std::string& text, long long total, bool cancellable) override;
    bool StepProgress(long long done) override;
    void EndProgress() override;

    // Answers for the next questions, in order; when none is left, Yes (or OK) is given.
    std::deque<MsgResult> answers;
    // Paths for the next file dialogs, in order; an empty string cancels. When none is left, cancel.
    std::deque<std::string> files;
    // Every file dialog asked for: open or save, filter, default extension and the file offered.
    struct FileAsk {
        bool open;
        std::string filter, defaultExt;
        std::string initialPath;
    };
    std::vector<FileAsk> fileAsks;
    // The commands' dialogs.
    CDialogScript<CPrelimReductionOptions> prelimReduction;
    CDialogScript<CLsqWizardValues> lsqWizard;
    CDialogScript<CNetProperty> netProperty;
    // The documents the precision statistics dialog was shown on, in order.
    std::vector<const CBreskDoc*> precisionStat;
    // Every piece of long work begun, in order: what it said, its steps, whether it could be stopped,
    // the steps it reported, the last of them, and whether it ended.
    struct Work {
        std::string text;
        long long total = 0;
        bool cancellable = false;
        long long steps = 0, last = -1;
        bool ended = false;
    };
    std::vector<Work> works;
    // Asked at each step of work that may be stopped (with the innermost work): true is the user's 取消.
    // Once stopped, every step of stoppable work answers so until the outermost work ends.
    std::function<bool(const Work&)> stopWork;
    // The work running now, innermost last (indices into works).
    std::vector<size_t> openWork;

    // Called with every event as it is sent, so a test can look at the document at that moment.
    std::function<void(DocEvent)> onEvent;
    // Called with the text of every box as it is shown, so a test can look at the screen at that moment.
    std::function<void(const std::string&)> onBox;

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
    bool stopped_ = false;
};

// The recording seam whose wizard pages are answered as a user who picks the project file `path` (which
// is pre-read, as 浏览… does) and presses 完成 without changing anything else.
class CWizardFileUi : public CRecordingUi {
public:
    bool LsqWizard(CLsqWizardValues& values) override;
    std::string path;
};
