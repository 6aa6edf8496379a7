/*
 * Turns the number of the input an event arrives on into a zero-based index.
 */
#include "elements/chanel_to_index.h"

#include <cassert>

#include "core/dispatcher.h"

namespace kv {

InputRef THIChanelToIndex::doChannel(int k) {
    // Inputs are numbered 1..Count, and input k takes point k.
    assert(k >= 1 && k <= count_);
    return input(k, "doChannel" + std::to_string(k));
}

// Point 3 fires Integer 2.
void THIChanelToIndex::handle(int point, TData&, std::uint16_t) { fireLast(onIndex, TData::integer(point - 1)); }

void THIChanelToIndex::describe(SettingsWriter& out) const { out.integer("Count", count_); }

}  // namespace kv
