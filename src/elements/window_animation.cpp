#include "elements/window_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIWindowAnimation::THIWindowAnimation(std::string name, platform::Services& services, Settings settings)
    : Element(std::move(name)), services_(services), settings_(settings) {}

int THIWindowAnimation::pauseMs(int speed) {
    speed = std::clamp(speed, 0, 255);
    return speed == 255 ? 1 : 255 - speed;
}

THIWindowAnimation::Frames THIWindowAnimation::clockSweep(platform::Services& services, int width, int height,
                                                          int stepDeg) {
    const int cx = width / 2;
    const int cy = height / 2;
    // A ray this long from the centre leaves the window in every direction.
    const double rho = std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy) + 2.0;
    const auto rim = [&](int degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return platform::Point{cx + roundHalfEven(rho * std::sin(a)), cy - roundHalfEven(rho * std::cos(a))};
    };
    Frames frames;
    frames.reserve(kSweepFrames);
    frames.push_back(services.createRegion({0, 0, width, height}));
    for (int i = 1; i < kSweepFrames; ++i) {
        auto frame = frames.back()->clone();
        frame->subtractPolygon({{cx, cy}, rim(stepDeg * (i - 1)), rim(stepDeg * i)});
        frames.push_back(std::move(frame));
    }
    return frames;
}

void THIWindowAnimation::handle(int, TData& value, std::uint16_t) {
    // doAnimate; a start while the element plays is ignored.
    if (busy_) return;
    const std::int32_t handle = readInteger(Handle, 0, value);
    platform::Window* target = window(handle);
    if (!target) return;
    busy_ = true;
    const platform::Rect outer = target->outerRect();
    const int pause = pauseMs(readInteger(Speed, settings_.speed, value));
    // A step below 1 would never reach the last frame.
    const int frameStep = std::max(1, readInteger(FrameStep, settings_.frameStep, value));
    const int effect = readInteger(Effect, settings_.effect, value);
    if (effect < 15 || effect > 18) {
        // Only the clock sweep is built; every other effect plays nothing.
        busy_ = false;
        return;
    }
    const bool reveal = effect % 2 == 1;
    if (reveal) platform::traceStartup("reveal-start");
    const Frames frames = clockSweep(services_, outer.width, outer.height, effect >= 17 ? 2 : -2);

    // Between frames other events run, a close request among them: the window
    // is looked up anew before each use and left alone once it is gone.
    if (reveal) {
        platform::traceStartup("reveal-frames-built");
        // Shown with a shape that holds nothing of the window. It is not an
        // empty region, since an empty shape means "no shape": the whole window.
        target->hide();
        const auto nothing = services_.createRegion({-1, -1, 1, 1});
        const bool shapeable = target->setShape(nothing.get());
        target->show();
        if (shapeable) sweep(handle, frames, true, frameStep, pause);
        target = window(handle);
        if (target) target->setShape(nullptr);
        platform::traceStartup("reveal-end");
    } else {
        target->show();
        sweep(handle, frames, false, frameStep, pause);
        target = window(handle);
        if (target) {
            target->hide();
            target->setShape(nullptr);
        }
    }
    busy_ = false;
    if (target) fireLast(onEnd, TData::integer(reveal ? 0 : 1));
}

void THIWindowAnimation::sweep(std::int32_t handle, const Frames& frames, bool reveal, int frameStep, int pause) {
    const int last = static_cast<int>(frames.size()) - 1;
    for (int n = 0; n * frameStep <= last; ++n) {
        const int i = reveal ? last - n * frameStep : n * frameStep;
        platform::Window* target = window(handle);
        if (!target || !target->setShape(frames[static_cast<std::size_t>(i)].get())) return;
        services_.processEvents();
        services_.pause(pause);
    }
}

void THIWindowAnimation::describe(SettingsWriter& out) const {
    out.integer("Speed", settings_.speed);
    out.integer("FrameStep", settings_.frameStep);
    out.integer("Effect", settings_.effect);
}

}  // namespace kv
