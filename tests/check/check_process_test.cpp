// kvarnet-check as a program: the language of its messages, its output
// when it cannot be written, a large file, and files that are no files.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "check/check.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

std::string blocks(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        out += "[" + n + "]\r\nQ=Question " + n + "\r\nA=Right " + n + "\r\nB=Wrong " + n + "b\r\nC=Wrong " + n +
               "c\r\nD=Wrong " + n + "d\r\n";
    }
    return out;
}

class KvarnetCheckProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kvarnet_check_program_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    struct Run {
        int status = -1;
        std::string out, err;
    };
    // Runs the checker with exactly `env` as its environment and `stdoutPath`
    // as its output, stderr to a file in the scratch folder. When it has not
    // ended after a minute, `stuck` is called once (it should make the
    // checker end). Returns the exit status, -1 when it did not exit.
    template <class Stuck>
    int spawnAndWait(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::string& stdoutPath, Stuck&& stuck) {
        const fs::path errFile = dir / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> argStrings{KV_CHECK_BINARY};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStrings = env;
        for (auto& e : envStrings) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, KV_CHECK_BINARY, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << KV_CHECK_BINARY;
            return -1;
        }
        int status = 0;
        bool called = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (!called && std::chrono::steady_clock::now() > deadline) {
                called = true;
                stuck();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the checker; its output goes to `stdoutPath` (a file in the
    // scratch folder when empty).
    Run run(const std::vector<std::string>& args, const std::vector<std::string>& env,
            std::string stdoutPath = std::string()) {
        const fs::path outFile = dir / "stdout.txt";
        if (stdoutPath.empty()) stdoutPath = outFile.string();
        Run r;
        r.status = spawnAndWait(args, env, stdoutPath, [] {});
        if (stdoutPath == outFile.string()) r.out = slurp(outFile);
        r.err = slurp(dir / "stderr.txt");
        return r;
    }

    fs::path dir;
};

TEST_F(KvarnetCheckProgram, SpeaksRussianWhenTheLocaleIsRussianEvenIfItIsNotGenerated) {
    const std::string file = write("good.ini", blocks(24));
    const std::string russian = "Проверен 1 файл: ошибок нет.\n";
    const std::string english = "Checked 1 file: no faults.\n";
    // gettext's order: LANGUAGE (unless the locale is C), then LC_ALL,
    // LC_MESSAGES, LANG. ru_RU.UTF-8 need not be generated on this machine.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"LANG=ru_RU.UTF-8"}, russian},
        {{"LC_ALL=ru_RU.UTF-8"}, russian},
        {{"LANG=C.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"}, russian},
        {{"LANG=ru"}, russian},
        {{"LANG=ru_UA.UTF-8"}, russian},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=de:ru"}, russian},
        {{"LANG=C.UTF-8", "LANGUAGE=ru"}, russian},
        {{}, english},
        {{"LANG=en_US.UTF-8"}, english},
        {{"LANG=ru_RU.UTF-8", "LC_ALL=C"}, english},
        {{"LANG=ru_RU.UTF-8", "LC_MESSAGES=POSIX"}, english},
        {{"LANG=ru_RU.UTF-8", "LANGUAGE=en"}, english},
        {{"LANGUAGE=ru"}, english},  // the C locale speaks English whatever LANGUAGE says
    };
    for (const auto& [env, last] : cases) {
        const Run r = run({file}, env);
        std::string what;
        for (const auto& e : env) what += e + " ";
        EXPECT_EQ(r.status, 0) << what;
        EXPECT_TRUE(r.out.ends_with(last)) << what << "\n" << r.out;
    }
}

TEST_F(KvarnetCheckProgram, FindingsInRussianAndEnglish) {
    // A stray empty line at line 61, a look-alike answer at line 11 and a name
    // in capitals, which loads.
    std::string text = blocks(24);
    std::size_t at = 0;
    for (int line = 0; line < 60; ++line) at = text.find("\r\n", at) + 2;
    text.insert(at, "\r\n");
    text.replace(text.find("C=Wrong 1c"), 10, "C=wrong  1B");
    const std::string file = write("Gas.INI", text);
    const Run en = run({file}, {"LANG=C.UTF-8"});
    EXPECT_EQ(en.status, 1);
    EXPECT_EQ(en.out, "== " + file +
                          "\n"
                          "   read as Windows-1251; 145 lines, 24 whole blocks\n"
                          "   line 11: an answer a reader cannot tell from line 10: \"Wrong 1b\" and \"wrong  1B\" "
                          "differ only in letter case or spaces\n"
                          "   line 61 is empty: every block after it is read one line late (a head is taken for the "
                          "question, the question for the right answer)\n"
                          "   line 145: 1 line after the last whole block is never asked\n"
                          "   3 faults\n"
                          "\n"
                          "Checked 1 file: 1 with faults (3 faults).\n");
    const Run ru = run({file}, {"LANG=ru_RU.UTF-8"});
    EXPECT_EQ(ru.status, 1);
    EXPECT_EQ(ru.out, "== " + file +
                          "\n"
                          "   читается как Windows-1251; 145 строк, 24 целых блока\n"
                          "   строка 11: ответ не отличить на глаз от строки 10: \"Wrong 1b\" и \"wrong  1B\" "
                          "различаются лишь регистром букв или пробелами\n"
                          "   строка 61 пустая: каждый блок после неё читается на одну строку позже (заголовок "
                          "принимается за вопрос, вопрос — за правильный ответ)\n"
                          "   строка 145: 1 строка после последнего целого блока никогда не спрашивается\n"
                          "   3 ошибки\n"
                          "\n"
                          "Проверен 1 файл: с ошибками 1 (3 ошибки).\n");

    const Run usage = run({"--help"}, {"LANG=ru_RU.UTF-8"});
    EXPECT_EQ(usage.status, 0);
    EXPECT_NE(usage.out.find("Куда класть тесты"), std::string::npos) << usage.out;
    EXPECT_NE(usage.out.find("mkdir -p ~/.local/share/kvarnet/tests"), std::string::npos);
    const Run missing = run({(dir / "gone.ini").string()}, {"LANG=ru_RU.UTF-8"});
    EXPECT_NE(missing.out.find("   нет такого файла\n   1 ошибка\n"), std::string::npos) << missing.out;
}

TEST_F(KvarnetCheckProgram, AReportThatCannotBeWrittenFailsWithAMessage) {
    const std::string file = write("good.ini", blocks(24));
    for (const char* lang : {"LANG=C.UTF-8", "LANG=ru_RU.UTF-8"}) {
        const Run r = run({file}, {lang}, "/dev/full");
        EXPECT_EQ(r.status, 2) << lang;
        EXPECT_NE(r.err.find("kvarnet-check: "), std::string::npos) << lang;
    }
    EXPECT_NE(run({file}, {"LANG=C.UTF-8"}, "/dev/full").err.find("cannot write the report: No space left on device"),
              std::string::npos);
    EXPECT_NE(run({"--help"}, {"LANG=C.UTF-8"}, "/dev/full").status, 0);
}

TEST_F(KvarnetCheckProgram, AFileOfCarriageReturnsGivesAFewLinesOfReport) {
    const std::string file = write("cr.ini", std::string(5'000'000, '\r'));
    const Run r = run({file}, {"LANG=C.UTF-8"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "== " + file +
                         "\n"
                         "   read as Windows-1251; 5000000 lines, 833333 whole blocks\n"
                         "   line 2: empty line: the question has no value, so the program shows the text read before "
                         "it\n"
                         "   line 3: empty line: the right answer has no value, so the program takes the text read "
                         "before it\n"
                         "   line 4: empty line: this answer has no value, so the program shows the text read before "
                         "it\n"
                         "   ... and 4166663 more of the same kind, on lines 5, 6, 8, 9, 10, ...\n"
                         "   lines 4999999 to 5000000: 2 lines after the last whole block are never asked\n"
                         "   4166667 faults\n"
                         "\n"
                         "Checked 1 file: 1 with faults (4166667 faults).\n");
}

TEST_F(KvarnetCheckProgram, APipeOrAFolderNamedLikeATestIsNotRead) {
    const fs::path fifo = dir / "pipe.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Run r = run({fifo.string(), dir.string()}, {"LANG=C.UTF-8"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("== " + fifo.string() + "\n   not a regular file; the program does not load it\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("== " + dir.string() + "\n   not a regular file; the program does not load it\n"),
              std::string::npos)
        << r.out;
}

// A FIFO put in place of the test by rename, between any two steps of the
// check, never makes it wait for a writer: 1,000 runs of the program while
// the test and a FIFO change places as fast as they can.
TEST_F(KvarnetCheckProgram, AFifoSwappedInByRenameNeverBlocks) {
    const fs::path target = dir / "test.ini";
    const std::string good = blocks(24);
    write("test.ini", good);
    // Each swap is two calls: a hard link of a ready file or FIFO, renamed
    // over the test.
    const fs::path file = dir / "file", fifo = dir / "fifo";
    write("file", good);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const fs::path spare = dir / "spare";
        for (unsigned k = 0; !stop; ++k) {
            unlink(spare.c_str());  // left when it already was the test: rename did nothing
            link((k % 2 ? fifo : file).c_str(), spare.c_str());
            std::rename(spare.c_str(), target.c_str());
        }
    });
    int hung = 0;
    for (int i = 0; i < 1000 && hung == 0; ++i) {
        const int status = spawnAndWait({target.string()}, {"LANG=C.UTF-8"}, "/dev/null", [&] {
            // A checker waiting on the FIFO: a writer that comes and goes
            // lets it go on, so that the test can end.
            ++hung;
            const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
        });
        EXPECT_TRUE(status == 0 || status == 1) << "run " << i << " ended with " << status;
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(hung, 0) << "a run waited on the FIFO";
}

}  // namespace
}  // namespace kv
