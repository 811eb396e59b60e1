#include "Desktop.h"

#include <QDesktopServices>

namespace bresk {

namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

bool OpenUrl(const QUrl& url) {
    if (Opener()) return Opener()(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener old = std::move(Opener());
    Opener() = std::move(opener);
    return old;
}

}  // namespace bresk
