/*
 * Renders the whole gauge into one image k times the element's size, then shrinks it back with
 * boxAverage, so the reference is smoothed exactly once. Angles are in degrees, measured clockwise
 * from straight up, and every length given in element pixels is multiplied by k. The face,
 * caption, zones, ticks, dots and labels come from a first painter whose block ends before a
 * second painter draws the needle and hub. That way the needle always lies over the finished face.
 */
#pragma once
// The dial drawn the plain way, as a reference for the element: the whole
// drawing at (Smoothing + 1) times the element's size in one image (face,
// caption, zones, ticks, dots, numbers, then needle and hub), averaged down in
// one go. The element draws only bands and the blocks around the needle; its
// picture must be this one.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "elements/analog_gauge.h"

namespace kv::test {

inline platform::Image wholeDial(platform::Services& services, const THIAnalogGauge::Settings& dial,
                                 const platform::Font& font, int width, int height, double value) {
    using platform::LineCap;
    using platform::Point;
    // A smoothing of 3 gives k = 4, so a 100 by 80 dial is drawn at 400 by 320; a smoothing of
    // zero or below keeps k at 1 and draws at the element's own size.
    const int k = dial.smoothing > 0 ? dial.smoothing + 1 : 1;
    platform::Image big(width * k, height * k);
    // The radius is half the width inside both margins, in big pixels: width 100, margin 10 and k
    // 4 give r = 160.
    const double cx = width / 2.0 * k, cy = height / 2.0 * k, r = (width - 2.0 * dial.margin) / 2.0 * k;
    auto round = [](double v) { return static_cast<int>(std::lround(v)); };
    // Maps a value to a direction centred on straight up: with angle 270 and max 100, value 0
    // gives -135, value 50 gives 0 and value 100 gives 135.
    auto direction = [&](double v) { return -dial.angle / 2.0 + dial.angle * v / dial.max; };
    // y subtracts the cosine because screen y grows downward, so 0 degrees points up and positive
    // angles turn clockwise.
    auto exact = [&](double rho, double deg, double& x, double& y) {
        const double a = deg * std::numbers::pi / 180.0;
        x = cx + rho * std::sin(a);
        y = cy - rho * std::cos(a);
    };
    auto at = [&](double rho, double deg) {
        double x, y;
        exact(rho, deg, x, y);
        return Point{round(x), round(y)};
    };
    const Point centre{round(cx), round(cy)};
    // The font height is scaled with k so that text shrinks back to its normal size after
    // averaging.
    const int textHeight = platform::fontPixelHeight(font.points) * k;
    {
        auto painter = services.createPainter(big);
        painter->fillRect({0, 0, big.width, big.height}, dial.faceColor);
        if (dial.showCaption) {
            const int tw = painter->textWidth(dial.caption, font, textHeight);
            painter->text({round(cx - tw / 2.0), round(cy - r / 2.0)}, dial.caption, font, textHeight,
                          dial.captionColor);
        }
        // Each zone is an arc 4k wide that sweeps from its lower value to its upper one. Zones are
        // drawn high, middle, low, so where they overlap the later zone covers the earlier.
        auto zone = [&](double from, double to, platform::Color color) {
            const double start = direction(from);
            painter->arc(centre, round(r), start, direction(to) - start, 4 * k, color, LineCap::Flat);
        };
        if (dial.showHighZone) zone(dial.highLimit, dial.max, dial.highZoneColor);
        if (dial.showMiddleZone && dial.lowLimit < dial.highLimit)
            zone(dial.lowLimit, dial.highLimit, dial.middleZoneColor);
        if (dial.showLowZone) zone(0, dial.lowLimit, dial.lowZoneColor);
        if (dial.showMinorTicks) {
            // Five minor steps per major step: 4 major ticks give 20 minor intervals, and j runs
            // to 20 inclusive so both ends get a tick.
            const int minor = dial.majorTicks * 5;
            for (int j = 0; j <= minor; ++j) {
                const double deg = direction(static_cast<double>(dial.max) * j / minor);
                painter->line(at(r - dial.minorTickLength * k, deg), at(r, deg), k, dial.tickColor, LineCap::Flat);
            }
        }
        for (int i = 0; i <= dial.majorTicks; ++i) {
            const double deg = direction(static_cast<double>(dial.max) * i / dial.majorTicks);
            if (dial.showMajorTicks)
                painter->line(at(r - dial.majorTickLength * k, deg), at(r, deg), k, dial.tickColor, LineCap::Flat);
            if (dial.showDots) painter->circle(at(r, deg), dial.dotRadius * k, dial.dotColor, k, dial.tickColor);
            if (dial.showLabels) {
                // Integer division: max 100 with 3 major ticks labels 0, 33, 66 and 100.
                const std::string label = std::to_string(i * dial.max / dial.majorTicks);
                const int tw = painter->textWidth(label, font, textHeight);
                double x, y;
                // The label point sits 5 big pixels inside the inner end of the major tick.
                exact(r - dial.majorTickLength * k - 5.0, deg, x, y);
                painter->text({round(x - tw / 2.0), round(y)}, label, font, textHeight, dial.labelColor);
            }
        }
    }
    {
        // Needle and hub with a painter of their own, over the finished face.
        auto painter = services.createPainter(big);
        // The needle width is clamped to 1..10 before scaling, so a width of 0 still draws a 1k
        // pen.
        const int pen = std::clamp(dial.needleWidth, 1, 10) * k;
        // A value above max is drawn at max.
        painter->line(centre, at(r, direction(std::min(value, static_cast<double>(dial.max)))), pen, dial.needleColor,
                      LineCap::Round);
        // The hub is outlined with the needle's pen and colour, and it is drawn after the needle
        // so it covers the needle's root.
        if (dial.showHub) painter->circle(centre, dial.hubRadius * k, dial.hubColor, pen, dial.needleColor);
    }
    platform::Image out;
    boxAverage(big, k, out);
    return out;
}

}  // namespace kv::test
