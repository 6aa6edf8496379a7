#pragma once

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// A tone of Frequency hertz for Duration milliseconds, waited for; a
// frequency of 0 waits as long in silence. Then onEnd fires with the event's value.
class THIBeep : public Element {
public:
    THIBeep(std::string name, platform::Services& services, std::int32_t frequency, std::int32_t duration)
        : Element(std::move(name)), services_(services), frequency_(frequency), duration_(duration) {}

    InputRef doBeep() { return input(0, "doBeep"); }
    Output onEnd{this, "onEnd"};
    DataInput Frequency{this, "Frequency"};
    DataInput Duration{this, "Duration"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    platform::Services& services_;
    std::int32_t frequency_;
    std::int32_t duration_;
};

}  // namespace kv
