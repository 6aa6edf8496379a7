// Closing the main window at the worst moments: during the reveal, during
// the closing sweep, with a verdict box open, during the dial's climb, and
// with both information windows open. Each ends cleanly: the dispatcher off
// for good, the loop told to end, nothing that fires, sounds or paints
// afterwards, and nothing touched once the scheme is released, not even by
// a choice still queued (the sanitizer build checks the last).

#include <gtest/gtest.h>

#include <functional>

#include "core/dispatcher.h"
#include "core/wiring.h"
#include "elements/analog_gauge.h"
#include "elements/button.h"
#include "elements/counter.h"
#include "elements/main_form.h"
#include "elements/timer.h"
#include "elements/window_animation.h"
#include "support/scheme_fixture.h"

namespace kv::test {
namespace {

using platform::fake::FakeRegion;
using platform::fake::FakeWindow;

class CloseTest : public SchemeTest {
protected:
    void SetUp() override { fake.addFile("gas.ini", numberedTest(30)); }

    FakeWindow& window(std::size_t i) { return *fake.windows.at(i); }

    // Every answer, the first `right` of them right: the test ends at the question limit.
    void takeTest(int right) {
        for (int i = 0; i < 24; ++i) {
            const std::string correct = utf8(scheme->CorrectAnswer->value().toString());
            for (int n = 1; n <= 4; ++n)
                if ((answer(n) == correct) == (i < right)) {
                    ASSERT_TRUE(clickAnswer(n));
                    break;
                }
            fake.advance(100);
        }
    }

    // What anyone could see or hear of the scheme.
    std::string trace() {
        std::string out = std::to_string(fake.tones.size()) + " tones, " + std::to_string(fake.boxes.size()) +
                          " boxes, " + std::to_string(fake.shellOpens.size()) + " opens, " +
                          std::to_string(mainWindow().shapeChanges) + " shapes;";
        for (std::size_t i = 0; i < mainWindow().childCount(); ++i) {
            const platform::Control* c = mainWindow().child(i);
            out += c->isEnabled() ? " on" : " off";
            if (const auto* l = dynamic_cast<const platform::fake::FakeLabel*>(c))
                out += std::to_string(l->setTextCount);
            if (const auto* p = dynamic_cast<const platform::fake::FakePaintBox*>(c))
                out += "/" + std::to_string(p->shown);
        }
        for (const FakeWindow* w : fake.windows) out += w->isVisible() ? " shown" : " hidden";
        return out;
    }

    // The program has ended cleanly, stays dead to every input and clock
    // tick, and lets go of its scheme without anything reaching it after.
    void expectCleanEnd() {
        EXPECT_EQ(dispatcher().state(), Dispatcher::State::Closed);
        EXPECT_TRUE(fake.quitRequested);
        EXPECT_TRUE(mainWindow().closed);
        for (const FakeWindow* w : fake.windows) EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(scheme->ShowAnimation->busy());
        EXPECT_FALSE(scheme->CloseAnimation->busy());

        const std::string before = trace();
        for (THIButton* b : {scheme->AnswerButton1, scheme->AnswerButton2, scheme->AnswerButton3, scheme->AnswerButton4,
                             scheme->RetryButton})
            button(b).click();
        mainWindow().chooseMenu(0);
        mainWindow().chooseMenu(1);
        mainWindow().requestClose();
        fake.advance(60000);
        EXPECT_EQ(trace(), before);

        // A choice made at the last moment is still queued when the scheme goes.
        if (combo().count() > 0) combo().select(0);
        scheme.reset();
        fake.runPending();
        fake.advance(1000);
    }
};

TEST_F(CloseTest, DuringTheRevealTheSweepStopsAndTheWindowNeverShowsWhole) {
    int frames = 0;
    int framesAfterClose = 0;
    fake.onShape = [&](const FakeWindow& w, const FakeRegion* r) {
        if (&w != fake.mainWindow() || !r) return;
        if (w.closed) ++framesAfterClose;
        if (++frames == 40) fake.post([this] { mainWindow().requestClose(); });
    };
    startProgram();
    EXPECT_EQ(framesAfterClose, 0);
    EXPECT_EQ(frames, 40 + 180);  // 40 of the reveal, then the whole closing sweep
    expectCleanEnd();
}

TEST_F(CloseTest, ASecondRequestDuringTheClosingSweepEndsTheProgramOnce) {
    startProgram();
    int frames = 0;
    fake.onShape = [&](const FakeWindow& w, const FakeRegion* r) {
        if (&w != &mainWindow() || !r) return;
        if (++frames == 90) fake.post([this] { mainWindow().requestClose(); });
    };
    mainWindow().requestClose();
    EXPECT_EQ(frames, 90);
    expectCleanEnd();
}

TEST_F(CloseTest, WithTheVerdictBoxOpenTheRetryButtonStaysDisabled) {
    startProgram();
    chooseTest("gas");
    int boxes = 0;
    bool sweptInsideTheBox = false;
    fake.onBox = [&](const platform::fake::BoxRecord&) {
        ++boxes;
        const int shapes = mainWindow().shapeChanges;
        mainWindow().requestClose();
        sweptInsideTheBox = mainWindow().shapeChanges > shapes;
        fake.advance(5000);  // the box is still open for a while
        return 1;
    };
    takeTest(3);
    fake.advance(30000);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(sweptInsideTheBox);
    EXPECT_FALSE(scheme->RetryButton->control()->isEnabled());
    expectCleanEnd();
}

TEST_F(CloseTest, DuringAClimbTheDialStopsWhereTheSweepLeftIt) {
    startProgram();
    chooseTest("gas");
    takeTest(24);
    fake.advance(2000);
    ASSERT_TRUE(scheme->GaugeTimer->running());
    mainWindow().requestClose();
    // Ticks still arrive between the sweep's frames; none after it.
    const std::int32_t shown = scheme->GaugeCounter->value();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 120);
    EXPECT_EQ(scheme->IqGauge->value(), shown);
    EXPECT_TRUE(fake.boxes.empty());
    expectCleanEnd();
}

TEST_F(CloseTest, WithBothInformationWindowsOpenTheyHideBeforeTheSweep) {
    startProgram();
    mainWindow().chooseMenu(0);
    mainWindow().chooseMenu(1);
    ASSERT_EQ(fake.windows.size(), 3u);
    ASSERT_TRUE(window(1).isVisible() && window(2).isVisible());
    bool infoShownDuringSweep = false;
    fake.onShape = [&](const FakeWindow& w, const FakeRegion* r) {
        if (&w == &mainWindow() && r) infoShownDuringSweep |= window(1).isVisible() || window(2).isVisible();
    };
    mainWindow().requestClose();
    EXPECT_FALSE(infoShownDuringSweep);
    expectCleanEnd();
}

}  // namespace
}  // namespace kv::test
