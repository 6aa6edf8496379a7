/*
 * Parses a bitmap file held in memory into an Image: it checks the file and info headers, accepts
 * 24-bit uncompressed or 32-bit pixels (plain, or with the usual bit-field masks), then copies the
 * rows in top-first order. Every multi-byte field is read little-endian through le, and any failed
 * check returns nothing rather than a partial picture.
 */
#include "platform/bitmap_file.h"

#include <cstdint>
#include <cstdlib>

namespace kv::platform {

namespace {

// Reads n bytes from offset `at` as a little-endian unsigned value, starting from the highest
// byte; the bytes 0x36 0x01 give 0x0136. The caller must already have checked that at + n fits in
// the buffer.
std::uint32_t le(std::string_view b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

constexpr std::uint32_t kNoCompression = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::size_t kFileHeader = 14;
// Caps both sides, so an image holds at most 4096 x 4096 pixels.
constexpr std::int64_t kMaxSide = 4096;

}  // namespace

std::optional<Image> decodeBitmapFile(std::string_view b) {
    // 54 bytes are the 14-byte file header plus the oldest 40-byte info header, which covers every
    // field read before the mask checks.
    if (b.size() < kFileHeader + 40 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const std::uint32_t pixelsAt = le(b, 10, 4);
    const std::uint32_t infoSize = le(b, 14, 4);
    if (infoSize < 40 || kFileHeader + infoSize > b.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(le(b, 18, 4));
    const auto height = static_cast<std::int32_t>(le(b, 22, 4));
    const std::uint32_t planes = le(b, 26, 2), bits = le(b, 28, 2), compression = le(b, 30, 4);
    // The sign of the height gives the row order and is checked by its magnitude; a height of zero
    // is rejected.
    if (planes != 1 || width <= 0 || height == 0 || width > kMaxSide || std::llabs(height) > kMaxSide)
        return std::nullopt;
    // Any 32-bit file passes here whatever its compression; the branch below accepts only none or
    // bit fields.
    if (!(bits == 24 && compression == kNoCompression) && bits != 32) return std::nullopt;

    // The colour masks of a 32-bit file: only the usual byte order is read.
    bool hasAlpha = false;
    if (bits == 32 && compression == kBitFields) {
        // Red, green and blue masks follow the oldest header and are part of
        // the newer ones; only the newer ones have an alpha mask.
        if (b.size() < kFileHeader + 52) return std::nullopt;
        // The masks start at offset 54, right after the 40-byte header, so a size of at least 66
        // bytes covers all three reads.
        if (le(b, 54, 4) != 0x00FF0000u || le(b, 58, 4) != 0x0000FF00u || le(b, 62, 4) != 0x000000FFu)
            return std::nullopt;
        // The alpha mask at offset 66 is read only when the info header is 56 bytes or more; the
        // earlier check 14 + infoSize <= size then guarantees bytes up to 70.
        hasAlpha = infoSize >= 56 && le(b, 66, 4) == 0xFF000000u;
    } else if (compression != kNoCompression) {
        return std::nullopt;
    }

    const int rows = static_cast<int>(std::llabs(height));
    // Each row is padded to a multiple of 4 bytes: a width of 5 at 24 bits is 15 bytes, stored as
    // 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    // Dividing the remaining bytes by the stride, instead of multiplying stride by rows, keeps the
    // size check from overflowing.
    if (pixelsAt > b.size() || (b.size() - pixelsAt) / stride < static_cast<std::size_t>(rows)) return std::nullopt;

    Image image(width, rows);
    const bool bottomUp = height > 0;
    for (int y = 0; y < rows; ++y) {
        // In a bottom-up file the first stored row is the picture's bottom, so output row 0 comes
        // from stored row rows - 1.
        const std::size_t row = pixelsAt + stride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            if (bits == 32) {
                const std::uint32_t p = le(b, row + 4 * static_cast<std::size_t>(x), 4);
                image.at(x, y) = hasAlpha ? p : (p | 0xFF000000u);
            } else {
                // The stored blue, green and red bytes read little-endian give 0x00RRGGBB
                // directly; alpha is forced opaque.
                image.at(x, y) = 0xFF000000u | le(b, row + 3 * static_cast<std::size_t>(x), 3);
            }
        }
    }
    return image;
}

}  // namespace kv::platform
