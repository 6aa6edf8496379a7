// The main window: its controls at start, the shared points and the close sequence.

#include <gtest/gtest.h>

#include "elements/button.h"
#include "elements/combo_box.h"
#include "elements/label.h"
#include "elements/main_form.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

class MainWindowTest : public test::SchemeTest {};

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThem) {
    startProgram();
    struct Case {
        THIWin* element;
        platform::Rect rect;
        bool enabled;
    };
    const Case cases[] = {
        {scheme->QuestionLabel, {10, -1, 715, 135}, true},  {scheme->AnswerLabel1, {45, 162, 435, 80}, true},
        {scheme->AnswerLabel2, {45, 242, 435, 80}, true},   {scheme->AnswerLabel3, {45, 320, 435, 80}, true},
        {scheme->AnswerLabel4, {45, 399, 435, 80}, true},   {scheme->AnswerButton1, {5, 162, 35, 80}, true},
        {scheme->AnswerButton2, {5, 242, 35, 80}, true},    {scheme->AnswerButton3, {5, 320, 35, 80}, true},
        {scheme->AnswerButton4, {5, 399, 35, 80}, true},    {scheme->TestCombo, {5, 505, 290, 21}, true},
        {scheme->RetryButton, {485, 424, 240, 55}, false},  {scheme->HintLabel, {5, 527, 719, 54}, true},
        {scheme->HintButton, {595, 505, 130, 20}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.element->control()->rect(), c.rect) << c.element->name();
        EXPECT_EQ(c.element->control()->isEnabled(), c.enabled) << c.element->name();
        EXPECT_TRUE(c.element->control()->isVisible()) << c.element->name();
    }
    EXPECT_EQ(test::utf8(mainWindow().settings.caption), "Кварнет   V 1.7");
    EXPECT_EQ(mainWindow().settings.rect, (platform::Rect{20, 105, 740, 625}));
    EXPECT_FALSE(mainWindow().settings.sizeable);
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_EQ(test::utf8(button(scheme->RetryButton).caption), "Попробовать еще раз");
    EXPECT_EQ(test::utf8(button(scheme->AnswerButton2).caption), "Б");
    EXPECT_EQ(test::utf8(label(scheme->TimeCaption).text()), "Время оставшееся до конца теста");
    EXPECT_EQ(test::utf8(label(scheme->TestChoiceCaption).text()), "Выбор теста");
    EXPECT_EQ(label(scheme->HintLabel).text(), "");
}

TEST_F(MainWindowTest, EnabledFlagsDisableOnlyForTheIntegerZero) {
    startProgram();
    Output out;
    out.connect(scheme->AnswerButton1->doEnabled());
    const std::pair<TData, bool> cases[] = {
        {TData::integer(0), false}, {TData::string("0"), true}, {TData::integer(0), false},
        {TData(), true},            {TData::integer(0), false}, {TData::integer(7), true},
        {TData::real(0.0), true},
    };
    for (const auto& [value, enabled] : cases) {
        fire(out, value);
        EXPECT_EQ(scheme->AnswerButton1->control()->isEnabled(), enabled) << value.toString();
    }
    Output width;
    width.connect(scheme->AnswerLabel1->doWidth());
    fire(width, TData::real(1.5));
    EXPECT_EQ(scheme->AnswerLabel1->control()->rect(), (platform::Rect{45, 162, 2, 80}));
}

TEST_F(MainWindowTest, CloseRequestRunsOnCloseThenSwitchesOffAndQuits) {
    startProgram();
    // A probe in place of whatever onClose starts shows the order of the steps.
    test::Probe probe;
    bool onWhileClosing = false;
    probe.onHit = [&](TData&) { onWhileClosing = dispatcher().on() && !mainWindow().closed; };
    scheme->MainForm->onClose.connect(probe.in());
    mainWindow().requestClose();
    EXPECT_EQ(probe.hits.size(), 1u);
    EXPECT_TRUE(onWhileClosing);
    EXPECT_EQ(dispatcher().state(), Dispatcher::State::Closed);
    EXPECT_TRUE(mainWindow().closed);
    EXPECT_TRUE(fake.quitRequested);
    // From here on nothing fires.
    Output out;
    out.connect(probe.in());
    fire(out, TData());
    EXPECT_EQ(probe.hits.size(), 1u);
}

}  // namespace
}  // namespace kv
