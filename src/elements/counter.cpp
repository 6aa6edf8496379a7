/*
 * Counts between Min and Max in the set direction. doNext steps and fires the new value, doReset
 * jumps to the start without firing, and Count reads the value.
 */
#include "elements/counter.h"

#include "core/dispatcher.h"

namespace kv {

THICounter::THICounter(std::string name, Settings settings)
    : Element(std::move(name)), s_(settings), value_(settings.defaultValue) {}

void THICounter::handle(int point, TData&, std::uint16_t) {
    const bool up = s_.direction == Direction::Up;
    if (point == 1) {
        // Up resets to Min, down resets to Max.
        value_ = up ? s_.min : s_.max;
        return;
    }
    // 64-bit arithmetic: a step past the 32-bit range still turns over.
    const std::int64_t next = static_cast<std::int64_t>(value_) + (up ? s_.step : -static_cast<std::int64_t>(s_.step));
    // For example, with Min 0, Max 10 and Step 3 counting up, 9 gives 12, which is past 10, so the
    // value becomes 0 rather than 2. Counting down, 1 gives -2, which becomes 10.
    if (up)
        value_ = next > s_.max ? s_.min : static_cast<std::int32_t>(next);
    else
        value_ = next < s_.min ? s_.max : static_cast<std::int32_t>(next);
    // Only doNext reaches this fire.
    fireLast(onNext, TData::integer(value_));
}

// Count reads the value without stepping it.
void THICounter::answer(int, TData& result, std::uint16_t) { result = TData::integer(value_); }

void THICounter::describe(SettingsWriter& out) const {
    out.integer("Min", s_.min);
    out.integer("Max", s_.max);
    out.integer("Step", s_.step);
    out.integer("Direction", static_cast<int>(s_.direction));
    out.integer("Default", s_.defaultValue);
}

}  // namespace kv
