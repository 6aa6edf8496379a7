#pragma once
// Windows-1251, the scheme's code page, against UTF-8, the platform's.
//
// The scheme's text is Windows-1251 bytes, one byte a character. A character
// that Windows-1251 lacks ("≥", "é", "😀", a Chinese letter) is carried as the
// byte 0x98, the one byte Windows-1251 leaves without a character, followed by
// that character's own UTF-8 bytes (2 to 4 bytes, all from 0x80 up). So:
// - every byte below 0x80 in the scheme's text is the ASCII character itself
//   ("=", CR, LF, NUL, "/", ".", A to Z never stand inside an escape), and
//   cutting lines, cutting at "=", folding A to Z and comparing work unchanged;
// - the form is canonical: two texts made from UTF-8 are equal as bytes
//   exactly when they are equal as characters;
// - a 0x98 that does not start a well-formed escape of a character
//   Windows-1251 lacks (a stray byte, an escape cut short, an escape of "Ж")
//   is shown as U+FFFD, and the bytes after it are read as characters of
//   their own.

#include <string>
#include <string_view>

namespace kv::codec {

// The byte that starts the escape of a character Windows-1251 lacks.
inline constexpr char kEscape = '\x98';

// UTF-8 for the screen, a screen reader, a message box, a path on disk.
std::string cp1251ToUtf8(std::string_view bytes);
// The scheme's form of UTF-8 text: a character Windows-1251 has becomes its
// byte, any other character its escape; a malformed byte becomes "?".
std::string utf8ToCp1251(std::string_view utf8);
// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// The character of the scheme's text that starts at `i`, its escape read
// whole; `i` steps past it. U+FFFD for a 0x98 that starts no escape.
char32_t nextCharacter(std::string_view bytes, std::size_t& i);

}  // namespace kv::codec
