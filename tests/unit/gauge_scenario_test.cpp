// The dial's climb at the end of a test and the verdict that follows, on the
// virtual clock: steps, tones, the number on the dial, the box and the retry
// button, from the user's answers on.

#include <gtest/gtest.h>

#include "core/wiring.h"
#include "elements/analog_gauge.h"
#include "elements/button.h"
#include "elements/counter.h"
#include "elements/if_else.h"
#include "elements/timer.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

constexpr std::int64_t kStep = 200;

std::string lowVerdict(int n) { return "Ваш IQ=" + std::to_string(n) + "! Ищите другую работу!"; }
std::string middleVerdict(int n) { return "Ваш IQ=" + std::to_string(n) + "! Нужно больше заниматься."; }
std::string highVerdict(int n) {
    return "Ваш IQ=" + std::to_string(n) + " Это не плохой результат! Приходи к нам работать!";
}

class GaugeScenarioTest : public test::SchemeTest {
protected:
    void SetUp() override {
        fake.addFile("t.ini", test::numberedTest(60));
        startProgram();
        chooseTest("t");
    }

    // Answers the question on display, rightly or wrongly, with the button
    // beside a label that shows (or does not show) the stored right answer.
    void give(bool right) {
        const std::string correct = test::utf8(scheme->CorrectAnswer->value().toString());
        for (int n = 1; n <= 4; ++n)
            if ((answer(n) == correct) == right) {
                ASSERT_TRUE(clickAnswer(n));
                return;
            }
        FAIL() << "no label fits; the right answer is " << correct;
    }
    // A whole test of 24 answers, the first `right` of them right, one a second.
    void takeTest(int right) {
        for (int i = 0; i < 24; ++i) {
            give(i < right);
            fake.advance(1000);
        }
    }
    // Long enough for the longest climb (120 steps) and the clock's last tick.
    void waitForVerdict() { fake.advance(121 * kStep + 1000); }
    void retry() {
        ASSERT_TRUE(button(scheme->RetryButton).click());
        fake.runPending();
    }

    double dial() const { return scheme->IqGauge->value(); }
    std::vector<int> pitches(std::size_t from = 0) const {
        std::vector<int> out;
        for (std::size_t i = from; i < fake.tones.size(); ++i) out.push_back(fake.tones[i].hz);
        return out;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : fake.boxes) out.push_back(test::utf8(b.text));
        return out;
    }
};

// p steps sound 110, 160, ... 60 + 50p Hz.
std::vector<int> rising(int steps) {
    std::vector<int> out;
    for (int p = 1; p <= steps; ++p) out.push_back(60 + 50 * p);
    return out;
}

TEST_F(GaugeScenarioTest, TheDialClimbsToTheScorePlusOneWithARisingToneAndOneVerdict) {
    struct Case {
        int right;
        int result;
        std::string verdict;
    };
    const Case cases[] = {
        {0, 1, lowVerdict(1)},
        {1, 6, lowVerdict(6)},
        {12, 61, middleVerdict(61)},
        {24, 120, highVerdict(120)},  // 24 x 5 + 1 would be 121: held at the end of the scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        fake.tones.clear();
        fake.boxes.clear();
        takeTest(c.right);
        waitForVerdict();

        EXPECT_EQ(dial(), c.result);
        EXPECT_EQ(scheme->GaugeCounter->value(), c.result);
        EXPECT_EQ(pitches(), rising(c.result));
        for (std::size_t i = 0; i < fake.tones.size(); ++i) {
            EXPECT_EQ(fake.tones[i].ms, 25);
            if (i > 0) {
                EXPECT_EQ(fake.tones[i].time - fake.tones[i - 1].time, kStep);
            }
        }
        ASSERT_EQ(fake.boxes.size(), 1u);
        const auto& box = fake.boxes[0];
        EXPECT_EQ(test::utf8(box.text), c.verdict);
        EXPECT_EQ(test::utf8(box.caption), "Результаты исследования");
        EXPECT_EQ(box.buttons, 0);
        EXPECT_EQ(box.icon, platform::BoxIcon::Information);
        EXPECT_EQ(box.owner, &mainWindow());
        EXPECT_EQ(box.time, fake.tones.back().time + 25);  // right after the last tone
        EXPECT_FALSE(scheme->GaugeTimer->running());

        // "Try again" puts the needle back to 0, without a tone.
        retry();
        EXPECT_EQ(dial(), 0);
        EXPECT_EQ(fake.tones.size(), static_cast<std::size_t>(c.result));
    }
}

TEST_F(GaugeScenarioTest, NothingMovesOrSoundsBeforeTheFirstTestEnds) {
    EXPECT_EQ(dial(), 0);
    for (int i = 0; i < 23; ++i) {
        give(true);
        fake.advance(1000);
    }
    EXPECT_EQ(scheme->GaugeTimer->autoStop(), 116);  // the target follows the score
    EXPECT_FALSE(scheme->GaugeTimer->running());
    EXPECT_TRUE(fake.tones.empty());
    EXPECT_EQ(dial(), 0);
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(GaugeScenarioTest, ATestWithoutARightAnswerAfterOneWithRightAnswersStopsAt1) {
    takeTest(3);
    waitForVerdict();
    ASSERT_EQ(dial(), 16);
    retry();
    const std::size_t before = fake.tones.size();

    takeTest(0);
    waitForVerdict();
    EXPECT_EQ(dial(), 1);
    EXPECT_EQ(pitches(before), rising(1));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{lowVerdict(16), lowVerdict(1)}));
}

TEST_F(GaugeScenarioTest, AnEndRunningAgainDuringTheClimbStartsItOverAndGivesOneVerdict) {
    // The 24th answer comes in the last half second of the clock: the tick
    // that follows it is the 480th and ends the test a second time, 250 ms
    // into the climb (after its first step at 200 ms).
    const std::int64_t start = fake.now();
    give(true);
    for (int k = 1; k < 23; ++k) {
        fake.advance(start + k * 1000 - fake.now());
        give(false);
    }
    fake.advance(start + 480 * 500 - 250 - fake.now());
    give(false);
    const std::int64_t end = fake.now();
    ASSERT_EQ(scheme->GaugeTimer->autoStop(), 6);

    waitForVerdict();
    std::vector<int> expected{110};  // the first step, then the climb anew
    for (int hz : rising(6)) expected.push_back(hz);
    EXPECT_EQ(pitches(), expected);
    // The timer kept its rhythm: the steps stay 200 ms apart.
    for (std::size_t i = 0; i < fake.tones.size(); ++i) EXPECT_EQ(fake.tones[i].time, end + kStep * (i + 1));
    EXPECT_EQ(dial(), 6);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{lowVerdict(6)}));
}

TEST_F(GaugeScenarioTest, TheRetryButtonStaysDisabledUntilTheVerdictIsClosed) {
    bool enabledWhileOpen = true;
    std::size_t tonesWhileOpen = 0;
    fake.onBox = [&](const platform::fake::BoxRecord&) {
        enabledWhileOpen = button(scheme->RetryButton).isEnabled();
        tonesWhileOpen = fake.tones.size();
        fake.advance(10000);  // the user reads for ten seconds; the loop runs
        tonesWhileOpen = fake.tones.size() - tonesWhileOpen;
        EXPECT_FALSE(button(scheme->RetryButton).isEnabled());
        EXPECT_FALSE(button(scheme->RetryButton).click());
        return 1;
    };
    takeTest(1);
    EXPECT_FALSE(button(scheme->RetryButton).isEnabled());
    waitForVerdict();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_FALSE(enabledWhileOpen);
    EXPECT_EQ(tonesWhileOpen, 0u);  // the climb is over while the box is open
    EXPECT_TRUE(button(scheme->RetryButton).isEnabled());
}

// The two checks and the three patterns, for numbers the climb never gives.
TEST_F(GaugeScenarioTest, VerdictThresholdsAreNumeric) {
    test::Probe number;
    scheme->GaugeValueTap->Data.connect(number.Value());
    const std::pair<int, std::string> cases[] = {
        {0, lowVerdict(0)},          {60, lowVerdict(60)},         {61, middleVerdict(61)},
        {100, middleVerdict(100)},   {101, highVerdict(101)},      {120, highVerdict(120)},
    };
    for (const auto& [n, verdict] : cases) {
        number.answerWith = TData::integer(n);
        fake.boxes.clear();
        Output o;
        o.connect(scheme->VerdictLowCheck->doCompare());
        deliverEvent([&] { fire(o, TData()); });
        EXPECT_EQ(boxTexts(), std::vector<std::string>{verdict}) << n;
    }
}

}  // namespace
}  // namespace kv
