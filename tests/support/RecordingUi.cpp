/*
 * Plays the screen for tests. Each message box and file dialog is recorded, then answered from the
 * front of a scripted queue. Nested long work is kept as a stack of indices into works, so each
 * step goes to the innermost work. The destructor puts back the seam the constructor replaced, so
 * recorders must end in the reverse order of their creation.
 */
#include "RecordingUi.h"

#include "WizardPreRead.h"

#include <gtest/gtest.h>
#include <vector>

CRecordingUi::CRecordingUi() : previous_(SetDocUi(this)) {}

CRecordingUi::~CRecordingUi() { SetDocUi(previous_); }

MsgResult CRecordingUi::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                   MsgIcon icon) {
    boxes.push_back({text, caption, buttons, icon});
    if (onBox) onBox(text);
    // A box with only OK takes no scripted answer. When the queue is empty, OK/Cancel gets OK and
    // any other question gets Yes.
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    if (answers.empty()) return buttons == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Yes;
    MsgResult r = answers.front();
    answers.pop_front();
    return r;
}

namespace {

// Whether a file dialog's filter names each kind of file it offers and shows the patterns it lists, as
// "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||" does.
bool EveryKindNamed(const std::string& filter) {
    // Splits at every bar and keeps the empty pieces. After the last bar, npos minus start runs
    // past the end, so substr takes the rest.
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    int kinds = 0;
    // Takes name and pattern in pairs, up to the first empty name, which the closing || gives; the
    // example has two kinds. Each name must end in its bracketed pattern and have text before it.
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2, ++kinds) {
        const std::string shown = "(" + parts[i + 1] + ")";
        const std::string& name = parts[i];
        if (name.size() <= shown.size() || name.compare(name.size() - shown.size(), shown.size(), shown) != 0)
            return false;
    }
    return kinds > 0;
}

}  // namespace

bool CRecordingUi::FileDialog(bool open, const std::string& filter, const std::string& defaultExt,
                              const std::string& initialPath, std::string& chosenPath) {
    // Every file dialog of the program reads alike.
    EXPECT_TRUE(EveryKindNamed(filter)) << filter;
    fileAsks.push_back({open, filter, defaultExt, initialPath});
    if (files.empty()) return false;
    std::string f = files.front();
    files.pop_front();
    if (f.empty()) return false;
    chosenPath = f;
    return true;
}

void CRecordingUi::SetStationCell(int row, int col, const std::string& text) { cells[{row, col}] = text; }

void CRecordingUi::SelectStationRow(int row) { selectedRows.push_back(row); }

void CRecordingUi::Notify(DocEvent event) {
    events.push_back(event);
    if (onEvent) onEvent(event);
}

std::vector<std::string> CRecordingUi::Texts() const {
    std::vector<std::string> t;
    for (const Box& b : boxes) t.push_back(b.text);
    return t;
}

// Overrides the scripted dialog, so lsqWizard records nothing. A project file that cannot be
// pre-read leaves the other values as they were preset.
bool CWizardFileUi::LsqWizard(CLsqWizardValues& values) {
    values.m_Path = path;
    CWizardPreRead found;
    if (PreReadProjectFile(path, found)) ApplyWizardPreRead(found, values);
    return true;
}

void CRecordingUi::BeginProgress(const std::string& text, long long total, bool cancellable) {
    openWork.push_back(works.size());
    works.push_back({text, total, cancellable});
}

bool CRecordingUi::StepProgress(long long done) {
    if (openWork.empty()) return true;
    Work& w = works[openWork.back()];
    ++w.steps;
    w.last = done;
    if (!w.cancellable) return true;
    if (!stopped_ && stopWork && stopWork(w)) stopped_ = true;
    return !stopped_;
}

void CRecordingUi::EndProgress() {
    if (openWork.empty()) return;
    works[openWork.back()].ended = true;
    openWork.pop_back();
    // Only the outermost end clears a stop, so outer work stays stopped after its inner work ends.
    if (openWork.empty()) stopped_ = false;
}
