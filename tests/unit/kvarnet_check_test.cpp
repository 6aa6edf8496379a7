// kvarnet-check: what it finds in small test files, and its command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "check/check.h"
#include "check/messages.h"
#include "platform/services.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

using check::Problem;
using codec::TestFileEncoding;
using Found = std::vector<std::pair<Problem, int>>;  // problem, 1-based line

// The lines of `blocks` numbered blocks: "[i]", "Q=Question i", "A=Right i", "B=Wrong ib", ...
std::vector<std::string> blockLines(int blocks, const std::string& head = "[") {
    std::vector<std::string> out;
    for (int i = 0; i < blocks; ++i) {
        const std::string n = std::to_string(i);
        for (const std::string& l : {head == "[" ? "[" + n + "]" : head + n, "Q=Question " + n, "A=Right " + n,
                                     "B=Wrong " + n + "b", "C=Wrong " + n + "c", "D=Wrong " + n + "d"})
            out.push_back(l);
    }
    return out;
}

std::string join(const std::vector<std::string>& lines, const std::string& lineBreak = "\r\n") {
    std::string out;
    for (const auto& l : lines) out += l + lineBreak;
    return out;
}

// 24 blocks with line `number` (1-based) replaced.
std::string goodWith(int number, const std::string& line) {
    auto lines = blockLines(24);
    lines[number - 1] = line;
    return join(lines);
}

// 24 blocks with `line` put in before line `number` (1-based), or line
// `number` taken out when `line` is null.
std::vector<std::string> edited(std::vector<std::string> lines, int number, const char* line) {
    if (line)
        lines.insert(lines.begin() + number - 1, line);
    else
        lines.erase(lines.begin() + number - 1);
    return lines;
}

Found found(const check::FileReport& r) {
    Found out;
    for (const auto& f : r.findings) out.push_back({f.problem, f.line});
    return out;
}

std::string printed(check::FileReport r) {
    r.path = "t.ini";
    std::ostringstream out;
    check::printReport(out, r);
    return out.str();
}

TEST(KvarnetCheck, FindsTheFaultsOfATestFileAsTheProgramCutsIt) {
    constexpr auto cp1251 = codec::TestFileEncoding::Windows1251;
    constexpr auto utf8 = codec::TestFileEncoding::Utf8;
    auto utf8Blocks = blockLines(24);
    utf8Blocks[1] = "Q=Какое давление у газопровода I категории?";
    utf8Blocks[9] = "D=Давление ≥ 1,2 МПа, объём в м³";  // line 10
    auto seventeen = blockLines(3);
    seventeen.pop_back();
    auto cyrillicCase = blockLines(24);
    cyrillicCase[3] = "B=Метан и этан";
    cyrillicCase[5] = "D=МЕТАН  и Этан";
    // Lines 17 and 40 end in LF, line 60 in CR; the others in CR LF.
    std::string mixed;
    const auto lines = blockLines(24);
    for (std::size_t i = 0; i < lines.size(); ++i)
        mixed += lines[i] + (i == 16 || i == 39 ? "\n" : i == 59 ? "\r" : "\r\n");
    struct Case {
        const char* what;
        std::string bytes;
        codec::TestFileEncoding encoding;
        int lines, blocks;
        Found found;
    };
    const Case cases[] = {
        {"good, 24 blocks", join(blockLines(24)), cp1251, 144, 24, {}},
        {"CR line ends, none at the end", join(blockLines(24), "\r").substr(0, join(blockLines(24), "\r").size() - 1),
         cp1251, 144, 24, {}},
        {"LF line ends", join(blockLines(24), "\n"), cp1251, 144, 24, {}},
        {"mixed line ends: the first of the rarest kind", mixed, cp1251, 144, 24, {{Problem::MixedLineEnds, 60}}},
        {"CR CR LF: an empty line", goodWith(60, "D=Wrong 9d\r"), cp1251, 145, 24,
         {{Problem::MixedLineEnds, 60}, {Problem::StructureBreak, 61}, {Problem::LeftoverLines, 145}}},
        {"17 lines", join(seventeen), cp1251, 17, 2, {{Problem::LeftoverLines, 13}, {Problem::FewBlocks, 0}}},
        {"missing \"=\"", goodWith(10, "D Wrong"), cp1251, 144, 24, {{Problem::NoEquals, 10}}},
        {"an empty line in place of an answer", goodWith(8, ""), cp1251, 144, 24, {{Problem::NoEquals, 8}}},
        {"a head without brackets is fine", goodWith(7, "no equals here"), cp1251, 144, 24, {}},
        {"empty values", goodWith(2, "Q="), cp1251, 144, 24, {{Problem::EmptyValue, 2}}},
        {"a blank value", goodWith(5, "C=  "), cp1251, 144, 24, {{Problem::EmptyValue, 5}}},
        {"a value with its own \"=\" is fine", goodWith(3, "A=p=1"), cp1251, 144, 24, {}},
        {"the same answer twice, keys aside", goodWith(11, "C=Wrong 1b"), cp1251, 144, 24,
         {{Problem::DuplicateAnswer, 11}}},
        {"answers apart only in case and spaces", goodWith(11, "C= wrong  1B "), cp1251, 144, 24,
         {{Problem::DuplicateAnswer, 11}}},
        {"Cyrillic answers apart only in case", test::cp(join(cyrillicCase)), cp1251, 144, 24,
         {{Problem::DuplicateAnswer, 6}}},
        {"the question may equal an answer", goodWith(2, "Q=Right 0"), cp1251, 144, 24, {}},
        {"UTF-8, a character Windows-1251 lacks too", join(utf8Blocks), utf8, 144, 24, {}},
        {"Windows-1251 Cyrillic", test::cp(join(utf8Blocks)), cp1251, 144, 24, {}},
        {"a NUL", std::string("\0", 1), cp1251, 0, 0, {{Problem::NulByte, 1}, {Problem::FewBlocks, 0}}},
        {"a NUL inside a line", goodWith(3, std::string("A=Right\0 0", 10)), cp1251, 144, 24, {{Problem::NulByte, 3}}},
        {"empty", "", cp1251, 0, 0, {{Problem::FewBlocks, 0}}},
    };
    for (const Case& c : cases) {
        const check::FileReport r = check::checkTestBytes(c.bytes);
        EXPECT_EQ(r.encoding, c.encoding) << c.what;
        EXPECT_EQ(r.lines, c.lines) << c.what;
        EXPECT_EQ(r.blocks, c.blocks) << c.what;
        EXPECT_EQ(found(r), c.found) << c.what;
    }
}

TEST(KvarnetCheck, ABreakInTheBlocksIsNamedOnceWithWhatItShifts) {
    const auto good = blockLines(24);
    const auto textHeads = blockLines(24, "Section ");
    const std::pair<const char*, std::vector<std::string>> files[] = {
        {"a stray empty line between blocks", edited(good, 61, "")},
        {"an empty line inside a block", edited(good, 63, "")},
        {"a line too many", edited(good, 67, "E=Wrong 10e")},
        {"a line too few", edited(good, 66, nullptr)},
        {"a line too few, another one empty", edited(edited(edited(good, 66, nullptr), 64, nullptr), 64, "")},
        {"an empty first line", edited(good, 1, "")},
        {"an empty line, then a line too few", edited(edited(good, 61, ""), 100, nullptr)},
        {"heads without brackets: a stray empty line", edited(textHeads, 61, "")},
        {"heads without brackets: a line without \"=\" is no break", edited(edited(textHeads, 10, nullptr), 10, "D Wrong")},
    };
    const Found expected[] = {
        {{Problem::StructureBreak, 61}, {Problem::LeftoverLines, 145}},
        {{Problem::StructureBreak, 63}, {Problem::LeftoverLines, 145}},
        {{Problem::StructureBreak, 67}, {Problem::LeftoverLines, 145}},
        {{Problem::StructureBreak, 66}, {Problem::LeftoverLines, 139}, {Problem::FewBlocks, 0}},
        {{Problem::NoEquals, 64}, {Problem::StructureBreak, 66}, {Problem::LeftoverLines, 139}, {Problem::FewBlocks, 0}},
        {{Problem::StructureBreak, 1}, {Problem::LeftoverLines, 145}},
        {{Problem::StructureBreak, 61}, {Problem::StructureBreak, 103}},
        {{Problem::StructureBreak, 61}, {Problem::LeftoverLines, 145}},
        {{Problem::NoEquals, 10}},
    };
    for (std::size_t k = 0; k < std::size(files); ++k)
        EXPECT_EQ(found(check::checkTestBytes(join(files[k].second))), expected[k]) << files[k].first;

    EXPECT_EQ(printed(check::checkTestBytes(join(edited(good, 61, "")))),
              "== t.ini\n"
              "   read as Windows-1251; 145 lines, 24 whole blocks\n"
              "   line 61 is empty: every block after it is read one line late (a head is taken for the question, "
              "the question for the right answer)\n"
              "   line 145: 1 line after the last whole block is never asked\n"
              "   2 faults\n");
    const std::string tooFew = printed(check::checkTestBytes(join(edited(good, 66, nullptr))));
    EXPECT_NE(tooFew.find("the block of lines 61 to 65 has 5 lines, not 6, so line 66, the next head, is read as one "
                          "of its lines: every block after it is read one line early (a question is taken for a head, "
                          "the right answer for the question)\n"),
              std::string::npos)
        << tooFew;
    const std::string madeUp = printed(check::checkTestBytes(join(edited(edited(good, 61, ""), 100, nullptr))));
    EXPECT_NE(madeUp.find("line 61 is empty: every block up to line 102 is read one line late"), std::string::npos)
        << madeUp;
    EXPECT_NE(madeUp.find("the block of lines 98 to 102 has 5 lines, not 6, so line 103, the next head, is read as "
                          "one of its lines: the blocks after it are read in their places again\n"),
              std::string::npos)
        << madeUp;
}

TEST(KvarnetCheck, MessagesNameTheLinesAndWhatThePeopleWouldSee) {
    auto lines = blockLines(3);
    lines[1] = "Q=Какое давление?";
    lines[4] = "C=Wrong 0b";
    lines[5] = "D=wrong  0B";
    lines[9] = "D=≥ 1,2 МПа";
    lines.push_back("[4]");
    EXPECT_EQ(printed(check::checkTestBytes(join(lines))),
              "== t.ini\n"
              "   read as UTF-8; 19 lines, 3 whole blocks\n"
              "   line 5: the same answer as line 4: \"Wrong 0b\"\n"
              "   line 6: an answer a reader cannot tell from line 4: \"Wrong 0b\" and \"wrong  0B\" differ only in "
              "letter case or spaces\n"
              "   line 19: 1 line after the last whole block is never asked\n"
              "   only 3 whole blocks: a test asks 24 questions, so the last block left is asked again and again\n"
              "   4 faults\n");

    // Fewer than six lines still make one question: each missing line or
    // line without "=" repeats the text read before it.
    EXPECT_EQ(printed(check::checkTestBytes(join({"[1]", "Q=How much?", "A=Five", "no value"}))),
              "== t.ini\n"
              "   read as Windows-1251; 4 lines, 0 whole blocks\n"
              "   line 4: no \"=\" in \"no value\": this answer has no value, so the program shows the text read "
              "before it\n"
              "   only 4 lines, no whole block; the program still shows them as one question: \"How much?\", with the "
              "answers \"Five\", \"Five\", \"Five\", \"Five\", the first of them right\n"
              "   2 faults\n");
    EXPECT_NE(printed(check::checkTestBytes("[1]\r\nno value")).find(
                  "the program still shows them as one question: (the text shown before), with the answers (the text "
                  "shown before), "),
              std::string::npos);
}

TEST(KvarnetCheck, TextInTheOtherEncodingIsNamedWithItsLine) {
    const std::string utf8Text = "Q=Сколько газа?";
    auto pasted = blockLines(24);  // a Windows-1251 file with UTF-8 pasted in
    pasted[7] = test::cp("Q=Вопрос");
    pasted[19] = utf8Text;
    auto spoiled = blockLines(24);  // a UTF-8 file with a line in Windows-1251
    for (std::size_t i = 1; i < spoiled.size(); i += 6) spoiled[i] = "Q=Вопрос " + std::to_string(i);
    spoiled[43] = test::cp("C=Неверно");
    auto twice = blockLines(24);  // UTF-8 read as Windows-1251 and saved as UTF-8 again
    twice[7] = "Q=" + codec::cp1251ToUtf8("Сколько газа?");
    twice[8] = "A=Да ✓";
    auto latin = blockLines(24);  // UTF-8 read as Latin-1 and saved as UTF-8 again
    latin[14] = "A=\u00D0\u00A1\u00D0\u00BA\u00D0\u00BE";  // "Ско"
    latin[15] = "B=Café, naïve";
    auto lost = blockLines(24);  // Windows-1251 read as UTF-8: its letters lost
    lost[3] = "B=\uFFFD\uFFFD\uFFFD";
    const std::pair<std::string, Found> cases[] = {
        {join(pasted), {{Problem::OtherEncoding, 20}}},
        {join(spoiled), {{Problem::OtherEncoding, 44}}},
        {join(twice), {{Problem::OtherEncoding, 8}}},
        {join(latin), {{Problem::OtherEncoding, 15}}},
        {join(lost), {{Problem::OtherEncoding, 4}}},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(found(check::checkTestBytes(bytes)), expected);

    const std::string report = printed(check::checkTestBytes(join(spoiled)));
    EXPECT_NE(report.find("line 44: is not UTF-8 (Windows-1251 text pasted?), so the whole file is read as "
                          "Windows-1251 and its UTF-8 text shows as \"Q=Р’РѕРїСЂРѕСЃ 1\""),
              std::string::npos)
        << report;
    EXPECT_NE(printed(check::checkTestBytes(join(twice)))
                  .find("line 8: holds text converted to UTF-8 twice: it shows as \"Q=РЎРєРѕР»СЊРєРѕ РіР°Р·Р°?\""),
              std::string::npos);
}

TEST(KvarnetCheck, TheSameFindingOnManyLinesIsReportedOnceWithACount) {
    std::string crs(20000, '\r');
    const check::FileReport r = check::checkTestBytes(crs);
    EXPECT_EQ(r.lines, 20000);
    EXPECT_EQ(printed(r),
              "== t.ini\n"
              "   read as Windows-1251; 20000 lines, 3333 whole blocks\n"
              "   line 2: empty line: the question has no value, so the program shows the text read before it\n"
              "   line 3: empty line: the right answer has no value, so the program takes the text read before it\n"
              "   line 4: empty line: this answer has no value, so the program shows the text read before it\n"
              "   ... and 16663 more of the same kind, on lines 5, 6, 8, 9, 10, ...\n"
              "   lines 19999 to 20000: 2 lines after the last whole block are never asked\n"
              "   16667 faults\n");
}

class KvarnetCheckFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kvarnet_check_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }
    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return check::runChecker(args, out, err);
    }
    std::filesystem::path dir;
    std::ostringstream out, err;
};

TEST_F(KvarnetCheckFiles, FilesTheProgramCannotLoadOrListOtherwiseAreNamed) {
    const std::string good = join(blockLines(24));
    const std::string huge = write("huge.ini", good);  // sparse: it takes no room on the disk
    std::filesystem::resize_file(huge, platform::kMaxFileBytes + 1);
    const std::pair<std::string, Found> cases[] = {
        {write("good.ini", good), {}},
        {huge, {{Problem::Unreadable, 0}}},
        {write("Gas.INI", good), {}},  // listed as Gas; the load finds Gas.INI
        {(dir / "missing.ini").string(), {{Problem::NoFile, 0}}},
        {dir.string(), {{Problem::NotRegularFile, 0}}},
        {write(".hidden.ini", good), {{Problem::NotListed, 0}}},
        {write("test.txt", good), {{Problem::NotListed, 0}}},
        {write(".ini", good), {{Problem::LoadedUnchosen, 0}}},
        {write(".INI", good), {{Problem::LoadedUnchosen, 0}}},
        {write("\xC3\xE0\xE7.ini", good), {{Problem::NameShown, 0}}},  // Windows-1251 bytes in the name
        {write("Газ ≥ 1 😀.ini", good), {}},  // shown as written
    };
    for (const auto& [path, expected] : cases) {
        const check::FileReport r = check::checkTestFile(path);
        EXPECT_EQ(r.path, path);
        EXPECT_EQ(found(r), expected) << path;
    }
    EXPECT_NE(printed(check::checkTestFile(huge))
                  .find("larger than 256 MiB: the program does not read it, and choosing it loads an empty test"),
              std::string::npos);
    EXPECT_NE(printed(check::checkTestFile((dir / "\xC3\xE0\xE7.ini").string()))
                  .find("the test list shows this test as \"Газ\": its name is not UTF-8"),
              std::string::npos);
}

TEST_F(KvarnetCheckFiles, ExitStatusTellsFaultsAndUsageErrors) {
    const std::string good = write("good.ini", join(blockLines(24)));
    const std::string short_ = write("short.ini", join(blockLines(2)));
    EXPECT_EQ(run({}), 2);
    EXPECT_NE(err.str().find("Usage: kvarnet-check FILE..."), std::string::npos);
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("Usage: kvarnet-check FILE..."), std::string::npos);
    EXPECT_EQ(run({"--bogus", good}), 2);
    EXPECT_EQ(run({"--"}), 2);

    EXPECT_EQ(run({good}), 0);
    EXPECT_NE(out.str().find("Checked 1 file: no faults.\n"), std::string::npos);
    EXPECT_EQ(run({good, short_, (dir / "gone.ini").string()}), 1);
    EXPECT_NE(out.str().find("Checked 3 files: 2 with faults (2 faults).\n"), std::string::npos) << out.str();

    // A report that cannot be written is no clean bill.
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(check::runChecker({good}, broken, err), 2);
    EXPECT_NE(err.str().find("kvarnet-check: cannot write the report"), std::string::npos);
}

TEST_F(KvarnetCheckFiles, TheUsageTellsWhereTestsGo) {
    run({"--help"});
    for (const char* part : {"in its own folder (beside\nthe program)", "~/.local/share/kvarnet/tests/",
                             "$XDG_DATA_HOME/kvarnet/tests/", "mkdir -p ~/.local/share/kvarnet/tests",
                             "never creates that folder"})
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
}

TEST_F(KvarnetCheckFiles, TranslationsAreFoundBesideTheProgramOrInstalledBesideItsFolder) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "usr/bin");
    fs::create_directories(dir / "usr/share/locale");
    write("usr/bin/locale", "a program named locale, no folder");
    EXPECT_EQ(check::catalogueFolder((dir / "usr/bin/kvarnet-check").string()), (dir / "usr/share/locale").string());
    fs::create_directories(dir / "build/locale");
    EXPECT_EQ(check::catalogueFolder((dir / "build/kvarnet-check").string()), (dir / "build/locale").string());
    EXPECT_EQ(check::catalogueFolder((dir / "nowhere/kvarnet-check").string()), "");
}

TEST(KvarnetCheckMessages, TheLocaleOfMessagesIsTakenAsGettextTakesIt) {
    using Env = std::map<std::string, std::string>;
    const std::pair<Env, std::string> cases[] = {
        {{}, "C"},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru_RU.UTF-8"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "C"}}, "C"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}}, "ru_RU.UTF-8"},  // set but empty counts as unset
    };
    for (const auto& [env, expected] : cases)
        EXPECT_EQ(check::messagesLocale([&](const char* name) -> const char* {
                      const auto it = env.find(name);
                      return it == env.end() ? nullptr : it->second.c_str();
                  }),
                  expected);
    EXPECT_EQ(check::fill("{2} before {1}, {3} stays", {"a", "b"}), "b before a, {3} stays");
}

}  // namespace
}  // namespace kv
