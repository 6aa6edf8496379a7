/*
 * Reads one item of the linked array and fires it on onRead. The index is read through readValue,
 * with the stored index_ given as its default.
 */
#include "elements/array_rw.h"

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIArrayRW::THIArrayRW(std::string name, TData index) : Element(std::move(name)), index_(std::move(index)) {}

void THIArrayRW::handle(int, TData& value, std::uint16_t) {
    TData array;
    // Returns without firing when readLinked fails, when the data is not an Array, or when it
    // holds no array object.
    if (!readLinked(Array, array) || array.kind() != DataKind::Array || array.arrayValue() == nullptr) return;
    const TData index = readValue(Index, index_, value);
    TData item;
    // An index that finds no item fires nothing.
    if (array.arrayValue()->item(index, item)) fireLast(onRead, std::move(item));
}

void THIArrayRW::describe(SettingsWriter& out) const { out.data("Index", index_); }

}  // namespace kv
