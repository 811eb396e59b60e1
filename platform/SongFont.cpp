/*
 * Builds fonts whose family list tries Chinese faces in a fixed order, so that each character
 * comes from the first listed face that holds it. SongFaces and HeiFaces build their lists once
 * and keep them. SongFont and HeiFont pass a list and a serif or sans hint to one helper, which
 * sets a whole pixel size and hands the font to TextLayerFont.
 */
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
    // With none of the faces installed the first name is still returned, so a file always names
    // some face.
    return SongFaces().front();
}

namespace {

// A font of the faces in order, the first one installed drawing what it holds: Qt takes a character
// from the first family that has it before it asks fontconfig for a stand-in.
QFont FacesFont(const QStringList& faces, QFont::StyleHint hint, double pixels) {
    QFont f;
    f.setFamilies(faces);
    f.setStyleHint(hint);
    f.setWeight(QFont::Normal);
    // The size is rounded to whole pixels and kept at least 1: 11.5 gives 12, 0.3 gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    return TextLayerFont(f);
}

}  // namespace

QFont SongFont(double pixels) { return FacesFont(SongFaces(), QFont::Serif, pixels); }

const QStringList& HeiFaces() {
    static const QStringList faces = [] {
        QStringList f = {QStringLiteral("黑体"),
                         QStringLiteral("SimHei"),
                         QStringLiteral("Noto Sans CJK SC"),
                         QStringLiteral("Source Han Sans SC"),
                         QStringLiteral("WenQuanYi Micro Hei"),
                         QStringLiteral("WenQuanYi Zen Hei")};
        // The Song faces follow as a fallback; removeDuplicates keeps the first occurrence, so the
        // faces on both lists keep their earlier places.
        f += SongFaces();
        f.removeDuplicates();
        return f;
    }();
    return faces;
}

QFont HeiFont(double pixels) { return FacesFont(HeiFaces(), QFont::SansSerif, pixels); }

}  // namespace bresk
