#include "platform/bitmap_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kv::platform {
namespace {

void put(std::string& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A bitmap file with a header of `infoSize` bytes and the given rows (already
// padded), in file order.
std::string bitmapFile(int width, int height, int bits, std::uint32_t compression, int infoSize,
                       const std::string& pixelRows, std::vector<std::uint32_t> masks = {}) {
    std::string b(14 + static_cast<std::size_t>(infoSize), '\0');
    b[0] = 'B';
    b[1] = 'M';
    const std::size_t pixelsAt = b.size() + (infoSize == 40 ? 4 * masks.size() : 0);
    put(b, 10, static_cast<std::uint32_t>(pixelsAt), 4);
    put(b, 14, static_cast<std::uint32_t>(infoSize), 4);
    put(b, 18, static_cast<std::uint32_t>(width), 4);
    put(b, 22, static_cast<std::uint32_t>(height), 4);
    put(b, 26, 1, 2);
    put(b, 28, static_cast<std::uint32_t>(bits), 2);
    put(b, 30, compression, 4);
    if (infoSize == 40) b.resize(pixelsAt);
    for (std::size_t i = 0; i < masks.size(); ++i) put(b, 54 + 4 * i, masks[i], 4);
    put(b, 2, static_cast<std::uint32_t>(b.size() + pixelRows.size()), 4);
    return b + pixelRows;
}

std::string px32(std::uint32_t v) {
    std::string s(4, '\0');
    put(s, 0, v, 4);
    return s;
}

TEST(BitmapFile, ReadsTheUncompressedKinds) {
    // 24 bits, bottom-up, rows padded to four bytes: blue-green-red order.
    const std::string rows24 = std::string("\x03\x02\x01\x06\x05\x04", 6) + std::string(2, '\0') +
                               std::string("\x30\x20\x10\x60\x50\x40", 6) + std::string(2, '\0');
    auto a = decodeBitmapFile(bitmapFile(2, 2, 24, 0, 40, rows24));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pixels, (std::vector<std::uint32_t>{0xFF102030u, 0xFF405060u, 0xFF010203u, 0xFF040506u}));

    // 32 bits without masks, top-down: the fourth byte is unused, the pixel opaque.
    auto b = decodeBitmapFile(bitmapFile(1, -2, 32, 0, 40, px32(0x00112233u) + px32(0x7F445566u)));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pixels, (std::vector<std::uint32_t>{0xFF112233u, 0xFF445566u}));

    // 32 bits with an alpha mask in the newer header (what the icon is).
    auto c = decodeBitmapFile(bitmapFile(2, 1, 32, 3, 124, px32(0x80112233u) + px32(0x00445566u),
                                         {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pixels, (std::vector<std::uint32_t>{0x80112233u, 0x00445566u}));
}

TEST(BitmapFile, RefusesOtherKindsAndDamagedFiles) {
    const std::string good = bitmapFile(1, 1, 32, 0, 40, px32(0));
    ASSERT_TRUE(decodeBitmapFile(good));
    std::string badMagic = good;
    badMagic[0] = 'P';
    std::string badOffset = good;
    put(badOffset, 10, 0xFFFFFFF0u, 4);
    const std::string cases[] = {
        "",
        badMagic,
        badOffset,
        good.substr(0, good.size() - 1),                                    // a pixel short
        bitmapFile(1, 1, 8, 0, 40, std::string(4, '\0')),                   // palette colours
        bitmapFile(1, 1, 24, 1, 40, std::string(4, '\0')),                  // run-length coded
        bitmapFile(0, 1, 32, 0, 40, ""),                                    // no width
        bitmapFile(1, 0, 32, 0, 40, ""),                                    // no height
        bitmapFile(100000, 1, 32, 0, 40, std::string(400000, '\0')),        // absurdly wide
        bitmapFile(1, 1, 32, 3, 40, px32(0), {0xFFu, 0xFF00u, 0xFF0000u}),  // other byte order
    };
    for (const std::string& bytes : cases) EXPECT_FALSE(decodeBitmapFile(bytes)) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace kv::platform
