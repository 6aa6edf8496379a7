#include "elements/format_str.h"

#include <algorithm>

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {
namespace {

// The text is worked on as a sequence of codes: bytes 0..255 stand for
// themselves, and two codes outside that range mark a literal percent sign
// and the start of an inserted argument. No byte of a text can be taken for a mark.
using Code = int;
constexpr Code kLiteralPercent = 256;
constexpr Code kSeparator = 257;

bool isDigit(Code c) { return c >= '0' && c <= '9'; }

}  // namespace

THIFormatStr::THIFormatStr(std::string name, std::string mask, int argCount)
    : Element(std::move(name)), mask_(std::move(mask)) {
    for (int n = 1; n <= argCount; ++n) args_.emplace_back(this, "Arg" + std::to_string(n));
}

std::string THIFormatStr::format(const std::string& mask, const std::vector<std::string>& args) {
    std::vector<Code> text;
    text.reserve(mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '%' && i + 1 < mask.size() && mask[i + 1] == '%') {
            text.push_back(kLiteralPercent);
            ++i;
        } else {
            text.push_back(static_cast<unsigned char>(mask[i]));
        }
    }

    for (std::size_t n = 1; n <= args.size(); ++n) {
        std::vector<Code> place{'%'};
        for (char c : std::to_string(n)) place.push_back(c);
        std::vector<Code> insert{kSeparator};
        for (char c : args[n - 1]) insert.push_back(static_cast<unsigned char>(c));

        std::size_t pos = 0;
        while (pos + place.size() <= text.size()) {
            if (!std::equal(place.begin(), place.end(), text.begin() + static_cast<std::ptrdiff_t>(pos))) {
                ++pos;
                continue;
            }
            const std::size_t after = pos + place.size();
            if (after < text.size() && isDigit(text[after])) {
                // %1 inside %12 is not the place of argument 1.
                ++pos;
                continue;
            }
            text.erase(text.begin() + static_cast<std::ptrdiff_t>(pos), text.begin() + static_cast<std::ptrdiff_t>(after));
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(pos), insert.begin(), insert.end());
            pos += insert.size();
        }
    }

    std::string out;
    out.reserve(text.size());
    for (Code c : text) {
        if (c == kSeparator) continue;
        out.push_back(c == kLiteralPercent ? '%' : static_cast<char>(c));
    }
    return out;
}

void THIFormatStr::handle(int, TData& value, std::uint16_t) {
    std::vector<std::string> texts;
    texts.reserve(args_.size());
    for (const DataInput& arg : args_) texts.push_back(readValue(arg, TData(), value).toString());
    fireLast(onResult, TData::string(format(mask_, texts)));
}

void THIFormatStr::describe(SettingsWriter& out) const {
    out.text("Mask", mask_);
    out.integer("DataCount", static_cast<std::int64_t>(args_.size()));
}

}  // namespace kv
