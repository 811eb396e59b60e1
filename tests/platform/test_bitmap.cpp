// The bitmap writer: header fields at their offsets, pixel rows bottom-up with padding, colour tables, a
// reload through Qt's own reader, and paths that cannot be written.
#include "Bitmap.h"
#include "TestUtil.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

using bresk::CPixelRows;

namespace {

std::uint32_t U16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
std::uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// A width x height image whose every pixel differs from its neighbours.
std::vector<std::uint32_t> Gradient(int width, int height) {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 2) << 16 | static_cast<std::uint32_t>(y * 5) << 8 |
                         static_cast<std::uint32_t>((x + y) & 0xFF));
    return px;
}

CPixelRows Rows(const std::vector<std::uint32_t>& px, int width, int height) {
    return CPixelRows{width, height, px.data(), width};
}

std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

TEST(Bitmap, HeaderFields) {
    const std::vector<std::uint32_t> px = Gradient(101, 50);
    const struct {
        int depth;
        std::uint32_t fileSize, offset, rowBytes;
    } cases[] = {
        {24, 15254, 54, 304},           // 303 bytes of pixels padded to 304
        {8, 1078 + 104 * 50, 1078, 104}, // 256 colour-table entries of 4 bytes
        {32, 54 + 404 * 50, 54, 404},
        {4, 54 + 64 + 52 * 50, 118, 52},
        {1, 54 + 8 + 16 * 50, 62, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string b;
        ASSERT_TRUE(bresk::EncodeBitmap(Rows(px, 101, 50), c.depth, b));
        EXPECT_EQ(b.size(), c.fileSize);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(U32(b, 2), c.fileSize);
        EXPECT_EQ(U32(b, 6), 0u);  // the two reserved words
        EXPECT_EQ(U32(b, 10), c.offset);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), 101u);
        EXPECT_EQ(U32(b, 22), 50u);  // positive: bottom-up
        EXPECT_EQ(U16(b, 26), 1u);
        EXPECT_EQ(U16(b, 28), static_cast<std::uint32_t>(c.depth));
        for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(U32(b, at), 0u) << at;  // BI_RGB, size, resolutions, colours
        EXPECT_EQ(c.offset + c.rowBytes * 50, c.fileSize);
    }
}

// Bottom row first, blue-green-red, each row padded to 4 bytes; at 8 bits the image's own colours form
// the table in the order met from the top.
TEST(Bitmap, PixelRowsAndColourTable) {
    const std::vector<std::uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,   // top: red, green, blue
                                           0xFFFFFFFF, 0xFF000000, 0x00808080};  // bottom: white, black, grey
    std::string b;
    ASSERT_TRUE(bresk::EncodeBitmap(Rows(px, 3, 2), 24, b));
    EXPECT_EQ(b.substr(54), std::string("\xFF\xFF\xFF" "\x00\x00\x00" "\x80\x80\x80" "\x00\x00\x00"
                                        "\x00\x00\xFF" "\x00\xFF\x00" "\xFF\x00\x00" "\x00\x00\x00",
                                        24));
    ASSERT_TRUE(bresk::EncodeBitmap(Rows(px, 3, 2), 8, b));
    EXPECT_EQ(b.substr(54, 24), std::string("\x00\x00\xFF\x00" "\x00\xFF\x00\x00" "\xFF\x00\x00\x00"
                                            "\xFF\xFF\xFF\x00" "\x00\x00\x00\x00" "\x80\x80\x80\x00",
                                            24));
    EXPECT_EQ(b.substr(54 + 24, 1024 - 24), std::string(1000, '\0'));
    EXPECT_EQ(b.substr(1078), std::string("\x03\x04\x05\x00" "\x00\x01\x02\x00", 8));
}

// Qt's reader sees the same picture: exactly at 24 and 32 bits, and at 8 bits through the fixed table
// when the image has more than 256 colours (pure red is one of its colours).
TEST(Bitmap, QtReadsTheFileBack) {
    std::vector<std::uint32_t> px = Gradient(101, 50);
    px[0] = 0xFFFF0000;
    testutil::TempDir dir;
    for (int depth : {24, 32, 8}) {
        SCOPED_TRACE(depth);
        const std::string path = dir.File("net.bmp");
        std::string why;
        ASSERT_TRUE(bresk::WriteBitmapFile(path, Rows(px, 101, 50), &why, depth)) << why;
        QImage img;
        ASSERT_TRUE(img.load(QString::fromStdString(path), "BMP"));
        ASSERT_EQ(img.size(), QSize(101, 50));
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
        if (depth == 8) continue;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 101; ++x)
                ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, px[y * 101 + x] & 0xFFFFFF) << x << "," << y;
    }
}

TEST(Bitmap, RefusedImagesAndUnwritablePaths) {
    const std::vector<std::uint32_t> px = Gradient(4, 3);
    std::string b, why;
    EXPECT_FALSE(bresk::EncodeBitmap(Rows(px, 4, 3), 16, b, &why));
    EXPECT_EQ(why, "位图的颜色位数只能是1、4、8、24或32。");
    EXPECT_FALSE(bresk::EncodeBitmap(Rows(px, 0, 3), 24, b, &why));
    EXPECT_EQ(why, "图像是空的，没有可以保存的内容。");

    testutil::TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    testutil::WriteBytes(dir.File("old.bmp"), "old");
    for (const std::string& path : {dir.File("missing/net.bmp"), dir.File("folder")}) {
        SCOPED_TRACE(path);
        why.clear();
        EXPECT_FALSE(bresk::WriteBitmapFile(path, Rows(px, 4, 3), &why));
        EXPECT_FALSE(why.empty());
    }
    // An image that cannot be encoded never touches an existing file.
    EXPECT_FALSE(bresk::WriteBitmapFile(dir.File("old.bmp"), Rows(px, 4, 3), &why, 16));
    EXPECT_EQ(testutil::ReadBytes(dir.File("old.bmp")), "old");
    auto files = Files(dir.Path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"folder", "old.bmp"}));
    EXPECT_TRUE(Files(dir.File("folder")).empty());
}
