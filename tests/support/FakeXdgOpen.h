// A desktop whose opener, xdg-open, is a script: it notes each address it is given and ends with the
// status a test sets (3 is what xdg-open says when no program takes the address). It stands first on
// PATH, and any opener a test installed in bresk::SetUrlOpener is set aside, while the object lives.
#pragma once
#include "Desktop.h"
#include "TestUtil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <functional>
#include <string>
#include <vector>

namespace testutil {

class CFakeXdgOpen {
public:
    explicit CFakeXdgOpen(int status) : path_(qgetenv("PATH")), opener_(bresk::SetUrlOpener({})) {
        SetStatus(status);
        SetDelay(0);
        const std::string script = dir_.File("xdg-open");
        // The status and the delay are read before the address is noted: once a test sees the address, new
        // ones no longer reach that opening. A delayed opener lets go of the test's output first, so that
        // the test may end while it runs.
        WriteBytes(script, "#!/bin/sh\nstatus=$(cat \"" + dir_.File("status") + "\")\ndelay=$(cat \"" +
                               dir_.File("delay") + "\")\nprintf '%s\\n' \"$1\" >> \"" + dir_.File("args") +
                               "\"\nif [ \"$delay\" != 0 ]; then exec >/dev/null 2>&1; sleep \"$delay\"; fi\nexit $status\n");
        QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QByteArray::fromStdString(dir_.Path()) + ':' + path_);
    }
    ~CFakeXdgOpen() {
        qputenv("PATH", path_);
        bresk::SetUrlOpener(opener_);
    }
    CFakeXdgOpen(const CFakeXdgOpen&) = delete;
    CFakeXdgOpen& operator=(const CFakeXdgOpen&) = delete;

    // The status the next openings end with.
    void SetStatus(int status) { WriteBytes(dir_.File("status"), std::to_string(status) + "\n"); }
    // How many seconds the next openings run on after noting their address.
    void SetDelay(int seconds) { WriteBytes(dir_.File("delay"), std::to_string(seconds) + "\n"); }
    // The addresses (a local file as its path) given so far, in order.
    std::vector<std::string> Addresses() const {
        std::vector<std::string> lines;
        std::string all = ReadBytes(dir_.File("args")), line;
        for (char c : all)
            if (c == '\n') lines.push_back(line), line.clear();
            else line += c;
        return lines;
    }

private:
    TempDir dir_;
    QByteArray path_;
    bresk::UrlOpener opener_;
};

// Runs the event loop until done() holds, for at most a minute; whether it holds.
inline bool WaitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

}  // namespace testutil
