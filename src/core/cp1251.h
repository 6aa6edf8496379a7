#pragma once
// The scheme's own texts written readably: "Вопрос"_cp1251 is the UTF-8
// literal turned into its Windows-1251 bytes by the compiler, kept in a static
// array. A character that Windows-1251 lacks, or a malformed UTF-8 sequence,
// does not compile.

#include <cstddef>
#include <string>
#include <string_view>

#include "codec/cp1251_table.h"

namespace kv {
namespace cp1251_detail {

inline constexpr const char16_t (&kHigh)[128] = codec::kCp1251High;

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
