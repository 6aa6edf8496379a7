// THIFormatStr's pattern on any mask and argument texts, against a plain
// model of the placing: mask and arguments are the input's parts between
// NUL bytes, and the first byte gives the argument count.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/dispatcher.h"
#include "elements/format_str.h"
#include "fuzz_check.h"

namespace {

// Texts as 16-bit units: bytes stand for themselves, and two units above
// 0xFF mark a literal percent sign and the start of an inserted argument.
constexpr char16_t kPercent = 0x100;
constexpr char16_t kSeparator = 0x101;
// Later places are looked for inside inserted texts, so the result may grow
// with every argument; inputs whose result would pass this are left out.
constexpr std::size_t kLongestResult = 1 << 16;

std::u16string units(const std::string& bytes) {
    std::u16string out;
    for (const char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

std::optional<std::string> model(const std::string& mask, const std::vector<std::string>& args) {
    std::u16string text;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '%' && i + 1 < mask.size() && mask[i + 1] == '%') {
            text += kPercent;
            ++i;
        } else {
            text += static_cast<char16_t>(static_cast<unsigned char>(mask[i]));
        }
    }
    for (std::size_t n = 1; n <= args.size(); ++n) {
        const std::u16string place = units("%" + std::to_string(n));
        const std::u16string insert = kSeparator + units(args[n - 1]);
        std::u16string next;
        std::size_t from = 0;
        for (std::size_t at = text.find(place); at != std::u16string::npos; at = text.find(place, at + 1)) {
            const std::size_t after = at + place.size();
            if (at < from || (after < text.size() && text[after] >= '0' && text[after] <= '9')) continue;
            next.append(text, from, at - from);
            next += insert;
            from = after;
            if (next.size() > kLongestResult) return std::nullopt;
        }
        next.append(text, from);
        text = std::move(next);
    }
    std::string out;
    for (const char16_t c : text)
        if (c != kSeparator) out += c == kPercent ? '%' : static_cast<char>(c);
    return out;
}

// Keeps what the element sends.
class Sink : public kv::Element {
public:
    Sink() : Element("sink") {}
    kv::InputRef in() { return input(0, "in"); }
    void handle(int, kv::TData& value, std::uint16_t) override { received.push_back(value); }
    std::vector<kv::TData> received;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int argCount = data[0] % 13;  // up to %12: places of two digits too
    std::vector<std::string> parts(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    const std::string mask = parts[0];
    std::vector<std::string> args(parts.begin() + 1, parts.end());
    args.resize(static_cast<std::size_t>(argCount));

    const std::optional<std::string> expected = model(mask, args);
    if (!expected) return 0;
    const std::string result = kv::THIFormatStr::format(mask, args);
    FUZZ_CHECK(result == *expected);
    if (argCount == 0 || mask.find('%') == std::string::npos) {
        std::string plain;  // only "%%" changes
        for (std::size_t i = 0; i < mask.size(); ++i) {
            plain += mask[i];
            if (mask[i] == '%' && i + 1 < mask.size() && mask[i + 1] == '%') ++i;
        }
        FUZZ_CHECK(result == plain);
    }

    // Through the element: unlinked arguments take the event's values in turn.
    kv::Dispatcher dispatcher;
    kv::THIFormatStr format("format", mask, argCount);
    format.join(dispatcher);
    Sink sink;
    format.onResult.connect(sink.in());
    dispatcher.start();
    kv::TData values;
    for (std::size_t n = args.size(); n-- > 0;) {
        kv::TData value = kv::TData::string(args[n]);
        if (n + 1 < args.size()) value.setNext(std::move(values));
        values = std::move(value);
    }
    kv::Output start;
    start.connect(format.doString());
    dispatcher.fire(start, values);
    FUZZ_CHECK(sink.received.size() == 1);
    FUZZ_CHECK(sink.received[0] == kv::TData::string(result));
    return 0;
}
