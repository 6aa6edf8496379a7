/*
 * On doSplit, reads Str with an empty fallback and fires onRight with the text after the cut, or
 * fires nothing.
 */
#include "elements/str_part.h"

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIStrPart::THIStrPart(std::string name, std::string separator)
    : Element(std::move(name)), separator_(std::move(separator)) {}

void THIStrPart::handle(int, TData& value, std::uint16_t) {
    const std::string text = readString(Str, std::string(), value);
    // Nothing fires for an empty string, an empty separator, or a string that lacks the whole
    // separator.
    if (text.empty() || separator_.empty() || text.find(separator_) == std::string::npos) return;
    const std::size_t cut = text.find(separator_.front());
    // The cut skips only one character. Example: separator "=>" and text "a=b=>c" cut at the first
    // '=', position 1, so "b=>c" is fired.
    fireLast(onRight, TData::string(text.substr(cut + 1)));
}

void THIStrPart::describe(SettingsWriter& out) const { out.text("Char", separator_); }

}  // namespace kv
