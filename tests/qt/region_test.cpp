// Window shapes: polygons cut out of a region pixel by pixel, and the frames
// of the clock sweep.

#include <cmath>
#include <numbers>

#include "core/tdata.h"
#include "elements/window_animation.h"
#include "platform/qt/qt_region.h"
#include "qt_test_support.h"

namespace kv::qttest {
namespace {

using kv::platform::qt::QtRegion;
using Polygon = std::vector<Point>;

// Whether the centre of pixel (x, y) lies inside the polygon, even-odd: the
// edges crossed by the row's centre line at or left of the pixel's centre are
// counted, so a centre on an edge counts where the edge is passed going right.
bool centreInside(const Polygon& polygon, int x, int y) {
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Point a = polygon[i];
        Point b = polygon[(i + 1) % polygon.size()];
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        // The crossing X at height y + 0.5 against x + 0.5, both sides times 2 dy.
        const long long dx = b.x - a.x, dy = b.y - a.y;
        if (2LL * a.x * dy + (2LL * y + 1 - 2LL * a.y) * dx <= (2LL * x + 1) * dy) inside = !inside;
    }
    return inside;
}

// The region's pixels inside a width x height window, one byte each.
std::vector<std::uint8_t> pixels(const Region& region, int width, int height) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height, 0);
    const QRegion& r = dynamic_cast<const QtRegion&>(region).region();
    for (const QRect& rect : r) {
        const QRect inside = rect.intersected(QRect(0, 0, width, height));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) out[static_cast<std::size_t>(y) * width + x] = 1;
    }
    return out;
}

struct CutCase {
    const char* name;
    Polygon polygon;
};

class PolygonCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(PolygonCut, TakesExactlyThePixelsWhoseCentreIsInside) {
    constexpr int kW = 40, kH = 30;
    QtServices services;
    auto region = services.createRegion({0, 0, kW, kH});
    region->subtractPolygon(GetParam().polygon);
    int wrong = 0;
    for (int y = -3; y < kH + 3; ++y)
        for (int x = -3; x < kW + 3; ++x) {
            const bool expected = x >= 0 && y >= 0 && x < kW && y < kH && !centreInside(GetParam().polygon, x, y);
            if (region->contains({x, y}) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") should be " << (expected ? "in" : "out");
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, PolygonCut,
    ::testing::Values(CutCase{"Shallow", {{2, 5}, {38, 9}, {10, 12}}},
                      CutCase{"Steep", {{20, -3}, {23, 33}, {18, 15}}},
                      CutCase{"HorizontalEdge", {{5, 5}, {30, 5}, {15, 20}}},
                      CutCase{"VerticalEdge", {{10, 2}, {10, 25}, {30, 14}}},
                      CutCase{"CentresOnTheDiagonal", {{0, 0}, {20, 20}, {0, 20}}},
                      CutCase{"OtherSideOfTheDiagonal", {{0, 0}, {20, 0}, {20, 20}}},
                      CutCase{"CornersOutside", {{-20, -10}, {60, 8}, {15, 45}}},
                      CutCase{"WholeWindow", {{-10, -10}, {200, -10}, {200, 200}, {-10, 200}}},
                      CutCase{"AllOutside", {{50, 50}, {60, 50}, {55, 60}}},
                      CutCase{"Collinear", {{5, 5}, {15, 15}, {25, 25}}},
                      CutCase{"TwoPointsTheSame", {{5, 5}, {5, 5}, {20, 10}}},
                      CutCase{"ConcaveTwoSpansARow", {{2, 28}, {10, 3}, {19, 20}, {28, 3}, {36, 28}}},
                      CutCase{"CrossedEvenOdd", {{2, 2}, {30, 25}, {30, 2}, {2, 25}}},
                      CutCase{"RowsAcrossTheWindow", {{-5, 10}, {50, 10}, {50, 16}, {-5, 16}}},
                      CutCase{"TopRows", {{-5, -5}, {50, -5}, {50, 6}, {-5, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Cuts one after another: rows gone at the top, across the middle and at the
// bottom, and shapes cut across the gaps they leave.
TEST(Regions, SuccessiveCutsTakeTheirPixels) {
    constexpr int kW = 40, kH = 30;
    const std::vector<Polygon> cuts{{{-5, -5}, {50, -5}, {50, 4}, {-5, 4}},
                                    {{-5, 12}, {50, 12}, {50, 15}, {-5, 15}},
                                    {{-5, 27}, {50, 27}, {50, 40}, {-5, 40}},
                                    {{20, 0}, {35, 30}, {5, 30}},
                                    {{0, 10}, {40, 10}, {20, 20}}};
    QtServices services;
    auto region = services.createRegion({0, 0, kW, kH});
    for (const Polygon& cut : cuts) region->subtractPolygon(cut);
    const std::vector<std::uint8_t> shape = pixels(*region, kW, kH);
    int wrong = 0;
    for (int y = -3; y < kH + 3; ++y)
        for (int x = -3; x < kW + 3; ++x) {
            bool expected = x >= 0 && y >= 0 && x < kW && y < kH;
            for (const Polygon& cut : cuts) expected = expected && !centreInside(cut, x, y);
            if (region->contains({x, y}) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") should be " << (expected ? "in" : "out");
            if (x >= 0 && y >= 0 && x < kW && y < kH &&
                shape[static_cast<std::size_t>(y) * kW + x] != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") of the shape should be " << (expected ? "in" : "out");
        }
    EXPECT_EQ(wrong, 0);
}

struct SweepCase {
    int width;
    int height;
    int step;
};

class Sweep : public ::testing::TestWithParam<SweepCase> {};

// Each frame is the one before minus exactly the pixels of its triangle, no
// pixel is cut twice, and the cuts and the last frame make up the window.
TEST_P(Sweep, EachFrameLosesExactlyItsTriangle) {
    const auto [w, h, step] = GetParam();
    QtServices services;
    const auto frames = THIWindowAnimation::clockSweep(services, w, h, step);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(THIWindowAnimation::kSweepFrames));

    const int cx = w / 2, cy = h / 2;
    const double rho = std::sqrt(double(cx) * cx + double(cy) * cy) + 2.0;
    const auto rim = [&](int degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return Point{cx + roundHalfEven(rho * std::sin(a)), cy - roundHalfEven(rho * std::cos(a))};
    };

    std::vector<std::uint8_t> before = pixels(*frames[0], w, h);
    EXPECT_EQ(std::count(before.begin(), before.end(), 1), static_cast<long>(w) * h);
    long cut = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const Polygon triangle{{cx, cy}, rim(step * int(i - 1)), rim(step * int(i))};
        const std::vector<std::uint8_t> after = pixels(*frames[i], w, h);
        const auto [minX, maxX] = std::minmax({triangle[0].x, triangle[1].x, triangle[2].x});
        const auto [minY, maxY] = std::minmax({triangle[0].y, triangle[1].y, triangle[2].y});
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * w + x;
                const bool inTriangle =
                    x >= minX && x < maxX && y >= minY && y < maxY && centreInside(triangle, x, y);
                // Inside the triangle: there before (not cut twice) and gone now.
                const bool right = inTriangle ? before[p] && !after[p] : before[p] == after[p];
                if (!right && ++wrong <= 3)
                    ADD_FAILURE() << "frame " << i << " pixel (" << x << ", " << y << ")"
                                  << (inTriangle ? " in the triangle" : "");
                cut += inTriangle;
            }
        ASSERT_EQ(wrong, 0);
        before = after;
    }
    EXPECT_EQ(cut + std::count(before.begin(), before.end(), 1), static_cast<long>(w) * h);
}

INSTANTIATE_TEST_SUITE_P(Regions, Sweep,
                         ::testing::Values(SweepCase{740, 625, 2}, SweepCase{301, 199, 2}, SweepCase{301, 199, -2}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.step > 0 ? "Clockwise" : "Counterclockwise");
                         });

}  // namespace
}  // namespace kv::qttest
