/*
 * Paints a horizontal progress bar into an image, shows it in a paint box created in the parent
 * window, and keeps a screen reader's view of it in step. The constructor creates the box, routes
 * its clicks to onClick and paints once. doPosition clamps the new position and repaints, as does
 * a resize, and the Position data output answers with the stored position. Each paint rebuilds the
 * whole picture from position_, bar_ and the control's current rect.
 */
#include "elements/gprogress_bar.h"

#include <algorithm>

#include "core/cp1251.h"
#include "core/dispatcher.h"

namespace kv {

THIGProgressBar::THIGProgressBar(std::string name, platform::Services& services, platform::Window& parent,
                                 const platform::ControlSettings& settings, Settings bar)
    : THIWin(std::move(name), services, settings), bar_(bar) {
    auto box = parent.createPaintBox(settings);
    box_ = box.get();
    // The click is handed to the dispatcher instead of firing onClick inside the platform
    // callback.
    box->setOnClick([this] { dispatcher().deliver([this] { fireLast(onClick, TData()); }); });
    box->setAccessibleRole(platform::PictureRole::ProgressBar);
    attach(std::move(box));
    paint();
}

void THIGProgressBar::handleInput(int, TData& value, std::uint16_t) {
    // The range runs from min(0, Max) to max(0, Max), so a negative Max still gives lo <= hi as
    // std::clamp requires: with Max = -50, -70 becomes -50 and 20 becomes 0.
    position_ = std::clamp(value.toInteger(), std::min<std::int32_t>(0, bar_.max), std::max<std::int32_t>(0, bar_.max));
    paint();
}

void THIGProgressBar::answer(int, TData& result, std::uint16_t) { result = TData::integer(position_); }

int THIGProgressBar::filledWidth() const {
    // Max 0 would divide by zero; the position is then clamped to 0 anyway, so nothing is filled.
    if (bar_.max == 0) return 0;
    // Integer arithmetic, each division truncating.
    const std::int64_t width = control()->rect().width;
    // The 64-bit width keeps width * position * 100 from overflowing; for width 200, position 37,
    // Max 100: 740000 / 100 = 7400, then / 100 = 74 pixels.
    return static_cast<int>(width * position_ * 100 / bar_.max / 100);
}

void THIGProgressBar::paint() {
    const platform::Rect r = control()->rect();
    // A negative control size gives an empty image rather than a negative one.
    platform::Image image(std::max(0, r.width), std::max(0, r.height));
    auto painter = services_.createPainter(image);
    painter->fillRect({0, 0, image.width, image.height}, settings_.color);
    // Kept within the image, so a negative or odd control width cannot paint outside it.
    const int filled = std::clamp(filledWidth(), 0, image.width);
    if (filled > 0) {
        const platform::Color top = bar_.swapColors ? bar_.endColor : bar_.startColor;
        const platform::Color bottom = bar_.swapColors ? bar_.startColor : bar_.endColor;
        painter->fillVerticalGradient({0, 0, filled, image.height}, top, bottom);
    }
    // The painter is destroyed before the image goes to the box, so nothing draws on it while it
    // is shown.
    painter.reset();
    box_->show(image);

    // The same ordered range as the clamp in handleInput.
    box_->setAccessibleValue(position_, std::min<std::int32_t>(0, bar_.max), std::max<std::int32_t>(0, bar_.max));
    if (!settings_.accessibleName.empty())
        box_->setAccessibleName(settings_.accessibleName + ": " + std::to_string(position_) + " из "_cp1251.str() +
                                std::to_string(bar_.max));
}

void THIGProgressBar::describe(SettingsWriter& out) const {
    THIWin::describe(out);
    out.integer("Max", bar_.max);
    out.integer("Kind", static_cast<int>(bar_.orientation));
    out.color("StartColor", static_cast<std::uint32_t>(bar_.startColor));
    out.color("EndColor", static_cast<std::uint32_t>(bar_.endColor));
    // The bool is written as the integer 0 or 1.
    out.integer("SwapColors", bar_.swapColors);
}

}  // namespace kv
