#pragma once

#include <memory>

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// A periodic timer of the window system. doTimer re-arms the self-stop count
// and starts the timer if it is stopped; a running timer keeps its rhythm.
// After AutoStop ticks (0: never) it stops itself and fires onStop. A tick
// that arrives while the previous tick of the same timer is still being
// handled (through a nested message loop) is dropped, or with QueueTicks
// handled right after it.
class THITimer : public Element {
public:
    struct Settings {
        int interval = 1000;        // ms between ticks
        bool enable = false;        // runs from creation
        std::int32_t autoStop = 0;  // ticks until the timer stops itself; 0: never
        bool queueTicks = false;    // false: a tick arriving during a tick is dropped
    };
    THITimer(std::string name, platform::Services& services, Settings settings);

    InputRef doTimer() { return input(0, "doTimer"); }
    InputRef doAutoStop() { return input(1, "doAutoStop"); }
    Output onTimer{this, "onTimer"};
    Output onStop{this, "onStop"};

    bool running() const { return platformTimer_->isRunning(); }
    std::int32_t remaining() const { return remaining_; }
    std::int32_t autoStop() const { return s_.autoStop; }
    int interval() const { return s_.interval; }

    // One tick of the platform timer, run as an outermost event.
    void tick();

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    void start();
    void runTick();

    Settings s_;
    std::int32_t remaining_;
    int depth_ = 0;  // ticks being handled (or queued behind the running one)
    std::unique_ptr<platform::Timer> platformTimer_;
};

}  // namespace kv
