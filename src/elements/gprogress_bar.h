#pragma once

#include "elements/win.h"

namespace kv {

// A bar that the element paints itself: the background colour over the whole
// control, then from the left edge a part as wide as the position's share of
// Max, in a vertical gradient from StartColor (top) to EndColor (bottom).
// A screen reader is told it is a progress bar, its position within 0..Max,
// and, when it has an accessible name, "name: position из Max".
class THIGProgressBar : public THIWin {
public:
    // Kind, by its stored code: the bar is horizontal, filled from the left.
    enum class Orientation : std::uint8_t { Horizontal = 0 };

    struct Settings {
        std::int32_t max = 100;
        Orientation orientation = Orientation::Horizontal;
        platform::Color startColor = 0;
        platform::Color endColor = 0;
        bool swapColors = false;  // true: the gradient runs from EndColor at the top
    };
    THIGProgressBar(std::string name, platform::Services& services, platform::Window& parent,
                    const platform::ControlSettings& settings, Settings bar);

    InputRef doPosition() { return input(0, "doPosition"); }
    DataOutputRef Position() { return dataOutput(0, "Position"); }
    Output onClick{this, "onClick"};

    std::int32_t position() const { return position_; }
    // The width of the filled part for the control's current width.
    int filledWidth() const;

protected:
    void handleInput(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;
    void resized() override { paint(); }

private:
    void paint();

    Settings bar_;
    std::int32_t position_ = 0;
    platform::PaintBox* box_;
};

}  // namespace kv
