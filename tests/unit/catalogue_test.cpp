// The test list: the tests in the program's folder.

#include <gtest/gtest.h>

#include "codec/file_name_order.h"
#include "elements/file_part.h"
#include "elements/file_search.h"
#include "elements/list_box.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv {
namespace {

TEST(FilePattern, MatchesWholeNamesWithStarQuestionAndDigit) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"a.ini", "*.ini", true},     {"a.ini.bak", "*.ini", false}, {".ini", "*.ini", true},
        {"a.in", "*.ini", false},     {"ab", "a?", true},            {"a", "a?", false},
        {"q7", "q#", true},           {"qx", "q#", false},           {"", "*", true},
        {"abc", "a*c", true},         {"abcbc", "a*bc", true},       {"x.ini", "*.INI", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
    };
    for (const auto& [name, pattern, expected] : cases)
        EXPECT_EQ(matchesFilePattern(name, pattern), expected) << name << " ~ " << pattern;
    EXPECT_EQ(foldAZ("Test.INI"), "test.ini");
    EXPECT_EQ(foldAZ("\xC0\xC1.INI"), "\xC0\xC1.ini");  // only A to Z are folded
}

// The order of a listing: each pair stands in this order, and never the other way.
TEST(NameOrder, LettersCompareUpperCasedCharacterByCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.ini", "B.ini"},      {"A.ini", "a.ini"},  // equal but for case: by the bytes
        {"Z.ini", "é.ini"},      {"É.ini", "é.ini"},  {"ÿ.ini", "Ž.ini"},   // ÿ as Ÿ (U+0178)
        {"ÿ1.ini", "Ÿ2.ini"},     {"ё.ini", "а.ini"},  // ё as Ё (U+0401), before А
        {"ё1.ini", "Ё2.ini"},     {"ґ.ini", "Ґ1.ini"}, {"я.ini", "Ѣ.ini"},
        {"ab", "abc"},           {"a b", "a.b"},      {"a.b", "a_b"},
        {"😀", "Ａ"},             // UTF-16: a surrogate pair stands before U+FF21
    };
    for (const auto& [first, second] : cases) {
        const std::string a = test::cp(first);
        const std::string b = test::cp(second);
        EXPECT_TRUE(codec::namesInOrder(a, b)) << first << " < " << second;
        EXPECT_FALSE(codec::namesInOrder(b, a)) << second << " < " << first;
    }
    EXPECT_EQ(codec::nameOrderKey(test::cp("Ёлка ґ")), u"ЁЛКА Ґ");
    EXPECT_TRUE(codec::namesInOrder("\xFF", "\x98"));  // a stray 0x98 is U+FFFD, after я
}

class CatalogueTest : public test::SchemeTest {};

TEST_F(CatalogueTest, ListsTestsInFolderOrderWithoutExtension) {
    fake.addFile("b.ini", "");
    fake.addFile("A.INI", "");
    fake.addFile("c.txt", "");
    fake.addFolder("d.ini");
    fake.addFile(".hidden.ini", "");
    fake.addFile("x.ini.bak", "");
    fake.addFile("Test 1.ini", "");
    fake.addFile("a.b.ini", "");
    fake.addFile(test::cp("Газоснабжение.ini"), "");
    startProgram();
    EXPECT_EQ(comboItems(), (std::vector<std::string>{"b", "A", "Test 1", "a.b", "Газоснабжение"}));
    EXPECT_EQ(combo().selectedIndex(), -1);
}

// Names Windows-1251 cannot write are listed as written and each loads its own test.
TEST_F(CatalogueTest, NamesBeyondWindows1251StayApart) {
    const char* names[] = {"😀", "😁", "燃气", "José"};
    for (const char* name : names)
        fake.addFile(test::cp(std::string(name) + ".ini"),
                     test::testFile({"[1]", std::string("Q=Test ") + name, "A=a", "B=b", "C=c", "D=d"}));
    startProgram();
    EXPECT_EQ(comboItems(), std::vector<std::string>(std::begin(names), std::end(names)));
    for (const char* name : names) {
        chooseTest(name);
        EXPECT_EQ(question(), std::string("Test ") + name);
    }
}

TEST_F(CatalogueTest, AnEmptyFolderLeavesTheListEmpty) {
    startProgram();
    EXPECT_TRUE(comboItems().empty());
    EXPECT_TRUE(combo().isEnabled());
}

// What a folder may hold besides tests: each entry is listed or passed over
// by its name and kind alone, and choosing a listed one loads what can be
// read of it, or keeps the lines loaded before.
TEST_F(CatalogueTest, EveryKindOfEntryIsListedOrPassedOverAndLoadsWhatCanBeRead) {
    // Two lines and the start of a third cut at a NUL; a line that begins
    // with a NUL ends the text, whatever follows.
    const std::string binary("\x01\xFF\r\x80\0tail\r\n\0\x9A\r\r\xFE\0\0\x02", 19);
    fake.addFile("gas.ini", test::numberedTest(3));
    fake.entries.push_back({"pipe.ini", false, /*regular=*/false, true, test::numberedTest(5)});  // a FIFO, a dangling link
    fake.addFolder("folder.ini");
    fake.entries.push_back({"locked.ini", false, true, /*readable=*/false, test::numberedTest(4)});
    fake.addFile("empty.ini", "");
    fake.addFile("binary.ini", binary);
    fake.addFile("\xFF\xFE.ini", test::numberedTest(2));  // a name that was no UTF-8 on disk
    fake.addFile("a\\b:c*d?e.ini", test::numberedTest(1));
    startProgram();
    EXPECT_EQ(comboItems(),
              (std::vector<std::string>{"gas", "pipe", "locked", "empty", "binary", "яю", "a\\b:c*d?e"}));

    const std::pair<const char*, int> choices[] = {
        {"gas", 18}, {"pipe", 18}, {"locked", 0}, {"gas", 18}, {"empty", 0},
        {"binary", 2}, {"яю", 12}, {"a\\b:c*d?e", 6},
    };
    for (const auto& [name, lines] : choices) {
        chooseTest(name);
        EXPECT_EQ(scheme->TestLines->lines().count(), lines) << name;
        EXPECT_TRUE(combo().isEnabled());
    }
    EXPECT_EQ(question(), "Question 0");
}

TEST_F(CatalogueTest, FilePartCutsAfterTheLastSlashAndTheLastDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/k/Test.INI", "Test"}, {"/opt/k/noext", "noext"}, {"/a.b/c", "c"}, {"/opt/k/x\\y:z.ini", "x\\y:z"},
    };
    Dispatcher alone;
    THIFilePart part("part", THIFilePart::NameMode::WithoutExtension);
    part.join(alone);
    test::Probe sink;
    part.onName.connect(sink.in());
    alone.start();
    Output src;
    src.connect(part.doParse());
    for (const auto& [path, name] : cases) alone.fire(src, TData::string(path));
    alone.fire(src, TData::string(""));  // an empty path does nothing
    ASSERT_EQ(sink.hits.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(sink.hits[i].value.toString(), cases[i].second);
}

}  // namespace
}  // namespace kv
