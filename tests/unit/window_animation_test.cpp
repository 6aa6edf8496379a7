// The clock-sweep window animation on a fake window: the frames themselves,
// their order and pauses, and what happens around them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/dispatcher.h"
#include "elements/window_animation.h"
#include "platform/fake/fake_services.h"
#include "support/element_fixture.h"
#include "support/probe.h"

namespace kv {
namespace {

using platform::fake::FakeRegion;
using platform::fake::FakeWindow;

// One shape the window took; no region is "the whole window again".
struct Shape {
    std::optional<FakeRegion> region;
    bool windowVisible = false;
    std::int64_t time = 0;
};

class WindowAnimationTest : public test::ElementTest {
protected:
    static constexpr platform::Rect kOuter{20, 105, 740, 625};

    void SetUp() override {
        newWindow();
        fake.onShape = [this](const FakeWindow&, const FakeRegion* r) {
            shapes.push_back({r ? std::optional<FakeRegion>(*r) : std::nullopt, window().isVisible(), fake.now()});
        };
    }

    void newWindow() {
        platform::WindowSettings s;
        s.rect = kOuter;
        window_ = fake.createMainWindow(s);
        handleSource.answerWith = TData::integer(window().handle());
    }
    THIWindowAnimation& make(int effect, int speed = 255, int frameStep = 1) {
        anim.emplace("Animation", fake, THIWindowAnimation::Settings{speed, frameStep, effect});
        join(*anim, handleSource);
        anim->Handle.connect(handleSource.Value());
        anim->onEnd.connect(end.in());
        trigger.connect(anim->doAnimate());
        on();
        return *anim;
    }
    void animate() {
        deliverEvent([this] { fire(trigger, TData()); });
    }
    FakeWindow& window() { return dynamic_cast<FakeWindow&>(*window_); }

    // The frames of the sweep: the shapes cut from the whole window.
    std::vector<Shape> frames() const {
        std::vector<Shape> out;
        std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(out), [](const Shape& s) {
            return s.region && s.region->rect == platform::Rect{0, 0, kOuter.width, kOuter.height};
        });
        return out;
    }
    static platform::Point centre() { return {kOuter.width / 2, kOuter.height / 2}; }
    // Whether the shape shows the point 200 pixels from the centre at
    // `degrees` clockwise from straight up.
    static bool shows(const Shape& s, double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        const platform::Point c = centre();
        return s.region && s.region->contains({c.x + static_cast<int>(std::lround(200 * std::sin(a))),
                                               c.y - static_cast<int>(std::lround(200 * std::cos(a)))});
    }

    platform::fake::FakeServices fake;
    std::unique_ptr<platform::Window> window_;
    test::Probe handleSource{"Handle"};
    test::Probe end{"End"};
    Output trigger;
    std::optional<THIWindowAnimation> anim;
    std::vector<Shape> shapes;
};

struct SweepCase {
    int effect;
    bool reveal;
    int direction;  // +1: the wedge turns clockwise
};

class ClockSweepTest : public WindowAnimationTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ClockSweepTest, FrameIIsTheWindowWithoutTheWedgeFromTwelveOClockToTwoIDegrees) {
    const SweepCase c = GetParam();
    make(c.effect);
    animate();

    std::vector<Shape> f = frames();
    ASSERT_EQ(f.size(), 180u);
    if (c.reveal) std::reverse(f.begin(), f.end());  // played from the last frame to the first
    for (int i = 0; i < 180; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(f[i].windowVisible);
        if (i > 0) {
            EXPECT_FALSE(shows(f[i], c.direction * (2 * i - 1)));
        }
        EXPECT_TRUE(shows(f[i], c.direction * (2 * i + 1)));
    }
    // Frame 179 keeps only the 2-degree wedge beside 12 o'clock.
    EXPECT_TRUE(shows(f[179], -c.direction));
    for (double other : {1.0, -3.0, 90.0, 180.0, 270.0}) EXPECT_FALSE(shows(f[179], c.direction * other)) << other;
    for (double any : {0.5, 90.0, 180.0, 270.0, 359.5}) EXPECT_TRUE(shows(f[0], any)) << any;

    ASSERT_EQ(end.hits.size(), 1u);
    EXPECT_EQ(end.hits[0].value, TData::integer(c.reveal ? 0 : 1));
    EXPECT_FALSE(anim->busy());
}

TEST_P(ClockSweepTest, RevealStartsFromNothingAndTakingAwayEndsHidden) {
    const SweepCase c = GetParam();
    make(c.effect);
    if (!c.reveal) {
        window().show();
    }
    animate();

    ASSERT_EQ(shapes.size(), c.reveal ? 182u : 181u);
    // The shape is reset last; the window then stays shown after a reveal,
    // hidden after taking away.
    EXPECT_FALSE(shapes.back().region);
    EXPECT_EQ(shapes.back().windowVisible, c.reveal);
    EXPECT_EQ(window().isVisible(), c.reveal);
    EXPECT_FALSE(window().shaped);
    if (c.reveal) {
        // Before it is shown the window gets a shape that holds none of it,
        // yet is not empty (an empty shape would be the whole window).
        const Shape& nothing = shapes.front();
        EXPECT_FALSE(nothing.windowVisible);
        ASSERT_TRUE(nothing.region);
        EXPECT_FALSE(nothing.region->isEmpty());
        for (int y = 0; y < kOuter.height; y += 4)
            for (int x = 0; x < kOuter.width; x += 4) ASSERT_FALSE(nothing.region->contains({x, y}));
        // The first visible frame is the wedge just beside 12 o'clock.
        EXPECT_TRUE(shows(shapes[1], -c.direction));
        EXPECT_FALSE(shows(shapes[1], c.direction));
    } else {
        // The last frame shows the wedge before the window is hidden.
        const Shape& last = shapes[179];
        EXPECT_TRUE(last.windowVisible);
        EXPECT_TRUE(shows(last, -c.direction));
        EXPECT_FALSE(shows(last, c.direction));
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, ClockSweepTest,
                         ::testing::Values(SweepCase{15, true, -1}, SweepCase{16, false, -1},
                                           SweepCase{17, true, +1}, SweepCase{18, false, +1}),
                         [](const auto& info) { return "Effect" + std::to_string(info.param.effect); });

TEST_F(WindowAnimationTest, PauseAfterEachFrameIs255MinusSpeedButAtLeastOneMillisecond) {
    const std::pair<int, int> cases[] = {{255, 1}, {254, 1}, {250, 5}, {0, 255}};
    for (const auto& [speed, pause] : cases) {
        SCOPED_TRACE(speed);
        shapes.clear();
        make(18, speed);
        const std::int64_t start = fake.now();
        animate();
        const std::vector<Shape> f = frames();
        ASSERT_EQ(f.size(), 180u);
        EXPECT_EQ(f.front().time, start);
        for (std::size_t i = 1; i < f.size(); ++i) ASSERT_EQ(f[i].time - f[i - 1].time, pause) << i;
        EXPECT_EQ(fake.now() - f.back().time, pause);
    }
}

TEST_F(WindowAnimationTest, FrameStepShowsEveryNthFrame) {
    struct Case {
        int effect, frameStep;
        std::size_t frames;
        double lastAngle;  // a point the last frame played still shows
    };
    for (const Case c : {Case{18, 1, 180, 359}, Case{18, 2, 90, 357}, Case{17, 2, 90, 3}, Case{18, 7, 26, 351},
                         Case{18, 0, 180, 359}}) {
        SCOPED_TRACE(testing::Message() << c.effect << " step " << c.frameStep);
        shapes.clear();
        make(c.effect, 255, c.frameStep);
        animate();
        const std::vector<Shape> f = frames();
        ASSERT_EQ(f.size(), c.frames);
        EXPECT_TRUE(shows(f.back(), c.lastAngle));
        EXPECT_FALSE(shows(f.back(), c.lastAngle - 2));
    }
}

TEST_F(WindowAnimationTest, StartWhilePlayingIsIgnored) {
    make(18);
    window().show();
    fake.post([this] { animate(); });
    animate();
    EXPECT_EQ(frames().size(), 180u);
    EXPECT_EQ(end.hits.size(), 1u);
    // Idle again afterwards: a new start plays a new sweep.
    animate();
    EXPECT_EQ(frames().size(), 360u);
}

TEST_F(WindowAnimationTest, TimerTicksArriveBetweenFrames) {
    make(18, 250);  // 5 ms a frame
    std::vector<std::size_t> framesAtTick;
    auto timer = fake.createTimer([&] {
        if (anim->busy()) framesAtTick.push_back(shapes.size());
    });
    timer->start(10);
    animate();
    // Every tick due by the last frame arrives during the sweep, between two frames.
    ASSERT_EQ(framesAtTick.size(), 89u);
    for (std::size_t k = 0; k < framesAtTick.size(); ++k) EXPECT_EQ(framesAtTick[k], 2 * k + 3);
}

TEST_F(WindowAnimationTest, NothingHappensForAHandleOfNoWindowOrAnEffectWithoutFrames) {
    struct Case {
        bool knownHandle;
        int effect;
    };
    for (const Case c : {Case{false, 17}, Case{true, 0}, Case{true, 1}, Case{true, 14}, Case{true, 19}}) {
        SCOPED_TRACE(testing::Message() << c.knownHandle << " " << c.effect);
        handleSource.answerWith = TData::integer(c.knownHandle ? window().handle() : 0x7777);
        make(c.effect);
        const std::int64_t start = fake.now();
        animate();
        EXPECT_TRUE(shapes.empty());
        EXPECT_EQ(window().showCount, 0);
        EXPECT_TRUE(end.hits.empty());
        EXPECT_EQ(fake.now(), start);
        EXPECT_FALSE(anim->busy());
    }
}

TEST_F(WindowAnimationTest, WindowThatCannotBeShapedIsShownOrHiddenAtOnce) {
    window().shapeable = false;
    make(17);
    animate();
    EXPECT_TRUE(window().isVisible());
    make(18);
    animate();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(fake.now(), 0);
    ASSERT_EQ(end.hits.size(), 2u);
    EXPECT_EQ(end.hits[0].value, TData::integer(0));
    EXPECT_EQ(end.hits[1].value, TData::integer(1));
}

TEST_F(WindowAnimationTest, WindowClosedDuringTheSweepIsLeftAlone) {
    for (int effect : {17, 18}) {
        SCOPED_TRACE(effect);
        newWindow();
        shapes.clear();
        make(effect);
        fake.post([this] { window().close(); });
        animate();
        // The frame shown before the close is the last one.
        EXPECT_EQ(frames().size(), 1u);
        EXPECT_TRUE(shapes.back().region);
        EXPECT_TRUE(end.hits.empty());
        EXPECT_FALSE(anim->busy());
    }
}

}  // namespace
}  // namespace kv
