#pragma once

#include "core/element.h"

namespace kv {

// An event on the K-th input fires onIndex with the Integer K - 1; the
// event's own value is not passed on.
class THIChanelToIndex : public Element {
public:
    THIChanelToIndex(std::string name, int count) : Element(std::move(name)), count_(count) {}

    InputRef doChannel(int k);  // 1-based
    Output onIndex{this, "onIndex"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    int count_;
};

}  // namespace kv
