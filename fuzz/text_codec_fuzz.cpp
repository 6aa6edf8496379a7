// The scheme's text against UTF-8: whatever the bytes, what is shown is
// well-formed UTF-8 that converts back to itself, and ASCII bytes are never
// swallowed by an escape; well-formed UTF-8 survives the way in and out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/text_codec.h"
#include "fuzz_check.h"

namespace {

std::string asciiOf(const std::string& s) {
    std::string out;
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x80) out += c;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kv;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The bytes as the scheme's text.
    const std::string shown = codec::cp1251ToUtf8(bytes);
    FUZZ_CHECK(codec::isValidUtf8(shown));
    FUZZ_CHECK(asciiOf(shown) == asciiOf(bytes));
    const std::string back = codec::utf8ToCp1251(shown);
    FUZZ_CHECK(codec::cp1251ToUtf8(back) == shown);
    if (bytes.find(codec::kEscape) == std::string::npos) FUZZ_CHECK(back == bytes);

    // The bytes as UTF-8 from the platform.
    if (codec::isValidUtf8(bytes)) {
        const std::string scheme = codec::utf8ToCp1251(bytes);
        FUZZ_CHECK(asciiOf(scheme) == asciiOf(bytes));
        FUZZ_CHECK(codec::cp1251ToUtf8(scheme) == bytes);
        FUZZ_CHECK(codec::utf8ToCp1251(codec::cp1251ToUtf8(scheme)) == scheme);
    }
    return 0;
}
