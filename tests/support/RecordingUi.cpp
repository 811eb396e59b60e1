#include "RecordingUi.h"

#include "WizardPreRead.h"

CRecordingUi::CRecordingUi() : previous_(SetDocUi(this)) {}

CRecordingUi::~CRecordingUi() { SetDocUi(previous_); }

MsgResult CRecordingUi::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                   MsgIcon icon) {
    boxes.push_back({text, caption, buttons, icon});
    if (onBox) onBox(text);
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    if (answers.empty()) return buttons == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Yes;
    MsgResult r = answers.front();
    answers.pop_front();
    return r;
}

bool CRecordingUi::FileDialog(bool open, const std::string& filter, const std::string& defaultExt,
                              const std::string& initialPath, std::string& chosenPath) {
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
    if (openWork.empty()) stopped_ = false;
}
