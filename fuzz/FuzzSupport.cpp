/*
 * Scratch files and an unattended user interface for fuzz targets. The first path requested
 * creates a folder named by the process id, under /dev/shm when that exists and otherwise under
 * the temporary directory, and removes the folders of processes that have ended. The folder is
 * removed at normal exit and by Fail, which reports and aborts. A CFuzzUi is the document's
 * interface while it exists: it answers every message box and keeps their count and the last text
 * for Fail.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace fuzz {

namespace {

std::filesystem::path g_Folder;

void RemoveFolder() {
    std::error_code ec;
    if (!g_Folder.empty()) std::filesystem::remove_all(g_Folder, ec);
}

const char kPrefix[] = "bresk-fuzz-";

// A run that crashed (as a finding does) left its folder behind: those of processes gone are removed.
void RemoveLeftFolders(const std::filesystem::path& base) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) continue;
        // The text after the prefix is the process id (sizeof counts the terminating NUL, hence
        // the -1). kill with signal 0 only probes, and only ESRCH, no such process, removes the
        // folder, so that of a live process owned by another user stays.
        const long pid = std::atol(name.c_str() + sizeof kPrefix - 1);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(e.path(), ec);
    }
}

const std::filesystem::path& Folder() {
    if (g_Folder.empty()) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        RemoveLeftFolders(base);
        g_Folder = base / (kPrefix + std::to_string(getpid()));
        std::filesystem::create_directories(g_Folder, ec);
        if (ec) Fail("cannot make the scratch folder " + g_Folder.string());
        // Registered once, because only the first call gets here.
        std::atexit(RemoveFolder);
    }
    return g_Folder;
}

}  // namespace

std::string ScratchPath(const std::string& name) { return (Folder() / name).string(); }

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write the scratch file " + path);
    // With size 0 nothing is written, so data may then be null.
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) Fail("cannot write the scratch file " + path);
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, with no failure reported.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The interface that was set before is saved and put back by the destructor, so instances may
// nest.
CFuzzUi::CFuzzUi() : m_Previous(SetDocUi(this)) {}
CFuzzUi::~CFuzzUi() { SetDocUi(m_Previous); }

MsgResult CFuzzUi::MessageBox(const std::string& text, const std::string&, MsgButtons buttons, MsgIcon) {
    ++m_Messages;
    // At most 600 characters are kept for the failure report.
    m_LastMessage = text.substr(0, 600);
    // Ok or OkCancel boxes get Ok and every other kind gets Yes, so every question is answered
    // with its first choice and the code under test goes on.
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Yes;
}

void Fail(const std::string& what, const CFuzzUi* ui) {
    std::fprintf(stderr, "\n==== fuzz check failed: %s\n", what.c_str());
    if (ui && ui->m_Messages) std::fprintf(stderr, "==== last message: %s\n", ui->m_LastMessage.c_str());
    std::fflush(stderr);
    // abort skips the atexit handlers, so the folder is removed here first.
    RemoveFolder();
    std::abort();
}

}  // namespace fuzz
