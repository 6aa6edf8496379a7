// Tones into a sound output that stops taking samples: ALSA's default device
// writes into a named pipe whose reader is missing, asleep or gone. The
// caller gets control back every time, and the program is not ended by it and
// ends normally. libasound reads its configuration once per process, so each
// case runs in a process of its own.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/linux/alsa_tone.h"

namespace kv::qttest {
namespace {

using platform::os::AlsaTone;
using namespace std::chrono_literals;

// A home whose ALSA default device writes raw samples into a named pipe.
class PipeSoundOutput : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_TRUE(home_.isValid());
        fifo_ = home_.filePath("sink.fifo").toUtf8();
        ASSERT_EQ(mkfifo(fifo_.constData(), 0600), 0);
        QFile rc(home_.filePath(".asoundrc"));
        ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
        rc.write("pcm.!default { type plug; slave { pcm \"cap\"; format S16_LE; rate 44100; channels 1 } }\n"
                 "pcm.cap { type file; slave.pcm \"null\"; file \"" + fifo_ + "\"; format \"raw\" }\n");
        rc.close();
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toUtf8());
    }

    void TearDown() override {
        // A thread still waiting in open() for a reader gets one, which leaves at once.
        closeReader();
        const int fd = ::open(fifo_.constData(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        qputenv("HOME", oldHome_);
    }

    // A reader that opens the pipe and never reads.
    void openSleepingReader() {
        reader_ = ::open(fifo_.constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader_, 0);
    }

    void closeReader() {
        if (reader_ >= 0) ::close(reader_);
        reader_ = -1;
    }

    QTemporaryDir home_;
    QByteArray fifo_;
    QByteArray oldHome_;
    int reader_ = -1;
};

// Runs the statement in a process of its own, which must then end normally.
#define EXPECT_RETURNS_AND_ENDS(statement) \
    EXPECT_EXIT(                           \
        {                                  \
            statement;                     \
            std::exit(0);                  \
        },                                 \
        ::testing::ExitedWithCode(0), "")

// Nobody opens the pipe for reading: opening the device waits for ever.
TEST_F(PipeSoundOutput, WithoutAReaderEveryToneReturns) {
    EXPECT_RETURNS_AND_ENDS({
        AlsaTone tone("default", 20ms);
        tone.play(110, 25);
        tone.play(160, 25);
        tone.play(210, 25);
    });
}

// The reader takes nothing: the pipe fills up within a second of samples.
TEST_F(PipeSoundOutput, WithAReaderThatNeverReadsEveryToneReturns) {
    EXPECT_RETURNS_AND_ENDS({
        openSleepingReader();
        AlsaTone tone("default", 20ms);
        tone.play(440, 1000);
        tone.play(440, 25);
    });
}

// The reader goes away after the first tone: the next tone's write fails,
// which must not end the program through SIGPIPE.
TEST_F(PipeSoundOutput, AReaderThatLeavesDoesNotEndTheProgram) {
    EXPECT_RETURNS_AND_ENDS({
        openSleepingReader();
        AlsaTone tone("default", 2s);
        tone.play(440, 25);
        closeReader();
        tone.play(440, 25);
        tone.play(440, 25);
    });
}

}  // namespace
}  // namespace kv::qttest
