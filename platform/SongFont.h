// The face of printed Chinese text: a Song (Ming) face where one is installed, at a size that means the
// same whatever face stands in.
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

}  // namespace bresk
