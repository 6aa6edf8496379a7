#pragma once
// The scheme's own texts written readably: "Вопрос"_cp1251 is the UTF-8
// literal turned into its Windows-1251 bytes by the compiler, kept in a static
// array. A character that Windows-1251 lacks, or a malformed UTF-8 sequence,
// does not compile.

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {
namespace cp1251_detail {

// Unicode code points of the bytes 0x80..0xFF; 0x98 has none.
inline constexpr char16_t kHigh[128] = {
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

// Not a constant expression: reaching it makes the literal fail to compile.
inline void noWindows1251Form() {}

consteval char byteOf(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<char>(0x80 + i);
    noWindows1251Form();
    return '?';
}

consteval unsigned char at(const char* s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace cp1251_detail

// The converted bytes of one literal, NUL-padded; N counts the UTF-8 bytes
// with the literal's own NUL, never fewer than the Windows-1251 bytes.
template <std::size_t N>
struct Cp1251Literal {
    char bytes[N]{};
    std::size_t size = 0;

    consteval Cp1251Literal(const char (&utf8)[N]) {
        using cp1251_detail::at;
        std::size_t i = 0;
        const std::size_t end = N - 1;
        while (i < end) {
            const unsigned char lead = at(utf8, i);
            char32_t c = 0;
            std::size_t more = 0;
            if (lead < 0x80) {
                c = lead;
            } else if ((lead & 0xE0) == 0xC0) {
                c = lead & 0x1F;
                more = 1;
            } else if ((lead & 0xF0) == 0xE0) {
                c = lead & 0x0F;
                more = 2;
            } else if ((lead & 0xF8) == 0xF0) {
                c = lead & 0x07;
                more = 3;
            } else {
                cp1251_detail::noWindows1251Form();
            }
            if (i + more >= N) cp1251_detail::noWindows1251Form();
            for (std::size_t k = 1; k <= more; ++k) {
                const unsigned char next = at(utf8, i + k);
                if ((next & 0xC0) != 0x80) cp1251_detail::noWindows1251Form();
                c = (c << 6) | (next & 0x3F);
            }
            bytes[size++] = cp1251_detail::byteOf(c);
            i += more + 1;
        }
    }
};

// A converted text: reads as a string view, passes as a std::string.
struct Cp1251Text {
    std::string_view view;
    constexpr operator std::string_view() const { return view; }
    operator std::string() const { return std::string(view); }
    std::string str() const { return std::string(view); }
};

template <Cp1251Literal T>
consteval Cp1251Text operator""_cp1251() {
    return Cp1251Text{std::string_view(T.bytes, T.size)};
}

}  // namespace kv
