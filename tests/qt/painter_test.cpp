// Drawing into an off-screen image, and window-shape regions.

#include "qt_test_support.h"

namespace kv::qttest {
namespace {

constexpr Color kRed = 0x000000FF, kBlue = 0x00FF0000, kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000u;

class PainterTest : public ::testing::Test {
protected:
    QtServices services;
    Image image{64, 64, kBlack};
};

TEST_F(PainterTest, FillsRectanglesExactly) {
    services.createPainter(image)->fillRect({2, 3, 4, 5}, kRed);
    EXPECT_EQ(image.at(2, 3), 0xFFFF0000u);
    EXPECT_EQ(image.at(5, 7), 0xFFFF0000u);
    EXPECT_EQ(image.at(6, 7), kBlack);
    EXPECT_EQ(image.at(5, 8), kBlack);
}

TEST_F(PainterTest, GradientRunsFromTopRowToBottomRow) {
    services.createPainter(image)->fillVerticalGradient({0, 10, 8, 9}, 0x00F0CAA6, systemColor(19));
    EXPECT_EQ(image.at(0, 10), toArgb(0x00F0CAA6));
    EXPECT_EQ(image.at(7, 18), toArgb(systemColor(19)));
    EXPECT_NE(image.at(3, 14), image.at(3, 10));
    EXPECT_NE(image.at(3, 14), image.at(3, 18));
    EXPECT_EQ(image.at(0, 9), kBlack);
    EXPECT_EQ(image.at(0, 19), kBlack);
}

TEST_F(PainterTest, ThickFlatLineCoversItsBandOnly) {
    services.createPainter(image)->line({10, 20}, {50, 20}, 6, kWhite, LineCap::Flat);
    const std::uint32_t white = 0xFFFFFFFFu;
    for (int y = 18; y <= 22; ++y) EXPECT_EQ(image.at(30, y), white) << y;
    EXPECT_EQ(image.at(30, 15), kBlack);
    EXPECT_EQ(image.at(30, 25), kBlack);
    EXPECT_EQ(image.at(11, 20), white);
    EXPECT_EQ(image.at(7, 20), kBlack);  // a flat cap does not reach past the end
    EXPECT_EQ(image.at(53, 20), kBlack);
}

TEST_F(PainterTest, RoundCapReachesPastTheEnd) {
    services.createPainter(image)->line({10, 20}, {50, 20}, 8, kWhite, LineCap::Round);
    EXPECT_EQ(image.at(7, 20), 0xFFFFFFFFu);
    EXPECT_EQ(image.at(53, 20), 0xFFFFFFFFu);
}

TEST_F(PainterTest, CircleHasARingAndAFill) {
    services.createPainter(image)->circle({32, 32}, 20, kBlue, 4, kRed);
    const std::uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    EXPECT_EQ(image.at(32, 32), blue);
    EXPECT_EQ(image.at(32, 12), red);  // top of the ring, pen centred on the edge
    EXPECT_EQ(image.at(52, 32), red);
    EXPECT_EQ(image.at(32, 20), blue);
    EXPECT_EQ(image.at(32, 7), kBlack);
    EXPECT_EQ(image.at(2, 2), kBlack);
}

TEST_F(PainterTest, ArcGoesClockwiseFromTwelveOClock) {
    // A quarter from 12 to 3 o'clock.
    services.createPainter(image)->arc({32, 32}, 20, 0, 90, 4, kWhite, LineCap::Flat);
    const std::uint32_t white = 0xFFFFFFFFu;
    EXPECT_EQ(image.at(32 + 14, 32 - 14), white);  // half way, at half past one
    EXPECT_EQ(image.at(32 - 14, 32 - 14), kBlack);  // not at half past ten
    EXPECT_EQ(image.at(32 + 14, 32 + 14), kBlack);  // not at half past four
}

TEST_F(PainterTest, TextIsMeasuredAndDrawnOnOneLine) {
    auto painter = services.createPainter(image);
    const Font font{"MS Sans Serif", 8, Bold, 0, 1};
    const int width = painter->textWidth(cp("IQ 120"), font, 11);
    EXPECT_GT(width, 0);
    EXPECT_LT(width, 60);
    EXPECT_GE(painter->lineHeight(font, 11), 11);
    EXPECT_GT(painter->textWidth(cp("IQ 1200"), font, 11), width);

    painter->text({2, 2}, cp("IQ 120"), font, 11, kWhite);
    painter.reset();
    int lit = 0, outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != kBlack) (x < 2 + width + 1 && y < 2 + 20 ? lit : outside)++;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(outside, 0);
}

// A moved painter over a small image draws its window of the whole drawing:
// curves, round-ended lines and text cut at its edges, and a flat-ended line
// that lies whole inside it (one that the window cuts may differ a little).
TEST_F(PainterTest, MovedPainterDrawsItsWindowOfTheWholeDrawing) {
    const Font font{"MS Sans Serif", 10, Bold, 0, 1};
    auto draw = [&](Painter& p) {
        p.fillRect({0, 0, 64, 64}, kBlue);
        p.arc({32, 32}, 25, -150, 300, 6, kWhite, LineCap::Flat);
        p.circle({40, 24}, 9, kRed, 4, kWhite);
        p.line({10, 50}, {57, 13}, 7, kRed, LineCap::Round);
        p.text({13, 27}, cp("IQ тест"), font, 17, kWhite);
        p.line({4, 3}, {11, 9}, 3, kWhite, LineCap::Flat);
    };
    draw(*services.createPainter(image));
    const Rect windows[] = {{0, 0, 64, 16}, {0, 16, 64, 16}, {0, 32, 64, 32}, {16, 12, 24, 28}, {37, 5, 9, 50}};
    for (const Rect& w : windows) {
        Image part(w.width, w.height);
        {
            auto painter = services.createPainter(part);
            painter->setOrigin({w.left, w.top});
            draw(*painter);
        }
        int differing = 0;
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x) differing += part.at(x, y) != image.at(w.left + x, w.top + y);
        EXPECT_EQ(differing, 0) << "window at " << w.left << "," << w.top;
    }
}

TEST(Regions, SubtractedPolygonIsOutside) {
    QtServices services;
    auto region = services.createRegion({0, 0, 100, 100});
    auto before = region->clone();
    region->subtractPolygon({{50, 50}, {50, -10}, {110, -10}});  // the wedge from 12 to about 1:30

    EXPECT_FALSE(region->contains({60, 20}));
    EXPECT_TRUE(region->contains({40, 20}));
    EXPECT_TRUE(region->contains({60, 80}));
    EXPECT_TRUE(before->contains({60, 20}));  // a clone keeps its own shape
    EXPECT_FALSE(region->contains({100, 50}));

    region->subtractPolygon({{-10, -10}, {200, -10}, {200, 200}, {-10, 200}});
    EXPECT_TRUE(region->isEmpty());
    EXPECT_FALSE(before->isEmpty());
}

}  // namespace
}  // namespace kv::qttest
