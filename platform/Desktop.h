// Opening an address (web page, mail link, local file) with the desktop's handler for it.
#pragma once
#include <QUrl>
#include <functional>

namespace bresk {

using UrlOpener = std::function<bool(const QUrl&)>;

// Hands the address to the desktop (QDesktopServices::openUrl unless an opener is installed).
// Returns false when no handler could open it.
bool OpenUrl(const QUrl& url);
// Installs an opener (tests record the addresses); an empty one restores the desktop. Returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace bresk
