// Opening an address (web page, mail link, local file) with the desktop's handler for it.
#pragma once
#include <QUrl>
#include <functional>

namespace bresk {

using UrlOpener = std::function<bool(const QUrl&)>;

// Hands the address to the desktop: to its opener xdg-open when there is one, else through
// QDesktopServices, or to the opener a test installed. Returns false when it could not be handed over
// at all. xdg-open finds the program for the address only after it started: when it ends saying that
// nothing could open it (an exit status other than 0), failedLater is called from the event loop. A
// caller tells the user the same way in both cases.
bool OpenUrl(const QUrl& url, std::function<void()> failedLater = {});
// Installs an opener (tests record the addresses); an empty one restores the desktop. Returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace bresk
