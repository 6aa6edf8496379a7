// kvarnet-check: what it finds in small test files, and its command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scheme_fixture.h"
#include "tools/kvarnet_check/check.h"

namespace kv {
namespace {

using check::Problem;
using platform::TestFileEncoding;
using Found = std::vector<std::pair<Problem, int>>;  // problem, 1-based line

// The lines of `blocks` numbered blocks: "[i]", "Q=Question i", "A=Right i", "B=Wrong ib", ...
std::vector<std::string> blockLines(int blocks) {
    std::vector<std::string> out;
    for (int i = 0; i < blocks; ++i) {
        const std::string n = std::to_string(i);
        for (const std::string& l : {"[" + n + "]", "Q=Question " + n, "A=Right " + n, "B=Wrong " + n + "b",
                                     "C=Wrong " + n + "c", "D=Wrong " + n + "d"})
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

Found found(const check::FileReport& r) {
    Found out;
    for (const auto& f : r.findings) out.push_back({f.problem, f.line});
    return out;
}

TEST(KvarnetCheck, FindsTheFaultsOfATestFileAsTheProgramCutsIt) {
    constexpr auto cp1251 = TestFileEncoding::Windows1251;
    constexpr auto utf8 = TestFileEncoding::Utf8;
    auto utf8Blocks = blockLines(24);
    utf8Blocks[1] = "Q=Какое давление у газопровода I категории?";
    utf8Blocks[9] = "D=Давление ≥ 1,2 МПа, объём в м³";  // line 10
    auto seventeen = blockLines(3);
    seventeen.pop_back();
    struct Case {
        const char* what;
        std::string bytes;
        TestFileEncoding encoding;
        int lines, blocks;
        Found found;
    };
    const Case cases[] = {
        {"good, 24 blocks", join(blockLines(24)), cp1251, 144, 24, {}},
        {"17 lines", join(seventeen), cp1251, 17, 2,
         {{Problem::LeftoverLines, 13}, {Problem::FewBlocks, 0}}},
        {"missing \"=\"", goodWith(10, "D Wrong"), cp1251, 144, 24, {{Problem::NoEquals, 10}}},
        {"an empty line", goodWith(8, ""), cp1251, 144, 24, {{Problem::NoEquals, 8}}},
        {"a head without \"=\" is fine", goodWith(7, "no equals here"), cp1251, 144, 24, {}},
        {"empty values", goodWith(2, "Q="), cp1251, 144, 24, {{Problem::EmptyValue, 2}}},
        {"a blank value", goodWith(5, "C=  "), cp1251, 144, 24, {{Problem::EmptyValue, 5}}},
        {"a value with its own \"=\" is fine", goodWith(3, "A=p=1"), cp1251, 144, 24, {}},
        {"duplicate answers, keys aside", goodWith(11, "C=Wrong 1b"), cp1251, 144, 24, {{Problem::DuplicateAnswer, 11}}},
        {"the question may equal an answer", goodWith(2, "Q=Right 0"), cp1251, 144, 24, {}},
        {"LF only, as the program reads it", join(blockLines(24), "\n"), cp1251, 144, 24, {}},
        {"UTF-8", join(utf8Blocks), utf8, 144, 24, {{Problem::NoWindows1251Form, 10}}},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + join(blockLines(24)), utf8, 144, 24, {}},
        {"Windows-1251 Cyrillic", test::cp(join(utf8Blocks)), cp1251, 144, 24, {}},
        {"a NUL", std::string("\0", 1), cp1251, 0, 0, {{Problem::FewBlocks, 0}, {Problem::NulByte, 0}}},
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

TEST(KvarnetCheck, MessagesNameTheLinesAndWhatThePeopleWouldSee) {
    auto lines = blockLines(3);
    lines[1] = "Q=Какое давление?";
    lines[4] = "C=Wrong 0b";
    lines[9] = "D=≥ 1,2 МПа";
    lines.push_back("[4]");
    std::ostringstream out;
    check::FileReport r = check::checkTestBytes(join(lines));
    r.path = "t.ini";
    check::printReport(out, r);
    EXPECT_EQ(out.str(),
              "== t.ini\n"
              "   read as UTF-8; 19 lines, 3 whole blocks\n"
              "   line 5: the same answer as line 4: \"Wrong 0b\"\n"
              "   line 10: \"≥\" has no Windows-1251 form; the program shows \"?\"\n"
              "   line 19: 1 line after the last whole block; never asked\n"
              "   only 3 whole blocks: a test asks 24 questions, so the last block left is asked again and again\n"
              "   4 faults\n");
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

TEST_F(KvarnetCheckFiles, FilesTheProgramCannotLoadOrDoesNotListAreNamed) {
    const std::string good = join(blockLines(24));
    const std::pair<std::string, Found> cases[] = {
        {write("good.ini", good), {}},
        {(dir / "missing.ini").string(), {{Problem::NoFile, 0}}},
        {dir.string(), {{Problem::NotRegularFile, 0}}},
        {write("Upper.INI", good), {{Problem::FileName, 0}}},
        {write(".hidden.ini", good), {{Problem::FileName, 0}}},
        {write("test.txt", good), {{Problem::FileName, 0}}},
    };
    for (const auto& [path, expected] : cases) {
        const check::FileReport r = check::checkTestFile(path);
        EXPECT_EQ(r.path, path);
        EXPECT_EQ(found(r), expected) << path;
    }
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
}

}  // namespace
}  // namespace kv
