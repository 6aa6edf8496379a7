// THIGProgressBar: position, clamping, the painted picture, and the time
// bar's scaling of tick counts to widths.

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "elements/gprogress_bar.h"
#include "elements/math.h"
#include "platform/fake/fake_services.h"
#include "support/element_fixture.h"

namespace kv {
namespace {

using platform::fake::FakePaintBox;

constexpr platform::Color kBackground = 0x00C0DCC0;
constexpr platform::Color kGreen = 0x00008000;
constexpr platform::Color kBlack = 0x00000000;

class ProgressBarTest : public test::ElementTest {
protected:
    void SetUp() override { window = fake.createMainWindow({}); }

    THIGProgressBar& make(int width, std::int32_t max = 480) {
        platform::ControlSettings s;
        s.rect = {5, 140, width, 20};
        s.color = kBackground;
        bar = std::make_unique<THIGProgressBar>(
            "Bar", fake, *window, s, THIGProgressBar::Settings{.max = max, .startColor = kGreen, .endColor = kBlack});
        join(*bar);
        on();
        return *bar;
    }
    void send(InputRef to, TData value) {
        Output o;
        o.connect(to);
        fire(o, value);
    }
    FakePaintBox& box() { return dynamic_cast<FakePaintBox&>(*bar->control()); }
    // Pixels of the shown picture's top row that are not background.
    int filledPixels() {
        const platform::Image& img = box().last;
        int n = 0;
        for (int x = 0; x < img.width; ++x) n += img.at(x, 0) != platform::toArgb(kBackground);
        return n;
    }
    TData readPosition() {
        DataInput in;
        in.connect(bar->Position());
        TData r;
        dispatcher.read(in, r);
        return r;
    }

    platform::fake::FakeServices fake;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<THIGProgressBar> bar;
};

TEST_F(ProgressBarTest, IsPaintedEmptyWhenCreated) {
    make(720);
    ASSERT_EQ(box().shown, 1);
    EXPECT_EQ(box().last.width, 720);
    EXPECT_EQ(box().last.height, 20);
    EXPECT_EQ(filledPixels(), 0);
}

TEST_F(ProgressBarTest, PositionIsClampedAndFillsItsShareOfTheWidth) {
    struct Case {
        TData sent;
        std::int32_t position;
        int filled;
    };
    THIGProgressBar& b = make(100);
    for (const Case& c : {Case{TData::integer(240), 240, 50}, Case{TData::integer(-5), 0, 0},
                          Case{TData::integer(500), 480, 100}, Case{TData::string("479"), 479, 99},
                          Case{TData::real(4.5), 4, 0}}) {
        SCOPED_TRACE(c.sent.toString());
        send(b.doPosition(), c.sent);
        EXPECT_EQ(readPosition(), TData::integer(c.position));
        EXPECT_EQ(b.filledWidth(), c.filled);
        EXPECT_EQ(filledPixels(), c.filled);
    }
}

TEST_F(ProgressBarTest, FilledPartIsAGradientFromStartColorAtTheTopToEndColorAtTheBottom) {
    THIGProgressBar& b = make(100);
    send(b.doPosition(), TData::integer(240));
    const platform::Image& img = box().last;
    EXPECT_EQ(img.at(0, 0), platform::toArgb(kGreen));
    EXPECT_EQ(img.at(49, 0), platform::toArgb(kGreen));
    EXPECT_EQ(img.at(0, 19), platform::toArgb(kBlack));
    EXPECT_EQ(img.at(49, 19), platform::toArgb(kBlack));
    // Linear in between: the green channel falls row by row.
    for (int y = 1; y < 20; ++y) EXPECT_LT(img.at(10, y) & 0xFF00, img.at(10, y - 1) & 0xFF00) << y;
    EXPECT_EQ(img.at(50, 0), platform::toArgb(kBackground));
    EXPECT_EQ(img.at(99, 19), platform::toArgb(kBackground));
}

TEST_F(ProgressBarTest, MaxZeroFillsNothing) {
    THIGProgressBar& b = make(100, 0);
    send(b.doPosition(), TData::integer(7));
    EXPECT_EQ(readPosition(), TData::integer(0));
    EXPECT_EQ(filledPixels(), 0);
}

TEST_F(ProgressBarTest, DoWidthRepaintsAtTheNewWidthWithTheLeftEdgeKept) {
    THIGProgressBar& b = make(720);
    send(b.doPosition(), TData::integer(240));
    send(b.doWidth(), TData::integer(50));
    EXPECT_EQ(b.control()->rect(), (platform::Rect{5, 140, 50, 20}));
    EXPECT_EQ(box().last.width, 50);
    EXPECT_EQ(filledPixels(), 25);
    send(b.doWidth(), TData::integer(0));
    EXPECT_EQ(box().last.width, 0);
}

// The time bar: TimeBarScale (t / 0.67 as a real) sets the width, then the
// position becomes t.
TEST_F(ProgressBarTest, TimeBarScaleTurnsTicksIntoWidths) {
    THIGProgressBar& b = make(720);
    THIMath scale("TimeBarScale", {.opType = THIMath::Operation::Divide,
                                   .op1 = 0.0,
                                   .op2 = 0.67,
                                   .resultType = THIMath::ResultType::Real});
    join(scale);
    scale.onResult.connect(b.doWidth());
    struct Case {
        int ticks;
        int width;
        int filled;
    };
    for (const Case& c : {Case{1, 1, 0}, Case{2, 3, 0}, Case{3, 4, 0}, Case{100, 149, 31}, Case{240, 358, 179},
                          Case{479, 715, 713}, Case{480, 716, 716}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.ticks);
        send(scale.doOperation(), TData::integer(c.ticks));
        send(b.doPosition(), TData::integer(c.ticks));
        EXPECT_EQ(b.control()->rect().width, c.width);
        EXPECT_EQ(b.filledWidth(), c.filled);
    }
}

}  // namespace
}  // namespace kv
