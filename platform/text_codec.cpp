#include "platform/text_codec.h"

#include <array>
#include <cstdint>

namespace kv::platform {
namespace {

// Unicode code points of the bytes 0x80..0xFF; 0x98 has none (it starts an escape).
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415,
    0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431,
    0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
    0x044E, 0x044F,
};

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
    struct Reverse {
        std::array<unsigned char, 0x60> cyrillic{};  // U+0400..U+045F
        std::array<std::pair<char16_t, unsigned char>, 128> others{};
        std::size_t otherCount = 0;
        Reverse() {
            for (std::size_t k = 0; k < kHigh.size(); ++k) {
                const char16_t u = kHigh[k];
                if (u == 0) continue;
                if (u >= 0x0400 && u < 0x0460)
                    cyrillic[u - 0x0400] = static_cast<unsigned char>(0x80 + k);
                else
                    others[otherCount++] = {u, static_cast<unsigned char>(0x80 + k)};
            }
        }
    };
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
            out += '?';
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const unsigned char b = fromUnicode(c)) {
            out += static_cast<char>(b);
        } else {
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

}  // namespace kv::platform
