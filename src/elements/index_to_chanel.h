#pragma once

#include <deque>

#include "core/element.h"

namespace kv {

// Routes an event to one of Count outputs: the index comes from ChannelIndex
// (linked) or from the event's value, which is then used up; the value sent
// is Data (linked), else the setting Data, else what is left of the event.
class THIIndexToChanel : public Element {
public:
    THIIndexToChanel(std::string name, int count, TData data = {});

    InputRef doEvent() { return input(0, "doEvent"); }
    Output& onChannel(int n);  // 1-based
    DataInput ChannelIndex{this, "ChannelIndex"};
    DataInput Data{this, "Data"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    std::deque<Output> outputs_;
    TData data_;
};

}  // namespace kv
