// The answer-shuffling script resources/Str1.vbs, and the random numbers it
// is built on.
#include "script_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace kv::script::test {
namespace {

std::string readShuffleScript()
{
    // Opened in binary mode so the CR LF pairs reach the tests unchanged; a missing file reads as
    // an empty string, which the first test's non-empty assertion reports.
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/resources/Str1.vbs", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Timer that moves on between questions, as the clock does while a user
// answers: seconds since midnight, a few seconds apart, wrapping at midnight.
double timerForQuestion(int k) { return std::fmod(32400.0 + k * 4.29, 86400.0); }

TEST(ShuffleScript, IsAsciiWithCrLfLineEnds)
{
    const std::string text = readShuffleScript();
    ASSERT_FALSE(text.empty());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        ASSERT_TRUE(c != 0 && c < 0x80) << "byte " << i;
        if (c == '\n') {
            // A LF is allowed only as the second half of a CR LF pair, and the CR check below
            // covers the other half, so every line break is exactly CR LF.
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

// Runs doWork once per question and returns the answers shown in labels 1-4,
// e.g. "2143"; answer 1 is the right one.
std::vector<std::string> shuffle(int questions, double (*timer)(int))
{
    Harness h;
    h.sys.data = {"1", "2", "3", "4"};
    // gtest's ASSERT macros only work in functions returning void, so these checks are EXPECTs; a
    // failed compile still surfaces through the failing calls below.
    EXPECT_TRUE(h.engine.compile(readShuffleScript())) << h.describeErrors();
    EXPECT_TRUE(h.engine.hasFunction("doWork"));
    std::vector<std::string> orders;
    for (int k = 0; k < questions; ++k) {
        h.timer = timer(k);
        // Cleared for each question so the order is built only from this call's label writes.
        h.sys.calls.clear();
        if (!h.engine.call("doWork", {Value::empty(), Value::fromLong(0)})) {
            ADD_FAILURE() << h.describeErrors();
            break;
        }
        std::string order;
        for (std::size_t i = 0; i < h.sys.calls.size(); ++i) {
            // The script must fill the labels in order 1, 2, 3, 4; the argument of each call is
            // the answer shown there.
            EXPECT_EQ(h.sys.calls[i].label, static_cast<int>(i) + 1);
            order += h.sys.calls[i].arg.toString();
        }
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorting the shown answers must give 1234, which catches a repeated, missing or extra
        // answer; on failure the loop stops, and the caller sees fewer orders than questions.
        if (sorted != "1234") {
            ADD_FAILURE() << "question " << k << " showed " << order;
            break;
        }
        orders.push_back(order);
    }
    return orders;
}

TEST(ShuffleScript, ShowsEachAnswerOnceWithTheExpectedOdds)
{
    const int n = 24000;
    const std::vector<std::string> orders = shuffle(n, timerForQuestion);
    ASSERT_EQ(orders.size(), static_cast<std::size_t>(n));

    std::map<std::string, int> seen;
    int rightAnswerIn[4] = {};
    int fourInLabelFour = 0;
    for (const std::string& order : orders) {
        ++seen[order];
        // The position of answer 1, the right one, is its label index 0..3; the sorted check in
        // shuffle guarantees it is present.
        ++rightAnswerIn[order.find('1')];
        fourInLabelFour += order[3] == '4';
    }
    // The algorithm reaches 15 of the 24 orders, each with a fixed share of 24.
    EXPECT_EQ(seen.size(), 15u);
    for (const char* never : {"1243", "1342", "1423", "1432", "2143", "2413", "2431", "3142", "4132"})
        EXPECT_EQ(seen.count(never), 0u) << never;
    // For a share near 0.5 over 24000 independent draws the standard deviation is about 0.0032, so
    // 0.015 allows roughly four and a half of them.
    const double tolerance = 0.015;
    EXPECT_NEAR(seen["1234"] / double(n), 1.0 / 6.0, tolerance);
    for (int label = 0; label < 4; ++label)
        EXPECT_NEAR(rightAnswerIn[label] / double(n), 0.25, tolerance) << "label " << label + 1;
    EXPECT_NEAR(fourInLabelFour / double(n), 13.0 / 24.0, tolerance);
}

TEST(ShuffleScript, SameClockGivesSameShuffles)
{
    // Equal Timer values per question must give equal orders, and a clock half a second later
    // different ones, so the shuffle follows the Timer.
    EXPECT_EQ(shuffle(200, timerForQuestion), shuffle(200, timerForQuestion));
    EXPECT_NE(shuffle(200, timerForQuestion),
              shuffle(200, [](int k) { return timerForQuestion(k) + 0.5; }));
}

// Rnd's numbers from a fresh engine and after Rnd(-1) are VBScript's
// well-known ones.
TEST(Rnd, ReproducesVBScriptSequence)
{
    Harness h;
    ASSERT_TRUE(h.engine.compile("Function R(x)\r\n  R = Rnd(x)\r\nEnd Function\r\n"
                                 "Function Plain()\r\n  Plain = Rnd\r\nEnd Function\r\n"));
    auto draw = [&](const char* fn, std::vector<Value> args) {
        Value v;
        EXPECT_TRUE(h.engine.call(fn, std::move(args), &v)) << h.describeErrors();
        return *v.toNumber();
    };
    EXPECT_NEAR(draw("Plain", {}), 0.7055475, 1e-7);
    EXPECT_NEAR(draw("Plain", {}), 0.5334240, 1e-7);
    EXPECT_NEAR(draw("R", {Value::fromLong(1)}), 0.5795186, 1e-7);
    EXPECT_NEAR(draw("R", {Value::fromLong(0)}), 0.5795186, 1e-7);  // Rnd(0) repeats
    // A negative argument reseeds from that argument, so the result does not depend on earlier
    // draws.
    EXPECT_NEAR(draw("R", {Value::fromLong(-1)}), 0.224007, 1e-6);
    // The draw after the reseed is kept so the second Rnd(-1) can be shown to restart the whole
    // sequence, not just its first number.
    const double next = draw("Plain", {});
    EXPECT_NEAR(draw("R", {Value::fromLong(-1)}), 0.224007, 1e-6);  // restarts
    EXPECT_EQ(draw("Plain", {}), next);
}

TEST(Rnd, RandomizeSeedsFromTheTimer)
{
    auto firstDraws = [](double timer) {
        Harness h;
        h.timer = timer;
        return h.run("Function Main()\r\n  Randomize\r\n  Main = Rnd & \" \" & Rnd & \" \" & Rnd\r\nEnd Function\r\n")
            .toString();
    };
    // Two engines with the same Timer give the same three draws after Randomize, and a quarter
    // second later gives others, so the Timer's fraction reaches the seed.
    EXPECT_EQ(firstDraws(45296.25), firstDraws(45296.25));
    EXPECT_NE(firstDraws(45296.25), firstDraws(45296.5));
}

TEST(Rnd, IntOfRndTimesNIsUniformOverZeroToNMinusOne)
{
    Harness h;
    h.timer = 12345.678;
    // Dim counts(5) has slots 0..5, one for each value of Int(Rnd * 6); the top-level loop must
    // run during compile, since Count is called afterwards and expects the tallies.
    ASSERT_TRUE(h.engine.compile("Dim counts(5)\r\n"
                                 "Randomize\r\n"
                                 "Dim i, k\r\n"
                                 "For i = 1 To 60000\r\n"
                                 "  k = Int(Rnd * 6)\r\n"
                                 "  counts(k) = counts(k) + 1\r\n"  // out-of-range k would fail here
                                 "Next\r\n"
                                 "Function Count(k)\r\n  Count = counts(k)\r\nEnd Function\r\n"))
        << h.describeErrors();
    for (int k = 0; k < 6; ++k) {
        Value count;
        ASSERT_TRUE(h.engine.call("Count", {Value::fromLong(k)}, &count));
        // 60000 draws give 10000 per face; the standard deviation is about 91, so 500 allows over
        // five of them.
        EXPECT_NEAR(*count.toNumber(), 10000, 500) << "face " << k;
    }
}

}  // namespace
}  // namespace kv::script::test
