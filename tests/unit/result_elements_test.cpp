// The dial, the tone, the text pattern and the message box, each on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/dispatcher.h"
#include "elements/analog_gauge.h"
#include "elements/beep.h"
#include "elements/format_str.h"
#include "elements/message.h"
#include "platform/fake/fake_services.h"
#include "support/element_fixture.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"
#include "support/whole_dial.h"

namespace kv {
namespace {

using platform::Image;
using test::Probe;

class ResultElementsTest : public test::ElementTest {
protected:
    // Fires `input` as an outermost event with `value`.
    void send(InputRef input, const TData& value) {
        Output out;
        out.connect(input);
        fire(out, value);
    }

    platform::fake::FakeServices fake;
};

// --- THIFormatStr -----------------------------------------------------------

TEST(FormatStr, PlacesArgumentsByTheirNumbers) {
    struct Case {
        const char* mask;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%%1", {"7", "x"}, "%1"},        // a literal percent sign followed by 1
        {"%12", {"a", "b"}, "%12"},       // no place: %1 followed by a digit, and no %12 argument
        {"%2%1", {"5", "x"}, "x5"},       // %2 still found before the digit inserted for %1
        {"%1%1 %3", {"ab", "", "c"}, "abab c"},
        {"%1", {"<%2>", "z"}, "<z>"},     // later places are looked for inside an inserted text
        {"%1", {"%1"}, "%1"},             // but not the argument's own place
        {"%%%1%%", {"3"}, "%3%"},
        {"100% %", {"1"}, "100% %"},      // a lone percent sign stays
        {"%1", {}, "%1"},                 // no arguments
        {"%10 %1", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "j a"},
    };
    for (const auto& c : cases) EXPECT_EQ(THIFormatStr::format(c.mask, c.args), c.expected) << c.mask;
}

TEST_F(ResultElementsTest, FormatStrReadsLinkedArgumentsElseTheEventValue) {
    Probe source, sink;
    source.answerWith = TData::integer(120);
    THIFormatStr linked("linked", "IQ=%1%2.", 2), unlinked("unlinked", "[%1|%2]", 2);
    join(source, linked, unlinked);
    linked.Arg(1).connect(source.Value());
    linked.onResult.connect(sink.in(1));
    unlinked.onResult.connect(sink.in(2));
    on();

    send(linked.doString(), TData());  // Arg2 reads the NULL event: empty text
    send(unlinked.doString(), TData::integer(7));  // Arg1 takes the event, Arg2 finds it used up
    ASSERT_EQ(sink.hits.size(), 2u);
    EXPECT_EQ(sink.hits[0].value, TData::string("IQ=120."));
    EXPECT_EQ(sink.hits[1].value, TData::string("[7|]"));
}

// --- THIMessage ---------------------------------------------------------------

TEST_F(ResultElementsTest, MessageShowsItsBoxAndReportsTheButtonAfterItIsClosed) {
    auto window = fake.createMainWindow({});
    std::vector<std::string> journal;
    Probe button("button", &journal), ok("ok", &journal), cancel("cancel", &journal);
    THIMessage box("box", fake, window.get(),
                   {.message = "",
                    .caption = "Title",
                    .buttons = THIMessage::ButtonSet::OkCancel,
                    .icon = platform::BoxIcon::Information,
                    .defaultButton = 1});
    box.onButton.connect(button.in());
    box.onOK.connect(ok.in());
    box.onCancel.connect(cancel.in());
    THIMessage fixed("fixed", fake, window.get(),
                     {.message = "Fixed",
                      .caption = "T",
                      .buttons = THIMessage::ButtonSet::Ok,
                      .icon = platform::BoxIcon::None,
                      .defaultButton = 0});
    join(box, fixed);
    on();

    int answer = 2;
    fake.onBox = [&](const platform::fake::BoxRecord&) {
        journal.push_back("open");
        return answer;
    };
    send(box.doMessage(), TData::integer(42));
    answer = 1;
    send(fixed.doMessage(), TData::string("not shown"));

    ASSERT_EQ(fake.boxes.size(), 2u);
    const auto& first = fake.boxes[0];
    EXPECT_EQ(first.text, "42");  // an empty Message shows the event's value
    EXPECT_EQ(first.caption, "Title");
    EXPECT_EQ(first.buttons, 1);
    EXPECT_EQ(first.icon, platform::BoxIcon::Information);
    EXPECT_EQ(first.defaultButton, 1);
    EXPECT_EQ(first.owner, window.get());
    EXPECT_EQ(fake.boxes[1].text, "Fixed");

    EXPECT_EQ(journal, (std::vector<std::string>{"open", "button", "cancel", "open"}));
    EXPECT_EQ(button.hits[0].value, TData::integer(2));
    EXPECT_EQ(cancel.hits[0].value, TData::integer(42));  // the button's own output carries the event's value
    EXPECT_EQ(fake.openBoxes, 0);
}

// --- THIBeep ----------------------------------------------------------------------

TEST_F(ResultElementsTest, BeepSoundsTheReadFrequencyOrWaitsInSilence) {
    Probe pitch, end;
    THIBeep linked("linked", fake, 900, 25), byEvent("byEvent", fake, 0, 0), silent("silent", fake, 0, 40);
    join(pitch, linked, byEvent, silent);
    linked.Frequency.connect(pitch.Value());
    linked.onEnd.connect(end.in());
    on();

    pitch.answerWith = TData::integer(360);
    send(linked.doBeep(), TData::integer(7));  // the link wins over the setting 900
    send(byEvent.doBeep(), TData::integer(500));  // setting 0: the event's value; Duration then finds NULL: 0
    const std::int64_t before = fake.now();
    send(silent.doBeep(), TData());
    ASSERT_EQ(fake.tones.size(), 2u);
    EXPECT_EQ(fake.tones[0].hz, 360);
    EXPECT_EQ(fake.tones[0].ms, 25);
    EXPECT_EQ(fake.tones[1].hz, 500);
    EXPECT_EQ(fake.tones[1].ms, 0);
    EXPECT_EQ(fake.now() - before, 40);  // frequency 0: a pause as long as the tone
    ASSERT_EQ(end.hits.size(), 1u);
    EXPECT_EQ(end.hits[0].value, TData::integer(7));
}

// --- THIAnalogGauge ----------------------------------------------------------------

TEST(BoxAverage, SumsEachChannelOfABlockAndDropsTheRemainder) {
    Image big(8, 4, 0xFF000000u);
    // Left block: red 100 everywhere but one pixel of 115 (sum 1615 -> 100),
    // green 255 x 15 + 0 (3825 -> 239), blue 1 in one pixel (1 -> 0).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) big.at(x, y) = 0xFF64FF00u;
    big.at(3, 3) = 0xFF730001u;
    // Right block: white.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) big.at(x, y) = 0xFFFFFFFFu;
    Image out;
    boxAverage(big, 4, out);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(out.at(0, 0), 0xFF64EF00u);
    EXPECT_EQ(out.at(1, 0), 0xFFFFFFFFu);
}

class GaugeTest : public ResultElementsTest {
protected:
    void SetUp() override {
        window = fake.createMainWindow({});
        platform::ControlSettings c;
        c.rect = {485, 172, 240, 240};
        c.color = 0x00FFFFFF;
        c.font = {"MS Sans Serif", 10, platform::Bold, 0, 1};
        THIAnalogGauge::Settings s;
        s.caption = "IQ";
        gauge = std::make_unique<THIAnalogGauge>("IqGauge", fake, *window, c, s);
        join(*gauge);
        on();
    }
    platform::fake::FakePaintBox& box() { return dynamic_cast<platform::fake::FakePaintBox&>(*gauge->control()); }
    // The shown pixel at `rho` from the centre in the direction of value v.
    std::uint32_t pixel(double rho, double v) const {
        const double a = (-160.0 + 8.0 * v / 3.0) * std::numbers::pi / 180.0;
        return gauge->picture().at(static_cast<int>(std::floor(120 + rho * std::sin(a))),
                                   static_cast<int>(std::floor(120 - rho * std::cos(a))));
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<THIAnalogGauge> gauge;
};

constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kSkyBlue = 0xFFA6CAF0u, kNavy = 0xFF000080u,
                        kRed = 0xFFFF0000u;

TEST_F(GaugeTest, TakesTheValueAsARealAndShowsItAtOnce) {
    const std::pair<TData, double> cases[] = {
        {TData::integer(61), 61.0}, {TData::string("7.5"), 7.5}, {TData::real(2.25), 2.25}, {TData(), 0.0}};
    for (const auto& [sent, expected] : cases) {
        const int shownBefore = box().shown;
        send(gauge->doValue(), sent);
        EXPECT_EQ(gauge->value(), expected);
        EXPECT_EQ(box().shown, shownBefore + 1);
        EXPECT_EQ(box().last.pixels, gauge->picture().pixels);
    }
}

TEST_F(GaugeTest, DrawsTheNeedleTowardsTheValueUnderTheHub) {
    EXPECT_EQ(box().shown, 1);  // the dial is shown at 0 when created
    const Image face = gauge->staticPicture();
    ASSERT_EQ(face.width, 240);
    ASSERT_EQ(face.height, 240);
    for (double v : {0.0, 1.0, 30.0, 60.0, 61.0, 120.0}) {
        send(gauge->doValue(), TData::real(v));
        EXPECT_EQ(pixel(80, v), kBlack) << v;
        EXPECT_EQ(pixel(80, v + 10), kWhite) << v;
        EXPECT_EQ(pixel(15, v), kSkyBlue) << v;  // the hub covers the needle's root
        EXPECT_EQ(pixel(30, v + 45), kBlack) << v;  // its ring
    }
    EXPECT_EQ(gauge->staticPicture().pixels, face.pixels);  // needle and hub go over a copy
    EXPECT_EQ(face.at(120, 40), kWhite);  // where the needle stood at 60, the face has none

    // Past the end of the scale the needle rests at its end.
    const Image at120 = gauge->picture();
    send(gauge->doValue(), TData::integer(130));
    EXPECT_EQ(gauge->picture().pixels, at120.pixels);
}

// The picture is made of the averaged-down face and the blocks around needle
// and hub drawn anew: it is the very picture of the whole drawing averaged
// down in one go, when the dial is made, for every value and at a new size.
TEST_F(GaugeTest, ShowsThePictureOfTheWholeDrawing) {
    auto whole = [&](double v) {
        const platform::Rect rect = gauge->control()->rect();
        return test::wholeDial(fake, gauge->dialSettings(), gauge->settings().font, rect.width, rect.height, v).pixels;
    };
    EXPECT_EQ(gauge->picture().pixels, whole(0));
    for (double v : {1.0, 6.0, 26.25, 59.0, 60.0, 61.0, 93.75, 119.0, 120.0, 121.0, -3.0}) {
        send(gauge->doValue(), TData::real(v));
        EXPECT_EQ(gauge->picture().pixels, whole(v)) << v;
        // Only whole blocks around needle and hub are drawn anew, under a third
        // of the drawing.
        const platform::Rect area = gauge->needleArea();
        EXPECT_EQ(area.left % 4 + area.top % 4 + area.width % 4 + area.height % 4, 0) << v;
        EXPECT_LE(area.width * area.height, 960 * 960 * 3 / 10) << v;
    }
    send(gauge->doWidth(), TData::integer(200));
    EXPECT_EQ(gauge->staticPicture().width, 200);
    EXPECT_EQ(gauge->picture().pixels, whole(-3));
    send(gauge->doValue(), TData::integer(61));
    EXPECT_EQ(gauge->picture().pixels, whole(61));
}

TEST_F(GaugeTest, DrawsTheZonesOnTheScaleCircle) {
    EXPECT_EQ(pixel(117, 31), kRed);
    EXPECT_EQ(pixel(117, 81), kSkyBlue);
    EXPECT_EQ(pixel(117, 111), kNavy);
    EXPECT_EQ(pixel(117, -5), kWhite);  // the gap at the bottom
    // A tick is one pixel wide: the pixel holding its centre line is mostly covered.
    auto dark = [](std::uint32_t p) { return (p & 0xFF) < 0x80; };
    EXPECT_TRUE(dark(pixel(112, 80)));  // a minor tick
    EXPECT_EQ(pixel(112, 81), kWhite);
    EXPECT_TRUE(dark(pixel(104, 90)));  // a labelled tick reaches further in
    EXPECT_EQ(pixel(104, 88), kWhite);
}

}  // namespace
}  // namespace kv
