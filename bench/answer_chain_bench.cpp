// The cost of one answer, from the click to the next question on screen
// (check, score, removal of the block, draw, reading the lines, the shuffling
// script, count, clock, lock), and of loading a large test.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "elements/button.h"
#include "elements/combo_box.h"
#include "elements/if_else.h"
#include "elements/list_box.h"
#include "elements/random.h"
#include "platform/fake/fake_services.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {
namespace {

using platform::fake::FakeButton;
using platform::fake::FakeComboBox;
using platform::fake::FakeServices;

// A test of `blocks` blocks of six lines, ended by CR LF.
std::string testOf(int blocks) {
    std::string out;
    for (int i = 0; i < blocks; ++i) {
        const std::string n = std::to_string(i);
        out += "[" + n + "]\r\nQ=Question " + n + "\r\nA=Right " + n + "\r\nB=Wrong " + n + "b\r\nC=Wrong " + n +
               "c\r\nD=Wrong " + n + "d\r\n";
    }
    return out;
}

// The program on the test double with one test of `blocks` blocks in its folder.
struct Program {
    explicit Program(int blocks) {
        fake.addFile("bench.ini", testOf(blocks));
        THIRandom::setState(THIRandom::kInitialState);
        scheme = std::make_unique<MainWindowScheme>(fake);
        scheme->start();
        fake.runPending();
        // The question limit would end the test every 24 answers; here the
        // count simply turns over, so that every answer runs the same chain.
        scheme->QuestionLimitCheck->onTrue.disconnect();
    }
    FakeComboBox& combo() { return dynamic_cast<FakeComboBox&>(*scheme->TestCombo->control()); }
    FakeButton& button() { return dynamic_cast<FakeButton&>(*scheme->AnswerButton1->control()); }
    void chooseTest() {
        combo().setEnabled(true);  // an answer locks the list
        // Only a change of the selection loads: the list is renewed first, as at the end of a test.
        combo().clear();
        combo().append("bench");
        combo().selectText("bench");
        fake.runPending();
    }
    std::int32_t lines() const { return scheme->TestLines->lines().count(); }

    FakeServices fake;
    std::unique_ptr<MainWindowScheme> scheme;
};

void BM_AnswerChain(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    Program program(blocks);
    program.chooseTest();
    FakeButton& button = program.button();
    const std::int32_t reloadBelow = std::max(6, (blocks / 2) * 6);
    for (auto _ : state) {
        if (!button.click()) state.SkipWithError("the answer button took no click");
        if (program.lines() < reloadBelow) {
            // Keep the test near its size: load it again, outside the timing.
            state.PauseTiming();
            program.chooseTest();
            state.ResumeTiming();
        }
    }
    state.counters["blocks"] = blocks;
}
BENCHMARK(BM_AnswerChain)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor of an answer: the same click delivered to the button with
// nothing linked to it.
void BM_ClickWithNothingLinked(benchmark::State& state) {
    Program program(100);
    program.chooseTest();
    program.scheme->AnswerButton1->onClick.disconnect();
    FakeButton& button = program.button();
    for (auto _ : state)
        if (!button.click()) state.SkipWithError("the answer button took no click");
}
BENCHMARK(BM_ClickWithNothingLinked)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeTestAndShowItsFirstQuestion(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    for (auto _ : state) program.chooseTest();
    state.counters["lines"] = program.lines();
}
BENCHMARK(BM_LoadLargeTestAndShowItsFirstQuestion)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of a load: the file's bytes copied once and searched once for
// their line ends, which any loader has to do.
void BM_CopyAndFindLineEnds(benchmark::State& state) {
    const std::string file = testOf(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) {
        std::string copy = file;
        lines = 0;
        for (const char* p = copy.data(); (p = static_cast<const char*>(std::memchr(p, '\n', copy.data() + copy.size() - p)));
             ++p)
            ++lines;
        benchmark::DoNotOptimize(copy.data());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CopyAndFindLineEnds)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
