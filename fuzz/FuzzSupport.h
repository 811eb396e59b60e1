// What the fuzz targets share: one scratch file per process for the input (the readers take paths), a
// document seam that answers every question the same way and keeps only the last message, and a check
// that stops the run with its reason.
#pragma once
#include "DocUi.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A path in a per-process scratch folder (on a memory file system where there is one); the folder goes
// when the process ends. The same name gives the same path every time.
std::string ScratchPath(const std::string& name);
// Writes the bytes to the path, replacing what was there; aborts when it cannot.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
std::string ReadFile(const std::string& path);

// Answers OK and Yes to everything (so every "go on?" is taken further), cancels every file dialog and
// dialog, and keeps the last message for the report of a failed check. Installs itself for its lifetime.
class CFuzzUi : public CQuietDocUi {
public:
    CFuzzUi();
    ~CFuzzUi() override;
    MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) override;

    std::string m_LastMessage;  // at most a few hundred bytes of the last message
    int m_Messages = 0;

private:
    CDocUi* m_Previous;
};

// Prints what failed (and the last message of ui, when given) and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what, const CFuzzUi* ui = nullptr);

}  // namespace fuzz

#define FUZZ_CHECK(cond, what, ui) \
    do {                            \
        if (!(cond)) ::fuzz::Fail(std::string(what) + " (" #cond ")", ui); \
    } while (0)
