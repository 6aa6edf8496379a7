// The IQ dial as the program draws it, with the real painter, against
// reference pictures in tests/data (gauge_<value>.png).
//
// KV_WRITE_REFERENCE=1 in the environment writes the pictures anew instead of
// comparing; look at them before committing. On a mismatch the drawn picture
// is left beside the temporary folder's name in the failure message.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "core/dispatcher.h"
#include "elements/analog_gauge.h"
#include "qt_test_support.h"
#include "schemes/main/main_window_scheme.h"
#include "support/whole_dial.h"

namespace kv::qttest {
namespace {

QImage toQImage(const Image& image) {
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) out.setPixel(x, y, image.at(x, y));
    return out;
}

QString referencePath(int value) {
    return QStringLiteral(KV_SOURCE_DIR "/tests/data/gauge_%1.png").arg(value);
}

// Pixels whose red, green or blue differ by more than `tolerance`.
int differingPixels(const QImage& a, const QImage& b, int tolerance) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++n;
        }
    return n;
}

class GaugeTest : public ::testing::Test {
protected:
    // The whole scheme, built but not started: the dial with the program's own settings.
    void SetUp() override { scheme = std::make_unique<MainWindowScheme>(services); }
    void TearDown() override {
        scheme.reset();
        QApplication::processEvents();
    }
    THIAnalogGauge& gauge() { return *scheme->IqGauge; }
    void show(double value) {
        TData v = TData::real(value);
        gauge().handle(0, v, 0);  // doValue
    }
    QImage draw(int value) {
        show(value);
        return toQImage(gauge().picture());
    }

    QtServices services;
    std::unique_ptr<MainWindowScheme> scheme;
};

class GaugeImage : public GaugeTest, public ::testing::WithParamInterface<int> {};

TEST_P(GaugeImage, MatchesTheReferencePicture) {
    const int value = GetParam();
    const QImage drawn = draw(value);
    ASSERT_EQ(drawn.size(), QSize(240, 240));
    if (qEnvironmentVariableIntValue("KV_WRITE_REFERENCE") == 1) {
        ASSERT_TRUE(drawn.save(referencePath(value)));
        GTEST_SKIP() << "written " << referencePath(value).toStdString();
    }
    const QImage reference = QImage(referencePath(value)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), drawn.size()) << "no reference picture " << referencePath(value).toStdString();

    // Small differences of text rendering between font versions are allowed;
    // a needle, zone or tick out of place is not.
    const int differing = differingPixels(drawn, reference, 40);
    if (differing > 60) {
        const QString kept = QDir::tempPath() + QStringLiteral("/gauge_%1_drawn.png").arg(value);
        drawn.save(kept);
        FAIL() << differing << " pixels differ; the drawn picture is " << kept.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Dial, GaugeImage, ::testing::Values(0, 1, 61, 120),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

// The element draws its face band by band and, for a value, only the blocks
// around needle and hub, each through a painter moved by whole pixels whose
// image holds just that part of the drawing. The raster engine lays out
// curves, round-capped lines and texts there as in the whole drawing; a
// flat-capped line that it has to cut may come out a pixel different, so a
// band is drawn with the ticks that reach into it whole. The picture is then,
// pixel for pixel, that of the whole drawing averaged down in one go.
TEST_F(GaugeTest, BandsGiveThePictureOfTheWholeDrawingForEveryValue) {
    const Rect rect = gauge().control()->rect();
    auto whole = [&](double v) {
        return test::wholeDial(services, gauge().dialSettings(), gauge().settings().font, rect.width, rect.height, v)
            .pixels;
    };
    EXPECT_TRUE(gauge().picture().pixels.empty()) << "drawn before the program was idle";
    QApplication::processEvents();
    ASSERT_EQ(gauge().picture().pixels, whole(0)) << "as made";
    std::vector<double> values = {0, 1, 6, 59, 60, 61, 119, 120, 121, 7.5, 26.25, 93.75, -3, 1000};
    for (int v = 0; v <= 120; ++v) values.push_back(v);
    for (double v : values) {
        show(v);
        ASSERT_EQ(gauge().picture().pixels, whole(v)) << "value " << v;
    }
}

}  // namespace
}  // namespace kv::qttest
