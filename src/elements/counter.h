#pragma once

#include "core/element.h"

namespace kv {

// Counts by Step between Min and Max; past the end it turns over to the
// other end exactly (the overshoot is dropped). doReset goes to Min when
// counting up (Max when down), not to Default, and fires nothing.
class THICounter : public Element {
public:
    // Direction, by its stored code: 0 counts up, any other code counts down.
    enum class Direction : std::uint8_t { Up = 0, Down = 1 };

    struct Settings {
        std::int32_t min = 0;
        std::int32_t max = 0;
        std::int32_t step = 1;
        Direction direction = Direction::Up;
        std::int32_t defaultValue = 0;
    };
    THICounter(std::string name, Settings settings);

    InputRef doNext() { return input(0, "doNext"); }
    InputRef doReset() { return input(1, "doReset"); }
    Output onNext{this, "onNext"};
    DataOutputRef Count() { return dataOutput(0, "Count"); }

    std::int32_t value() const { return value_; }

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    Settings s_;
    std::int32_t value_;
};

}  // namespace kv
