/*
 * Turns an image given as rows of 32-bit pixels into the bytes of an uncompressed Windows BMP, and
 * writes them to a file. EncodeBitmap checks the depth and the size, then builds a colour table
 * for depths of 8 and under: the image's own colours if they fit, else a fixed table. It writes
 * the file and info headers, the table, and then the rows from bottom to top, each padded to four
 * bytes. A colour missing from the table takes its nearest entry, and the lookup is cached.
 * WriteBitmapFile encodes first and then writes the bytes through a committed CTextWriter.
 */
#include "Bitmap.h"

#include "TextFile.h"

#include <unordered_map>
#include <vector>

namespace bresk {
namespace {

// A 14-byte file header then a 40-byte info header. The pixel data starts at this plus the table's
// bytes.
constexpr std::uint32_t kHeaderBytes = 14 + 40;

// Little-endian, low byte first. Only the low 16 bits of v are written.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Drops the top (alpha) byte and keeps 0xRRGGBB.
std::uint32_t Rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }

// The fixed colour table of a depth, used when the image has more colours than the table has entries.
std::vector<std::uint32_t> FixedTable(int depth) {
    std::vector<std::uint32_t> table;
    if (depth == 1) return {0x000000, 0xFFFFFF};
    if (depth == 4) {
        return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    }
    // Reached only for depth 8. The index bits give 3 bits of red, 3 of green and 2 of blue. For
    // example, i=0x25 gives r=36, g=36 and b=85.
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t r = ((i >> 5) & 7) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
        table.push_back(r << 16 | g << 8 | b);
    }
    return table;
}

// Squared distance over the three channels. Only a strictly smaller distance replaces the best, so
// a tie keeps the lowest index.
int Nearest(const std::vector<std::uint32_t>& table, std::uint32_t rgb) {
    int best = 0;
    long bestDist = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        long dist = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const long d = static_cast<long>((rgb >> shift) & 0xFF) - static_cast<long>((table[i] >> shift) & 0xFF);
            dist += d * d;
        }
        if (bestDist < 0 || dist < bestDist) {
            best = static_cast<int>(i);
            bestDist = dist;
        }
    }
    return best;
}

// The stride counts pixels, not bytes, since it is added to a uint32 pointer.
const std::uint32_t* Row(const CPixelRows& image, int y) { return image.pixels + y * image.stride; }

}  // namespace

bool EncodeBitmap(const CPixelRows& image, int depth, std::string& bytes, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32)
        return fail("位图的颜色位数只能是1、4、8、24或32。");
    if (image.width <= 0 || image.height <= 0 || !image.pixels) return fail("图像是空的，没有可以保存的内容。");
    // Rows are padded to whole 4-byte words. At depth 4 and width 5 that is 20 bits, so 4 bytes;
    // at depth 24 and width 3 it is 72 bits, so 12 bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(depth) * image.width + 31) / 32 * 4;
    // 4 bytes for each of the 2^depth entries, so 1024 bytes at depth 8.
    const std::uint64_t tableBytes = depth <= 8 ? (std::uint64_t{4} << depth) : 0;
    const std::uint64_t fileBytes = kHeaderBytes + tableBytes + rowBytes * image.height;
    // The file size must fit the header's 32-bit field.
    if (fileBytes > 0xFFFFFFFFu) return fail("图像太大，不能保存为位图文件。");

    // The colour table: the image's own colours when they fit, else the fixed table of the depth.
    std::vector<std::uint32_t> table;
    std::unordered_map<std::uint32_t, int> index;
    if (depth <= 8) {
        const size_t entries = size_t{1} << depth;
        bool fits = true;
        // Collects distinct colours in first-seen order. The first colour past the last entry sets
        // fits to false, which also ends the outer loop.
        for (int y = 0; y < image.height && fits; ++y)
            for (int x = 0; x < image.width && fits; ++x) {
                const std::uint32_t c = Rgb(Row(image, y)[x]);
                if (index.count(c)) continue;
                if (table.size() == entries) {
                    fits = false;
                    break;
                }
                index.emplace(c, static_cast<int>(table.size()));
                table.push_back(c);
            }
        // The index is cleared so that every colour is looked up against the fixed table.
        if (!fits) {
            table = FixedTable(depth);
            index.clear();
        }
        // A short table is padded with black to all 2^depth entries, matching tableBytes.
        table.resize(entries, 0);
    }
    auto indexOf = [&](std::uint32_t argb) {
        const std::uint32_t c = Rgb(argb);
        auto it = index.find(c);
        if (it != index.end()) return it->second;
        const int i = Nearest(table, c);
        index.emplace(c, i);
        return i;
    };

    bytes.clear();
    bytes.reserve(fileBytes);
    bytes += "BM";
    Put32(bytes, static_cast<std::uint32_t>(fileBytes));
    Put16(bytes, 0);
    Put16(bytes, 0);
    Put32(bytes, static_cast<std::uint32_t>(kHeaderBytes + tableBytes));
    Put32(bytes, 40);
    Put32(bytes, static_cast<std::uint32_t>(image.width));
    Put32(bytes, static_cast<std::uint32_t>(image.height));  // positive: rows bottom-up
    Put16(bytes, 1);
    Put16(bytes, static_cast<std::uint32_t>(depth));
    for (int i = 0; i < 6; ++i) Put32(bytes, 0);  // BI_RGB, image size, resolutions, colours used and important
    // Each entry is written as blue, green, red and a zero byte.
    for (std::uint32_t c : table) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
        bytes += static_cast<char>((c >> 16) & 0xFF);
        bytes += '\0';
    }

    std::string row;
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint32_t* p = Row(image, y);
        row.assign(rowBytes, '\0');
        for (int x = 0; x < image.width; ++x) {
            // Depths 24 and 32 are written as B, G, R. At depth 32 the fourth byte stays zero.
            if (depth >= 24) {
                const size_t at = static_cast<size_t>(x) * (depth / 8);
                row[at] = static_cast<char>(p[x] & 0xFF);
                row[at + 1] = static_cast<char>((p[x] >> 8) & 0xFF);
                row[at + 2] = static_cast<char>((p[x] >> 16) & 0xFF);
            } else {
                // Indices packed from the high bits of each byte down.
                const size_t bit = static_cast<size_t>(x) * depth;
                // At depth 4, x=0 gives shift 4 (high nibble) and x=1 gives shift 0. At depth 1,
                // x=0 gives shift 7.
                const int shift = 8 - depth - static_cast<int>(bit % 8);
                row[bit / 8] = static_cast<char>(static_cast<unsigned char>(row[bit / 8]) | indexOf(p[x]) << shift);
            }
        }
        bytes += row;
    }
    return true;
}

bool WriteBitmapFile(const std::string& path, const CPixelRows& image, std::string* why, int depth) {
    std::string bytes;
    if (!EncodeBitmap(image, depth, bytes, why)) return false;
    CTextWriter out;
    // Success is reported only when Commit succeeds. A failed Open or Commit puts the writer's
    // error text in why.
    if (out.Open(path)) {
        out.WriteBytes(bytes);
        if (out.Commit()) return true;
    }
    if (why) *why = out.ErrorText();
    return false;
}

}  // namespace bresk
