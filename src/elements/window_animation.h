#pragma once

#include <memory>
#include <vector>

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// Brings a window into view or takes it away by changing its visible shape
// frame by frame. An odd Effect reveals (frames from the last to the first),
// an even one takes away (first to last); 15 to 18 are the clock sweep,
// counterclockwise for 15 and 16, clockwise for 17 and 18. Other effects play
// nothing. Frames are played in the caller, with pending messages processed
// after each one, so doAnimate returns after the last frame.
class THIWindowAnimation : public Element {
public:
    struct Settings {
        int speed = 0;      // 0..255: the pause after a frame is 255 - Speed ms (255 gives 1 ms)
        int frameStep = 1;  // every FrameStep-th frame is shown
        int effect = 0;
    };
    using Frames = std::vector<std::unique_ptr<platform::Region>>;

    THIWindowAnimation(std::string name, platform::Services& services, Settings settings);

    InputRef doAnimate() { return input(0, "doAnimate"); }
    Output onEnd{this, "onEnd"};  // 1 after taking away, 0 after a reveal
    DataInput Speed{this, "Speed"};
    DataInput FrameStep{this, "FrameStep"};
    DataInput Effect{this, "Effect"};
    DataInput Handle{this, "Handle"};  // the window to animate

    bool busy() const { return busy_; }

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

    static int pauseMs(int speed);
    static constexpr int kSweepFrames = 180;
    // The clock sweep for a window of `width` x `height` (window coordinates,
    // origin at the outer top-left corner): frame 0 is the whole window, frame
    // i the window without the wedge from 12 o'clock to i steps of `stepDeg`
    // degrees (positive: clockwise).
    static Frames clockSweep(platform::Services& services, int width, int height, int stepDeg);

private:
    // Plays the frames in the order of the effect, until the window goes away
    // or refuses a shape (it cannot be shaped at all).
    void sweep(std::int32_t handle, const Frames& frames, bool reveal, int frameStep, int pause);
    // Returns the window when it still exists.
    platform::Window* window(std::int32_t handle) const { return services_.findWindow(handle); }

    platform::Services& services_;
    Settings settings_;
    bool busy_ = false;
};

}  // namespace kv
