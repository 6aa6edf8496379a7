// The clock of a test, its end and the restart, on the virtual clock: the
// whole time line from the first answer to the bar vanishing, the state of
// the controls in each phase, and the hint chain that never comes alive.

#include <gtest/gtest.h>

#include <ostream>

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/button.h"
#include "elements/chanel_to_index.h"
#include "elements/counter.h"
#include "elements/gprogress_bar.h"
#include "elements/if_else.h"
#include "elements/label.h"
#include "elements/timer.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

constexpr std::int64_t kTick = 500;
constexpr std::int64_t kLimit = 480 * kTick;  // the 480th tick after the clock starts

// What the user sees of a phase: answer buttons, test list, retry button, and
// whether the clock runs.
struct Phase {
    bool answers;
    bool testList;
    bool retry;
    bool clock;
    bool operator==(const Phase&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Phase& p) {
    return os << "{answers " << p.answers << ", list " << p.testList << ", retry " << p.retry << ", clock " << p.clock
              << "}";
}

// Rows of the state table.
constexpr Phase kAfterStart{true, true, false, false};
constexpr Phase kRunning{true, false, false, true};
constexpr Phase kEndedByQuestions{false, false, false, true};  // stops after one more tick
constexpr Phase kEndedByTime{false, true, false, true};        // when answers came after the first
constexpr Phase kVerdictClosedAfterQuestions{false, false, true, false};
constexpr Phase kRestarted{true, true, false, true};

class TimeLimitTest : public test::SchemeTest {
protected:
    void SetUp() override {
        fake.addFile("t.ini", test::numberedTest(60));
        startProgram();
        chooseTest("t");
        // TestEndHub's last output is free: it counts the ends.
        scheme->TestEndHub->onEvent(7).connect(ends.in());
    }

    Phase phase() {
        THIButton* buttons[] = {scheme->AnswerButton1, scheme->AnswerButton2, scheme->AnswerButton3,
                                scheme->AnswerButton4};
        const bool first = button(buttons[0]).isEnabled();
        for (THIButton* b : buttons) EXPECT_EQ(button(b).isEnabled(), first) << "answer buttons disagree";
        return {first, combo().isEnabled(), button(scheme->RetryButton).isEnabled(), scheme->TestTimer->running()};
    }

    // Virtual time since the clock started (the first answer, or the restart).
    std::int64_t sinceStart() const { return fake.now() - start; }
    void advanceTo(std::int64_t t) { fake.advance(start + t - fake.now()); }
    void answerAt(std::int64_t t) {
        advanceTo(t);
        ASSERT_TRUE(clickAnswer(1));
    }
    void firstAnswer() {
        start = fake.now();
        ASSERT_TRUE(clickAnswer(1));
    }
    // Closing a verdict box enables the retry button.
    void verdictClosed() {
        Output o;
        o.connect(scheme->RetryButtonGate->doChannel(2));
        deliverEvent([&] { fire(o, TData::integer(1)); });
    }
    void retry() {
        start = fake.now();
        ASSERT_TRUE(button(scheme->RetryButton).click());
        fake.runPending();
    }

    int ticks() const { return scheme->TickCounter->value(); }
    platform::fake::FakePaintBox& bar() { return dynamic_cast<platform::fake::FakePaintBox&>(*scheme->TimeBar->control()); }
    int barWidth() { return scheme->TimeBar->control()->rect().width; }
    // Columns of the shown picture's top row in the bar's start colour.
    int barFilled() {
        const platform::Image& img = bar().last;
        int n = 0;
        for (int x = 0; x < img.width; ++x) n += img.at(x, 0) == platform::toArgb(0x00008000);
        return n;
    }
    std::size_t endCount() const { return ends.hits.size(); }

    test::Probe ends{"ends"};
    std::int64_t start = 0;
};

TEST_F(TimeLimitTest, TheClockDoesNotRunBeforeTheFirstAnswer) {
    EXPECT_EQ(phase(), kAfterStart);
    const int shown = bar().shown;
    fake.advance(3600 * 1000);
    EXPECT_EQ(phase(), kAfterStart);
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(bar().shown, shown);
    // An empty pale green bar, 720 pixels wide, over the time caption.
    EXPECT_EQ(scheme->TimeBar->control()->rect(), (platform::Rect{5, 140, 720, 20}));
    EXPECT_EQ(bar().last.at(0, 0), platform::toArgb(0x00C0DCC0));
    EXPECT_EQ(barFilled(), 0);
}

TEST_F(TimeLimitTest, AFirstAnswerAloneEndsTheTestAtThe480thTickWithTheBarFull) {
    firstAnswer();
    EXPECT_EQ(phase(), kRunning);
    advanceTo(kTick - 1);
    EXPECT_EQ(ticks(), 0);
    advanceTo(kTick);
    EXPECT_EQ(ticks(), 1);
    EXPECT_EQ(barWidth(), 1);

    // Nobody touches the program (reading the help, say): time alone ends the test.
    for (std::int64_t minute = 1; minute <= 3; ++minute) advanceTo(minute * 60000);
    advanceTo(kLimit - 1);
    EXPECT_EQ(ticks(), 479);
    EXPECT_EQ(barWidth(), 715);
    EXPECT_EQ(endCount(), 0u);

    advanceTo(kLimit);
    EXPECT_EQ(endCount(), 1u);
    // The tick that reached the limit was the clock's last: it stopped in it.
    EXPECT_EQ(phase(), (Phase{false, true, false, false}));
    EXPECT_EQ(barWidth(), 716);
    EXPECT_EQ(bar().last.width, 716);
    EXPECT_EQ(barFilled(), 716);

    advanceTo(kLimit + 60000);
    EXPECT_EQ(endCount(), 1u);
    EXPECT_EQ(ticks(), 480);
    EXPECT_EQ(barWidth(), 716);
    EXPECT_FALSE(scheme->TestTimer->running());
}

TEST_F(TimeLimitTest, SeveralAnswersThenTheTimeRunsOutAndTheBarVanishesHalfASecondLater) {
    firstAnswer();
    for (std::int64_t t : {10000, 20500, 100250}) answerAt(t);
    EXPECT_EQ(phase(), kRunning);
    // An answer does not shift the ticks: the one after 100.25 s comes at 100.5 s.
    advanceTo(100499);
    EXPECT_EQ(ticks(), 200);
    advanceTo(100500);
    EXPECT_EQ(ticks(), 201);

    advanceTo(kLimit - 1);
    EXPECT_EQ(endCount(), 0u);
    advanceTo(kLimit);
    EXPECT_EQ(endCount(), 1u);
    EXPECT_EQ(phase(), kEndedByTime);
    EXPECT_EQ(barWidth(), 716);
    EXPECT_EQ(barFilled(), 716);

    advanceTo(kLimit + kTick - 1);
    EXPECT_EQ(barWidth(), 716);
    advanceTo(kLimit + kTick);
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(barWidth(), 0);
    EXPECT_EQ(scheme->TimeBar->position(), 0);
    EXPECT_EQ(bar().last.width, 0);
    EXPECT_FALSE(scheme->TestTimer->running());
    EXPECT_EQ(endCount(), 1u);
    EXPECT_TRUE(combo().isEnabled());
}

TEST_F(TimeLimitTest, TheQuestionLimitEndsAtThe24thAnswerAndLeavesTheTestListDisabled) {
    firstAnswer();
    for (int k = 1; k < 23; ++k) answerAt(k * 1000);
    EXPECT_EQ(endCount(), 0u);
    answerAt(23000);  // the 24th answer
    EXPECT_EQ(endCount(), 1u);
    EXPECT_EQ(scheme->QuestionCounter->value(), 25);
    EXPECT_EQ(phase(), kEndedByQuestions);
    EXPECT_EQ(ticks(), 46);
    EXPECT_FALSE(clickAnswer(2));

    // One more tick, then the clock stops.
    advanceTo(23500);
    EXPECT_EQ(ticks(), 47);
    EXPECT_EQ(barWidth(), 70);
    EXPECT_FALSE(scheme->TestTimer->running());
    advanceTo(60000);
    EXPECT_EQ(ticks(), 47);
    EXPECT_EQ(endCount(), 1u);
    EXPECT_FALSE(combo().isEnabled());
}

TEST_F(TimeLimitTest, TheEndRunsTwiceWhenTheExtraTickAfterThe24thAnswerIsThe480th) {
    firstAnswer();
    for (int k = 1; k < 23; ++k) answerAt(k * 1000);
    answerAt(kLimit - kTick / 2);  // the 24th answer, in the last half second
    EXPECT_EQ(endCount(), 1u);
    EXPECT_FALSE(combo().isEnabled());

    advanceTo(kLimit);
    EXPECT_EQ(endCount(), 2u);
    EXPECT_EQ(ticks(), 480);
    // This time the test list stays enabled, and the clock stopped in that tick.
    // The retry button is enabled only if the dial's first climb (one step per
    // right answer and 200 ms) ended before this tick and its verdict was closed.
    EXPECT_EQ(phase(), (Phase{false, true, !fake.boxes.empty(), false}));
    EXPECT_EQ(barFilled(), 716);
    advanceTo(kLimit + 10000);
    EXPECT_EQ(endCount(), 2u);
    EXPECT_EQ(barWidth(), 716);
}

TEST_F(TimeLimitTest, ARestartRunsTheClockFromThePressWithoutAnswers) {
    firstAnswer();
    for (int k = 1; k < 24; ++k) answerAt(k * 1000);
    advanceTo(30000);
    ASSERT_EQ(endCount(), 1u);
    verdictClosed();
    EXPECT_EQ(phase(), kVerdictClosedAfterQuestions);
    const int widthBefore = barWidth();
    const int shownBefore = bar().shown;

    retry();
    EXPECT_EQ(phase(), kRestarted);
    EXPECT_FALSE(button(scheme->RetryButton).click()) << "the first press disables it";
    EXPECT_EQ(scheme->QuestionCounter->value(), 1);
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(scheme->TestTimer->autoStop(), 0);
    // The bar keeps its look until the first tick, half a second after the press.
    EXPECT_EQ(barWidth(), widthBefore);
    EXPECT_EQ(bar().shown, shownBefore);
    advanceTo(kTick - 1);
    EXPECT_EQ(barWidth(), widthBefore);
    advanceTo(kTick);
    EXPECT_EQ(barWidth(), 1);
    EXPECT_EQ(ticks(), 1);

    advanceTo(kLimit - 1);
    EXPECT_EQ(endCount(), 1u);
    EXPECT_TRUE(scheme->TestTimer->running());
    advanceTo(kLimit);
    EXPECT_EQ(endCount(), 2u);
    EXPECT_EQ(phase(), kEndedByTime);
    advanceTo(kLimit + kTick);
    EXPECT_EQ(barWidth(), 0);
    EXPECT_FALSE(scheme->TestTimer->running());
}

TEST_F(TimeLimitTest, ARestartedTestTakes24AnswersAgainAndAnswersNeverStopItsClock) {
    firstAnswer();
    for (int k = 1; k < 24; ++k) answerAt(k * 1000);
    advanceTo(30000);
    verdictClosed();
    retry();
    for (int k = 0; k < 23; ++k) answerAt(1000 + k * 1000);
    EXPECT_EQ(phase(), kRunning);
    EXPECT_EQ(endCount(), 1u);
    EXPECT_EQ(scheme->TestTimer->remaining(), 0);  // set by the answer; the next tick takes it to -1
    advanceTo(24000);
    EXPECT_EQ(scheme->TestTimer->remaining(), -1);
    EXPECT_TRUE(scheme->TestTimer->running());
    answerAt(24250);
    EXPECT_EQ(endCount(), 2u);
    EXPECT_EQ(phase(), kEndedByQuestions);
    advanceTo(24500);
    EXPECT_FALSE(scheme->TestTimer->running());
    EXPECT_EQ(ticks(), 49);
}

TEST_F(TimeLimitTest, TicksArrivingWhileATickIsStillHandledAreDroppedAndTheTestLastsLonger) {
    // The tick's chain opens a box on the 10th tick and keeps it open for
    // 1.2 s: the clock's ticks due at 5.5 s and 6 s arrive inside it.
    test::Probe notYet("notYet");
    scheme->TimeLimitCheck->onFalse.connect(notYet.in());
    fake.onBox = [&](const platform::fake::BoxRecord&) {
        fake.advance(1200);
        return 1;
    };
    notYet.onHit = [&](TData&) {
        if (ticks() == 10) fake.messageBox(nullptr, "", "", 0, platform::BoxIcon::None, 0);
    };
    firstAnswer();
    advanceTo(6499);
    EXPECT_EQ(ticks(), 10);
    advanceTo(6500);
    EXPECT_EQ(ticks(), 11);

    advanceTo(kLimit);
    EXPECT_EQ(endCount(), 0u);
    advanceTo(kLimit + 2 * kTick);
    EXPECT_EQ(endCount(), 1u);
}

TEST_F(TimeLimitTest, TheHintButtonIsGreyedAndTheHintLabelStaysEmpty) {
    EXPECT_TRUE(button(scheme->HintButton).isVisible());
    EXPECT_FALSE(button(scheme->HintButton).click());
    firstAnswer();
    for (int k = 1; k < 24; ++k) answerAt(k * 1000);
    verdictClosed();
    retry();
    answerAt(1000);
    EXPECT_FALSE(button(scheme->HintButton).isEnabled());
    EXPECT_EQ(label(scheme->HintLabel).text(), "");
    EXPECT_EQ(label(scheme->HintLabel).setTextCount, 0);
    EXPECT_EQ(scheme->HintMode->value(), TData::integer(1));
}

TEST_F(TimeLimitTest, WereTheHintButtonUsableEachAnswerWouldShowTheStoredRightAnswer) {
    button(scheme->HintButton).setEnabled(true);
    ASSERT_TRUE(button(scheme->HintButton).click());
    fake.runPending();
    EXPECT_EQ(scheme->HintMode->value(), TData::string("0"));
    EXPECT_EQ(label(scheme->HintLabel).text(), "") << "nothing shows until the next answer";
    firstAnswer();
    // The right answer of the question drawn for the next answer.
    EXPECT_EQ(label(scheme->HintLabel).text(), scheme->CorrectAnswer->value().toString());
    EXPECT_NE(label(scheme->HintLabel).text(), "");
}

}  // namespace
}  // namespace kv
