#include "elements/analog_gauge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

using platform::Image;
using platform::LineCap;
using platform::Point;

namespace {

// Each output row sums K input rows; red and blue travel together in one
// 32-bit word (each in its own 16-bit lane: 255 x 16 fits), green apart.
template <int K>
void averageRows(const Image& big, platform::Rect from, Image& out, Point at) {
    constexpr std::uint32_t n = K * K;
    const int w = from.width / K, h = from.height / K;
    std::vector<std::uint32_t> rb(static_cast<std::size_t>(w)), g(static_cast<std::size_t>(w));
    for (int oy = 0; oy < h; ++oy) {
        std::fill(rb.begin(), rb.end(), 0u);
        std::fill(g.begin(), g.end(), 0u);
        for (int j = 0; j < K; ++j) {
            const std::size_t y = static_cast<std::size_t>(from.top + oy * K + j);
            const std::uint32_t* row = big.pixels.data() + y * static_cast<std::size_t>(big.width) + from.left;
            for (int ox = 0; ox < w; ++ox) {
                const std::uint32_t* p = row + ox * K;
                std::uint32_t sRb = 0, sG = 0;
                for (int i = 0; i < K; ++i) {
                    sRb += p[i] & 0x00FF00FFu;
                    sG += p[i] & 0x0000FF00u;
                }
                rb[static_cast<std::size_t>(ox)] += sRb;
                g[static_cast<std::size_t>(ox)] += sG;
            }
        }
        std::uint32_t* dst = &out.at(at.x, at.y + oy);
        for (int ox = 0; ox < w; ++ox) {
            const std::uint32_t sRb = rb[static_cast<std::size_t>(ox)], sG = g[static_cast<std::size_t>(ox)];
            dst[ox] = 0xFF000000u | (((sRb >> 16) / n) << 16) | (((sG >> 8) / n) << 8) | ((sRb & 0xFFFFu) / n);
        }
    }
}

// Pixels of the drawing that one band holds (the ticks reaching out of it
// come on top): the static layer of the 240-pixel dial is drawn in bands of
// 64 rows. Of 64, 128 and 240 rows these made the quickest start, with the
// smallest buffer (about half a megabyte).
constexpr int kBandPixels = 960 * 64;

// A box of the drawing; right and bottom lie just outside it.
struct Bounds {
    int left, top, right, bottom;

    Bounds grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    bool meets(platform::Rect r) const {
        return left < r.left + r.width && r.left < right && top < r.top + r.height && r.top < bottom;
    }
};

Bounds around(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

// The box of an arc of the circle (centre, radius) from `startDeg` through
// `sweepDeg` (degrees clockwise from straight up): its ends and the
// outermost points of the circle that it passes.
Bounds arcBounds(Point centre, int radius, double startDeg, double sweepDeg) {
    const double lo = std::min(startDeg, startDeg + sweepDeg), hi = std::max(startDeg, startDeg + sweepDeg);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    auto take = [&](double deg) {
        const double a = deg * std::numbers::pi / 180.0;
        const double x = centre.x + radius * std::sin(a), y = centre.y - radius * std::cos(a);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    };
    take(lo);
    take(hi);
    for (double deg = std::ceil(lo / 90.0) * 90.0; deg <= hi; deg += 90.0) take(deg);
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
            static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
}

int downTo(int v, int k) { return v >= 0 ? v / k * k : -((-v + k - 1) / k * k); }
int upTo(int v, int k) { return -downTo(-v, k); }

}  // namespace

void boxAverageInto(const Image& big, platform::Rect from, int factor, Image& out, Point at) {
    if (from.width / factor == 0 || from.height / factor == 0) return;
    switch (factor) {
    case 1: averageRows<1>(big, from, out, at); break;
    case 2: averageRows<2>(big, from, out, at); break;
    case 3: averageRows<3>(big, from, out, at); break;
    default: averageRows<4>(big, from, out, at); break;
    }
}

void boxAverage(const Image& big, int factor, Image& out) {
    const int w = big.width / factor, h = big.height / factor;
    if (out.width != w || out.height != h) out = Image(w, h);
    boxAverageInto(big, {0, 0, big.width, big.height}, factor, out, {0, 0});
}

THIAnalogGauge::THIAnalogGauge(std::string name, platform::Services& services, platform::Window& parent,
                               const platform::ControlSettings& control, Settings settings)
    : THIWin(std::move(name), services, control), dial_(std::move(settings)) {
    dial_.smoothing = std::clamp(dial_.smoothing, 0, 3);
    dial_.majorTicks = std::max(2, dial_.majorTicks);
    dial_.max = std::max(1, dial_.max);
    auto box = parent.createPaintBox(control);
    box_ = box.get();
    box_->setOnClick([this] { dispatcher().deliver([this] { fireLast(onClick, TData()); }); });
    box_->setAccessibleRole(platform::PictureRole::Dial);
    attach(std::move(box));
    // The static layer and the value 0, drawn while the window goes up.
    box_->showLater([this] { redraw(); });
}

void THIAnalogGauge::resized() { redraw(); }

void THIAnalogGauge::handleInput(int, TData& value, std::uint16_t) {
    TData linked;
    value_ = readLinked(Value, linked) ? linked.toReal() : value.toReal();
    redraw();
}

// Where things lie in the drawing: the element's geometry times the factor,
// rounded to whole pixels of the drawing.
struct THIAnalogGauge::Geometry {
    // For an element of w x h pixels.
    Geometry(const Settings& dial, int w, int h, int factor)
        : dial(dial), k(factor), width(w * factor), height(h * factor), cx(w / 2.0 * factor), cy(h / 2.0 * factor),
          r((w - 2.0 * dial.margin) / 2.0 * factor), needlePen(std::clamp(dial.needleWidth, 1, 10) * factor) {}

    // Degrees clockwise from straight up.
    double direction(double v) const { return -dial.angle / 2.0 + dial.angle * v / dial.max; }
    // The exact point `rho` pixels of the drawing from the centre in direction `deg`.
    void exact(double rho, double deg, double& x, double& y) const {
        const double a = deg * std::numbers::pi / 180.0;
        x = cx + rho * std::sin(a);
        y = cy - rho * std::cos(a);
    }
    Point at(double rho, double deg) const {
        double x, y;
        exact(rho, deg, x, y);
        return {round(x), round(y)};
    }
    Point centre() const { return {round(cx), round(cy)}; }
    static int round(double v) { return static_cast<int>(std::lround(v)); }

    const Settings& dial;
    int k;
    int width, height;  // of the drawing
    double cx, cy, r;
    int needlePen;
};

THIAnalogGauge::Geometry THIAnalogGauge::geometry() const {
    return Geometry(dial_, layerWidth_, layerHeight_, factor());
}

void THIAnalogGauge::layOut(int width, int height) {
    layerWidth_ = std::max(0, width);
    layerHeight_ = std::max(0, height);
    static_ = Image(layerWidth_, layerHeight_);
    picture_ = Image(layerWidth_, layerHeight_);
    const Geometry g = geometry();
    auto tick = [&](double v, int length) {
        const double deg = g.direction(v);
        return Line{g.at(g.r - length * g.k, deg), g.at(g.r, deg)};
    };
    minorTicks_.clear();
    majorTicks_.clear();
    const int minor = dial_.majorTicks * 5;
    for (int j = 0; j <= minor; ++j)
        minorTicks_.push_back(tick(static_cast<double>(dial_.max) * j / minor, dial_.minorTickLength));
    for (int i = 0; i <= dial_.majorTicks; ++i)
        majorTicks_.push_back(tick(static_cast<double>(dial_.max) * i / dial_.majorTicks, dial_.majorTickLength));
    texts_.clear();
    textsPlaced_ = false;
}

void THIAnalogGauge::render(platform::Rect area, bool face) {
    const platform::Rect moving = needleArea();
    if (area.width <= 0 || area.height <= 0) return;
    const Geometry g = geometry();
    const int rows = std::min(area.height, std::max(g.k, kBandPixels / area.width / g.k * g.k));
    // Each band is drawn with whatever of the ticks reaching into it lies
    // outside: a painter may lay out a straight line that it has to cut a
    // little differently from the whole line, and the band must get the very
    // pixels of the whole drawing.
    std::vector<std::pair<platform::Rect, platform::Rect>> bands;  // band, drawn
    std::size_t most = 0;
    for (int top = area.top; top < area.top + area.height; top += rows) {
        const platform::Rect band{area.left, top, area.width, std::min(rows, area.top + area.height - top)};
        const platform::Rect drawn = withWholeTicks(band);
        most = std::max(most, static_cast<std::size_t>(drawn.width) * static_cast<std::size_t>(drawn.height));
        bands.emplace_back(band, drawn);
    }
    Image buffer;
    buffer.pixels.reserve(most);
    for (const auto& [band, drawn] : bands) {
        buffer.width = drawn.width;
        buffer.height = drawn.height;
        buffer.pixels.resize(static_cast<std::size_t>(drawn.width) * static_cast<std::size_t>(drawn.height));
        {
            auto painter = services_.createPainter(buffer);
            painter->setOrigin({drawn.left, drawn.top});
            drawStatic(*painter, g, drawn);
        }
        if (face) {
            // To the static picture, and as it is to the picture where needle
            // and hub do not come.
            const Point at{band.left / g.k, band.top / g.k};
            boxAverageInto(buffer, {band.left - drawn.left, band.top - drawn.top, band.width, band.height}, g.k,
                           static_, at);
            for (int y = at.y; y < at.y + band.height / g.k; ++y)
                std::copy_n(&static_.at(at.x, y), band.width / g.k, &picture_.at(at.x, y));
        }
        const int top = std::max(band.top, moving.top);
        const int bottom = std::min(band.top + band.height, moving.top + moving.height);
        if (top >= bottom) continue;
        {
            // Needle and hub with a painter of their own, over the finished band.
            auto painter = services_.createPainter(buffer);
            painter->setOrigin({drawn.left, drawn.top});
            drawNeedle(*painter, g);
        }
        boxAverageInto(buffer, {moving.left - drawn.left, top - drawn.top, moving.width, bottom - top}, g.k, picture_,
                       {moving.left / g.k, top / g.k});
    }
}

platform::Rect THIAnalogGauge::withWholeTicks(platform::Rect rect) const {
    const int k = factor();
    Bounds held{rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
    auto hold = [&](const std::vector<Line>& ticks) {
        for (const Line& tick : ticks) {
            // The pen's half width, and two pixels more for the raster's rounding.
            const Bounds b = around(tick.from, tick.to).grown(k / 2 + 2);
            if (!b.meets(rect)) continue;
            held = {std::min(held.left, b.left), std::min(held.top, b.top), std::max(held.right, b.right),
                    std::max(held.bottom, b.bottom)};
        }
    };
    if (dial_.showMinorTicks) hold(minorTicks_);
    if (dial_.showMajorTicks) hold(majorTicks_);
    held = {std::max(0, held.left), std::max(0, held.top), std::min(layerWidth_ * k, held.right),
            std::min(layerHeight_ * k, held.bottom)};
    return {held.left, held.top, held.right - held.left, held.bottom - held.top};
}

void THIAnalogGauge::placeTexts(platform::Painter& painter, const Geometry& g) {
    textsPlaced_ = true;
    const platform::Font& font = settings_.font;
    const int textHeight = platform::fontPixelHeight(font.points) * g.k;
    if (dial_.showCaption) {
        // Centred on the centre, the top of its line half the radius above it.
        const int tw = painter.textWidth(dial_.caption, font, textHeight);
        texts_.push_back({{Geometry::round(g.cx - tw / 2.0), Geometry::round(g.cy - g.r / 2.0)}, tw, dial_.caption,
                          dial_.captionColor});
    }
    if (dial_.showLabels) {
        for (int i = 0; i <= dial_.majorTicks; ++i) {
            // One line high, as wide as the text, centred on a point five pixels of
            // the drawing inside the inner ends of the labelled ticks, its top there.
            const double deg = g.direction(static_cast<double>(dial_.max) * i / dial_.majorTicks);
            std::string label = std::to_string(i * dial_.max / dial_.majorTicks);
            const int tw = painter.textWidth(label, font, textHeight);
            double x, y;
            g.exact(g.r - dial_.majorTickLength * g.k - 5.0, deg, x, y);
            texts_.push_back(
                {{Geometry::round(x - tw / 2.0), Geometry::round(y)}, tw, std::move(label), dial_.labelColor});
        }
    }
}

void THIAnalogGauge::drawStatic(platform::Painter& painter, const Geometry& g, platform::Rect drawn) {
    if (!textsPlaced_) placeTexts(painter, g);
    const platform::Font& font = settings_.font;
    const int textHeight = platform::fontPixelHeight(font.points) * g.k;
    const int k = g.k;
    // A piece is left out where it cannot reach into the drawn part: each is
    // taken with its pen and a margin for the raster's rounding; a text with
    // a line's height all round, for glyphs that reach out of their box.
    const int reach = k / 2 + 2;
    auto reaches = [&](Bounds b) { return b.meets(drawn); };
    auto write = [&](const PlacedText& t) {
        const Bounds box{t.topLeft.x, t.topLeft.y, t.topLeft.x + t.width, t.topLeft.y + textHeight};
        if (reaches(box.grown(textHeight))) painter.text(t.topLeft, t.text, font, textHeight, t.color);
    };

    painter.fillRect({0, 0, g.width, g.height}, dial_.faceColor);

    // The caption first, then the scale over it; the numbers come with their ticks.
    auto text = texts_.cbegin();
    if (dial_.showCaption) write(*text++);

    auto zone = [&](double from, double to, platform::Color color) {
        const double start = g.direction(from), sweep = g.direction(to) - start;
        const int radius = Geometry::round(g.r), pen = 4 * k;
        if (reaches(arcBounds(g.centre(), radius, start, sweep).grown(pen / 2 + 2)))
            painter.arc(g.centre(), radius, start, sweep, pen, color, LineCap::Flat);
    };
    if (dial_.showHighZone) zone(dial_.highLimit, dial_.max, dial_.highZoneColor);
    if (dial_.showMiddleZone && dial_.lowLimit < dial_.highLimit)
        zone(dial_.lowLimit, dial_.highLimit, dial_.middleZoneColor);
    if (dial_.showLowZone) zone(0, dial_.lowLimit, dial_.lowZoneColor);

    if (dial_.showMinorTicks)
        for (const Line& tick : minorTicks_)
            if (reaches(around(tick.from, tick.to).grown(reach)))
                painter.line(tick.from, tick.to, k, dial_.tickColor, LineCap::Flat);

    for (const Line& tick : majorTicks_) {
        if (dial_.showMajorTicks && reaches(around(tick.from, tick.to).grown(reach)))
            painter.line(tick.from, tick.to, k, dial_.tickColor, LineCap::Flat);
        if (dial_.showDots && reaches(around(tick.to, tick.to).grown(dial_.dotRadius * k + reach)))
            painter.circle(tick.to, dial_.dotRadius * k, dial_.dotColor, k, dial_.tickColor);
        if (dial_.showLabels) write(*text++);
    }
}

void THIAnalogGauge::drawNeedle(platform::Painter& painter, const Geometry& g) const {
    const double shown = std::min(value_, static_cast<double>(dial_.max));
    painter.line(g.centre(), g.at(g.r, g.direction(shown)), g.needlePen, dial_.needleColor, LineCap::Round);
    if (dial_.showHub)
        painter.circle(g.centre(), dial_.hubRadius * g.k, dial_.hubColor, g.needlePen, dial_.needleColor);
}

platform::Rect THIAnalogGauge::needleArea() const {
    const Geometry g = geometry();
    const Point c = g.centre();
    const Point end = g.at(g.r, g.direction(std::min(value_, static_cast<double>(dial_.max))));
    // The pen's half width, and two pixels more each way for the raster's
    // rounding (aliased shapes may lie half a pixel right of and below the line).
    const int reach = g.needlePen / 2 + 2;
    int left = std::min(c.x, end.x) - reach, top = std::min(c.y, end.y) - reach;
    int right = std::max(c.x, end.x) + reach, bottom = std::max(c.y, end.y) + reach;
    if (dial_.showHub) {
        const int hub = dial_.hubRadius * g.k + reach;
        left = std::min(left, c.x - hub);
        top = std::min(top, c.y - hub);
        right = std::max(right, c.x + hub);
        bottom = std::max(bottom, c.y + hub);
    }
    // Out to whole blocks (the right and bottom pixels included), within the drawing.
    left = std::max(0, downTo(left, g.k));
    top = std::max(0, downTo(top, g.k));
    right = std::min(g.width, upTo(right + 1, g.k));
    bottom = std::min(g.height, upTo(bottom + 1, g.k));
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void THIAnalogGauge::redraw() {
    const platform::Rect rect = control()->rect();
    if (rect.width != layerWidth_ || rect.height != layerHeight_) {
        // A new size: the static layer is drawn anew, and the value with it.
        layOut(rect.width, rect.height);
        render({0, 0, layerWidth_ * factor(), layerHeight_ * factor()}, true);
    } else {
        std::copy(static_.pixels.begin(), static_.pixels.end(), picture_.pixels.begin());
        render(needleArea(), false);
    }
    if (static_.pixels.empty()) return;
    box_->show(picture_);
    tellScreenReader();
}

void THIAnalogGauge::tellScreenReader() {
    const double shown = std::clamp(value_, 0.0, static_cast<double>(dial_.max));
    box_->setAccessibleValue(shown, 0, dial_.max);
    if (!settings_.accessibleName.empty())
        box_->setAccessibleName(settings_.accessibleName + ": " + std::to_string(std::lround(shown)));
}

void THIAnalogGauge::describe(SettingsWriter& out) const {
    THIWin::describe(out);
    out.integer("Layout", static_cast<int>(dial_.layout));
    out.integer("Angle", dial_.angle);
    out.integer("Margin", dial_.margin);
    out.integer("LabelRoom", dial_.labelRoom);
    out.integer("NeedleWidth", dial_.needleWidth);
    out.integer("MajorTicks", dial_.majorTicks);
    out.integer("MajorTickLength", dial_.majorTickLength);
    out.integer("MinorTickLength", dial_.minorTickLength);
    out.integer("DotRadius", dial_.dotRadius);
    out.integer("HubRadius", dial_.hubRadius);
    out.integer("Max", dial_.max);
    out.integer("LowLimit", dial_.lowLimit);
    out.integer("HighLimit", dial_.highLimit);
    out.integer("LabelMode", dial_.labelMode);
    out.integer("HoverFace", dial_.hoverFace);
    out.integer("Reverse", dial_.reverse);
    out.integer("Smoothing", dial_.smoothing);
    out.text("Caption", dial_.caption);
    out.integer("ShowInnerFrame", dial_.showInnerFrame);
    out.integer("ShowDots", dial_.showDots);
    out.integer("ShowMajorTicks", dial_.showMajorTicks);
    out.integer("ShowMinorTicks", dial_.showMinorTicks);
    out.integer("ShowLowZone", dial_.showLowZone);
    out.integer("ShowMiddleZone", dial_.showMiddleZone);
    out.integer("ShowHighZone", dial_.showHighZone);
    out.integer("ShowLabels", dial_.showLabels);
    out.integer("ShowHub", dial_.showHub);
    out.integer("ShowFrame", dial_.showFrame);
    out.integer("Frame3D", dial_.frame3D);
    out.integer("ShowCaption", dial_.showCaption);
    out.integer("ShowOverload", dial_.showOverload);
    out.color("LowZoneColor", static_cast<std::uint32_t>(dial_.lowZoneColor));
    out.color("MiddleZoneColor", static_cast<std::uint32_t>(dial_.middleZoneColor));
    out.color("HighZoneColor", static_cast<std::uint32_t>(dial_.highZoneColor));
    out.color("FaceColor", static_cast<std::uint32_t>(dial_.faceColor));
    out.color("HoverFaceColor", static_cast<std::uint32_t>(dial_.hoverFaceColor));
    out.color("TickColor", static_cast<std::uint32_t>(dial_.tickColor));
    out.color("LabelColor", static_cast<std::uint32_t>(dial_.labelColor));
    out.color("CaptionColor", static_cast<std::uint32_t>(dial_.captionColor));
    out.color("NeedleColor", static_cast<std::uint32_t>(dial_.needleColor));
    out.color("InnerFrameColor", static_cast<std::uint32_t>(dial_.innerFrameColor));
    out.color("HubColor", static_cast<std::uint32_t>(dial_.hubColor));
    out.color("DotColor", static_cast<std::uint32_t>(dial_.dotColor));
    out.color("OverloadColor", static_cast<std::uint32_t>(dial_.overloadColor));
}

}  // namespace kv
