// The element kinds of the quiz engine, one at a time: the line list and the
// test file format, the shared random generator, string join and split,
// array reading, the codes of counting, arithmetic and comparison, and the
// script element with its "sys" object.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/dispatcher.h"
#include "elements/array_rw.h"
#include "elements/counter.h"
#include "elements/if_else.h"
#include "elements/list_box.h"
#include "elements/math.h"
#include "elements/random.h"
#include "elements/str_cat.h"
#include "elements/str_part.h"
#include "elements/vbjscript.h"
#include "platform/fake/fake_services.h"
#include "support/element_fixture.h"
#include "support/probe.h"

namespace kv {
namespace {

using test::Probe;

// Fixture for single elements: each test builds elements on the fake services, joins them, and
// drives their inputs through `send`; `window` is the owner handed to the list box and the script
// element.
class ElementTest : public test::ElementTest {
protected:
    // A fresh main window for each test, so a message box's owner can be compared with it.
    void SetUp() override { window = fake.createMainWindow({}); }

    // Fires `value` into an input, as a linked output would.
    void send(InputRef to, TData value = {}) {
        // A local output stands in for a link from another element and goes out of scope right
        // after firing.
        Output out;
        out.connect(to);
        fire(out, value);
    }

    std::unique_ptr<THIListBox> listWith(const std::string& content) {
        // The file exists only while doLoad runs and is removed at once, so every later read of
        // the list shows what it kept at load time.
        fake.addFile("t.ini", content);
        auto list = std::make_unique<THIListBox>("TestLines", fake, *window, platform::ControlSettings{},
                                                 THIListBox::Settings{});
        join(*list);
        // The load event carries the full path, which is the fake's folder followed by the file
        // name.
        send(list->doLoad(), TData::string(fake.folder + "t.ini"));
        fake.removeFile("t.ini");
        return list;
    }

    static std::vector<std::string> linesOf(const THIListBox& list) {
        std::vector<std::string> out;
        // Reads through count() and line(i), so the result is exactly what the list holds, in its
        // order.
        for (std::int32_t i = 0; i < list.lines().count(); ++i) out.push_back(list.lines().line(i));
        return out;
    }

    platform::fake::FakeServices fake;
    std::unique_ptr<platform::Window> window;
};

// ------------------------------------------------------------ the line list

TEST_F(ElementTest, TestFileIsCutIntoLinesAtCrLfCrAndLf) {
    on();
    using L = std::vector<std::string>;
    // Each pair is file content and the lines expected. In "a\r\r\nb" the lone CR ends "a", the CR
    // LF after it ends an empty line, and "b" runs to the end with no break, which gives three
    // lines.
    const std::pair<std::string, L> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\r\nb", {"a", "", "b"}},        // an empty line counts
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},        // LF, then CR LF: two breaks
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"\n", {""}},
        {"", {}},
        {std::string("ab\0cd\r\nef", 9), {"ab", "ef"}},        // a NUL cuts its line
        {std::string("ab\0c\rd\nef", 10), {"ab", "d", "ef"}},
        {std::string("ab\0cd\nef", 8), {"ab", "ef"}},
        {std::string("ab\r\n\0cd\r\nef", 11), {"ab"}},          // a line starting with NUL ends the text
        {std::string("ab\n\0cd\nef", 9), {"ab"}},
        {std::string("\0abc", 4), {}},
        // Windows-1251 text stays byte for byte.
        {"\xC2\xEE\xEF\xF0\xEE\xF1=\xE4\xE0\r\n\xCE\xF2\xE2\xE5\xF2=\xED\xE5\xF2", {"\xC2\xEE\xEF\xF0\xEE\xF1=\xE4\xE0", "\xCE\xF2\xE2\xE5\xF2=\xED\xE5\xF2"}},
        {"\xEF\xBB\xBFQ=x\r\ny", {"Q=x", "y"}},                  // a UTF-8 file's byte-order mark is dropped
    };
    // A fresh list for each case, so no case sees lines left by another.
    for (const auto& [content, expected] : cases) {
        auto list = listWith(content);
        // PrintToString shows CR, LF and NUL escaped, so a failing case can be told apart from the
        // others.
        EXPECT_EQ(linesOf(*list), expected) << testing::PrintToString(content);
    }
}

TEST_F(ElementTest, EachLineIsToldWhereItBeginsAndHowItEnds) {
    using codec::LineEnd;
    // One reported line: its text, the offset of its first byte in the whole text, and the break
    // that ended it.
    struct Cut {
        std::string text;
        std::size_t begin;
        LineEnd end;
        // Defaulted equality lets whole vectors of cuts be compared in one check.
        bool operator==(const Cut&) const = default;
    };
    // Offsets in "a\r\nbc\rd\ne": "a" is at 0 and its CR LF takes 1 and 2; "bc" starts at 3 and
    // its CR is at 5; "d" is at 6 and its LF at 7; "e" is at 8 with no break. In "x\0y\nz" the
    // skipped "y" still counts toward the offset, so "z" begins at 4. In "x\r\0y" the line that
    // starts with NUL is never reported.
    const std::pair<std::string, std::vector<Cut>> cases[] = {
        {"a\r\nbc\rd\ne", {{"a", 0, LineEnd::CrLf}, {"bc", 3, LineEnd::Cr}, {"d", 6, LineEnd::Lf}, {"e", 8, LineEnd::None}}},
        {"a\r\r\n", {{"a", 0, LineEnd::Cr}, {"", 2, LineEnd::CrLf}}},
        {"\n\r", {{"", 0, LineEnd::Lf}, {"", 1, LineEnd::Cr}}},
        {std::string("x\0y\nz", 5), {{"x", 0, LineEnd::Lf}, {"z", 4, LineEnd::None}}},
        {std::string("x\r\0y", 4), {{"x", 0, LineEnd::Cr}}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<Cut> cuts;
        // cutTestLines returns nothing; it calls the lambda once per line, in order.
        codec::cutTestLines(text, [&](std::string_view line, std::size_t begin, LineEnd end) {
            cuts.push_back({std::string(line), begin, end});
        });
        EXPECT_TRUE(cuts == expected) << testing::PrintToString(text);
    }
}

// A known list is loaded first, so each failed load below can be seen to leave it as it was.
TEST_F(ElementTest, OnlyARegularFileIsLoaded) {
    on();
    auto list = listWith("keep\r\nthese\r\n");
    fake.addFolder("folder.ini");
    // This entry exists and is readable but is not a regular file, so its content must never reach
    // the list.
    fake.entries.push_back({"pipe.ini", false, /*regular=*/false, true, "never\r\nread\r\n"});
    // A missing file, a folder, a non-regular entry and an empty name (the bare folder path) each
    // keep the old lines.
    for (const char* name : {"missing.ini", "folder.ini", "pipe.ini", ""}) {
        send(list->doLoad(), TData::string(fake.folder + name));
        EXPECT_EQ(linesOf(*list), (std::vector<std::string>{"keep", "these"})) << name;
    }
    // A file that exists but cannot be read leaves the list empty.
    fake.entries.push_back({"locked.ini", false, true, /*readable=*/false, "x\r\n"});
    send(list->doLoad(), TData::string(fake.folder + "locked.ini"));
    EXPECT_EQ(list->lines().count(), 0);
}

TEST_F(ElementTest, AFileTooLargeToHoldLeavesTheListEmpty) {
    on();
    // The limit includes its own value. A 9-byte file against a limit of 8 empties the list, and
    // the same file loads once the limit is 9.
    fake.maxFileBytes = 8;
    fake.addFile("nine.ini", "a\r\nb\r\nc\r\n");  // 9 bytes
    auto list = listWith("keep\r\n");
    send(list->doLoad(), TData::string(fake.folder + "nine.ini"));
    EXPECT_EQ(list->lines().count(), 0);
    fake.maxFileBytes = 9;
    send(list->doLoad(), TData::string(fake.folder + "nine.ini"));
    EXPECT_EQ(linesOf(*list), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ElementTest, DeleteTakesTheEventsIndexAndIgnoresOnesOutOfRange) {
    on();
    // doDelete converts its index like this. An integer is used as it is. A real rounds half to
    // even, so 1.5 and 2.5 both give 2. A string gives its leading digits, so "2x" is 2. The
    // values -1 and 4 fall outside 0..3 and remove nothing.
    const std::pair<TData, std::vector<std::string>> cases[] = {
        {TData::integer(1), {"0", "2", "3"}},
        {TData::real(1.5), {"0", "1", "3"}},   // half to even
        {TData::real(2.5), {"0", "1", "3"}},
        {TData::string("2x"), {"0", "1", "3"}},
        {TData(), {"1", "2", "3"}},            // no number is 0
        {TData::integer(-1), {"0", "1", "2", "3"}},
        {TData::integer(4), {"0", "1", "2", "3"}},
    };
    for (const auto& [index, expected] : cases) {
        // Each case gets a fresh four-line list, broken by lone CRs, so every deletion starts from
        // "0" to "3".
        auto list = listWith("0\r1\r2\r3\r");
        send(list->doDelete(), index);
        EXPECT_EQ(linesOf(*list), expected) << testing::PrintToString(index.toString());
    }
}

TEST_F(ElementTest, LinesAreReadByIndexWithTheirOwnIndexRules) {
    on();
    auto list = listWith("zero\r\none\r\ntwo\r\n");
    Probe count;
    DataInput countIn, linesIn;
    countIn.connect(list->LineCount());
    linesIn.connect(list->Lines());
    TData n, lines;
    // Both values are pulled through the dispatcher's read of a data input, not pushed by an
    // event.
    dispatcher.read(countIn, n);
    dispatcher.read(linesIn, lines);
    EXPECT_EQ(n, TData::integer(3));
    // Lines hands out an array value, and `array` refers to the array inside `lines` for the
    // lookups below.
    ASSERT_EQ(lines.kind(), DataKind::Array);
    TArray& array = *lines.arrayValue();

    // Array indexing has rules of its own. An event with no data finds nothing here, while
    // doDelete treats it as 0. A string must start with a digit: "02" is 2 and "1x" is 1, but "
    // 1", "" and "x" miss. Reals still round half to even, 0.5 to 0 and 1.5 to 2. The indexes 3
    // and -1 lie outside the three lines.
    const std::pair<TData, const char*> cases[] = {
        {TData::integer(0), "zero"}, {TData::integer(2), "two"},  {TData::integer(3), nullptr},
        {TData::integer(-1), nullptr}, {TData::real(0.5), "zero"}, {TData::real(1.5), "two"},
        {TData::string("1"), "one"},  {TData::string("0"), "zero"}, {TData::string("02"), "two"},
        {TData::string("1x"), "one"}, {TData::string("x"), nullptr}, {TData::string(""), nullptr},
        {TData::string(" 1"), nullptr}, {TData(), nullptr},
    };
    for (const auto& [index, expected] : cases) {
        // A miss must leave `out` untouched, and the sentinel string checks that.
        TData out = TData::string("untouched");
        const bool found = array.item(index, out);
        EXPECT_EQ(found, expected != nullptr) << index.toString();
        EXPECT_EQ(out, TData::string(expected ? expected : "untouched")) << index.toString();
    }
}

TEST_F(ElementTest, RemovingLinesKeepsTheOthersInOrder) {
    // Many removals at random places against a plain vector.
    std::string text;
    std::vector<std::string> model;
    for (int i = 0; i < 5000; ++i) {
        model.push_back("line " + std::to_string(i));
        text += model.back() + "\r\n";
    }
    ListLines lines;
    lines.load(text);
    // The fixed seed keeps the removal order the same on every run.
    std::mt19937 rng(7);
    while (!model.empty()) {
        const auto i = static_cast<std::int32_t>(rng() % model.size());
        ASSERT_TRUE(lines.removeAt(i));
        model.erase(model.begin() + i);
        ASSERT_EQ(lines.count(), static_cast<std::int32_t>(model.size()));
        // A full comparison after every removal would be quadratic over 5000 lines. Checking only
        // when the size is a multiple of 97 samples the content about fifty times, and size 0 is
        // among them.
        if (model.size() % 97 == 0) {
            for (std::size_t k = 0; k < model.size(); ++k) ASSERT_EQ(lines.line(static_cast<std::int32_t>(k)), model[k]);
        }
    }
    // Removing from the empty list reports failure.
    EXPECT_FALSE(lines.removeAt(0));
}

// ------------------------------------------------------------ the random generator

// The state that the next step turns into `next`.
std::uint32_t stateBefore(std::uint32_t next) {
    std::uint32_t inverse = 134775813u;  // Newton's step doubles the correct low bits
    // The correct bits grow from 3 to 6, 12, 24 and 48, so four steps already cover all 32 bits.
    // The unsigned products wrap modulo 2^32 as the inverse needs.
    for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
    return (next - 1u) * inverse;
}

TEST_F(ElementTest, RandomScalesOneGeneratorStepAndRoundsHalvesToEven) {
    THIRandom random("BlockDraw", fake);
    join(random);
    Probe out;
    random.onRandom.connect(out.in());
    on();
    struct Case {
        double max;
        double r;
        std::int32_t expected;
    };
    // The expected values fit r * (max + 1) - 0.5 rounded half to even. For max 3 and r 0.75 that
    // is 2.5, which goes to 2. For max -1 it is -0.5 whatever r is, which goes to 0.
    const Case cases[] = {
        {3, 0.25, 0},   // 0.5 -> 0
        {3, 0.5, 2},    // 1.5 -> 2
        {3, 0.75, 2},   // 2.5 -> 2
        {3, 0.999, 3},
        {1, 0.5, 0},    // 0.5 -> 0
        {0, 0.9, 0},    // a range of 0..0 always gives 0
        {-1, 0.9, 0},   // -0.5 rounds to 0
        {-1, 0.0, 0},
    };
    for (const Case& c : cases) {
        send(random.doSetMax(), TData::real(c.max));
        // `next` is the state whose fraction of 2^32 is r; starting one step before it makes the
        // next draw use exactly r.
        const auto next = static_cast<std::uint32_t>(c.r * 4294967296.0);
        THIRandom::setState(stateBefore(next));
        send(random.doRandom());
        // The draw leaves the generator at `next`, which shows one step per doRandom.
        EXPECT_EQ(THIRandom::state(), next);
        EXPECT_EQ(out.hits.back().value, TData::integer(c.expected)) << c.max << " " << c.r;
    }
    // An event without data sets the range maximum to 0.
    send(random.doSetMax(), TData());
    EXPECT_EQ(random.rangeMax(), 0.0);
}

TEST_F(ElementTest, RandomizeAddsTheTimeOfDayAndStepsOnce) {
    THIRandom random("BlockDraw", fake);
    join(random);
    on();
    fake.midnightOffsetMs = 1000;
    fake.advance(234);
    THIRandom::setState(0xFFFFFFF0u);
    send(random.doRandomize());
    const std::uint32_t stirred = 0xFFFFFFF0u + 1234u;  // wraps modulo 2^32
    // 0xFFFFFFF0 is 16 below 2^32, so adding 1234 wraps to 1218. One step then gives 1218 *
    // 134775813 + 1 modulo 2^32.
    EXPECT_EQ(THIRandom::state(), stirred * 134775813u + 1u);
}

TEST_F(ElementTest, EveryRandomElementStepsTheSameGenerator) {
    THIRandom a("a", fake), b("b", fake);
    join(a, b);
    Probe outA, outB;
    a.onRandom.connect(outA.in());
    b.onRandom.connect(outB.in());
    on();
    send(a.doSetMax(), TData::integer(1000000));
    send(b.doSetMax(), TData::integer(1000000));
    // The state is reset before each pair of draws, so a's second draw and b's first draw come
    // from the same position. Equal values show that b went on from the state a had left.
    THIRandom::setState(THIRandom::kInitialState);
    send(a.doRandom());
    send(a.doRandom());
    THIRandom::setState(THIRandom::kInitialState);
    send(a.doRandom());
    send(b.doRandom());
    EXPECT_EQ(outB.hits.back().value, outA.hits[1].value);
}

TEST_F(ElementTest, RandomDrawsCoverTheRangeEvenly) {
    THIRandom random("BlockDraw", fake);
    join(random);
    std::vector<int> seen(10);
    Probe out;
    // The probe counts each drawn integer, and seen.at throws if a draw falls outside 0..9.
    out.onHit = [&](TData& v) { ++seen.at(static_cast<std::size_t>(v.intValue())); };
    random.onRandom.connect(out.in());
    on();
    THIRandom::setState(THIRandom::kInitialState);
    // A maximum of 9 gives ten values, 0 to 9, so 20000 draws expect 2000 each; the bound allows
    // 10 percent either way.
    send(random.doSetMax(), TData::real(9));
    for (int i = 0; i < 20000; ++i) send(random.doRandom());
    for (int n : seen) EXPECT_NEAR(n, 2000, 200);
}

// ------------------------------------------------------------ strings and arrays

TEST_F(ElementTest, StrPartGivesWhatFollowsTheSeparatorsFirstCharacter) {
    // Each case is text, separator and the expected right part, or null where onRight must stay
    // silent. The part begins after the first "=" even when the separator is "=>": "a=b=>c" gives
    // "b=>c". Yet "a=b", which lacks "=>", gives nothing, and so does an empty separator.
    const std::tuple<std::string, std::string, const char*> cases[] = {
        {"Q=a=b", "=", "a=b"}, {"Q=", "=", ""},     {"=x", "=", "x"},      {"abc", "=", nullptr},
        {"", "=", nullptr},    {"a=b", "", nullptr}, {"a=b=>c", "=>", "b=>c"}, {"a=b", "=>", nullptr},
    };
    for (const auto& [text, separator, expected] : cases) {
        // A new element for each case, so the probe sees only that case's output.
        THIStrPart part("LineSplit", separator);
        join(part);
        Probe right;
        part.onRight.connect(right.in());
        on();
        send(part.doSplit(), TData::string(text));
        if (expected) {
            ASSERT_EQ(right.hits.size(), 1u) << text;
            EXPECT_EQ(right.hits[0].value, TData::string(expected));
        } else {
            EXPECT_TRUE(right.hits.empty()) << text << " " << separator;
        }
    }
}

TEST_F(ElementTest, StrCatGivesTheEventToTheFirstEmptyInputOnly) {
    Probe folder, joined;
    // The probe answers reads of its Value point with "/opt/", the folder that path's First input
    // reads.
    folder.answerWith = TData::string("/opt/");
    // fileName has an empty First and ".ini" as Second; path and both have no settings.
    THIStrCat fileName("FileNameJoin", "", ".ini"), path("PathJoin"), both("both");
    join(folder, fileName, path, both);
    fileName.onJoin.connect(joined.in());
    path.onJoin.connect(joined.in());
    both.onJoin.connect(joined.in());
    path.First.connect(folder.Value());
    on();
    // First is empty, so it takes the event: "/opt/Test" plus ".ini".
    send(fileName.doJoin(), TData::string("/opt/Test"));
    send(path.doJoin(), TData::string("x"));  // Second is empty and takes the event
    send(both.doJoin(), TData::string("x"));  // First takes it, Second finds NULL
    // The NULL that Second finds adds nothing ("x" stays "x"), and an event without data joins to
    // an empty string.
    send(both.doJoin());
    ASSERT_EQ(joined.hits.size(), 4u);
    EXPECT_EQ(joined.hits[0].value, TData::string("/opt/Test.ini"));
    EXPECT_EQ(joined.hits[1].value, TData::string("/opt/x"));
    EXPECT_EQ(joined.hits[2].value, TData::string("x"));
    EXPECT_EQ(joined.hits[3].value, TData::string(""));
}

TEST_F(ElementTest, ArrayReadFiresOnlyForAnItemThatExists) {
    on();
    auto list = listWith("a\r\nb\r\n");
    THIArrayRW reader("LineReader"), unlinked("unlinked");
    join(reader, unlinked);
    Probe read;
    // reader's Array reads the list's Lines point; unlinked has no array to read.
    reader.Array.connect(list->Lines());
    reader.onRead.connect(read.in());
    unlinked.onRead.connect(read.in());
    // Index 1 is the only read that hits. 2 is past the two lines, -1.0 is negative, and unlinked
    // has no array, so the single hit is "b".
    send(reader.doRead(), TData::integer(1));
    send(reader.doRead(), TData::integer(2));
    send(reader.doRead(), TData::real(-1));
    send(unlinked.doRead(), TData::integer(0));
    ASSERT_EQ(read.hits.size(), 1u);
    EXPECT_EQ(read.hits[0].value, TData::string("b"));
}

// ------------------------------------------------------------ settings stored as codes

// A stored code names the setting's meaning; a code without a name of its own
// takes the meaning its element gives every other code.
TEST_F(ElementTest, CounterCountsDownForEveryDirectionCodeButUp) {
    struct Case {
        THICounter::Direction direction;
        std::vector<std::int32_t> expected;  // after doNext, doNext, doReset
    };
    // Min 1, max 3, step 1 and start 2. Counting up gives 3 and then wraps to 1; counting down
    // gives 1 and then wraps to 3. doReset goes to 1 when counting up and to 3 when counting down,
    // never to defaultValue 2. Codes 2 and 255 act like Down.
    const Case cases[] = {
        {THICounter::Direction::Up, {3, 1, 1}},
        {THICounter::Direction::Down, {1, 3, 3}},
        {static_cast<THICounter::Direction>(2), {1, 3, 3}},
        {static_cast<THICounter::Direction>(255), {1, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        THICounter counter("Counter", {.min = 1, .max = 3, .step = 1, .direction = c.direction, .defaultValue = 2});
        join(counter);
        on();
        std::vector<std::int32_t> seen;
        send(counter.doNext());
        seen.push_back(counter.value());
        send(counter.doNext());
        seen.push_back(counter.value());
        send(counter.doReset());
        seen.push_back(counter.value());
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(ElementTest, MathGivesZeroForAnOperationCodeWithoutAnOperation) {
    struct Case {
        THIMath::Operation operation;
        THIMath::ResultType resultType;
        TData expected;  // for 17 and 6
    };
    // For 17 and 6 the results are 23, 11, 102, 17/6 as a real, and 2 for integer division. Codes
    // 4 and 8 name no operation and give 0 of the requested kind.
    const Case cases[] = {
        {THIMath::Operation::Add, THIMath::ResultType::Integer, TData::integer(23)},
        {THIMath::Operation::Subtract, THIMath::ResultType::Integer, TData::integer(11)},
        {THIMath::Operation::Multiply, THIMath::ResultType::Integer, TData::integer(102)},
        {THIMath::Operation::Divide, THIMath::ResultType::Real, TData::real(17.0 / 6.0)},
        {THIMath::Operation::IntegerDivide, THIMath::ResultType::Integer, TData::integer(2)},
        {static_cast<THIMath::Operation>(4), THIMath::ResultType::Integer, TData::integer(0)},
        {static_cast<THIMath::Operation>(8), THIMath::ResultType::Real, TData::real(0.0)},
        // Every result kind but Integer gives a Real.
        {THIMath::Operation::Add, static_cast<THIMath::ResultType>(2), TData::real(23.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.operation) << " " << static_cast<int>(c.resultType));
        // The operands come from the settings, so doOperation is sent without data.
        THIMath math("Math", {.opType = c.operation, .op1 = 17, .op2 = 6, .resultType = c.resultType});
        join(math);
        Probe result;
        math.onResult.connect(result.in());
        on();
        send(math.doOperation());
        ASSERT_EQ(result.hits.size(), 1u);
        EXPECT_EQ(result.hits[0].value, c.expected);
    }
}

TEST_F(ElementTest, ComparisonWithATypeCodeWithoutAComparisonIsFalse) {
    struct Case {
        TData op1, op2;
        bool expected;
    };
    // Whatever the code, two NULLs are equal.
    const Case cases[] = {
        {TData::integer(1), TData::integer(1), false},
        {TData::integer(1), TData::integer(2), false},
        {TData::string("a"), TData::string("a"), false},
        {TData::real(2.5), TData::real(1.0), false},
        {TData(), TData(), true},
    };
    // Code 6 names no comparison, so even equal integers and equal strings give false.
    const auto unnamed = static_cast<THIIf_else::Type>(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op1.toString() + " " + c.op2.toString());
        // compare is static and is called directly, with no element wired.
        EXPECT_EQ(THIIf_else::compare(unnamed, c.op1, c.op2), c.expected);
    }
}

// ------------------------------------------------------------ the script element

class ScriptElementTest : public ElementTest {
protected:
    // Builds the script element with one input, two outputs and two data points, each name list
    // broken by CR LF. Only Data1 is linked, to the data1 probe, so Data2 stays unlinked.
    std::unique_ptr<THIVBJScript> script(const std::string& text) {
        auto s = std::make_unique<THIVBJScript>("AnswerShuffler", fake, window.get(),
                                                THIVBJScript::Settings{.inputNames = "doWork",
                                                                       .outputNames = "onEvent1\r\nonEvent2",
                                                                       .dataNames = "Data1\r\nData2",
                                                                       .scriptText = text});
        join(*s, data1);
        s->onPoint("onEvent1").connect(out1.in());
        s->onPoint("onEvent2").connect(out2.in());
        s->dataPoint("Data1").connect(data1.Value());
        return s;
    }
    Probe out1{"out1"}, out2{"out2"}, data1{"data1"};
};

TEST_F(ScriptElementTest, SysMembersAreThePointsInAnyLetterCase) {
    // The script writes sys members in three letter cases, and the event arrives as "DOWORK", yet
    // each one reaches its point.
    auto s = script(
        "Option Explicit\r\n"
        "Function doWork(Data, Index)\r\n"
        "  SYS.ONEVENT1 sys.data1\r\n"
        "  Sys.onEvent2 Index & \"/\" & TypeName(Data)\r\n"
        "End Function\r\n");
    on();
    // Set after on() but before the event, because the script reads Data1 while handling it.
    data1.answerWith = TData::string("right");
    send(s->doPoint("DOWORK"), TData::integer(3));
    ASSERT_EQ(out1.hits.size(), 1u);
    EXPECT_EQ(out1.hits[0].value, TData::string("right"));
    // Index holds the input's name as spelled in the settings, "doWork", and the integer event
    // reaches the script as a Long.
    EXPECT_EQ(out2.hits.at(0).value, TData::string("doWork/Long"));
    // No message box shows that the script raised no error.
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(ScriptElementTest, ValuesConvertBothWays) {
    auto s = script(
        "Function doWork(Data, Index)\r\n"
        "  Sys.onEvent1 Data\r\n"
        "  Sys.onEvent2 TypeName(Sys.Data1) & \":\" & Sys.Data1 & \":\" & TypeName(Sys.Data2)\r\n"
        "End Function\r\n");
    on();
    struct Case {
        TData in;  // the event, and what Data1 gives
        TData backFromScript;
        const char* seen;
    };
    // Each case gives the event value, which the script sends straight back on onEvent1, and the
    // text onEvent2 gives for TypeName(Data1), Data1 and TypeName(Data2). A NULL and a break value
    // both reach the script as the string "NULL".
    const Case cases[] = {
        {TData::integer(-7), TData::integer(-7), "Long:-7:String"},
        {TData::string("\xC0\xE1"), TData::string("\xC0\xE1"), "String:\xC0\xE1:String"},
        {TData::real(2.5), TData::real(2.5), "Double:2.5:String"},
        {TData(), TData::string("NULL"), "String:NULL:String"},
        {TData::breakValue(), TData::string("NULL"), "String:NULL:String"},
    };
    for (const Case& c : cases) {
        data1.answerWith = c.in;
        send(s->doPoint("doWork"), c.in);
        EXPECT_EQ(out1.hits.back().value, c.backFromScript) << c.seen;
        EXPECT_EQ(out2.hits.back().value, TData::string(c.seen));
    }
    // An unlinked data input reads as "NULL" too (Data2 above).
    const std::pair<script::Value, TData> fromScript[] = {
        {script::Value::fromInteger(5), TData::integer(5)},
        {script::Value::fromSingle(0.75f), TData::real(0.75)},
        {script::Value::fromBool(true), TData::string("True")},
        {script::Value::empty(), TData::string("")},
    };
    for (const auto& [v, expected] : fromScript) EXPECT_EQ(THIVBJScript::fromScript(v), expected);
}

TEST_F(ScriptElementTest, WrongArgumentCountsAreScriptErrorsShownInABox) {
    // Data 1 passes two arguments, Data 2 indexes a data point, and Data 3 passes none. Each of
    // these is a runtime error raised after onEvent1 has fired.
    auto s = script(
        "Function doWork(Data, Index)\r\n"
        "  Sys.onEvent1 \"first\"\r\n"
        "  If Data = 1 Then Sys.onEvent2 1, 2\r\n"
        "  If Data = 2 Then Sys.onEvent2 Sys.Data1(5)\r\n"
        "  If Data = 3 Then Sys.onEvent2\r\n"
        "  Sys.onEvent2 \"last\"\r\n"
        "End Function\r\n");
    on();
    // Three events, one for each faulty line.
    for (int i = 1; i <= 3; ++i) send(s->doPoint("doWork"), TData::integer(i));
    ASSERT_EQ(fake.boxes.size(), 3u);
    for (const auto& box : fake.boxes) {
        EXPECT_EQ(box.owner, window.get());
        EXPECT_EQ(box.caption, "Microsoft VBScript runtime error");
        EXPECT_EQ(box.text, "Wrong number of arguments or invalid property assignment");
        EXPECT_EQ(box.buttons, 0);
        EXPECT_EQ(box.icon, platform::BoxIcon::None);
    }
    // Each call stopped at its error; the element goes on.
    EXPECT_EQ(out1.hits.size(), 3u);
    EXPECT_TRUE(out2.hits.empty());
    // Data 0 skips every faulty line, so "last" is the first value onEvent2 ever gives.
    send(s->doPoint("doWork"), TData::integer(0));
    EXPECT_EQ(out2.hits.at(0).value, TData::string("last"));
}

TEST_F(ScriptElementTest, ACompileErrorIsShownOnceAndLeavesTheInputsQuiet) {
    // The stray "(" does not compile, and its box appears while the element is built, before on().
    auto s = script("Function doWork(Data, Index)\r\n  Sys.onEvent1 (\r\nEnd Function\r\n");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Microsoft VBScript compilation error");
    EXPECT_FALSE(fake.boxes[0].text.empty());
    on();
    // With nothing compiled, the event fires nothing and shows no second box.
    send(s->doPoint("doWork"), TData::integer(1));
    EXPECT_TRUE(out1.hits.empty());
    EXPECT_EQ(fake.boxes.size(), 1u);

    // This script compiles but defines no doWork, and calling that input shows no box.
    auto noFunction = script("Dim x\r\n");
    send(noFunction->doPoint("doWork"), TData::integer(1));
    EXPECT_EQ(fake.boxes.size(), 1u);
}

}  // namespace
}  // namespace kv
