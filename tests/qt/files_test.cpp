// The file system as the program sees it: the scheme's names over UTF-8 ones,
// the program's folder and the user's tests folder.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "qt_test_support.h"

namespace kv::qttest {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = codec::utf8ToCp1251(dir.path().toStdString()) + "/";
    }
    void write(const char* utf8Name, const QByteArray& content) {
        QFile f(dir.filePath(QString::fromUtf8(utf8Name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    std::string disk(const char* utf8Name) const { return dir.filePath(QString::fromUtf8(utf8Name)).toStdString(); }

    QTemporaryDir dir;
    Bytes folder;
    QtServices services;
};

// Whatever order the folder gives, the names come sorted as the tests' home
// file system kept them: upper-cased character by character, in UTF-16.
TEST_F(FilesTest, ListsNamesSortedLetterCaseAsideWithFolderFlags) {
    for (const char* name : {"Ж.ini", "😀.ini", "b.ini", "е.ini", "é.ini", "Ａ.ini", "z.ini", "a.ini", "É.ini",
                             "ё.ini", "A.INI", "Б.ini"})
        write(name, "1");
    ASSERT_EQ(mkdir(disk("sub.ini").c_str(), 0755), 0);
    ASSERT_EQ(symlink("sub.ini", disk("link").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", disk("broken").c_str()), 0);

    // Equal but for case: by their bytes. Ё (U+0401) stands before А (U+0410);
    // 😀 is two UTF-16 units from 0xD83D, so it stands before Ａ (U+FF21).
    const std::pair<const char*, bool> expected[] = {
        {"A.INI", false}, {"a.ini", false}, {"b.ini", false}, {"broken", false}, {"link", true},
        {"sub.ini", true}, {"z.ini", false}, {"É.ini", false}, {"é.ini", false}, {"ё.ini", false},
        {"Б.ini", false}, {"е.ini", false}, {"Ж.ini", false}, {"😀.ini", false}, {"Ａ.ini", false},
    };
    const auto listed = services.listFolder(folder);
    ASSERT_EQ(listed.size(), std::size(expected));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(codec::cp1251ToUtf8(listed[i].name), expected[i].first);
        EXPECT_EQ(listed[i].isFolder, expected[i].second) << expected[i].first;
    }
}

TEST_F(FilesTest, UnreadableFolderListsNothing) {
    EXPECT_TRUE(services.listFolder(folder + "missing/").empty());
}

// Which names open, and as what.
TEST_F(FilesTest, OpensRegularFilesByTheirNamesOrFoldedNames) {
    write("Б.ini", "cyrillic");
    write("😀.ini", "grinning");
    write("😁.ini", "beaming");
    write("燃气.ini", "gas");
    write("Test.INI", "folded");
    write("empty.ini", "");
    ASSERT_EQ(mkfifo(disk("pipe.ini").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(disk("sub.ini").c_str(), 0755), 0);

    struct Case {
        const char* name;
        std::optional<Bytes> content;
    };
    const Case cases[] = {
        {"Б.ini", Bytes("cyrillic")},
        {"😀.ini", Bytes("grinning")},
        {"😁.ini", Bytes("beaming")},
        {"燃气.ini", Bytes("gas")},
        {"😂.ini", std::nullopt},
        {"Test.ini", Bytes("folded")},  // listed once from Test.INI
        {"test.ini", Bytes("folded")},
        {"empty.ini", Bytes()},
        {"б.ini", std::nullopt},  // only A to Z are folded
        {"pipe.ini", std::nullopt},  // a FIFO never blocks the program
        {"sub.ini", std::nullopt},
        {"missing.ini", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(services.isRegularFile(folder + cp(c.name)), c.content.has_value());
        EXPECT_EQ(services.readFile(folder + cp(c.name)), c.content);
    }
}

// Of names equal with A to Z folded, the lookup takes the one written as
// asked, else the first by its bytes: the same file every time.
TEST_F(FilesTest, AFoldedNameFindsTheSameFileEveryTime) {
    for (const char* name : {"tEST.ini", "TEST.INI", "Test.ini", "test.INI"}) write(name, name);
    const std::pair<const char*, const char*> cases[] = {
        {"Test.ini", "Test.ini"}, {"TEST.INI", "TEST.INI"}, {"test.ini", "TEST.INI"}, {"TEST.ini", "TEST.INI"},
    };
    for (const auto& [asked, found] : cases)
        EXPECT_EQ(services.readFile(folder + cp(asked)), Bytes(found)) << asked;
}

// The program's folder, wherever it lies: its name may hold characters that
// Windows-1251 lacks or bytes that are no UTF-8 at all.
TEST(ProgramFolder, AnyFolderListsAndLoadsItsTests) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string base = QFile::encodeName(root.path()).toStdString();
    for (const std::string sub : {"José café-é/Кварнет", "\xFF\xFE \x98 not UTF-8", "plain"}) {
        SCOPED_TRACE(sub);
        const std::string disk = base + "/" + sub + "/";
        for (std::size_t slash = base.size() + 1; (slash = disk.find('/', slash)) != std::string::npos; ++slash)
            ASSERT_TRUE(mkdir(disk.substr(0, slash).c_str(), 0755) == 0 || errno == EEXIST);
        for (const char* name : {"Газ.ini", "😀.ini"}) {
            FILE* f = std::fopen((disk + name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(name, f);
            std::fclose(f);
        }
        QtServices services(os::TestFolders{disk, ""});
        const Bytes programFolder = services.programFolder();
        if (codec::isValidUtf8(disk)) {
            EXPECT_EQ(codec::cp1251ToUtf8(programFolder), disk);
        }
        const auto listed = services.listFolder(programFolder);
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0].name, cp("Газ.ini"));
        EXPECT_EQ(listed[1].name, cp("😀.ini"));
        for (const DirEntry& e : listed) {
            EXPECT_TRUE(services.isRegularFile(programFolder + e.name));
            EXPECT_EQ(services.readFile(programFolder + e.name), codec::cp1251ToUtf8(e.name));
        }
    }
}

TEST(UserTestsFolder, ComesFromXdgDataHomeOrTheHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/kvarnet/tests/"},
        {"/data/", "/home/u", "/data/kvarnet/tests/"},
        {nullptr, "/home/u", "/home/u/.local/share/kvarnet/tests/"},
        {"", "/home/u", "/home/u/.local/share/kvarnet/tests/"},
        {"data", "/home/u", "/home/u/.local/share/kvarnet/tests/"},  // not absolute: ignored
        {"/d/Jos\xE9", "/home/u", "/d/Jos\xE9/kvarnet/tests/"},      // the bytes as they stand
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::userTestsFolder(c.xdgDataHome, c.home), c.folder) << (c.xdgDataHome ? c.xdgDataHome : "unset");
}

// The user's tests stand beside the program's own in one list; where a name
// stands in both, the user's file is listed once and is the one that loads.
class UserTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        program = QFile::encodeName(root.path()).toStdString() + "/usr/lib/kvarnet/";
        user = QFile::encodeName(root.path()).toStdString() + "/data/kvarnet/tests/";
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(program.c_str())));
    }
    void put(const std::string& folder, const char* name, const char* content) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder.c_str())));
        QFile f(QFile::decodeName((folder + name).c_str()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    std::vector<std::string> names(QtServices& services) {
        std::vector<std::string> out;
        for (const DirEntry& e : services.listFolder(services.programFolder())) out.push_back(codec::cp1251ToUtf8(e.name));
        return out;
    }

    QTemporaryDir root;
    std::string program;
    std::string user;
};

TEST_F(UserTests, AreListedBesideTheProgramsOwnAndWinByName) {
    put(program, "Газ.ini", "program gas");
    put(program, "Shared.ini", "program shared");
    put(program, "only.ini", "program only");
    put(program, "mine.txt", "program notes");
    put(user, "SHARED.INI", "user shared");
    put(user, "mine.ini", "user mine");
    put(user, "Газ.INI", "user gas");  // Cyrillic case aside, A to Z folded: the same name
    QtServices services(os::TestFolders{program, user});
    EXPECT_EQ(names(services), (std::vector<std::string>{"mine.ini", "mine.txt", "only.ini", "SHARED.INI", "Газ.INI"}));

    const Bytes folder = services.programFolder();
    const std::pair<const char*, const char*> loads[] = {
        {"Shared.ini", "user shared"}, {"SHARED.ini", "user shared"}, {"mine.ini", "user mine"},
        {"only.ini", "program only"},  {"Газ.ini", "user gas"},
    };
    for (const auto& [name, content] : loads) EXPECT_EQ(services.readFile(folder + cp(name)), Bytes(content)) << name;
}

TEST_F(UserTests, AMissingFolderIsNotCreated) {
    put(program, "a.ini", "a");
    QtServices services(os::TestFolders{program, user});
    EXPECT_EQ(names(services), std::vector<std::string>{"a.ini"});
    EXPECT_FALSE(services.isRegularFile(services.programFolder() + "b.ini"));
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(user.c_str())));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("data")));
}

// The program's own start: the user's folder named by XDG_DATA_HOME.
TEST_F(UserTests, TheProgramFindsThemThroughXdgDataHome) {
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
    put(user, "zz user test.ini", "from the user's folder");
    {
        QtServices services;
        const auto listed = names(services);
        EXPECT_NE(std::find(listed.begin(), listed.end(), "zz user test.ini"), listed.end());
        EXPECT_EQ(services.readFile(services.programFolder() + "zz user test.ini"), Bytes("from the user's folder"));
    }
    if (wasSet)
        qputenv("XDG_DATA_HOME", before);
    else
        qunsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace kv::qttest
