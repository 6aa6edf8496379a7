/*
 * Plays a tone, or a silent pause when the frequency is 0, and then fires onEnd with the event's
 * value as it arrived.
 */
#include "elements/beep.h"

#include <algorithm>

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

void THIBeep::handle(int, TData& value, std::uint16_t) {
    // Copied first because the reads below take value by reference.
    const TData incoming = value;
    const std::int32_t f = readInteger(Frequency, frequency_, value);
    // A negative duration is clamped to 0.
    const std::int32_t d = std::max(0, readInteger(Duration, duration_, value));
    if (f != 0)
        services_.tone(f, d);
    else
        services_.pause(d);
    fireLast(onEnd, incoming);
}

void THIBeep::describe(SettingsWriter& out) const {
    out.integer("Frequency", frequency_);
    out.integer("Duration", duration_);
}

}  // namespace kv
