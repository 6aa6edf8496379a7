#pragma once
// Drives the real scheme on the test double, as a user would.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "codec/text_codec.h"
#include "platform/fake/fake_services.h"
#include "schemes/main/main_window_scheme.h"

namespace kv::test {

// Windows-1251 bytes from a UTF-8 literal, so tests can write Cyrillic plainly.
inline std::string cp(const std::string& utf8) { return codec::utf8ToCp1251(utf8); }
inline std::string utf8(const std::string& cp1251) { return codec::cp1251ToUtf8(cp1251); }

// A test file: the lines joined by CR LF.
std::string testFile(std::initializer_list<std::string> lines, const std::string& lineBreak = "\r\n");
// `blocks` whole blocks "H<i>", "Q=Question <i>", "A=Right <i>", "B=Wrong <i>b", ...
std::string numberedTest(int blocks);

class SchemeTest : public ::testing::Test {
protected:
    void TearDown() override { scheme.reset(); }

    // Builds the scheme over the fake folder and starts it (the start event,
    // the catalogue, the first draw and the reveal).
    void startProgram();

    platform::fake::FakeLabel& label(THILabel* l);
    platform::fake::FakeButton& button(THIButton* b);
    platform::fake::FakeComboBox& combo();
    platform::fake::FakeWindow& mainWindow();

    // The scheme's dispatcher: fires into the scheme as a linked output
    // would, or runs a platform event as an outermost event.
    Dispatcher& dispatcher() { return scheme->dispatcher(); }
    void fire(const Output& o, const TData& v) { dispatcher().fire(o, v); }
    void deliverEvent(const std::function<void()>& event) { dispatcher().deliver(event); }

    std::string question();         // QuestionLabel's caption, as UTF-8
    std::string answer(int n);      // AnswerLabelN's caption, as UTF-8
    std::vector<std::string> comboItems();  // as UTF-8

    // Chooses a test in the list by its (UTF-8) name; the notice is delivered.
    void chooseTest(const std::string& name);
    // Clicks answer button n (1..4); false when the click was ignored.
    bool clickAnswer(int n);
    // Clicks the answer button beside the label showing `text` (UTF-8).
    bool clickAnswerText(const std::string& text);

    platform::fake::FakeServices fake;
    std::unique_ptr<MainWindowScheme> scheme;
};

}  // namespace kv::test
