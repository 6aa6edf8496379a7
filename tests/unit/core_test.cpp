// The value type, the dispatcher, the data-read rule and the wiring kinds.

#include <gtest/gtest.h>

#include <cmath>

#include "app/entry.h"
#include "core/dispatcher.h"
#include "core/hub.h"
#include "core/read_rule.h"
#include "core/wiring.h"
#include "elements/button.h"
#include "elements/combo_box.h"
#include "elements/counter.h"
#include "elements/label.h"
#include "elements/main_form.h"
#include "platform/fake/fake_services.h"
#include "support/element_fixture.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

using test::Probe;

// Parsing stops at the first character that is not a digit. One leading sign is accepted, while a
// leading space or a second sign yields 0. Both int32 extremes read exactly.
TEST(TDataConversion, TextToInteger) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"-12x", -12}, {"+7", 7}, {" 7", 0}, {"", 0}, {"12ab", 12}, {"ab", 0}, {"-", 0}, {"+-3", 0}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TData::string(text).toInteger(), expected) << text;
}

// Unlike the integer reading, stray characters are passed over: "a1b2" reads 12, "3-4" reads 34
// and " 7" reads 7. A second point ends the number, so "1.2.3" reads 1.2.
TEST(TDataConversion, TextToReal) {
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"-2.25", -2.25}, {"1.2.3", 1.2}, {"1e3", 1000.0}, {"2.5E-1", 0.25},
        {"a1b2", 12.0}, {"", 0.0},     {" 7", 7.0},    {"+3", 3.0},     {"3-4", 34.0},
    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(TData::string(text).toReal(), expected) << text;
}

// Results too large become infinity, results too small become a signed zero, and 400 nines times
// 1e-400 round to 1. The second loop checks that toString keeps enough digits for each real to
// read back unchanged.
TEST(TDataConversion, TextToRealIsTheNearestRealAndReadsBackEveryRealAsText) {
    const std::string many(400, '9');
    const std::pair<std::string, double> cases[] = {
        {"0e400", 0.0},           {"1e400", HUGE_VAL}, {"-1e-400", -0.0}, {many + "e-400", 1e0},
        {"0.30000000000000004", 0.1 + 0.2},           {"1.23", 1.23},    {"-0.000001e6", -1.0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TData::string(text).toReal(), expected) << text;
    for (const double v : {0.1 + 0.2, -1e300, 5e-324, 123456.789, 2.2250738585072014e-308})
        EXPECT_EQ(TData::string(TData::real(v).toString()).toReal(), v) << v;
}

// Ties go to the even integer: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Reals beyond the int32
// range saturate, so 1e300 gives 2147483647, and NaN gives 0.
TEST(TDataConversion, RealRoundsHalfToEvenAndPrintsWithoutTrailingZeros) {
    const std::pair<double, std::int32_t> rounding[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.49, 1}, {-0.6, -1}};
    for (const auto& [v, expected] : rounding) EXPECT_EQ(TData::real(v).toInteger(), expected) << v;
    EXPECT_EQ(TData::real(1e300).toInteger(), 2147483647);
    EXPECT_EQ(TData::real(std::nan("")).toInteger(), 0);

    const std::pair<double, const char*> text[] = {{2.5, "2.5"}, {3.0, "3"}, {-0.125, "-0.125"}, {0.0, "0"}, {100.0, "100"}};
    for (const auto& [v, expected] : text) EXPECT_EQ(TData::real(v).toString(), expected) << v;
}

// Null, Break and an array with no content all read as 0, "" and 0.0.
TEST(TDataConversion, OtherKindsGiveZeroOrEmpty) {
    for (const TData& d : {TData(), TData::breakValue(), TData::array(nullptr)}) {
        EXPECT_EQ(d.toInteger(), 0);
        EXPECT_EQ(d.toString(), "");
        EXPECT_EQ(d.toReal(), 0.0);
    }
    EXPECT_EQ(TData::integer(-5).toString(), "-5");
    EXPECT_EQ(TData::integer(-5).toReal(), -5.0);
}

// consume replaces a value with the next one in its list and becomes null after the last. The copy
// taken beforehand keeps its own chain.
TEST(TDataList, ConsumeMovesToTheNextValueOrNull) {
    TData v = TData::integer(1);
    v.setNext(TData::string("two"));
    const TData copy = v;
    v.consume();
    EXPECT_EQ(v, TData::string("two"));
    v.consume();
    EXPECT_TRUE(v.isNull());
    ASSERT_NE(copy.next(), nullptr);  // copies are deep
    EXPECT_EQ(*copy.next(), TData::string("two"));
}

class DispatcherTest : public test::ElementTest {};

// Output 2 of the hub has no link and is skipped. The first probe overwrites the value it is
// given, yet the third still receives 42, so each output gets a fresh copy.
TEST_F(DispatcherTest, HubFiresOutputsInOrderWithFreshCopiesAndSkipsEmptyOnes) {
    std::vector<std::string> journal;
    Probe first("first", &journal), third("third", &journal);
    first.onHit = [](TData& v) { v = TData::string("changed"); };
    THIHub hub("hub", 1, 3);
    join(first, third, hub);
    hub.onEvent(1).connect(first.in());
    hub.onEvent(3).connect(third.in());
    on();
    Output source;
    source.connect(hub.doEvent(1));
    fire(source, TData::integer(42));
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(third.hits.at(0).value, TData::integer(42));
}

// The read seeds result with 1 so the null it comes back with shows the read was refused. In the
// Building state and again after switchOffForGood, neither fire nor read reaches the probe. Only
// while On does it count one hit and answer 9.
TEST_F(DispatcherTest, NothingFiresOrReadsWhileBuildingOrAfterClose) {
    Probe p;
    join(p);
    p.answerWith = TData::integer(9);
    Output out;
    out.connect(p.in());
    DataInput in;
    in.connect(p.Value());
    TData result = TData::integer(1);

    fire(out, TData::integer(1));
    dispatcher.read(in, result);
    EXPECT_TRUE(p.hits.empty());
    EXPECT_TRUE(result.isNull());

    on();
    fire(out, TData::integer(1));
    dispatcher.read(in, result);
    EXPECT_EQ(p.hits.size(), 1u);
    EXPECT_EQ(result, TData::integer(9));

    dispatcher.switchOffForGood();
    fire(out, TData::integer(1));
    dispatcher.read(in, result);
    EXPECT_EQ(p.hits.size(), 1u);
    EXPECT_TRUE(result.isNull());
}

// The trace fires into a. Everything b sends, to x and then y, arrives before a's second output
// reaches z: the same order as plain nested calls.
TEST_F(DispatcherTest, AHandedBackFireKeepsTheOrderOfANestedCall) {
    // hub A: out1 -> hub B (out1 -> x, out2 -> y), out2 -> z. Nested order: x y z.
    std::vector<std::string> journal;
    Probe x("x", &journal), y("y", &journal), z("z", &journal);
    THIHub a("a", 1, 2), b("b", 1, 2);
    join(x, y, z, a, b);
    a.onEvent(1).connect(b.doEvent(1));
    a.onEvent(2).connect(z.in());
    b.onEvent(1).connect(x.in());
    b.onEvent(2).connect(y.in());
    on();
    Output src;
    src.connect(a.doEvent(1));
    fire(src, TData());
    EXPECT_EQ(journal, (std::vector<std::string>{"x", "y", "z"}));
}

// The value 5 must cross all 100000 links and arrive exactly once, without the chain's depth
// growing the stack.
TEST_F(DispatcherTest, AChainOfAHundredThousandHubsRunsOnTheDefaultStack) {
    constexpr int kChain = 100000;
    std::vector<std::unique_ptr<THIHub>> hubs;
    for (int i = 0; i < kChain; ++i) {
        hubs.push_back(std::make_unique<THIHub>("h", 1, 1));
        join(*hubs.back());
    }
    for (int i = 0; i + 1 < kChain; ++i) hubs[i]->onEvent(1).connect(hubs[i + 1]->doEvent(1));
    Probe end;
    join(end);
    hubs.back()->onEvent(1).connect(end.in());
    on();
    Output src;
    src.connect(hubs.front()->doEvent(1));
    fire(src, TData::integer(5));
    ASSERT_EQ(end.hits.size(), 1u);
    EXPECT_EQ(end.hits[0].value, TData::integer(5));
}

// On an unlinked input, a non-zero setting wins and leaves the event in place. A zero setting
// takes the event and consumes it, so a third read finds null and gives 0.
TEST_F(DispatcherTest, ReadRuleTakesLinkThenSettingThenTheEventValue) {
    Probe source;
    join(source);
    DataInput linked, unlinked;
    linked.connect(source.Value());
    on();

    TData event = TData::integer(3);
    EXPECT_EQ(readInteger(unlinked, 5, event), 5);
    EXPECT_EQ(event, TData::integer(3));  // a setting that is not zero wins; the event stays
    EXPECT_EQ(readInteger(unlinked, 0, event), 3);
    EXPECT_TRUE(event.isNull());  // used up
    EXPECT_EQ(readInteger(unlinked, 0, event), 0);

    // A linked input answering NULL reads as 0, "" or 0.0, and the setting is not used.
    event = TData::integer(3);
    EXPECT_EQ(readInteger(linked, 5, event), 0);
    EXPECT_EQ(readString(linked, "s", event), "");
    EXPECT_EQ(readReal(linked, 2.0, event), 0.0);
    EXPECT_EQ(event, TData::integer(3));

    // One event feeding two unlinked inputs: the first takes it, the second its setting.
    event = TData::string("x");
    EXPECT_EQ(readString(unlinked, "", event), "x");
    EXPECT_EQ(readString(unlinked, "dflt", event), "dflt");

    event = TData::integer(4);
    // readValue also takes the event. The real read that follows finds it used up and falls back
    // to its 0.0 setting.
    EXPECT_EQ(readValue(unlinked, TData(), event), TData::integer(4));
    EXPECT_TRUE(event.isNull());
    EXPECT_EQ(readReal(unlinked, 0.0, event), 0.0);
}

// The fixed element sends its own value whatever it receives, and the empty one sends null. Memory
// sends what doValue gives it, and doClear restores the initial 1 and sends it. All four arrive in
// one list, in the order fired.
TEST_F(DispatcherTest, WiringKinds) {
    Probe sink, source;
    THIDoData fixed("fixed", TData::integer(1)), empty("empty");
    fixed.onData.connect(sink.in(1));
    empty.onData.connect(sink.in(2));
    THIMemory memory("memory", TData::integer(1));
    memory.onData.connect(sink.in(3));
    THIGetData unlinkedTap("tap", 2), linkedTap("tap2", 1);
    join(sink, source, fixed, empty, memory, unlinkedTap, linkedTap);
    linkedTap.Data.connect(source.Value());
    source.answerWith = TData::string("s");
    on();

    Output toFixed, toEmpty, toValue, toClear;
    toFixed.connect(fixed.doData());
    toEmpty.connect(empty.doData());
    toValue.connect(memory.doValue());
    toClear.connect(memory.doClear());
    fire(toFixed, TData::string("ignored"));
    fire(toEmpty, TData::string("ignored"));
    fire(toValue, TData::integer(7));
    fire(toClear, TData());
    ASSERT_EQ(sink.hits.size(), 4u);
    EXPECT_EQ(sink.hits[0].value, TData::integer(1));
    EXPECT_TRUE(sink.hits[1].value.isNull());
    EXPECT_EQ(sink.hits[2].value, TData::integer(7));
    EXPECT_EQ(sink.hits[3].value, TData::integer(1));  // doClear sends the default on

    // A tap behind an unlinked input answers Break: its reader falls back.
    DataInput viaUnlinked, viaLinked;
    // The tap's input 2 has no link, so it answers Break and readInteger falls back to the event's
    // 3. The linked tap passes on the source's "s".
    viaUnlinked.connect(unlinkedTap.Tap(2));
    viaLinked.connect(linkedTap.Tap(1));
    TData event = TData::integer(3);
    EXPECT_EQ(readInteger(viaUnlinked, 0, event), 3);
    event = TData::integer(3);
    EXPECT_EQ(readString(viaLinked, "", event), "s");
}

// Each scheme fires through a dispatcher of its own: one started and driven
// while another is built beside it leaves the other untouched, and closing
// one leaves the other free to start.
TEST(SchemeDispatcher, TwoSchemesSideBySideSeeOnlyTheirOwnEvents) {
    // Each scheme gets its own fake services with the same three-block test, so their lists can be
    // compared after both have started.
    platform::fake::FakeServices fakeA, fakeB;
    fakeA.addFile("Test.ini", test::numberedTest(3));
    fakeB.addFile("Test.ini", test::numberedTest(3));
    MainWindowScheme a(fakeA), b(fakeB);
    auto& comboA = dynamic_cast<platform::fake::FakeComboBox&>(*a.TestCombo->control());
    auto& comboB = dynamic_cast<platform::fake::FakeComboBox&>(*b.TestCombo->control());
    auto& questionB = dynamic_cast<platform::fake::FakeLabel&>(*b.QuestionLabel->control());
    // Kept so that any change to B's question while A runs, or once B starts, can be seen.
    const std::string questionBeforeStart = questionB.text();

    a.start();
    fakeA.runPending();
    ASSERT_TRUE(comboA.selectText("Test"));
    fakeA.runPending();
    // Answering the first question moves A's question counter from 1 to 2.
    ASSERT_TRUE(dynamic_cast<platform::fake::FakeButton&>(*a.AnswerButton1->control()).click());
    fakeA.runPending();
    EXPECT_EQ(a.dispatcher().state(), Dispatcher::State::On);
    EXPECT_EQ(a.QuestionCounter->value(), 2);
    EXPECT_FALSE(comboA.items.empty());

    // B has been built but not started, so it is still Building with an empty list and an
    // unchanged caption.
    EXPECT_EQ(b.dispatcher().state(), Dispatcher::State::Building);
    EXPECT_TRUE(comboB.items.empty());
    EXPECT_EQ(questionB.text(), questionBeforeStart);
    EXPECT_EQ(b.QuestionCounter->value(), 1);
    EXPECT_FALSE(b.MainForm->window().isVisible());

    // Closing A's window closes A's dispatcher only; B stays Building.
    dynamic_cast<platform::fake::FakeWindow&>(a.MainForm->window()).requestClose();
    fakeA.runPending();
    EXPECT_EQ(a.dispatcher().state(), Dispatcher::State::Closed);
    EXPECT_EQ(b.dispatcher().state(), Dispatcher::State::Building);

    // B starts normally afterwards: its list matches A's, and A's counter keeps its 2.
    b.start();
    fakeB.runPending();
    EXPECT_EQ(b.dispatcher().state(), Dispatcher::State::On);
    EXPECT_EQ(comboB.items, comboA.items);
    EXPECT_NE(questionB.text(), questionBeforeStart);
    EXPECT_EQ(a.QuestionCounter->value(), 2);
}

// The info box alone is shown only when the first argument is exactly "/ih": the check is
// case-sensitive and accepts no dash form. In that case the box has no owner, no window is created
// and the loop callback never runs.
TEST(ProgramEntry, TheInfoSwitchShowsOnlyItsBox) {
    const std::pair<const char*, bool> cases[] = {{"/ih", true}, {"/IH", false}, {"-ih", false}, {"x", false}};
    for (const auto& [arg, onlyBox] : cases) {
        platform::fake::FakeServices fake;
        const char* argv[] = {"kvarnet", arg, nullptr};
        bool looped = false;
        EXPECT_EQ(runProgram(fake, 2, argv, [&] { looped = true; return 0; }), 0);
        EXPECT_EQ(looped, !onlyBox) << arg;
        if (onlyBox) {
            ASSERT_EQ(fake.boxes.size(), 1u);
            EXPECT_EQ(test::utf8(fake.boxes[0].text), "Сделано в HiAsm.");
            EXPECT_EQ(fake.boxes[0].caption, "HiAsm Info");
            EXPECT_EQ(fake.boxes[0].owner, nullptr);
            EXPECT_TRUE(fake.windows.empty());
        }
    }
    // As the second argument the switch is not looked at.
    platform::fake::FakeServices fake;
    // With argc 3 and the switch in second place, the loop still runs.
    const char* argv[] = {"kvarnet", "x", "/ih", nullptr};
    bool looped = false;
    runProgram(fake, 3, argv, [&] { looped = true; return 0; });
    EXPECT_TRUE(looped);
}

}  // namespace
}  // namespace kv
