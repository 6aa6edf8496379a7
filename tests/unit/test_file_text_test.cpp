// Test files written on Linux are UTF-8: they are converted to Windows-1251
// when loaded, and the quiz shows them as it shows a Windows-1251 test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "codec/test_file_text.h"
#include "elements/counter.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

using codec::decodeTestFile;
using codec::TestFileEncoding;
using test::cp;

TEST(TestFileText, Utf8IsRecognisedByWellFormedTextWithAMarkOrANonAsciiByte) {
    constexpr auto cp1251 = codec::TestFileEncoding::Windows1251;
    constexpr auto utf8 = codec::TestFileEncoding::Utf8;
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string bytes;
        codec::TestFileEncoding encoding;
        std::string text;
        bool markDropped = false;
    };
    const Case cases[] = {
        {"ASCII only", "H\r\nQ=x\r\n", cp1251, "H\r\nQ=x\r\n"},
        {"empty", "", cp1251, ""},
        {"UTF-8 Cyrillic", "Q=Давление газа\r\nA=Низкое\r\n", utf8, cp("Q=Давление газа\r\nA=Низкое\r\n")},
        {"mark and ASCII", bom + "Q=x\r\n", utf8, "Q=x\r\n", true},
        {"mark alone", bom, utf8, "", true},
        {"mark and Cyrillic", bom + "Q=Газ", utf8, cp("Q=Газ"), true},
        // "≥ 5 м³": both lack a Windows-1251 form and are carried escaped.
        {"no Windows-1251 form", "A=\xE2\x89\xA5 5 \xD0\xBC\xC2\xB3", utf8, "A=\x98\xE2\x89\xA5 5 \xEC\x98\xC2\xB3"},
        {"NUL and line ends kept", std::string("Q=\xD0\x93\0x\r\nA", 9), utf8, cp("Q=Г") + std::string("\0x\r\nA", 5)},
        {"invalid UTF-8", "Q=\xE9t\xE9\r\n", cp1251, "Q=\xE9t\xE9\r\n"},  // Latin-1 "été"
        // The mark alone does not make a file UTF-8: it stays in the first line.
        {"a mark before malformed bytes", bom + "Q=\xE9t\xE9", cp1251, bom + "Q=\xE9t\xE9"},
        {"a mark before Windows-1251 Cyrillic", bom + cp("[1]\r\nQ=Какой газ легче воздуха?"), cp1251,
         bom + cp("[1]\r\nQ=Какой газ легче воздуха?")},
        // A real Windows-1251 line: its first lower-case letter breaks UTF-8.
        {"Windows-1251 Cyrillic", cp("Q=Какой газ легче воздуха? Метан — в 1,8 раза"), cp1251,
         cp("Q=Какой газ легче воздуха? Метан — в 1,8 раза")},
        // Only made-up text such as "Р°" (D0 B0) is also well-formed UTF-8 ("а").
        {"accidental UTF-8", cp("Р°"), utf8, cp("а")},
    };
    for (const Case& c : cases) {
        const codec::DecodedTestFile d = codec::decodeTestFile(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding) << c.what;
        EXPECT_EQ(d.text, c.text) << c.what;
        EXPECT_EQ(d.byteOrderMark, c.markDropped) << c.what;
    }
}

TEST(TestFileText, TheSampleTestsAreWindows1251AsTheyStand) {
    for (const auto& entry : std::filesystem::directory_iterator(KV_SOURCE_DIR "/samples")) {
        if (entry.path().extension() != ".ini") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty()) << entry.path();
        const codec::DecodedTestFile d = codec::decodeTestFile(bytes);
        EXPECT_EQ(d.encoding, codec::TestFileEncoding::Windows1251) << entry.path();
        EXPECT_EQ(d.text, bytes) << entry.path();
    }
}

class Utf8TestScenario : public test::SchemeTest {};

TEST_F(Utf8TestScenario, AUtf8TestShowsAsTheSameTestInWindows1251) {
    // One block, so the draw has a single choice; CR LF line ends as written.
    const std::string text =
        "[1] Категории\r\nQ=Какое давление у газопровода I категории?\r\nA=Свыше 0,6 до 1,2 МПа\r\n"
        "B=Свыше 0,3 до 0,6 МПа\r\nC=До 0,005 МПа\r\nD=Свыше 1,2 МПа\r\n";
    fake.addFile(cp("Категории UTF-8.ini"), text);
    fake.addFile(cp("Категории.ini"), cp(text));
    fake.addFile(cp("Категории BOM.ini"), "\xEF\xBB\xBF" + cp(text));  // Windows-1251 behind a UTF-8 mark
    startProgram();

    struct Shown {
        std::string question;
        std::multiset<std::string> answers;
    };
    auto shown = [&] { return Shown{question(), {answer(1), answer(2), answer(3), answer(4)}}; };

    chooseTest("Категории");
    const Shown fromCp1251 = shown();
    EXPECT_EQ(fromCp1251.question, "Какое давление у газопровода I категории?");
    chooseTest("Категории UTF-8");
    const Shown fromUtf8 = shown();
    EXPECT_EQ(fromUtf8.question, fromCp1251.question);
    EXPECT_EQ(fromUtf8.answers, fromCp1251.answers);
    chooseTest("Категории BOM");
    EXPECT_EQ(shown().question, fromCp1251.question);
    EXPECT_EQ(shown().answers, fromCp1251.answers);

    // The right answer is the same text, so it scores.
    ASSERT_TRUE(clickAnswerText("Свыше 0,6 до 1,2 МПа"));
    EXPECT_EQ(scheme->ScoreCounter->value(), 5);
}

// Answers that differ only in a character Windows-1251 lacks each show as
// written, and only the right one scores.
TEST_F(Utf8TestScenario, SignsWindows1251LacksKeepAnswersApart) {
    fake.addFile("signs.ini",
                 test::testFile({"[1]", "Q=Какое давление допустимо?", "A=≥ 5 кПа", "B=≤ 5 кПа", "C=≈ 5 кПа", "D=> 5 кПа"}));
    startProgram();
    chooseTest("signs");
    const std::multiset<std::string> expected = {"≥ 5 кПа", "≤ 5 кПа", "≈ 5 кПа", "> 5 кПа"};
    EXPECT_EQ((std::multiset<std::string>{answer(1), answer(2), answer(3), answer(4)}), expected);

    // The file's only block stays on display, reshuffled after each answer.
    for (const char* wrong : {"≤ 5 кПа", "≈ 5 кПа", "> 5 кПа"}) {
        ASSERT_TRUE(clickAnswerText(wrong));
        EXPECT_EQ(scheme->ScoreCounter->value(), 0) << wrong;
    }
    ASSERT_TRUE(clickAnswerText("≥ 5 кПа"));
    EXPECT_EQ(scheme->ScoreCounter->value(), 5);
}

}  // namespace
}  // namespace kv
