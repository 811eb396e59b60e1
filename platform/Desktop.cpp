#include "Desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace bresk {

namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

// How long xdg-open may take to start (it is a small script).
constexpr int kStartMilliseconds = 5000;

// The openers not yet deleted. An opener outlives the application when the user quits before xdg-open
// has ended; it is held here, in a set never freed, so that it stays a live object to the end rather
// than a lost one, and leaves the set when it is deleted after its end.
QSet<QProcess*>& RunningOpeners() {
    static auto* running = new QSet<QProcess*>;
    return *running;
}
}  // namespace

bool OpenUrl(const QUrl& url, std::function<void()> failedLater) {
    if (Opener()) return Opener()(url);
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) return QDesktopServices::openUrl(url);
    // Not detached, so that its exit status tells whether a program took the address. It is never
    // killed: when the application ends first, it and what it started run on.
    auto* opener = new QProcess;
    opener->setProgram(xdgOpen);
    opener->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failedLater = std::move(failedLater)](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && failedLater) failedLater();
                     });
    RunningOpeners().insert(opener);
    QObject::connect(opener, &QObject::destroyed, [opener] { RunningOpeners().remove(opener); });
    opener->start();
    if (opener->waitForStarted(kStartMilliseconds)) return true;
    RunningOpeners().remove(opener);
    opener->disconnect();
    opener->kill();
    opener->waitForFinished(kStartMilliseconds);
    delete opener;
    return false;
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener old = std::move(Opener());
    Opener() = std::move(opener);
    return old;
}

}  // namespace bresk
