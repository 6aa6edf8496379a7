/*
 * On doJoin, reads First and then Second through the data-read rule, with the stored strings as
 * the fallback. It joins them, keeps the result for the Result data output and fires it on onJoin.
 */
#include "elements/str_cat.h"

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIStrCat::THIStrCat(std::string name, std::string first, std::string second)
    : Element(std::move(name)), first_(std::move(first)), second_(std::move(second)) {}

void THIStrCat::handle(int, TData& value, std::uint16_t) {
    std::string joined = readString(First, first_, value);
    joined += readString(Second, second_, value);
    // answer returns this copy until the next join; before the first join, Result is an empty
    // string.
    result_ = joined;
    fireLast(onJoin, TData::string(std::move(joined)));
}

void THIStrCat::answer(int, TData& result, std::uint16_t) { result = TData::string(result_); }

void THIStrCat::describe(SettingsWriter& out) const {
    out.text("Str1", first_);
    out.text("Str2", second_);
}

}  // namespace kv
