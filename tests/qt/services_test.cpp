// Message boxes, timers, tones and the clock.

#include <QAbstractButton>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "platform/linux/alsa_tone.h"
#include "platform/qt/message_box.h"
#include "qt_test_support.h"

namespace kv::qttest {
namespace {

using platform::qt::setMessageBoxHook;

// A box closed by a button, by Escape or by its close button, and the code it returns.
struct BoxCase {
    const char* name;
    int buttons;
    QMessageBox::StandardButton press;  // NoButton: Escape
    int code;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }


class MessageBoxAnswer : public ::testing::TestWithParam<BoxCase> {
protected:
    void TearDown() override { setMessageBoxHook({}); }
};

TEST_P(MessageBoxAnswer, ReturnsTheClosingButtonsCode) {
    const BoxCase& c = GetParam();
    QtServices services;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    setMessageBoxHook([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        format = box.textFormat();
        if (c.press == QMessageBox::NoButton)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.button(c.press)->click();
    });
    EXPECT_EQ(services.messageBox(nullptr, cp("Результаты"), cp("<b>IQ</b> = 6"), c.buttons, BoxIcon::Information, 0),
              c.code);
    EXPECT_EQ(title, QStringLiteral("Результаты"));
    EXPECT_EQ(text, QStringLiteral("<b>IQ</b> = 6"));
    EXPECT_EQ(format, Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(
    Services, MessageBoxAnswer,
    ::testing::Values(BoxCase{"Ok", 0, QMessageBox::Ok, 1}, BoxCase{"OkEscape", 0, QMessageBox::NoButton, 1},
                      BoxCase{"Cancel", 1, QMessageBox::Cancel, 2}, BoxCase{"CancelEscape", 1, QMessageBox::NoButton, 2},
                      BoxCase{"No", 2, QMessageBox::No, 7}, BoxCase{"Yes", 3, QMessageBox::Yes, 6},
                      BoxCase{"Retry", 4, QMessageBox::Retry, 4}, BoxCase{"Abort", 5, QMessageBox::Abort, 3},
                      BoxCase{"Ignore", 5, QMessageBox::Ignore, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Services, MessageBoxBelongsToItsOwnerWithItsSignAndDefault) {
    QtServices services;
    auto owner = services.createMainWindow(mainWindowSettings());
    owner->show();
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    setMessageBoxHook([&](QMessageBox& box) {
        parent = box.parentWidget();
        modality = box.windowModality();
        icon = box.icon();
        byDefault = box.standardButton(box.defaultButton());
        box.button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(services.messageBox(owner.get(), "?", "?", 3, BoxIcon::Question, 1), 6);
    setMessageBoxHook({});
    EXPECT_EQ(parent, dynamic_cast<QtWindow&>(*owner).widget());
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(byDefault, QMessageBox::No);
}

TEST(Services, StartingARunningTimerKeepsItsRhythm) {
    QtServices services;
    int ticks = 0;
    auto timer = services.createTimer([&] { ++ticks; });
    EXPECT_FALSE(timer->isRunning());
    timer->start(5);
    ASSERT_TRUE(eventually([&] { return ticks >= 2; }));
    timer->start(100000);  // neither restarted nor slowed down
    EXPECT_TRUE(timer->isRunning());
    const int seen = ticks;
    ASSERT_TRUE(eventually([&] { return ticks >= seen + 2; }));
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
}

TEST(Services, ClockAndProgramFolder) {
    QtServices services;
    EXPECT_LT(services.msSinceMidnightUtc(), 86400000u);
    const Bytes folder = services.programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(QDir(QString::fromStdString(codec::cp1251ToUtf8(folder))).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

// What the tone writes, caught by pointing ALSA's default device at a file.
TEST(Tone, WritesASineOfTheGivenPitchAndLength) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString raw = home.filePath("tones.raw");
    QFile rc(home.filePath(".asoundrc"));
    ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
    rc.write(QStringLiteral("pcm.!default { type plug; slave { pcm \"cap\"; format S16_LE; rate 44100; channels 1 } }\n"
                            "pcm.cap { type file; slave.pcm \"null\"; file \"%1\"; format \"raw\" }\n")
                 .arg(raw)
                 .toUtf8());
    rc.close();
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    {
        platform::os::AlsaTone tone;
        tone.play(1000, 100);
        tone.play(0, 1);  // silence writes nothing
    }
    qputenv("HOME", oldHome);

    QFile file(raw);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no ALSA file output";
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
    const int n = static_cast<int>(bytes.size() / 2);
    EXPECT_EQ(n, 4410);
    int crossings = 0, peak = 0;
    for (int i = 1; i < n; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    EXPECT_NEAR(crossings, 200, 4);  // 100 periods
    EXPECT_GT(peak, 5000);
}

}  // namespace
}  // namespace kv::qttest
