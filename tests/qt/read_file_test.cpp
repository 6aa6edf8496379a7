// Reading a file whole, and the largest file that is read.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "platform/linux/posix_files.h"

namespace kv::platform {
namespace {

class ReadFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    Bytes write(const std::string& name, const std::string& content) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ReadFileTest, AFileOfMoreThanTheLimitCannotBeRead) {
    // Past the 64 kB that one read takes, too.
    std::string big(200000, 'x');
    big[150000] = '\r';
    struct Case {
        std::string content;
        std::size_t limit;
        bool read;
    };
    const Case cases[] = {
        {"abcdefgh", 8, true},
        {"abcdefgh", 7, false},
        {"", 0, true},
        {"a", 0, false},
        {big, big.size(), true},
        {big, big.size() - 1, false},
        {big, 65536, false},
        {big, kMaxFileBytes, true},
    };
    for (const Case& c : cases) {
        const Bytes path = write("t.ini", c.content);
        const std::optional<Bytes> got = os::readFile(path, c.limit);
        ASSERT_EQ(got.has_value(), c.read) << c.content.size() << " bytes, limit " << c.limit;
        if (got) {
            EXPECT_TRUE(*got == c.content);
        }
    }
}

TEST_F(ReadFileTest, AFileThatTellsNoSizeIsReadUpToTheLimit) {
    // The system's files tell a size of 0 and hold more.
    const std::optional<Bytes> whole = os::readFile("/proc/self/status");
    ASSERT_TRUE(whole.has_value());
    EXPECT_TRUE(whole->starts_with("Name:"));
    EXPECT_FALSE(os::readFile("/proc/self/status", 16).has_value());
}

}  // namespace
}  // namespace kv::platform
