// The faces of Chinese text drawn by the program itself (the report, the network drawing): faces that draw
// the simplified forms, named before any other, so that the face fontconfig would offer for Chinese (a
// Japanese or traditional one, depending on the language and the faces installed) never draws them. A
// Song (Ming) face for printed text, a Hei (sans) face for the drawing, at a size that means the same
// whatever face stands in.
#pragma once
#include <QFont>
#include <QStringList>

namespace bresk {

// The faces in order of preference: 宋体 by its names, AR PL UMing, Noto Serif CJK SC; the sans faces
// last.
const QStringList& SongFaces();
// The first of those this machine has (else the first of them): the face a file names for a reader that
// takes a face by its name alone.
QString InstalledSongFace();

// A font of those faces whose characters are `pixels` high: the em, as 宋体 gives it a character cell of
// that height (its ascent plus descent is one em), whatever face is found and whatever its line gap.
// Drawn so that a PDF file's text layer holds its characters (TextLayerFont).
QFont SongFont(double pixels);

// The faces of the network drawing in order of preference: 黑体 by its names, Noto Sans CJK SC, Source Han
// Sans SC, the WenQuanYi faces; the Song faces after them.
const QStringList& HeiFaces();

// A font of those faces, its em `pixels` high, drawn as SongFont is.
QFont HeiFont(double pixels);

}  // namespace bresk
