#include "elements/timer.h"

#include "core/dispatcher.h"
#include "elements/win.h"

namespace kv {

THITimer::THITimer(std::string name, platform::Services& services, Settings settings)
    : Element(std::move(name)), s_(settings), remaining_(settings.autoStop) {
    platformTimer_ = services.createTimer([this] { tick(); });
    if (s_.enable) start();
}

void THITimer::start() {
    platform::traceTimer(name(), "start");
    platformTimer_->start(s_.interval);
}

void THITimer::handle(int point, TData& value, std::uint16_t) {
    if (point == 0) {
        remaining_ = s_.autoStop;
        // Starting a running timer would shift its ticks: it keeps its rhythm.
        if (!platformTimer_->isRunning()) start();
        return;
    }
    s_.autoStop = value.toInteger();
    remaining_ = s_.autoStop;
}

void THITimer::tick() {
    platform::traceTimer(name(), "tick");
    dispatcher().deliver([this] { runTick(); });
}

void THITimer::runTick() {
    if (!platformTimer_->isRunning()) return;  // stopped while the tick was on its way
    if (++depth_ > 1) {
        // Only a nested loop inside an earlier tick gets here.
        if (!s_.queueTicks) --depth_;
        return;
    }
    for (;;) {
        if (remaining_ >= 0) --remaining_;
        // Whether this tick is the last one is decided before anything fires.
        const bool last = remaining_ == 0;
        fire(onTimer, TData());
        if (last) {
            depth_ = 0;
            platformTimer_->stop();
            platform::traceTimer(name(), "stop");
            fireLast(onStop, TData());
            return;
        }
        // Ticks queued behind this one (QueueTicks) run now.
        if (depth_ > 0) --depth_;
        if (depth_ == 0) return;
    }
}

void THITimer::describe(SettingsWriter& out) const {
    out.integer("Interval", s_.interval);
    out.integer("Enable", s_.enable);
    out.integer("AutoStop", s_.autoStop);
    out.integer("QueueTicks", s_.queueTicks);
}

}  // namespace kv
