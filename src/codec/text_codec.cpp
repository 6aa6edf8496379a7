/*
 * Converts between UTF-8 and the scheme's Windows-1251 text with its 0x98 escapes. decodeUtf8 is
 * the one strict UTF-8 reader behind validation, conversion and escape reading. fromUnicode tells
 * which byte, if any, Windows-1251 gives a code point. That answer picks bytes in utf8ToCp1251
 * and, in nextCharacter, rejects escapes of characters that have a byte, which keeps the form
 * canonical.
 */
#include "codec/text_codec.h"

#include <array>
#include <iterator>
#include <cstdint>

#include "codec/cp1251_table.h"

namespace kv::codec {
namespace {

constexpr const char16_t (&kHigh)[128] = kCp1251High;

// Expects a code point no higher than 0x10FFFF; e.g. U+0416 gives 0xD0 0x96.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; returns false (and steps one byte) when malformed.
bool decodeUtf8(std::string_view s, std::size_t& i, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        c = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return false;
    }
    // All continuation bytes must lie inside the view, so a sequence cut off by the end fails
    // before any of them is read.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and
    // surrogates, so each character has exactly one encoding.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

// The reverse table, built once: Unicode code point to Windows-1251 byte,
// 0 for a character Windows-1251 lacks.
unsigned char fromUnicode(char32_t c) {
    // Cyrillic is looked up by index; the other table entries are searched one by one, and there
    // are at most 128 of them.
    struct Reverse {
        std::array<unsigned char, 0x60> cyrillic{};  // U+0400..U+045F
        std::array<std::pair<char16_t, unsigned char>, 128> others{};
        std::size_t otherCount = 0;
        Reverse() {
            for (std::size_t k = 0; k < std::size(kHigh); ++k) {
                const char16_t u = kHigh[k];
                if (u == 0) continue;
                if (u >= 0x0400 && u < 0x0460)
                    cyrillic[u - 0x0400] = static_cast<unsigned char>(0x80 + k);
                else
                    others[otherCount++] = {u, static_cast<unsigned char>(0x80 + k)};
            }
        }
    };
    // As a function-local static, the table is built once, on first use.
    static const Reverse table;
    if (c >= 0x0400 && c < 0x0460) return table.cyrillic[c - 0x0400];
    for (std::size_t k = 0; k < table.otherCount; ++k)
        if (table.others[k].first == c) return table.others[k].second;
    return 0;
}

}  // namespace

char32_t nextCharacter(std::string_view bytes, std::size_t& i) {
    const auto b = static_cast<unsigned char>(bytes[i++]);
    if (b < 0x80) return b;
    if (b != static_cast<unsigned char>(kEscape)) return kHigh[b - 0x80];
    std::size_t end = i;
    char32_t c = 0;
    // An escape counts only if it decodes to a non-ASCII character that has no Windows-1251 byte;
    // otherwise `i` stays just past the 0x98 and the bytes after it are read on their own.
    if (end < bytes.size() && decodeUtf8(bytes, end, c) && c >= 0x80 && fromUnicode(c) == 0) {
        i = end;
        return c;
    }
    return 0xFFFD;
}

std::string cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    std::size_t i = 0;
    while (i < bytes.size()) appendUtf8(out, nextCharacter(bytes, i));
    return out;
}

std::string utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        char32_t c = 0;
        if (!decodeUtf8(utf8, i, c)) {
            // A failed decode steps one byte, so each malformed byte gives one "?".
            out += '?';
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const unsigned char b = fromUnicode(c)) {
            out += static_cast<char>(b);
        } else {
            // The escape keeps the character's own UTF-8 bytes, from start to i.
            out += kEscape;
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t c = 0;
        if (!decodeUtf8(bytes, i, c)) return false;
    }
    return true;
}

}  // namespace kv::codec
