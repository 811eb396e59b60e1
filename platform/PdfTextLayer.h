// The text layer of the PDF files the program writes: what a reader searches, copies or extracts must be
// the text that was drawn, whichever face drew it.
//
// Qt's PDF writer names each glyph it embeds by a code point it finds in the face's character map. Two
// things make that name wrong:
// - a glyph reached by an OpenType substitution (the digits of a Latin run in the Noto CJK faces) is in
//   no map, and its characters drop out of the text layer. Fonts made by TextLayerFont() draw without
//   such substitutions, so that every glyph has its own character in the map;
// - a glyph that the map gives to several code points is named by the lowest: the Noto CJK faces draw
//   方 and the Kangxi radical ⽅ (U+2F45) with one glyph, so 方 comes out as ⽅ (and 户 as ⼾, whose
//   Unicode equivalent is 戶, in their simplified faces); every face names the space glyph by the tab.
//   MendPdfTextLayer rewrites those names in a written file: a radical becomes the ideograph drawn with
//   its glyph, a control character the space, unless the job drew that very character.
#pragma once
#include <QFont>
#include <QStringView>
#include <bitset>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace bresk {

// The characters drawn while a PDF file was being written.
class CDrawnText {
public:
    void Add(QStringView text);
    bool Holds(char32_t c) const { return c < 0x10000 ? m_Bmp.test(c) : m_Astral.count(c) > 0; }
    // Every character drawn, in ascending order.
    std::vector<char32_t> Characters() const;

private:
    std::bitset<0x10000> m_Bmp;
    std::set<char32_t> m_Astral;
};

// Collects, for its lifetime, the text that NoteDrawnText is told. Scopes nest: the innermost collects.
class CDrawnTextScope {
public:
    CDrawnTextScope();
    ~CDrawnTextScope();
    CDrawnTextScope(const CDrawnTextScope&) = delete;
    CDrawnTextScope& operator=(const CDrawnTextScope&) = delete;
    const CDrawnText& Drawn() const { return m_Drawn; }

private:
    CDrawnText m_Drawn;
    CDrawnText* m_Outer;
};

// Tells the PDF file being written, if any, the text a painter draws on it. Every painter that draws
// text on a printer tells it the text as it draws it; elsewhere it does nothing.
void NoteDrawnText(QStringView text);

// The font as given, drawing Latin and Chinese text glyph by glyph from the face's character map
// (no OpenType substitutions), so that every glyph it puts into a PDF file carries its character.
QFont TextLayerFont(QFont font);

// The radical's or stroke's unified ideograph (Unicode's equivalent unified ideograph: ⽅ U+2F45 gives
// 方 U+65B9, ⻚ U+2EDA gives 页 U+9875), or 0 for any other code point.
char32_t EquivalentIdeograph(char32_t c);

// Whether a face draws two characters with one glyph.
using SharedGlyph = std::function<bool(char32_t, char32_t)>;

// Whether one of the faces the program's own fonts name (HeiFaces, the Song faces among them) that this
// machine has draws both characters with one glyph.
bool PrintFacesShareGlyph(char32_t a, char32_t b);

// A ToUnicode map (a CMap program) with each glyph named by what was drawn. A glyph named by a radical,
// a stroke or a character the job never drew is renamed the first drawn character that no glyph of the
// map is named by and that `shared` says a face draws with the same glyph; failing that, a radical or
// stroke its Unicode equivalent ideograph. A glyph named by a control character is renamed the space.
// No glyph is renamed to what the job did not draw when the job drew its own name, nor to a name another
// glyph of the map already bears (the face then has a glyph for each). A glyph the face shares between a
// radical and its ideograph that the job drew as both is named by the ideograph. Returns false, leaving
// cmap as it was, when nothing needed renaming or the map is not one it reads.
bool MendToUnicodeMap(std::string& cmap, const CDrawnText& drawn, const SharedGlyph& shared = PrintFacesShareGlyph);

// The PDF file's bytes with every font's ToUnicode map mended as above. A file with nothing to mend,
// or one that cannot be read, comes back as it was.
std::string MendPdfTextLayer(const std::string& pdf, const CDrawnText& drawn,
                             const SharedGlyph& shared = PrintFacesShareGlyph);

}  // namespace bresk
