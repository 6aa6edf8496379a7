/*
 * Builds the key that orders names as the tests' home file system does. nextCharacter decodes each
 * character of the scheme's text, a fixed set of ranges upper-cases it, and the result is written
 * as UTF-16. namesInOrder compares these keys and falls back to the raw bytes.
 */
#include "codec/file_name_order.h"

#include "codec/text_codec.h"

namespace kv::codec {

char32_t upperCase(char32_t c) {
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    const bool odd = (c & 1) != 0;
    if (in(U'a', U'z') || (in(0xE0, 0xFE) && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;  // ÿ
    // Latin Extended-A: pairs, the upper-case letter first, but for
    // 0x139..0x148 and 0x179..0x17E where it comes second.
    if ((in(0x100, 0x12F) || in(0x132, 0x137) || in(0x14A, 0x177)) && odd) return c - 1;
    if ((in(0x139, 0x148) || in(0x179, 0x17E)) && !odd) return c - 1;
    if (in(0x3B1, 0x3CB) && c != 0x3C2) return c - 0x20;  // Greek
    if (in(0x430, 0x44F)) return c - 0x20;                // а..я
    if (in(0x450, 0x45F)) return c - 0x50;                // ѐ..џ, ё among them
    if ((in(0x460, 0x481) || in(0x48A, 0x4BF)) && odd) return c - 1;  // ґ among them
    return c;
}

std::u16string nameOrderKey(std::string_view name) {
    std::u16string key;
    key.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        const char32_t c = upperCase(nextCharacter(name, i));
        if (c < 0x10000) {
            key += static_cast<char16_t>(c);
        } else {
            // A character above U+FFFF becomes a surrogate pair, e.g. U+1F600 gives 0xD83D 0xDE00,
            // so it sorts below U+E000..U+FFFF, as UTF-16 units do.
            key += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            key += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return key;
}

bool namesInOrder(std::string_view a, std::string_view b) {
    const std::u16string ka = nameOrderKey(a), kb = nameOrderKey(b);
    if (ka != kb) return ka < kb;
    // Example: "A" and "a" share a key, and "A" (0x41) comes first.
    return a < b;
}

}  // namespace kv::codec
