#include "SongFont.h"

#include "PdfTextLayer.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace bresk {

const QStringList& SongFaces() {
    static const QStringList faces = {QStringLiteral("宋体"),
                                      QStringLiteral("SimSun"),
                                      QStringLiteral("NSimSun"),
                                      QStringLiteral("AR PL UMing CN"),
                                      QStringLiteral("Noto Serif CJK SC"),
                                      QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("WenQuanYi Micro Hei"),
                                      QStringLiteral("WenQuanYi Zen Hei")};
    return faces;
}

QString InstalledSongFace() {
    for (const QString& face : SongFaces())
        if (QFontDatabase::hasFamily(face)) return face;
    return SongFaces().front();
}

QFont SongFont(double pixels) {
    QFont f;
    f.setFamilies(SongFaces());
    f.setStyleHint(QFont::Serif);
    f.setWeight(QFont::Normal);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    return TextLayerFont(f);
}

}  // namespace bresk
