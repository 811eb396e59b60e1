// Windows bitmap files (".bmp"), written by our own code so that every header field is what we put there:
// a 14-byte file header and a 40-byte information header (BI_RGB, image size and resolutions 0, colours
// used and important 0, a positive height with the rows stored bottom-up), a colour table of 2^d entries
// (blue, green, red, 0) when the depth d is 8 or less, and the pixel rows, each padded to a multiple of
// 4 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace bresk {

// An image in memory: rows from the top, each pixel 0xAARRGGBB with the alpha byte ignored, as Qt's
// 32-bit image formats hold them (a QImage converted to Format_RGB32 gives pixels = its bits and stride =
// its bytes per line / 4).
struct CPixelRows {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;  // pixels from the start of one row to the start of the next
};

// The bytes of the bitmap file of the image at depth 1, 4, 8, 24 or 32 bits per pixel. At 8 bits or less
// the colour table holds the image's own colours when they fit (unused entries black), else a fixed
// table (8 bits: 3 bits red, 3 green, 2 blue; 4 bits: the 16 standard colours; 1 bit: black and white) to
// whose nearest colour every pixel is taken. At 32 bits the fourth byte of each pixel is 0. False, with
// *why a sentence for the user, when the image is empty, the depth is none of those, or the file would
// exceed 4 GB.
bool EncodeBitmap(const CPixelRows& image, int depth, std::string& bytes, std::string* why = nullptr);

// Writes the image as a bitmap file at path. The file is written beside the target first and takes its
// place only when complete, so a failed write leaves no partial file and an existing file unchanged.
// False, with *why a sentence for the user, when the image cannot be encoded or the file written.
bool WriteBitmapFile(const std::string& path, const CPixelRows& image, std::string* why = nullptr, int depth = 24);

}  // namespace bresk
