/*
 * Helpers of SchemeTest that build test files, start the main window scheme over the fake platform
 * and drive it through its fake controls. Each action that can queue work ends with
 * fake.runPending, so the test reads labels only after that work has run.
 */
#include "support/scheme_fixture.h"

#include "elements/button.h"
#include "elements/combo_box.h"
#include "elements/label.h"
#include "elements/main_form.h"
#include "elements/random.h"

namespace kv::test {

std::string testFile(std::initializer_list<std::string> lines, const std::string& lineBreak) {
    std::string out;
    // Every line, the last included, is converted with cp and followed by lineBreak.
    for (const auto& l : lines) out += cp(l) + lineBreak;
    return out;
}

std::string numberedTest(int blocks) {
    std::string out;
    for (int i = 0; i < blocks; ++i) {
        const std::string n = std::to_string(i);
        // Each block is six CR LF lines, e.g. block 0 gives H0, Q=Question 0, A=Right 0, then B, C
        // and D as Wrong 0b, 0c and 0d.
        out += "H" + n + "\r\nQ=Question " + n + "\r\nA=Right " + n + "\r\nB=Wrong " + n + "b\r\nC=Wrong " + n +
               "c\r\nD=Wrong " + n + "d\r\n";
    }
    return out;
}

void SchemeTest::startProgram() {
    // Every run starts from the generator's state at program start.
    THIRandom::setState(THIRandom::kInitialState);
    // The scheme is created over the fake platform and started, then pending work runs so its
    // start-up effects are visible.
    scheme = std::make_unique<MainWindowScheme>(fake);
    scheme->start();
    fake.runPending();
}

platform::fake::FakeLabel& SchemeTest::label(THILabel* l) {
    return dynamic_cast<platform::fake::FakeLabel&>(*l->control());
}

platform::fake::FakeButton& SchemeTest::button(THIButton* b) {
    return dynamic_cast<platform::fake::FakeButton&>(*b->control());
}

platform::fake::FakeComboBox& SchemeTest::combo() {
    return dynamic_cast<platform::fake::FakeComboBox&>(*scheme->TestCombo->control());
}

platform::fake::FakeWindow& SchemeTest::mainWindow() {
    return dynamic_cast<platform::fake::FakeWindow&>(scheme->MainForm->window());
}

std::string SchemeTest::question() { return utf8(label(scheme->QuestionLabel).text()); }

std::string SchemeTest::answer(int n) {
    THILabel* labels[] = {scheme->AnswerLabel1, scheme->AnswerLabel2, scheme->AnswerLabel3, scheme->AnswerLabel4};
    // n counts from 1, as the labels are numbered.
    return utf8(label(labels[n - 1]).text());
}

std::vector<std::string> SchemeTest::comboItems() {
    std::vector<std::string> out;
    for (const auto& item : combo().items) out.push_back(utf8(item));
    return out;
}

void SchemeTest::chooseTest(const std::string& name) {
    // A failed ASSERT returns only from chooseTest, and pending work is then not run.
    ASSERT_TRUE(combo().selectText(cp(name))) << "no test named " << name;
    fake.runPending();
}

bool SchemeTest::clickAnswer(int n) {
    THIButton* buttons[] = {scheme->AnswerButton1, scheme->AnswerButton2, scheme->AnswerButton3, scheme->AnswerButton4};
    const bool clicked = button(buttons[n - 1]).click();
    fake.runPending();
    return clicked;
}

bool SchemeTest::clickAnswerText(const std::string& text) {
    for (int n = 1; n <= 4; ++n)
        if (answer(n) == text) return clickAnswer(n);
    ADD_FAILURE() << "no answer label shows " << text;
    return false;
}

}  // namespace kv::test
