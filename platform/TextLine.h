// The line a font lays Chinese text in. A font whose first face has no ideographs draws them with a face
// that stands in for it, and that face's line is often taller (Noto Sans CJK's is about 1.45 em where
// a Latin face's is about 1.15 em): the first face's own metrics then leave too little room and put
// the baseline too high. Controls that size or place text themselves ask here.
#pragma once
#include <QFont>

namespace bresk {

struct TextLineMetrics {
    int ascent;   // pixels above the baseline
    int descent;  // pixels below it
    int height;   // the whole line: at least ascent plus descent
};

// The line of text holding ideographs and Latin letters in font, whatever faces draw them.
TextLineMetrics ChineseTextLine(const QFont& font);

// The font of the application's windows with a face that holds Chinese first: the desktop's own font
// where its face has ideographs and is not a face of Japanese, Korean or traditional forms, else the first
// installed face of the simplified forms (HeiFaces), else the face the desktop draws Chinese with, followed
// by the desktop's families, at the desktop's size. Qt sizes and places the text of its controls by the
// first face.
QFont ChineseUiFont(const QFont& desktop);

}  // namespace bresk
