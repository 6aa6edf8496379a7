// THITimer on the virtual clock: self-stop, the rhythm of a running timer,
// doAutoStop inside a tick, and ticks arriving in a nested loop.

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "elements/timer.h"
#include "elements/win.h"
#include "platform/fake/fake_services.h"
#include "support/element_fixture.h"
#include "support/probe.h"

namespace kv {
namespace {

using test::Probe;

class TimerTest : public test::ElementTest {
protected:

    // Builds the timer with probes on both outputs; the dispatcher is then on.
    THITimer& make(THITimer::Settings s) {
        origin = fake.now();
        timer = std::make_unique<THITimer>("Timer", fake, s);
        join(*timer);
        timer->onTimer.connect(ticks.in());
        timer->onStop.connect(stops.in());
        ticks.onHit = [this](TData&) { tickTimes.push_back(now()); };
        stops.onHit = [this](TData&) { stopTimes.push_back(now()); };
        on();
        return *timer;
    }
    // Sends a value to an input as a window-system event would.
    void send(InputRef to, TData value = {}) {
        Output o;
        o.connect(to);
        deliverEvent([&] { fire(o, value); });
    }

    // Virtual time since the timer was made.
    std::int64_t now() const { return fake.now() - origin; }

    platform::fake::FakeServices fake;
    std::int64_t origin = 0;
    std::unique_ptr<THITimer> timer;
    Probe ticks{"ticks"}, stops{"stops"};
    std::vector<std::int64_t> tickTimes, stopTimes;
};

TEST_F(TimerTest, AutoStopGivesExactlyThatManyTicksThenStop) {
    THITimer& t = make({.interval = 500, .enable = false, .autoStop = 3});
    fake.advance(5000);
    EXPECT_TRUE(tickTimes.empty()) << "stopped until doTimer";

    std::vector<std::string> journal;
    ticks.onHit = [&](TData& v) { journal.push_back("tick"); EXPECT_TRUE(v.isNull()); tickTimes.push_back(now()); };
    stops.onHit = [&](TData&) { journal.push_back("stop"); stopTimes.push_back(now()); };
    send(t.doTimer());
    fake.advance(5000);
    EXPECT_EQ(journal, (std::vector<std::string>{"tick", "tick", "tick", "stop"}));
    EXPECT_EQ(tickTimes, (std::vector<std::int64_t>{5500, 6000, 6500}));
    EXPECT_EQ(stopTimes, (std::vector<std::int64_t>{6500}));
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.remaining(), 0);
}

TEST_F(TimerTest, AutoStopZeroNeverStops) {
    THITimer& t = make({.interval = 200, .enable = false, .autoStop = 0});
    send(t.doTimer());
    fake.advance(200 * 1000);
    EXPECT_EQ(tickTimes.size(), 1000u);
    EXPECT_TRUE(stopTimes.empty());
    EXPECT_TRUE(t.running());
    EXPECT_EQ(t.remaining(), -1);
}

TEST_F(TimerTest, EnableRunsFromCreation) {
    make({.interval = 500, .enable = true, .autoStop = 2});
    fake.advance(3000);
    EXPECT_EQ(tickTimes, (std::vector<std::int64_t>{500, 1000}));
    EXPECT_EQ(stopTimes.size(), 1u);
}

TEST_F(TimerTest, DoTimerOnARunningTimerKeepsItsRhythm) {
    THITimer& t = make({.interval = 500, .enable = false, .autoStop = 480});
    send(t.doTimer());
    fake.advance(10000);
    ASSERT_EQ(tickTimes.back(), 10000);
    fake.advance(300);
    send(t.doTimer());  // an answer at 10.3 s
    EXPECT_EQ(t.remaining(), 480);
    fake.advance(700);
    EXPECT_EQ(std::vector<std::int64_t>(tickTimes.end() - 2, tickTimes.end()), (std::vector<std::int64_t>{10500, 11000}));
}

TEST_F(TimerTest, DoAutoStopDuringATick) {
    struct Case {
        std::int32_t autoStop;  // remaining before the first tick
        int expectedTicks;
    };
    // "1" with remaining 5 lets one more tick follow; when the running tick is
    // already the last, the timer stops in it.
    for (const Case c : {Case{5, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.autoStop);
        TearDown();
        SetUp();
        tickTimes.clear();
        stopTimes.clear();
        THITimer& t = make({.interval = 500, .enable = false, .autoStop = c.autoStop});
        bool sent = false;
        ticks.onHit = [&](TData&) {
            tickTimes.push_back(now());
            if (!sent) {
                sent = true;
                send(t.doAutoStop(), TData::string("1"));
                EXPECT_EQ(t.autoStop(), 1);
                EXPECT_EQ(t.remaining(), 1);
                EXPECT_TRUE(t.running());
            }
        };
        send(t.doTimer());
        fake.advance(5000);
        EXPECT_EQ(static_cast<int>(tickTimes.size()), c.expectedTicks);
        ASSERT_EQ(stopTimes.size(), 1u);
        EXPECT_EQ(stopTimes[0], tickTimes.back());
        EXPECT_FALSE(t.running());
    }
}

TEST_F(TimerTest, TicksArrivingInsideANestedLoopOfATickAreDroppedOrQueued) {
    struct Case {
        bool queueTicks;
        std::vector<std::int64_t> expected;
    };
    // The first tick opens a box for 1.2 s: the ticks due at 1000 and 1500
    // arrive inside it.
    for (const Case& c : {Case{false, {500, 2000, 2500}}, Case{true, {500, 1700, 1700, 2000, 2500}}}) {
        SCOPED_TRACE(c.queueTicks);
        TearDown();
        SetUp();
        tickTimes.clear();
        THITimer& t = make({.interval = 500, .enable = false, .autoStop = 0, .queueTicks = c.queueTicks});
        fake.onBox = [&](const platform::fake::BoxRecord&) {
            fake.advance(1200);
            return 1;
        };
        ticks.onHit = [&](TData&) {
            tickTimes.push_back(now());
            if (tickTimes.size() == 1) fake.messageBox(nullptr, "", "", 0, platform::BoxIcon::None, 0);
        };
        send(t.doTimer());
        fake.advance(2500);
        EXPECT_EQ(tickTimes, c.expected);
    }
}

TEST_F(TimerTest, AnotherTimersTicksRunInsideTheNestedLoop) {
    THITimer& t = make({.interval = 500, .enable = false, .autoStop = 1});
    THITimer other("Other", fake, {.interval = 200, .enable = true, .autoStop = 0});
    join(other);
    Probe otherTicks("other");
    other.onTimer.connect(otherTicks.in());
    fake.onBox = [&](const platform::fake::BoxRecord&) {
        fake.advance(1000);
        return 1;
    };
    ticks.onHit = [&](TData&) { fake.messageBox(nullptr, "", "", 0, platform::BoxIcon::None, 0); };
    send(t.doTimer());
    fake.advance(500);  // t's tick at 500 holds the box open until 1500
    EXPECT_EQ(otherTicks.hits.size(), 7u);  // 400 ... 1400 inside, 200 before
    EXPECT_EQ(stops.hits.size(), 1u);
}

}  // namespace
}  // namespace kv
