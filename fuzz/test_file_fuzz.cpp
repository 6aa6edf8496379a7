// A test file's bytes: how they are decoded, cut into lines (each line's
// start and end as told), counted into blocks by kvarnet-check, and how
// removing lines keeps the rest in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "check/check.h"
#include "codec/test_file_text.h"
#include "codec/text_codec.h"
#include "elements/list_box.h"
#include "fuzz_check.h"

namespace {

using kv::codec::TestFileEncoding;

// The lines of a test file, cut the plain way: at CR LF, CR or LF; a NUL
// cuts its line, a line that begins with one ends the text.
std::vector<std::string> plainLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        const std::size_t end = text.find_first_of("\r\n", i);
        const std::string whole = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        lines.push_back(whole.substr(0, whole.find('\0')));
        if (end == std::string::npos) break;
        i = end + 1;
        if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
    }
    return lines;
}

void checkDecoding(const std::string& bytes, const kv::codec::DecodedTestFile& decoded) {
    if (decoded.encoding == kv::codec::TestFileEncoding::Windows1251) {
        FUZZ_CHECK(!decoded.byteOrderMark);
        FUZZ_CHECK(decoded.text == bytes);
        return;
    }
    // Only well-formed UTF-8 is converted, and converting back gives the
    // file's own bytes: no character is lost.
    const std::string utf8 = decoded.byteOrderMark ? bytes.substr(3) : bytes;
    FUZZ_CHECK(kv::codec::isValidUtf8(utf8));
    FUZZ_CHECK(kv::codec::cp1251ToUtf8(decoded.text) == utf8);
}

// Reads every line through the array interface, as the scheme does.
void checkLines(const kv::ListLines& lines, const std::vector<std::string>& expected) {
    FUZZ_CHECK(lines.count() == static_cast<std::int32_t>(expected.size()));
    FUZZ_CHECK(lines.itemCount() == lines.count());
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        kv::TData out;
        FUZZ_CHECK(lines.item(kv::TData::integer(i), out));
        FUZZ_CHECK(out.kind() == kv::DataKind::String);
        FUZZ_CHECK(out.strValue() == expected[static_cast<std::size_t>(i)]);
        FUZZ_CHECK(out.strValue().find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    }
    kv::TData out = kv::TData::integer(7);
    FUZZ_CHECK(!lines.item(kv::TData::integer(-1), out));
    FUZZ_CHECK(!lines.item(kv::TData::integer(lines.count()), out));
    FUZZ_CHECK(!lines.item(kv::TData::string(std::to_string(lines.count())), out));
    FUZZ_CHECK(out == kv::TData::integer(7));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const kv::codec::DecodedTestFile decoded = kv::codec::decodeTestFile(bytes);
    checkDecoding(bytes, decoded);

    std::vector<std::string> expected = plainLines(decoded.text);
    // Each line begins where told, and its break is the bytes after it.
    std::size_t cut = 0, after = 0;
    kv::codec::cutTestLines(decoded.text, [&](std::string_view line, std::size_t begin, kv::codec::LineEnd end) {
        FUZZ_CHECK(cut < expected.size() && line == expected[cut]);
        FUZZ_CHECK(begin >= after && decoded.text.compare(begin, line.size(), line) == 0);
        const std::size_t brk = decoded.text.find_first_of("\r\n", begin);
        const std::string_view shown = brk == std::string::npos ? std::string_view() : std::string_view(decoded.text).substr(brk, 2);
        if (end == kv::codec::LineEnd::None)
            FUZZ_CHECK(brk == std::string::npos);
        else if (end == kv::codec::LineEnd::CrLf)
            FUZZ_CHECK(shown == "\r\n");
        else
            FUZZ_CHECK(!shown.empty() && shown.front() == (end == kv::codec::LineEnd::Cr ? '\r' : '\n') && shown != "\r\n");
        after = begin + line.size();
        ++cut;
    });
    FUZZ_CHECK(cut == expected.size());
    kv::ListLines lines;
    lines.load(decoded.text);
    checkLines(lines, expected);

    // The checker cuts the same lines and counts only whole blocks.
    const kv::check::FileReport report = kv::check::checkTestBytes(bytes);
    FUZZ_CHECK(report.lines == lines.count());
    FUZZ_CHECK(report.blocks == lines.count() / 6);
    std::ostringstream printed;
    kv::check::printReport(printed, report);

    // Answered blocks leave the list line by line; the indexes come from the
    // input, so that every part of the list gets its turn.
    std::uint32_t seed = static_cast<std::uint32_t>(size);
    for (const std::uint8_t b : bytes) seed = seed * 31u + b;
    for (int round = 0; round < 12 && !expected.empty(); ++round) {
        seed = seed * 1103515245u + 12345u;
        const auto at = static_cast<std::int32_t>((seed >> 8) % (expected.size() + 1));
        const bool removed = lines.removeAt(at);
        FUZZ_CHECK(removed == (at < static_cast<std::int32_t>(expected.size())));
        if (removed) expected.erase(expected.begin() + at);
        checkLines(lines, expected);
    }
    FUZZ_CHECK(!lines.removeAt(-1));
    return 0;
}
