// The help text and the licence agreement: their bytes (Windows-1251, CR LF,
// a closing NUL added by the build), what the help text tells the user, and
// the licence text that the Debian package carries as its copyright file.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "elements/bit_btn.h"
#include "elements/button.h"
#include "elements/label.h"
#include "elements/memo.h"
#include "elements/multi_element.h"
#include "elements/timer.h"
#include "platform/resources.h"
#include "schemes/info/help_and_licence.h"
#include "support/scheme_fixture.h"

namespace kv::test {
namespace {

std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> split(const std::string& text, const std::string& lineBreak) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(lineBreak, from)) != std::string::npos; from = at + lineBreak.size())
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// A byte that belongs in a text of ours: printable ASCII, a Russian letter of
// Windows-1251, or one of a few of its punctuation marks. Bytes of UTF-8 text,
// a byte-order mark, a tab or a NUL all fall outside.
bool plainByte(unsigned char c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    if (c >= 0xC0 || c == 0xA8 || c == 0xB8) return true;  // А..я, Ё, ё
    return c == 0x96 || c == 0x97 || c == 0xAB || c == 0xBB || c == 0xB9;  // – — « » №
}

struct TextFile {
    const char* resource;
    const char* path;
    std::size_t lines;
};
const TextFile kTexts[] = {
    {"Str2", "resources/Str2.txt", 11},
    {"Str3", "resources/Str3.txt", 23},
};

TEST(ResourceTextsTest, AreWindows1251LinesJoinedByCrLfWithNothingStray) {
    for (const auto& t : kTexts) {
        SCOPED_TRACE(t.path);
        const std::string bytes = readSource(t.path);
        ASSERT_FALSE(bytes.empty());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "a CR without LF at byte " << i;
            } else if (c == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "an LF without CR at byte " << i;
            } else {
                EXPECT_TRUE(plainByte(c)) << "byte 0x" << std::hex << int(c) << std::dec << " at " << i;
            }
        }
        const auto lines = split(bytes, "\r\n");
        EXPECT_EQ(lines.size(), t.lines);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            // An empty line, or a line break at the end, shows as an empty line in the memo.
            EXPECT_FALSE(lines[n].empty()) << "line " << n + 1 << " is empty";
            EXPECT_NE(lines[n].front(), ' ') << "line " << n + 1;
            EXPECT_NE(lines[n].back(), ' ') << "line " << n + 1;
            EXPECT_EQ(lines[n].find("  "), std::string::npos) << "two blanks in line " << n + 1;
        }
    }
}

TEST(ResourceTextsTest, TheProgramCarriesEachTextWithItsClosingZero) {
    for (const auto& t : kTexts) {
        SCOPED_TRACE(t.resource);
        EXPECT_EQ(std::string(platform::embeddedResource(t.resource)), readSource(t.path) + '\0');
    }
}

// The help text as the help window shows it, against the program it describes.
class HelpTextTest : public SchemeTest {
protected:
    void SetUp() override {
        startProgram();
        auto& child = dynamic_cast<HelpWindowScheme&>(*scheme->AboutBox->child());
        lines = split(utf8(child.HelpText->text()), "\r\n");
        text = utf8(child.HelpText->text());
    }
    bool tells(const std::string& words) const { return text.find(words) != std::string::npos; }

    std::string text;
    std::vector<std::string> lines;
};

TEST_F(HelpTextTest, KeepsItsShape) {
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0].rfind("Программа Кварнет позволяет проверить себя", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Порядок работы с программой:");
    for (int rule = 1; rule <= 7; ++rule)
        EXPECT_EQ(lines[1 + rule].rfind(std::to_string(rule) + ". ", 0), 0u) << lines[1 + rule];
    EXPECT_NE(lines[9].find("сайт"), std::string::npos) << lines[9];
    EXPECT_EQ(lines[10], "С уважением, Ливарта.");
}

TEST_F(HelpTextTest, NamesOnlyCaptionsTheWindowShows) {
    const auto bit = [](THIBitBtn* b) {
        return dynamic_cast<platform::fake::FakeBitButton&>(*b->control()).bit.caption;
    };
    std::set<std::string> captions{
        utf8(label(scheme->TestChoiceCaption).text()), utf8(button(scheme->RetryButton).caption),
        utf8(button(scheme->HintButton).caption), utf8(bit(scheme->SiteButton))};
    for (const auto& item : mainWindow().menu.items) captions.insert(utf8(item));

    const std::regex quoted("\"([^\"]*)\"");
    int named = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(captions.count((*it)[1])) << "no control is captioned \"" << (*it)[1] << "\"";
        ++named;
    }
    EXPECT_GT(named, 0);
}

TEST_F(HelpTextTest, TellsTheLimitsAndTheScoreOfATest) {
    const int seconds = scheme->TestTimer->autoStop() * scheme->TestTimer->interval() / 1000;
    EXPECT_TRUE(tells(std::to_string(seconds) + " секунд")) << seconds;
    EXPECT_TRUE(tells("24 вопроса"));
    EXPECT_TRUE(tells("с первого ответа"));
    EXPECT_TRUE(tells("5 баллам за каждый правильный ответ"));
    EXPECT_TRUE(tells("от 1 до 120"));
    EXPECT_TRUE(tells("~/.local/share/kvarnet/tests"));
    EXPECT_TRUE(tells("клавишу 1, 2, 3, 4"));
    // One answer is taken per question: there is no partial answer to warn of.
    EXPECT_FALSE(tells("Неполный"));
}

TEST(LicenceTextTest, NamesTheMakerAsRightsHolder) {
    const auto lines = split(utf8(readSource("resources/Str3.txt")), "\r\n");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ С КОНЕЧНЫМ ПОЛЬЗОВАТЕЛЕМ");
    EXPECT_NE(lines[1].find("и Ливартой, разработчиком программы Кварнет (далее - Правообладатель)"),
              std::string::npos)
        << lines[1];
}

// The package's copyright file gives the licence agreement word for word, as
// Debian writes a licence: each line indented by one blank.
TEST(LicenceTextTest, CopyrightFileCarriesTheAgreement) {
    const std::string copyright = readSource("packaging/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("\nUpstream-Name: kvarnet\n"), std::string::npos);
    EXPECT_NE(copyright.find("\nCopyright: Ливарта\n"), std::string::npos);

    std::string indented;
    for (const auto& line : split(utf8(readSource("resources/Str3.txt")), "\r\n")) indented += " " + line + "\n";
    const std::string head = "\nLicense: Kvarnet-EULA\n";
    const auto at = copyright.find(head + indented);
    EXPECT_NE(at, std::string::npos) << "the agreement in packaging/copyright differs from resources/Str3.txt";
}

}  // namespace
}  // namespace kv::test
