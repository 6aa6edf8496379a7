#pragma once

#include <deque>

#include "core/element.h"

namespace kv {

// Fans an event out: every input fires all outputs in order, each with a
// fresh copy of the incoming value. The only place where fan-out order lives.
class THIHub : public Element {
public:
    THIHub(std::string name, int inCount, int outCount);

    InputRef doEvent(int n);       // 1-based
    Output& onEvent(int n);        // 1-based
    int inCount() const { return inCount_; }
    int outCount() const { return static_cast<int>(outputs_.size()); }

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    int inCount_;
    std::deque<Output> outputs_;
};

}  // namespace kv
