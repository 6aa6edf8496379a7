/*
 * Sends an event out of one of Count numbered outputs chosen at run time. The constructor makes
 * onChannel1 to onChannelCount, and handle reads the index, then the data, then fires one output.
 */
#include "elements/index_to_chanel.h"

#include <cassert>

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIIndexToChanel::THIIndexToChanel(std::string name, int count, TData data)
    : Element(std::move(name)), data_(std::move(data)) {
    for (int n = 1; n <= count; ++n) outputs_.emplace_back(this, "onChannel" + std::to_string(n));
}

Output& THIIndexToChanel::onChannel(int n) {
    assert(n >= 1 && n <= static_cast<int>(outputs_.size()));
    return outputs_[static_cast<std::size_t>(n - 1)];
}

void THIIndexToChanel::handle(int, TData& value, std::uint16_t) {
    // The index is 0-based while onChannel is 1-based: index 0 fires onChannel1.
    const std::int32_t channel = readInteger(ChannelIndex, 0, value);
    TData out = readValue(Data, data_, value);
    // An index out of range drops the event after both reads.
    if (channel < 0 || channel >= static_cast<std::int32_t>(outputs_.size())) return;
    fireLast(outputs_[static_cast<std::size_t>(channel)], std::move(out));
}

void THIIndexToChanel::describe(SettingsWriter& out) const {
    out.integer("Count", static_cast<std::int64_t>(outputs_.size()));
    out.data("Data", data_);
}

}  // namespace kv
