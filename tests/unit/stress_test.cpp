// A long seeded run of random user actions and clock steps on the whole
// scheme, with the program's invariants checked after every action.
//
// KVARNET_STRESS_SEED replays a run (a failure prints its seed);
// KVARNET_STRESS_ACTIONS sets how many actions it takes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <sstream>

#include "core/dispatcher.h"
#include "core/hub.h"
#include "elements/analog_gauge.h"
#include "elements/bit_btn.h"
#include "elements/button.h"
#include "elements/combo_box.h"
#include "elements/counter.h"
#include "elements/main_form.h"
#include "elements/random.h"
#include "elements/timer.h"
#include "elements/window_animation.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv::test {
namespace {

using platform::fake::FakeServices;
using platform::fake::FakeWindow;

#if defined(__SANITIZE_ADDRESS__)
#define KV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_SANITIZED 1
#endif
#endif
#ifdef KV_SANITIZED
constexpr long kDefaultActions = 20000;  // the sanitizers slow every step down several times
#else
constexpr long kDefaultActions = 100000;
#endif
constexpr std::uint64_t kDefaultSeed = 20261213;

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 0);
}

// splitmix64: the same numbers on every platform and library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percentTimesTen) { return below(1000) < percentTimesTen; }

private:
    std::uint64_t state_;
};

const std::string kVerdictCaption = cp("Результаты исследования");

// Bytes that are no text at all, the same on every run.
std::string binaryBytes(std::size_t n) {
    Rng r(7);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(r.next());
    return out;
}

class StressRun {
public:
    StressRun(std::uint64_t seed, long actions) : seed_(seed), actions_(actions), rng_(seed) {
        fake.addFile("three.ini", numberedTest(3));
        fake.addFile("empty.ini", "");
        fake.addFile("thirty.ini", numberedTest(30));
        fake.addFile("short.ini", testFile({"H", "Q=q", "A=a", "B=b", "C=c"}));
        fake.addFile(cp("Газ.ini"), testFile({"[1]", "Q=Давление?", "A=Низкое", "B=Среднее", "C=Высокое", "D=="}));
        fake.addFile("binary.ini", binaryBytes(3000));
        fake.addFolder("folder.ini");
        fake.entries.push_back({"pipe.ini", false, false, true, {}});
        fake.entries.push_back({"locked.ini", false, true, false, numberedTest(2)});
        fake.addFile(".ini", numberedTest(2));  // never listed, but what every load without a choice finds
        fake.onBox = [this](const platform::fake::BoxRecord& box) { return onBox(box); };
        fake.onShape = [this](const FakeWindow& w, const platform::fake::FakeRegion* r) { onShape(w, r); };
    }

    // Runs every action; false at the first broken invariant (see failure()).
    bool run() {
        build();
        for (action_ = 0; action_ < actions_; ++action_) {
            topLevelAction();
            if (failure_.empty()) check();
            if (failure_.empty() && (fake.quitRequested || !scheme_->dispatcher().on())) afterClose();
            if (!failure_.empty()) break;
        }
        release();
        return failure_.empty();
    }

    std::string failure() const {
        std::ostringstream out;
        out << failure_ << "\n  at action " << action_ << " of seed " << seed_
            << " (replay: KVARNET_STRESS_SEED=" << seed_ << " KVARNET_STRESS_ACTIONS=" << action_ + 1
            << ")\n  last actions:";
        for (const auto& a : log_) out << "\n    " << a;
        return out.str();
    }

    struct Totals {
        long schemes = 0, closes = 0, ends = 0, restartedClimbs = 0, verdicts = 0, retries = 0, answers = 0,
             ticksAdvancedMs = 0;
        // Close requests by what was going on.
        long closeInReveal = 0, closeInSweep = 0, closeInBox = 0, closeInClimb = 0, closeInfoOpen = 0;
    } totals;

    FakeServices fake;

private:
    // --- the scheme's life --------------------------------------------------------------
    void build() {
        THIRandom::setState(THIRandom::kInitialState);
        scheme_ = std::make_unique<MainWindowScheme>(fake);
        ++totals.schemes;
        // The dial is drawn at a few pixels here: drawing it whole at every
        // step of every climb would take most of the run's time, and its
        // drawing has tests of its own.
        platform::Rect dial = scheme_->IqGauge->control()->rect();
        dial.width = dial.height = 8;
        scheme_->IqGauge->control()->setRect(dial);
        ends_ = std::make_unique<Probe>("ends");
        retries_ = std::make_unique<Probe>("retries");
        renewals_ = std::make_unique<Probe>("renewals");
        scores_ = std::make_unique<Probe>("scores");
        // Outputs the scheme leaves empty: probes there see every end, retry,
        // renewal of the test list and change of the score.
        attach(scheme_->TestEndHub->onEvent(7), *ends_);
        attach(scheme_->RetryHub->onEvent(8), *retries_);
        attach(scheme_->TestComboEnableHub->onEvent(1), *renewals_);
        attach(scheme_->ScoreHub->onEvent(2), *scores_);
        ends_->onHit = [this](TData&) { onEnd(); };
        retries_->onHit = [this](TData&) { verdictClosedSinceRetry_ = false; };
        climbActive_ = false;
        verdictClosedSinceRetry_ = false;
        lastEndMs_ = -1000000;
        fake.quitRequested = false;
        log("build");
        scheme_->start();  // the reveal; actions may run between its frames
        fake.runPending();
    }

    void attach(Output& output, Probe& probe) {
        if (!output.empty()) fail("a probe's output is linked already");
        output.connect(probe.in());
    }

    void release() {
        scheme_.reset();
        // Whatever the window system still had queued for the released
        // scheme must not reach it.
        fake.runPending();
        fake.advance(1000);
        fake.boxes.clear();
        fake.tones.clear();
        fake.shellOpens.clear();
    }

    // After a close request: the dispatcher is off for good, the window
    // closed and the loop told to end. More input reaches a dead scheme;
    // nothing may fire, sound, open or change on screen.
    void afterClose() {
        ++totals.closes;
        if (!fake.quitRequested) return fail("closed without a quit request");
        if (scheme_->dispatcher().state() != Dispatcher::State::Closed) return fail("the dispatcher is still on");
        if (scheme_->MainForm->window().isVisible()) return fail("the main window is still visible");
        if (!dynamic_cast<FakeWindow&>(scheme_->MainForm->window()).closed)
            return fail("the main window is not closed");
        if (scheme_->CloseAnimation->busy()) return fail("the closing sweep is still busy");
        const Snapshot before = snapshot();
        for (int i = 0; i < 20 && failure_.empty(); ++i) userAction(0);
        fake.advance(rng_.between(0, 30000));
        // (A window the user closes hides by itself; none may come up.)
        const std::string changes = difference(before, snapshot());
        if (!changes.empty()) return fail("something happened after the close: " + changes);
        release();
        build();
    }

    // What the user and the test can see of the scheme.
    struct Snapshot {
        std::size_t hits, tones, boxes, shellOpens, shapes;
        std::int32_t score, gauge, questions, ticks;
        std::vector<std::string> controls;  // each control's changes, texts, pictures and state
        std::vector<bool> windowsShown;
    };
    static std::string difference(const Snapshot& a, const Snapshot& b) {
        std::ostringstream out;
        const auto field = [&](const char* name, auto x, auto y) {
            if (x != y) out << name << " " << x << " -> " << y << "; ";
        };
        field("probe hits", a.hits, b.hits);
        field("tones", a.tones, b.tones);
        field("boxes", a.boxes, b.boxes);
        field("shell opens", a.shellOpens, b.shellOpens);
        field("shapes", a.shapes, b.shapes);
        field("score", a.score, b.score);
        field("dial", a.gauge, b.gauge);
        field("questions", a.questions, b.questions);
        field("ticks", a.ticks, b.ticks);
        for (std::size_t i = 0; i < a.controls.size() && i < b.controls.size(); ++i)
            if (a.controls[i] != b.controls[i])
                out << "control " << i << " '" << utf8(a.controls[i]) << "' -> '" << utf8(b.controls[i]) << "'; ";
        for (std::size_t i = 0; i < a.windowsShown.size() && i < b.windowsShown.size(); ++i)
            if (!a.windowsShown[i] && b.windowsShown[i]) out << "window " << i << " shown; ";
        return out.str();
    }
    Snapshot snapshot() {
        Snapshot s{ends_->hits.size() + retries_->hits.size() + renewals_->hits.size() + scores_->hits.size(),
                   fake.tones.size(),
                   fake.boxes.size(),
                   fake.shellOpens.size(),
                   static_cast<std::size_t>(mainWindow().shapeChanges),
                   scheme_->ScoreCounter->value(),
                   scheme_->GaugeCounter->value(),
                   scheme_->QuestionCounter->value(),
                   scheme_->TickCounter->value(),
                   {},
                   {}};
        for (std::size_t i = 0; i < mainWindow().childCount(); ++i) {
            const platform::Control* c = mainWindow().child(i);
            std::string state = c->isEnabled() ? "on" : "off";
            if (const auto* l = dynamic_cast<const platform::fake::FakeLabel*>(c))
                state += " " + std::to_string(l->setTextCount) + " " + l->text();
            if (const auto* p = dynamic_cast<const platform::fake::FakePaintBox*>(c))
                state += " " + std::to_string(p->shown);
            // (A list's selection is the window system's own: the user's choice moves it.)
            if (const auto* b = dynamic_cast<const platform::fake::FakeComboBox*>(c))
                state += " " + std::to_string(b->count());
            s.controls.push_back(state);
        }
        for (const FakeWindow* w : fake.windows) s.windowsShown.push_back(w->isVisible());
        return s;
    }

    // --- actions ---------------------------------------------------------------------------
    void topLevelAction() {
        const int roll = rng_.below(1000);
        if (roll < 380) {
            userAction(0);
        } else if (roll < 700) {
            if (rng_.chance(2))
                raceTheClock();
            else
                advance(0);
        } else if (roll < 990) {
            // An answer and a short wait: tests end by the question limit too.
            answer();
            fake.advance(rng_.between(0, 120));
        } else {
            fake.runPending();
            log("pending");
        }
    }

    // Time passes; at depth 0 mostly short steps, now and then a long one.
    void advance(int depth) {
        const int kind = rng_.below(100);
        const int ms = kind < 50   ? rng_.between(0, 60)
                       : kind < 90 ? rng_.between(100, 700)
                                   : rng_.between(1000, depth == 0 ? 30000 : 3000);
        log("advance " + std::to_string(ms) + (depth ? " nested" : ""));
        totals.ticksAdvancedMs += ms;
        fake.advance(ms);
    }

    // The last answers given in the test's last half second: the end runs
    // twice, from the 24th answer and from the clock's 480th tick.
    void raceTheClock() {
        if (!scheme_->TestTimer->running() || !scheme_->AnswerButton1->control()->isEnabled()) return;
        log("race the clock");
        while (scheme_->dispatcher().on() && scheme_->TestTimer->running() && scheme_->TickCounter->value() < 479)
            fake.advance(rng_.between(1, 500));
        const int left = 25 - scheme_->QuestionCounter->value();
        for (int i = 0; i < left && scheme_->dispatcher().on(); ++i) answer();
    }

    void answer() {
        const int n = rng_.between(1, 4);
        THIButton* buttons[] = {scheme_->AnswerButton1, scheme_->AnswerButton2, scheme_->AnswerButton3,
                                scheme_->AnswerButton4};
        log("answer " + std::to_string(n));
        if (button(buttons[n - 1]).click()) ++totals.answers;
        fake.runPending();
    }

    // A user's action. Inside a sweep (depth > 0) one in twenty is a close
    // request; at the top a close is rare, since each one builds the scheme anew.
    void userAction(int depth) {
        if (rng_.chance(depth > 0 ? 50 : 1)) {
            log(depth ? "close request (nested)" : "close request");
            requestClose();
            fake.runPending();
            return;
        }
        const int roll = rng_.below(1000);
        if (roll < 620) {
            answer();
        } else if (roll < 700) {
            auto& box = combo();
            if (box.count() == 0) return;
            const int i = rng_.below(box.count());
            log("choose " + box.itemText(i));
            box.select(i);
            fake.runPending();
        } else if (roll < 800) {
            log("retry");
            const bool allowed = verdictClosedSinceRetry_;
            if (button(scheme_->RetryButton).click()) {
                ++totals.retries;
                if (!allowed) fail("the retry button took a click before a verdict was closed");
            }
            fake.runPending();
        } else if (roll < 860) {
            const int item = rng_.below(2);
            log("menu " + std::to_string(item));
            mainWindow().chooseMenu(item);
            fake.runPending();
        } else if (roll < 920) {
            if (fake.windows.size() < 2) return;
            const int w = rng_.between(1, static_cast<int>(fake.windows.size()) - 1);
            log("close info window " + std::to_string(w));
            fake.windows[static_cast<std::size_t>(w)]->requestClose();
            fake.runPending();
        } else if (roll < 950) {
            log("hint");
            button(scheme_->HintButton).click();
            fake.runPending();
        } else if (roll < 980) {
            log("site");
            dynamic_cast<platform::fake::FakeBitButton&>(*scheme_->SiteButton->control()).click();
            fake.runPending();
        } else {
            // Files come and go; the list shows it at its next renewal.
            const char* names[] = {"three.ini", "empty.ini", "extra.ini"};
            const std::string name = names[rng_.below(3)];
            const bool there =
                std::any_of(fake.entries.begin(), fake.entries.end(), [&](const auto& e) { return e.name == name; });
            log((there ? "remove " : "add ") + name);
            if (there)
                fake.removeFile(name);
            else
                fake.addFile(name, numberedTest(rng_.between(0, 30)));
        }
    }

    void requestClose() {
        if (scheme_->dispatcher().on()) {
            totals.closeInReveal += scheme_->ShowAnimation->busy();
            totals.closeInSweep += scheme_->CloseAnimation->busy();
            totals.closeInBox += fake.openBoxes > 0;
            totals.closeInClimb += scheme_->GaugeTimer->running();
            totals.closeInfoOpen += std::count_if(fake.windows.begin() + 1, fake.windows.end(),
                                                  [](const FakeWindow* w) { return w->isVisible(); }) == 2;
        }
        mainWindow().requestClose();
    }

    // Inside a verdict box's loop: time passes, and now and then the
    // window is asked to close.
    int onBox(const platform::fake::BoxRecord& box) {
        onVerdict(box);
        ++depth_;
        const int steps = rng_.below(3);
        for (int i = 0; i < steps && failure_.empty(); ++i) {
            if (depth_ < 3 && rng_.chance(10)) {
                log("close request inside the box");
                requestClose();
            } else {
                advance(depth_);
            }
        }
        --depth_;
        if (scheme_->dispatcher().on()) verdictClosedSinceRetry_ = true;
        return 1;
    }

    // Between the frames of a sweep: the user acts, time passes.
    void onShape(const FakeWindow& w, const platform::fake::FakeRegion* region) {
        if (!region || !scheme_ || &w != &mainWindow() || depth_ >= 2 || !rng_.chance(20)) return;
        ++depth_;
        if (rng_.below(2) == 0) {
            // Input that arrives while the frame is on screen; it dies with its scheme.
            fake.post([this, depth = depth_, generation = totals.schemes] {
                if (!scheme_ || generation != totals.schemes) return;
                ++depth_;
                userAction(depth);
                --depth_;
            });
        } else {
            advance(depth_);
        }
        --depth_;
    }

    // --- bookkeeping ----------------------------------------------------------------------
    void onEnd() {
        ++totals.ends;
        const std::int64_t now = fake.now();
        if (climbActive_) {
            // Only the end that follows the 24th answer within the clock's
            // next tick may start a running climb over.
            ++totals.restartedClimbs;
            if (now - lastEndMs_ > 600)
                fail("a test ended during a climb, " + std::to_string(now - lastEndMs_) + " ms after the last end");
        }
        climbActive_ = true;
        lastEndMs_ = now;
    }

    void onVerdict(const platform::fake::BoxRecord& box) {
        if (box.caption != kVerdictCaption) return fail("an unexpected box: " + utf8(box.text));
        ++totals.verdicts;
        if (fake.openBoxes != 1) fail("a verdict box inside another box");
        if (!climbActive_) fail("a verdict without a climb");
        if (scheme_->GaugeTimer->running()) fail("a verdict while the dial still climbs");
        const std::string number = std::to_string(scheme_->GaugeCounter->value());
        if (utf8(box.text).find("IQ=" + number) == std::string::npos)
            fail("the verdict " + utf8(box.text) + " does not show the dial's " + number);
        climbActive_ = false;
    }

    void check() {
        if (!scheme_->dispatcher().on()) return;
        const auto inRange = [](std::int32_t v) { return v >= 0 && v <= 120; };
        if (!inRange(scheme_->ScoreCounter->value()))
            return fail("score " + std::to_string(scheme_->ScoreCounter->value()));
        if (!inRange(scheme_->GaugeCounter->value()))
            return fail("dial count " + std::to_string(scheme_->GaugeCounter->value()));
        const bool retryEnabled = scheme_->RetryButton->control()->isEnabled();
        if (retryEnabled != verdictClosedSinceRetry_)
            return fail(std::string("the retry button is ") + (retryEnabled ? "enabled" : "disabled") +
                        (verdictClosedSinceRetry_ ? " after a closed verdict"
                                                  : " with no verdict closed since the last retry"));
        if (scheme_->ShowAnimation->busy() || scheme_->CloseAnimation->busy()) return fail("a sweep is still busy");
        if (climbActive_ && !scheme_->GaugeTimer->running()) return fail("a climb stopped without a verdict");
    }

    void fail(const std::string& what) {
        if (failure_.empty()) failure_ = what;
    }
    void log(const std::string& what) {
        log_.push_back(std::to_string(fake.now()) + " ms: " + what);
        if (log_.size() > 30) log_.pop_front();
    }

    platform::fake::FakeButton& button(THIButton* b) {
        return dynamic_cast<platform::fake::FakeButton&>(*b->control());
    }
    platform::fake::FakeComboBox& combo() {
        return dynamic_cast<platform::fake::FakeComboBox&>(*scheme_->TestCombo->control());
    }
    FakeWindow& mainWindow() { return dynamic_cast<FakeWindow&>(scheme_->MainForm->window()); }

    std::uint64_t seed_;
    long actions_;
    long action_ = 0;
    Rng rng_;
    std::unique_ptr<MainWindowScheme> scheme_;
    std::unique_ptr<Probe> ends_, retries_, renewals_, scores_;
    int depth_ = 0;
    bool climbActive_ = false;
    bool verdictClosedSinceRetry_ = false;
    std::int64_t lastEndMs_ = 0;
    std::string failure_;
    std::deque<std::string> log_;
};

TEST(StressTest, RandomActionsKeepEveryInvariant) {
    const std::uint64_t seed = envNumber("KVARNET_STRESS_SEED", kDefaultSeed);
    const long actions = static_cast<long>(envNumber("KVARNET_STRESS_ACTIONS", kDefaultActions));
    StressRun stress(seed, actions);
    const bool ok = stress.run();
    const auto& t = stress.totals;
    std::cout << "stress: seed " << seed << ", " << actions << " actions, " << t.schemes << " schemes, " << t.closes
              << " closes (" << t.closeInReveal << " in the reveal, " << t.closeInSweep << " in the closing sweep, "
              << t.closeInBox << " in a verdict box, " << t.closeInClimb << " in a climb, " << t.closeInfoOpen
              << " with both information windows open), " << t.answers << " answers, " << t.ends << " ends ("
              << t.restartedClimbs << " starting a climb over), " << t.verdicts << " verdicts, " << t.retries
              << " retries, " << t.ticksAdvancedMs / 1000 << " s of clock\n";
    EXPECT_TRUE(ok) << stress.failure();
}

}  // namespace
}  // namespace kv::test
