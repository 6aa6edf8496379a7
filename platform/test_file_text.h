#pragma once
// How the bytes of a test file become the scheme's Windows-1251 text.

#include <string>

namespace kv::platform {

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

}  // namespace kv::platform
