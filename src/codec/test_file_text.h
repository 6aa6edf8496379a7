#pragma once
// How the bytes of a test file become the scheme's Windows-1251 text, and
// how that text is cut into lines.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kv::codec {

enum class TestFileEncoding { Windows1251, Utf8 };

struct DecodedTestFile {
    std::string text;  // Windows-1251, ready to be cut into lines
    TestFileEncoding encoding = TestFileEncoding::Windows1251;
    bool byteOrderMark = false;  // a UTF-8 byte-order mark was dropped
};

// Tests written on Windows are Windows-1251, tests written on Linux are UTF-8.
// A file is read as UTF-8 only when its bytes are well-formed UTF-8 and it
// either begins with a UTF-8 byte-order mark or holds a byte above 0x7F; it
// is then converted (the mark dropped, a character Windows-1251 lacks kept
// as its escape, see text_codec.h). Any other file is Windows-1251 as it
// stands, a byte-order mark before Windows-1251 text included: the mark
// then stays part of the first line. Windows-1251 Cyrillic is practically
// never well-formed UTF-8: a lower-case letter (0xE0..0xFF) would have to be
// followed by two or three of the punctuation bytes 0x80..0xBF.
DecodedTestFile decodeTestFile(std::string bytes);

// "Windows-1251" or "UTF-8".
const char* encodingName(TestFileEncoding encoding);

// How a line of a test file ends.
enum class LineEnd : std::uint8_t {
    CrLf,
    Cr,
    Lf,
    None,  // the text ends without a break
};

namespace detail {

// Where the first CR, LF or NUL at or after `i` stands, or `n`; eight bytes
// at a time, since a test's lines are mostly long.
inline std::size_t findLineStop(const char* data, std::size_t i, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        // The lowest flagged byte of each term is a real match (a borrow
        // only runs upward), so the lowest of all is the first stop.
        const auto zeroBytes = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, data + i, 8);
            const std::uint64_t hit = zeroBytes(w) | zeroBytes(w ^ (ones * '\r')) | zeroBytes(w ^ (ones * '\n'));
            if (hit != 0) return i + static_cast<std::size_t>(std::countr_zero(hit) / 8);
        }
    }
    while (i < n && data[i] != '\r' && data[i] != '\n' && data[i] != '\0') ++i;
    return i;
}

}  // namespace detail

// Cuts a test file's text into lines, the one way the program does it. A line
// ends at CR LF, at CR, or at LF (so CR CR LF ends a line and then an empty
// one); a break at the very end adds no line, an empty line between two
// breaks is a line. A NUL cuts its line there (the rest of it, up to the
// break, is dropped), and a line that begins with a NUL ends the text.
// Calls onLine(std::string_view line, std::size_t begin, LineEnd end) for
// each line in file order; `begin` is where the line starts in `text`.
template <class OnLine>
void cutTestLines(std::string_view text, OnLine&& onLine) {
    const char* const data = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && data[i] != '\0') {
        const std::size_t begin = i;
        i = detail::findLineStop(data, i, n);
        const std::size_t end = i;
        while (i < n && data[i] != '\r' && data[i] != '\n') ++i;
        LineEnd how = LineEnd::None;
        if (i < n) {
            if (data[i++] == '\n') {
                how = LineEnd::Lf;
            } else if (i < n && data[i] == '\n') {
                how = LineEnd::CrLf;
                ++i;
            } else {
                how = LineEnd::Cr;
            }
        }
        onLine(std::string_view(data + begin, end - begin), begin, how);
    }
}

}  // namespace kv::codec
