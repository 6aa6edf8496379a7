// The quiz engine on the test double, as a user meets it: choosing a test,
// seeing a question with its shuffled answers, answering, and the next one.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "core/dispatcher.h"
#include "core/wiring.h"
#include "elements/combo_box.h"
#include "elements/counter.h"
#include "elements/if_else.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/math.h"
#include "elements/vbjscript.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

using test::Probe;
using Texts = std::multiset<std::string>;

// Fixture over the whole quiz scheme; the helpers read its elements after each step. shownAnswers
// compares the four answer texts as a multiset, so the shuffle does not matter, while answerRow
// keeps their order on screen.
class QuizTest : public test::SchemeTest {
protected:
    Texts shownAnswers() { return {answer(1), answer(2), answer(3), answer(4)}; }
    std::vector<std::string> answerRow() { return {answer(1), answer(2), answer(3), answer(4)}; }
    int score() { return scheme->ScoreCounter->value(); }
    int questionCount() { return scheme->QuestionCounter->value(); }
    int lineCount() { return scheme->TestLines->lines().count(); }
    // A real value: -1 until a whole block is loaded.
    TData lastBlockIndex() { return scheme->LastBlockIndex->result(); }
    // The block number of a numbered test's question on display.
    int block() { return std::stoi(question().substr(std::string("Question ").size())); }
    // The four answer texts the tests expect numberedTest to give for block n, with the right
    // answer first.
    static Texts answersOf(int block) {
        const std::string n = std::to_string(block);
        return {"Right " + n, "Wrong " + n + "b", "Wrong " + n + "c", "Wrong " + n + "d"};
    }
};

TEST_F(QuizTest, StartUpShowsAnEmptyQuestionAndNullInTheFourAnswers) {
    startProgram();
    EXPECT_EQ(question(), "");
    EXPECT_EQ(answerRow(), (std::vector<std::string>(4, "NULL")));
    EXPECT_TRUE(scheme->CorrectAnswer->value().isNull());
    EXPECT_EQ(lastBlockIndex(), TData::real(-1));

    // Answering now scores nothing ("NULL" against ""), but counts and locks the list.
    EXPECT_TRUE(clickAnswer(2));
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(questionCount(), 2);
    EXPECT_FALSE(combo().isEnabled());
}

TEST_F(QuizTest, ChoosingATestShowsAQuestionAndEachAnswerDrawsAnotherUntilOneIsLeft) {
    // Three blocks of six lines, 18 lines in all.
    fake.addFile(test::cp("Газ.ini"), test::numberedTest(3));
    startProgram();
    ASSERT_EQ(comboItems(), (std::vector<std::string>{"Газ"}));
    chooseTest("Газ");

    std::set<int> asked;
    const int first = block();
    asked.insert(first);
    EXPECT_EQ(shownAnswers(), answersOf(first));
    EXPECT_EQ(lineCount(), 18);

    // A right answer scores, and the next question is one not asked yet.
    ASSERT_TRUE(clickAnswerText("Right " + std::to_string(first)));
    // Each answered block is removed, so 18 lines drop to 12 and then to 6.
    EXPECT_EQ(score(), 5);
    EXPECT_EQ(lineCount(), 12);
    EXPECT_FALSE(combo().isEnabled());
    const int second = block();
    EXPECT_TRUE(asked.insert(second).second);
    EXPECT_EQ(shownAnswers(), answersOf(second));

    // A wrong one does not score; the last block comes up.
    ASSERT_TRUE(clickAnswerText("Wrong " + std::to_string(second) + "c"));
    EXPECT_EQ(score(), 5);
    EXPECT_EQ(lineCount(), 6);
    const int last = block();
    EXPECT_TRUE(asked.insert(last).second);

    // The last block stays, with its answers in the same order, and is scored again.
    const std::vector<std::string> row = answerRow();
    // With one block left its six lines stay. Three more right answers add 15 to the earlier 5,
    // giving 20, and the count, 1 plus one per answer, reaches 6.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(clickAnswerText("Right " + std::to_string(last)));
        EXPECT_EQ(block(), last);
        EXPECT_EQ(answerRow(), row);
        EXPECT_EQ(lineCount(), 6);
    }
    EXPECT_EQ(score(), 20);
    EXPECT_EQ(questionCount(), 6);
}

// Line k of a file of n lines reads "Kk=vk".
std::string plainLines(int n, const std::string& lineBreak = "\r\n") {
    // For example, plainLines(2) is "K0=v0\r\nK1=v1\r\n".
    std::string out;
    for (int k = 0; k < n; ++k) out += "K" + std::to_string(k) + "=v" + std::to_string(k) + lineBreak;
    return out;
}

TEST_F(QuizTest, OnlyWholeBlocksAreDrawn) {
    fake.addFile("twelve.ini", plainLines(12));
    fake.addFile("seventeen.ini", plainLines(17));
    startProgram();

    chooseTest("twelve");
    // Twelve lines make two blocks of six, so the last block index is 1.
    EXPECT_EQ(scheme->BlockCount->result(), TData::integer(2));
    EXPECT_EQ(lastBlockIndex(), TData::real(1));

    // 17 lines: two blocks; the five lines after them are never shown.
    chooseTest("seventeen");
    EXPECT_EQ(lastBlockIndex(), TData::real(1));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(question() == "v1" || question() == "v7") << question();
        clickAnswer(1);
    }
    // The first answer removes one block, leaving 17 - 6 = 11 lines. The one block left then
    // repeats for the other three answers, and the five extra lines stay.
    EXPECT_EQ(lineCount(), 11);
}

TEST_F(QuizTest, AFileWithoutAWholeBlockShowsWhatItHasAndRepeatsTheLastValueRead) {
    fake.addFile("five.ini", plainLines(5));
    fake.addFile("three.ini", plainLines(3));
    startProgram();
    chooseTest("five");
    EXPECT_EQ(lastBlockIndex(), TData::real(-1));
    EXPECT_EQ(question(), "v1");
    EXPECT_EQ(shownAnswers(), (Texts{"v2", "v3", "v4", "v4"}));  // line 5 is missing

    chooseTest("three");
    EXPECT_EQ(question(), "v1");
    EXPECT_EQ(shownAnswers(), (Texts{"v2", "v2", "v2", "v2"}));

    // The next answer deletes whatever of lines 0 to 5 exists.
    clickAnswer(1);
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(QuizTest, LineBreaksOfCrLfCrAndLfLoadAlike) {
    std::string mixed;
    // Line k ends in CR LF, CR or LF as k mod 3 is 0, 1 or 2.
    for (int k = 0; k < 12; ++k) mixed += "K" + std::to_string(k) + "=v" + std::to_string(k) + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\r" : "\n");
    fake.addFile("crlf.ini", plainLines(12, "\r\n"));
    fake.addFile("cr.ini", plainLines(12, "\r"));
    fake.addFile("lf.ini", plainLines(12, "\n"));
    fake.addFile("mixed.ini", mixed);
    startProgram();
    for (const char* name : {"crlf", "cr", "lf", "mixed"}) {
        chooseTest(name);
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < lineCount(); ++i) lines.push_back(scheme->TestLines->lines().line(i));
        ASSERT_EQ(lines.size(), 12u) << name;  // the final break adds no line
        for (int k = 0; k < 12; ++k) EXPECT_EQ(lines[k], "K" + std::to_string(k) + "=v" + std::to_string(k)) << name;
        EXPECT_EQ(lastBlockIndex(), TData::real(1)) << name;
    }
}

TEST_F(QuizTest, ATestSavedWithLfAlonePlaysLikeTheSameTestWithCrLf) {
    // `lf` is the same test with every CR removed.
    std::string crlf = test::numberedTest(30), lf;
    for (const char c : crlf)
        if (c != '\r') lf += c;
    // What the screen shows before each answer, and the score after it; both
    // runs start at the same time of day, so the generator is stirred alike.
    auto play = [&](const std::string& content) {
        fake.entries.clear();
        fake.addFile("gas.ini", content);
        // A fresh file list and scheme for each run, so nothing carries over from the first run.
        scheme.reset();
        // The offset makes the time of day at start-up 9 hours, 32400000 ms, whatever now() reads,
        // so both runs stir the generator alike.
        fake.midnightOffsetMs = 9 * 3600 * 1000 - static_cast<std::uint32_t>(fake.now());
        startProgram();
        chooseTest("gas");
        std::vector<std::string> seen;
        for (int i = 0; i < 12; ++i) {
            std::string screen = question();
            for (const auto& a : answerRow()) screen += " | " + a;
            seen.push_back(screen);
            // The answers cycle through positions 1 to 4.
            if (!clickAnswer(1 + i % 4)) ADD_FAILURE() << "answer " << i << " was ignored";
            seen.push_back("score " + std::to_string(score()));
        }
        return seen;
    };
    const std::vector<std::string> withCrLf = play(crlf);
    // The first run must really show a numbered question, so two matching runs cannot just be two
    // empty screens.
    ASSERT_TRUE(withCrLf.front().starts_with("Question ")) << withCrLf.front();
    EXPECT_EQ(play(lf), withCrLf);
}

TEST_F(QuizTest, AValueIsEverythingAfterTheFirstEqualsSign) {
    fake.addFile("eq.ini", test::testFile({"[1]", "Q=a=b", "A=right", "B=wrong", "C has no sign", "D=last"}));
    fake.addFile("empty value.ini", test::testFile({"[1]", "Q=", "A=x", "B=", "C=z", "D=w"}));
    startProgram();
    chooseTest("eq");
    // "Q=a=b" is split at its first "=" and keeps "a=b".
    EXPECT_EQ(question(), "a=b");
    // The line without "=" leaves answer 2's value in answer 3's place.
    EXPECT_EQ(shownAnswers(), (Texts{"right", "wrong", "wrong", "last"}));
    // The memory for answer 3 still holds "wrong", the value read for answer 2.
    EXPECT_EQ(scheme->Answer3Memory->value(), TData::string("wrong"));

    chooseTest("empty value");
    // An empty value shows as empty text, not as "NULL".
    EXPECT_EQ(question(), "");
    EXPECT_EQ(shownAnswers(), (Texts{"x", "", "z", "w"}));
}

TEST_F(QuizTest, AnEmptyTestAfterAnotherShowsTheLastValueReadEverywhere) {
    fake.addFile("gas.ini", test::numberedTest(3));
    fake.addFile("empty.ini", "");
    startProgram();
    chooseTest("gas");
    // The value read last from gas is the block's answer D, "Wrong nd".
    const std::string lastRead = "Wrong " + std::to_string(block()) + "d";
    chooseTest("empty");
    // The empty file leaves no lines, and every field repeats that last value.
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(question(), lastRead);
    EXPECT_EQ(answerRow(), (std::vector<std::string>(4, lastRead)));
}

TEST_F(QuizTest, OnlyTheRightTextByteForByteScores) {
    fake.addFile("case.ini", test::testFile({"[1]", "Q=Pick", "A=Pressure", "B=pressure", "C=Pressure ", "D=PRESSURE"}));
    fake.addFile("twins.ini", test::testFile({"[1]", "Q=Pick", "A=Same", "B=Same", "C=x", "D=y"}));
    startProgram();
    chooseTest("case");
    // Lowercase, a trailing space and capitals each fail and score nothing.
    for (const char* wrong : {"pressure", "Pressure ", "PRESSURE"}) {
        ASSERT_TRUE(clickAnswerText(wrong));
        EXPECT_EQ(score(), 0) << wrong;
    }
    ASSERT_TRUE(clickAnswerText("Pressure"));
    EXPECT_EQ(score(), 5);

    // Two answers with the right text both score.
    scheme.reset();
    startProgram();
    chooseTest("twins");
    for (int n = 1; n <= 4; ++n)
        if (answer(n) == "Same") clickAnswer(n);
    // Two scoring answers at 5 each.
    EXPECT_EQ(score(), 10);
}

TEST_F(QuizTest, ATestThatIsNoRegularFileOrIsGoneKeepsTheLinesLoadedBefore) {
    fake.addFile("gas.ini", test::numberedTest(3));
    fake.entries.push_back({"pipe.ini", false, /*regular=*/false, true, test::numberedTest(5)});
    fake.addFile("gone.ini", test::numberedTest(4));
    startProgram();
    // The combo lists all three names, the non-regular entry among them.
    ASSERT_EQ(comboItems(), (std::vector<std::string>{"gas", "pipe", "gone"}));
    chooseTest("gas");
    // "gone" stays listed but is removed before it is chosen.
    fake.removeFile("gone.ini");
    for (const char* name : {"pipe", "gone"}) {
        chooseTest(name);
        // Both choices keep gas's 18 lines, so the question is still from one of its blocks 0 to
        // 2.
        EXPECT_EQ(lineCount(), 18) << name;
        EXPECT_LT(block(), 3);
        EXPECT_EQ(shownAnswers(), answersOf(block()));
    }
}

TEST_F(QuizTest, TheTwentyFourthAnswerReachesTheQuestionLimit) {
    // 30 blocks, 180 lines.
    fake.addFile("long.ini", test::numberedTest(30));
    startProgram();
    Probe limit;
    scheme->QuestionLimitCheck->onTrue.connect(limit.in());
    chooseTest("long");
    // 23 answers take the count from 1 to 24, still below the limit.
    for (int i = 1; i <= 23; ++i) ASSERT_TRUE(clickAnswer(1 + i % 4));
    EXPECT_EQ(questionCount(), 24);
    EXPECT_TRUE(limit.hits.empty());
    ASSERT_TRUE(clickAnswer(1));
    EXPECT_EQ(questionCount(), 25);
    ASSERT_EQ(limit.hits.size(), 1u);
    EXPECT_EQ(limit.hits[0].value, TData::integer(25));
    // The limit fires once, with 25. 24 blocks were removed, so 180 - 144 = 36 lines remain.
    EXPECT_EQ(lineCount(), 6 * 6);
}

TEST_F(QuizTest, TheSampleTestsAskTwentyFourDifferentQuestions) {
    for (const char* name : {"Газоснабжение - основы", "Свойства газов и безопасность"}) {
        // Binary mode keeps CR LF and every byte as it is in the file.
        std::ifstream in(std::string(KV_SOURCE_DIR) + "/samples/" + name + ".ini", std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fake.entries.clear();
        fake.addFile(test::cp(name) + ".ini", content);
        scheme.reset();
        startProgram();
        chooseTest(name);
        // At least 24 blocks, so 24 different questions can be drawn.
        EXPECT_GE(scheme->BlockCount->result().intValue(), 24) << name;
        std::set<std::string> asked;
        for (int i = 0; i < 24; ++i) {
            EXPECT_TRUE(asked.insert(question()).second) << question();
            // Each question shown must match a "Q=" line of the file, converted back through
            // test::cp.
            EXPECT_NE(content.find("Q=" + test::cp(question()) + "\r\n"), std::string::npos);
            // After 23 right answers at 5 each, the score is 115.
            if (i == 23) {
                EXPECT_EQ(score(), 115) << name;  // the 24th answer ends the test
            }
            // Clicks the right answer every time, taken from CorrectAnswer and converted for the
            // click.
            ASSERT_TRUE(clickAnswerText(test::utf8(scheme->CorrectAnswer->value().toString())));
        }
        // 24 answers take the count from 1 to 25.
        EXPECT_EQ(questionCount(), 25);
    }
}

// ------------------------------------------------------------ the shuffle

TEST_F(QuizTest, TheShuffleSpreadsTheRightAnswerEvenlyAndNeverGivesNineOrders) {
    fake.addFile("one.ini", test::testFile({"[1]", "Q=q", "A=1", "B=2", "C=3", "D=4"}));
    startProgram();
    chooseTest("one");
    Output toScript;
    // An output wired straight to the shuffler's doWork input, so each draw runs only the script.
    toScript.connect(scheme->AnswerShuffler->doPoint("doWork"));

    constexpr int kDraws = 6000;
    std::map<std::string, int> orders;
    int rightIn[4] = {}, fourInFour = 0;
    for (int i = 0; i < kDraws; ++i) {
        fake.advance(50);  // the script seeds its generator from the clock
        deliverEvent([&] { fire(toScript, TData::string("4")); });
        std::string order;
        // The answers are "1" to "4", so the row reads as a four-character order.
        for (int n = 1; n <= 4; ++n) order += answer(n);
        ++orders[order];
        // The position of "1", the right answer, in the row, from 0 to 3.
        ++rightIn[order.find('1')];
        fourInFour += order[3] == '4';
    }
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(rightIn[n] / double(kDraws), 0.25, 0.02) << "label " << n + 1;
    // Label 4 keeps "4" in about 13 of every 24 draws.
    EXPECT_NEAR(fourInFour / double(kDraws), 13.0 / 24, 0.02);
    // Nine of the 24 orders never appear, which leaves 15. Each order seen is a permutation of
    // "1234", and the unchanged order comes in about one draw in six.
    for (const char* never : {"1243", "1342", "1423", "1432", "2143", "2413", "2431", "3142", "4132"})
        EXPECT_EQ(orders.count(never), 0u) << never;
    EXPECT_EQ(orders.size(), 15u);
    for (const auto& [order, n] : orders) {
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "1234");
    }
    EXPECT_NEAR(orders["1234"] / double(kDraws), 1.0 / 6, 0.02);
}

// ------------------------------------------------------------ script errors

TEST_F(QuizTest, AScriptRuntimeErrorIsShownOverTheMainWindowAndTheQuizGoesOn) {
    // The script comes from resource "Str1", and whatever follows the NUL is never compiled. Its
    // second line reads Data9, which the element lacks, so each call ends in a runtime error.
    fake.resources["Str1"] = std::string(
                                 "Function doWork(Data, Index)\r\n"
                                 "  Sys.onEvent1 Sys.Data1\r\n"
                                 "  Sys.onEvent2 Sys.Data9\r\n"
                                 "End Function\r\n") +
                             '\0' + "what follows the NUL is no script (";
    fake.addFile("gas.ini", test::numberedTest(3));
    startProgram();
    ASSERT_EQ(fake.boxes.size(), 1u);  // the draw at start-up
    EXPECT_EQ(fake.boxes[0].owner, &mainWindow());
    EXPECT_EQ(fake.boxes[0].caption, "Microsoft VBScript runtime error");
    EXPECT_EQ(fake.boxes[0].text, "Object doesn't support this property or method: 'Sys.Data9'");
    EXPECT_EQ(fake.boxes[0].buttons, 0);
    EXPECT_EQ(answer(1), "NULL");
    // onEvent1 ran before the error and set answer 1 to "NULL", while answer 2 kept the text it
    // had.
    EXPECT_EQ(answer(2), "Ответ2");  // the call stopped at the error

    chooseTest("gas");
    // Each draw runs the script again and shows one more box.
    EXPECT_EQ(fake.boxes.size(), 2u);
    // Answer 1 now shows the block's right answer, the value onEvent1 passed on.
    EXPECT_EQ(answer(1), "Right " + std::to_string(block()));
    ASSERT_TRUE(clickAnswer(1));
    EXPECT_EQ(score(), 5);
    EXPECT_EQ(fake.boxes.size(), 3u);
}

TEST_F(QuizTest, AScriptThatDoesNotCompileIsReportedOnceAndTheQuizGoesOn) {
    fake.resources["Str1"] = std::string("Function doWork(Data, Index)\r\n  Sys.onEvent1 (\r\nEnd Function\r\n") + '\0';
    fake.addFile("gas.ini", test::numberedTest(3));
    startProgram();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].owner, &mainWindow());
    EXPECT_EQ(fake.boxes[0].caption, "Microsoft VBScript compilation error");
    EXPECT_FALSE(fake.boxes[0].text.empty());

    chooseTest("gas");
    // The question still loads, though no script has run.
    EXPECT_EQ(question(), "Question " + std::to_string(block()));
    EXPECT_EQ(answer(1), "Ответ1");
    ASSERT_TRUE(clickAnswer(1));
    EXPECT_EQ(questionCount(), 2);
    // The compilation error is shown only once, and answering shows no further box.
    EXPECT_EQ(fake.boxes.size(), 1u);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST_F(QuizTest, AOneBlockTestKeepsItsQuestionAndOrderThroughEveryAnswer) {
    // A single block whose three wrong answers are empty.
    fake.addFile("one.ini", test::testFile({"[1]", "Q=The only question", "A=R", "B=", "C=", "D="}));
    startProgram();
    chooseTest("one");
    EXPECT_EQ(question(), "The only question");
    const std::vector<std::string> row = answerRow();
    EXPECT_EQ(shownAnswers(), (Texts{"R", "", "", ""}));
    // Five right answers at 5 each: 25.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(clickAnswerText("R"));
        EXPECT_EQ(question(), "The only question");
        EXPECT_EQ(answerRow(), row);
    }
    EXPECT_EQ(score(), 25);
}

}  // namespace
}  // namespace kv
