/*
 * Decides whether a test file is read as UTF-8 or left as Windows-1251, and converts the UTF-8
 * case into the scheme's text.
 */
#include "codec/test_file_text.h"

#include <algorithm>
#include <string_view>

#include "codec/text_codec.h"

namespace kv::codec {

DecodedTestFile decodeTestFile(std::string bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    DecodedTestFile out;
    const bool mark = std::string_view(bytes).starts_with(kBom);
    const std::string_view body = std::string_view(bytes).substr(mark ? kBom.size() : 0);
    // A pure-ASCII file without the mark has the same bytes either way, so it stays Windows-1251;
    // so does an empty file.
    const bool ascii =
        std::all_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if ((mark || !ascii) && isValidUtf8(body)) {
        out.text = utf8ToCp1251(body);
        out.encoding = TestFileEncoding::Utf8;
        out.byteOrderMark = mark;
        return out;
    }
    out.text = std::move(bytes);
    return out;
}

const char* encodingName(TestFileEncoding encoding) {
    return encoding == TestFileEncoding::Utf8 ? "UTF-8" : "Windows-1251";
}

}  // namespace kv::codec
