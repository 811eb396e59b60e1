// Colours as the settings profile and the drawing settings hold them: a COLORREF, 0x00BBGGRR (red in
// the low byte). QColor and QRgb put red high (0xAARRGGBB), so every colour crosses between the two
// here and nowhere else.
#pragma once
#include <QColor>
#include <cstdint>

using COLORREF = std::uint32_t;

namespace bresk {

constexpr COLORREF MakeColorRef(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The high byte of a COLORREF is ignored; the colour is opaque.
inline QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The alpha channel is dropped.
inline COLORREF ToColorRef(const QColor& c) { return MakeColorRef(c.red(), c.green(), c.blue()); }

}  // namespace bresk
