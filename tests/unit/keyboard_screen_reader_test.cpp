// Answering from the keyboard, and what a screen reader is told of the
// main window's controls.

#include <gtest/gtest.h>

#include "elements/analog_gauge.h"
#include "elements/button.h"
#include "elements/combo_box.h"
#include "elements/counter.h"
#include "elements/gprogress_bar.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/timer.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

using platform::fake::FakeControl;
using platform::fake::FakePaintBox;

class KeyboardTest : public test::SchemeTest {
protected:
    THIButton* answerButton(int n) {
        THIButton* buttons[] = {scheme->AnswerButton1, scheme->AnswerButton2, scheme->AnswerButton3,
                                scheme->AnswerButton4};
        return buttons[n - 1];
    }
    // Presses a key given as UTF-8 in the main window.
    bool press(const std::string& key) {
        const std::string k = test::cp(key);
        const bool taken = mainWindow().pressKey(k.at(0));
        fake.runPending();
        return taken;
    }
    struct Seen {
        std::string question;
        std::vector<std::string> answers;
        int score;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& s, std::ostream* os) {
            *os << "{" << s.question << " | " << s.answers[0] << " | " << s.answers[1] << " | " << s.answers[2] << " | "
                << s.answers[3] << " | score " << s.score << "}";
        }
    };
    Seen seen() { return {question(), {answer(1), answer(2), answer(3), answer(4)}, scheme->ScoreCounter->value()}; }
};

// Each answer button takes its digit and its own letter, in either case.
TEST_F(KeyboardTest, EachAnswerKeyPressesItsButton) {
    startProgram();
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4},
                                                 {"А", 1}, {"Б", 2}, {"В", 3}, {"Г", 4},
                                                 {"а", 1}, {"б", 2}, {"в", 3}, {"г", 4}};
    test::Probe clicks[4];
    for (int n = 1; n <= 4; ++n) answerButton(n)->onClick.connect(clicks[n - 1].in(n));
    for (const auto& [key, n] : cases) {
        SCOPED_TRACE(key);
        for (auto& p : clicks) p.hits.clear();
        EXPECT_TRUE(press(key));
        for (int m = 1; m <= 4; ++m) ASSERT_EQ(clicks[m - 1].hits.size(), m == n ? 1u : 0u) << "button " << m;
        EXPECT_TRUE(clicks[n - 1].hits[0].value.isNull());
    }
    for (auto& p : clicks) p.hits.clear();
    for (const char* other : {"5", "0", "Д", "a", " "}) {
        EXPECT_FALSE(press(other)) << other;
    }
    for (auto& p : clicks) EXPECT_TRUE(p.hits.empty());
}

// A greyed button ignores its keys; while a box is open, the box has them.
TEST_F(KeyboardTest, AGreyedButtonOrAnOpenBoxTakesNoAnswerKey) {
    startProgram();
    test::Probe click;
    scheme->AnswerButton3->onClick.connect(click.in());
    button(scheme->AnswerButton3).setEnabled(false);
    EXPECT_FALSE(press("3"));
    EXPECT_FALSE(press("В"));
    button(scheme->AnswerButton3).setEnabled(true);

    bool takenInBox = true;
    fake.onBox = [&](const platform::fake::BoxRecord&) {
        takenInBox = mainWindow().pressKey('3');
        return 1;
    };
    fake.messageBox(&mainWindow(), "", "", 0, platform::BoxIcon::None, 0);
    EXPECT_FALSE(takenInBox);
    EXPECT_TRUE(click.hits.empty());
    EXPECT_TRUE(press("3"));
    EXPECT_EQ(click.hits.size(), 1u);
}

// The same answers given by keys and by clicks lead through the same test,
// and the end of the test locks the keys with the buttons.
TEST_F(KeyboardTest, KeysAnswerAWholeTestAsClicksDo) {
    const char* keys[] = {"1", "б", "3", "Г"};
    auto run = [&](bool byKeys) {
        fake.addFile(test::cp("Газ.ini"), test::numberedTest(30));
        // Each run starts at the same time of day, which the shuffle reads.
        fake.midnightOffsetMs = static_cast<std::uint32_t>(12 * 3600 * 1000 - fake.now());
        startProgram();
        chooseTest("Газ");
        std::vector<Seen> history{seen()};
        for (int i = 0; i < 24; ++i) {
            const int n = i % 4 + 1;
            EXPECT_TRUE(byKeys ? press(keys[i % 4]) : clickAnswer(n)) << i;
            history.push_back(seen());
        }
        scheme.reset();
        fake.entries.clear();
        return history;
    };
    const std::vector<Seen> clicked = run(false);
    const std::vector<Seen> pressed = run(true);
    EXPECT_EQ(pressed, clicked);
    EXPECT_GT(clicked[12].score, 0);

    fake.addFile(test::cp("Газ.ini"), test::numberedTest(30));
    startProgram();
    chooseTest("Газ");
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(press("1"));
    EXPECT_FALSE(button(scheme->AnswerButton1).isEnabled());
    for (const char* key : {"1", "2", "А", "г"}) EXPECT_FALSE(press(key)) << key;
}

// With the test list focused a letter is the list's own: it picks the next
// test starting with it, which loads as any pick does, and answers nothing.
// A digit answers all the same; once that answer has greyed the list, the
// letters answer again.
TEST_F(KeyboardTest, ALetterTypedIntoTheFocusedListPicksATest) {
    for (const char* name : {"Вода", "Газ", "горение"})
        fake.addFile(test::cp(std::string(name) + ".ini"),
                     test::testFile({"H", std::string("Q=") + name, "A=a", "B=b", "C=c", "D=d"}));
    startProgram();
    mainWindow().focus = &combo();

    const std::pair<const char*, const char*> cases[] = {
        {"г", "Газ"}, {"Г", "горение"}, {"г", "Газ"}, {"в", "Вода"}, {"В", "Вода"}, {"Д", "Вода"}, {"a", "Вода"},
    };
    for (const auto& [key, picked] : cases) {
        SCOPED_TRACE(key);
        const int drawn = label(scheme->QuestionLabel).setTextCount;
        const std::string before = question();
        EXPECT_TRUE(press(key));
        EXPECT_EQ(test::utf8(combo().itemText(combo().selectedIndex())), picked);
        EXPECT_NE(question().find(picked), std::string::npos) << question();
        // Staying on the same item loads nothing anew.
        if (question() == before) {
            EXPECT_EQ(label(scheme->QuestionLabel).setTextCount, drawn);
        }
    }
    EXPECT_EQ(scheme->QuestionCounter->value(), 1);  // nothing answered
    EXPECT_FALSE(scheme->TestTimer->running());
    EXPECT_TRUE(combo().isEnabled());

    EXPECT_TRUE(press("1"));
    EXPECT_EQ(scheme->QuestionCounter->value(), 2);
    EXPECT_TRUE(scheme->TestTimer->running());
    EXPECT_FALSE(combo().isEnabled());
    EXPECT_TRUE(press("б"));
    EXPECT_EQ(scheme->QuestionCounter->value(), 3);
    EXPECT_EQ(test::utf8(combo().itemText(combo().selectedIndex())), "Вода");
}

// The list reports a choice only when the selection changes: picking the
// selected test again reloads nothing. After a rebuild of the list (the end
// of a test) nothing is selected, so picking the same test then reloads it whole.
TEST_F(KeyboardTest, OnlyAChangedChoiceLoadsATest) {
    fake.addFile(test::cp("Газ.ini"), test::numberedTest(30));
    startProgram();
    chooseTest("Газ");
    ASSERT_EQ(scheme->TestLines->lines().count(), 180);
    const int drawn = label(scheme->QuestionLabel).setTextCount;
    EXPECT_TRUE(combo().selectText(test::cp("Газ")));
    EXPECT_EQ(fake.pendingPosts(), 0u);
    fake.runPending();
    EXPECT_EQ(label(scheme->QuestionLabel).setTextCount, drawn);

    ASSERT_TRUE(clickAnswer(1));
    EXPECT_EQ(scheme->TestLines->lines().count(), 174);
    fake.advance(250 * 1000);  // past the time limit: the end renews the list, the verdict is answered
    ASSERT_EQ(fake.boxes.size(), 1u);
    ASSERT_TRUE(combo().isEnabled());
    EXPECT_EQ(combo().selectedIndex(), -1);
    chooseTest("Газ");
    EXPECT_EQ(scheme->TestLines->lines().count(), 180);
}

class ScreenReaderTest : public test::SchemeTest {
protected:
    std::string nameOf(THIWin* element) {
        return test::utf8(dynamic_cast<FakeControl&>(*element->control()).accessibleName);
    }
    FakePaintBox& bar() { return dynamic_cast<FakePaintBox&>(*scheme->TimeBar->control()); }
    THILabel* answerLabel(int n) {
        THILabel* labels[] = {scheme->AnswerLabel1, scheme->AnswerLabel2, scheme->AnswerLabel3, scheme->AnswerLabel4};
        return labels[n - 1];
    }
};

// Every control tells what it is; the question and the answers carry their texts.
TEST_F(ScreenReaderTest, ControlsAreNamedAndTextsFollowTheirChanges) {
    fake.addFile(test::cp("Газ.ini"), test::numberedTest(30));
    startProgram();
    const std::pair<THIWin*, std::string> atStart[] = {
        {scheme->QuestionLabel, "Вопрос"},          {scheme->AnswerLabel1, "Ответ 1: NULL"},
        {scheme->AnswerLabel4, "Ответ 4: NULL"},    {scheme->AnswerButton1, "Ответ А"},
        {scheme->AnswerButton2, "Ответ Б"},         {scheme->AnswerButton3, "Ответ В"},
        {scheme->AnswerButton4, "Ответ Г"},         {scheme->TestCombo, "Выбор теста"},
        {scheme->HintLabel, "Текст подсказки"},     {scheme->TimeBar, "Время теста: 0 из 480"},
    };
    for (const auto& [element, name] : atStart) EXPECT_EQ(nameOf(element), name) << element->name();
    // The fixed captions and the retry and hint buttons are named by their texts.
    for (THIWin* element : {static_cast<THIWin*>(scheme->TimeCaption), static_cast<THIWin*>(scheme->TestChoiceCaption),
                            static_cast<THIWin*>(scheme->RetryButton), static_cast<THIWin*>(scheme->HintButton)})
        EXPECT_EQ(nameOf(element), "") << element->name();

    chooseTest("Газ");
    const std::string first = question();
    EXPECT_EQ(nameOf(scheme->QuestionLabel), "Вопрос: " + first);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(nameOf(answerLabel(n)), "Ответ " + std::to_string(n) + ": " + answer(n));

    ASSERT_TRUE(clickAnswer(2));
    ASSERT_NE(question(), first);
    EXPECT_EQ(nameOf(scheme->QuestionLabel), "Вопрос: " + question());
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(nameOf(answerLabel(n)), "Ответ " + std::to_string(n) + ": " + answer(n));
}

// The time bar is a progress bar whose value is the ticks used of 480.
TEST_F(ScreenReaderTest, TheTimeBarTellsTheTicksUsed) {
    startProgram();
    EXPECT_EQ(bar().role, platform::PictureRole::ProgressBar);
    EXPECT_EQ(bar().value, 0);
    EXPECT_EQ(bar().max, 480);
    ASSERT_TRUE(clickAnswer(1));
    fake.advance(35 * 500);
    EXPECT_EQ(scheme->TimeBar->position(), 35);
    EXPECT_EQ(bar().value, 35);
    EXPECT_EQ(bar().min, 0);
    EXPECT_EQ(bar().max, 480);
    EXPECT_EQ(nameOf(scheme->TimeBar), "Время теста: 35 из 480");
}

// The IQ dial is a dial whose value is the IQ shown.
TEST_F(ScreenReaderTest, TheDialTellsTheIqShown) {
    startProgram();
    auto& dial = dynamic_cast<FakePaintBox&>(*scheme->IqGauge->control());
    EXPECT_EQ(dial.role, platform::PictureRole::Dial);
    EXPECT_EQ(nameOf(scheme->IqGauge), "IQ: 0");
    Output out;
    out.connect(scheme->IqGauge->doValue());
    for (const auto& [value, shown] : std::initializer_list<std::pair<TData, int>>{
             {TData::integer(61), 61}, {TData::real(100.4), 100}, {TData::integer(121), 120}}) {
        fire(out, value);
        EXPECT_EQ(dial.value, scheme->IqGauge->value() > 120 ? 120 : scheme->IqGauge->value());
        EXPECT_EQ(dial.max, 120);
        EXPECT_EQ(nameOf(scheme->IqGauge), "IQ: " + std::to_string(shown));
    }
}

}  // namespace
}  // namespace kv
