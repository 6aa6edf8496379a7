#pragma once

#include <string>
#include <vector>

#include "elements/win.h"

namespace kv {

// An analog dial with a needle, painted by the element itself: a scale with
// coloured zones, ticks, dots and numbers, a caption and a hub over the
// needle's root. The dial is drawn at (Smoothing + 1) times its size and
// averaged down in square blocks, which gives the smooth look without the
// toolkit's antialiasing. Only the centred layout is drawn.
//
// The drawing is never held whole. The static layer is drawn band by band
// and kept averaged down; a new value draws again only the blocks that
// needle and hub touch, the static layer under them first. A block averages
// alone, so the picture is that of the whole drawing averaged down.
class THIAnalogGauge : public THIWin {
public:
    // Layout, by its stored code: where the dial's centre lies (the quarter
    // dials have theirs in a lower corner).
    enum class Layout : std::uint8_t { LowerLeft = 0, LowerRight = 1, Centred = 2 };

    // The settings marked "kept" are held as given but change nothing in the
    // centred layout: quarter layouts, hover colour, frames and the overload
    // lamp are not drawn.
    struct Settings {
        Layout layout = Layout::Centred;  // kept: only the centred dial is drawn
        int angle = 320;              // sweep of the scale in degrees
        int margin = 3;               // pixels between the edge and the scale circle
        int labelRoom = 24;           // kept
        int needleWidth = 25;         // limited to 1..10 pixels
        int majorTicks = 12;          // intervals between labelled ticks, five minor ones in each
        int majorTickLength = 15;
        int minorTickLength = 8;
        int dotRadius = 1;
        int hubRadius = 30;
        int max = 120;                // the scale runs from 0 to Max
        int lowLimit = 60;
        int highLimit = 100;
        int labelMode = 0;            // kept: 0, label i reads i x Max / MajorTicks
        bool hoverFace = false;       // kept
        bool reverse = false;         // kept
        int smoothing = 3;            // 0 none; n: drawn at n + 1 times the size
        std::string caption;
        bool showInnerFrame = false;  // kept
        bool showDots = true;
        bool showMajorTicks = true;
        bool showMinorTicks = true;
        bool showLowZone = true;
        bool showMiddleZone = true;
        bool showHighZone = true;
        bool showLabels = true;
        bool showHub = true;
        bool showFrame = false;       // kept
        bool frame3D = true;          // kept
        bool showCaption = true;
        bool showOverload = false;    // kept
        platform::Color lowZoneColor = 0x000000FF;
        platform::Color middleZoneColor = 0x00F0CAA6;
        platform::Color highZoneColor = 0x00800000;
        platform::Color faceColor = 0x00FFFFFF;
        platform::Color hoverFaceColor = 0x00F0CAA6;  // kept
        platform::Color tickColor = 0;
        platform::Color labelColor = 0x00800000;
        platform::Color captionColor = 0;
        platform::Color needleColor = 0;
        platform::Color innerFrameColor = 0x00C0C0C0;  // kept
        platform::Color hubColor = 0x00F0CAA6;
        platform::Color dotColor = platform::systemColor(15);
        platform::Color overloadColor = 0x00C0DCC0;   // kept
    };

    THIAnalogGauge(std::string name, platform::Services& services, platform::Window& parent,
                   const platform::ControlSettings& control, Settings settings);

    InputRef doValue() { return input(0, "doValue"); }
    Output onClick{this, "onClick"};
    DataInput Value{this, "Value"};

    double value() const { return value_; }
    // The settings as the dial uses them (Smoothing within 0..3, at least two
    // major intervals, Max at least 1).
    const Settings& dialSettings() const { return dial_; }
    // The picture last shown, at the element's size.
    const platform::Image& picture() const { return picture_; }
    // Face, caption, zones, ticks, dots and numbers averaged down to the
    // element's size: every block that needle and hub do not touch shows this.
    const platform::Image& staticPicture() const { return static_; }
    // The blocks drawn anew for the current value, in pixels of the drawing:
    // the box of needle and hub with their pen, out to whole blocks.
    platform::Rect needleArea() const;

    // Shows the current value: the static picture with the blocks around
    // needle and hub drawn again, needle and hub over them, averaged down;
    // shown at once.
    void redraw();

protected:
    void handleInput(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void resized() override;

private:
    struct Geometry;
    struct Line {
        platform::Point from, to;
    };
    // A text of the static layer where it lies in the drawing.
    struct PlacedText {
        platform::Point topLeft;
        int width;
        std::string text;
        platform::Color color;
    };

    int factor() const { return dial_.smoothing > 0 ? dial_.smoothing + 1 : 1; }
    Geometry geometry() const;
    // Sizes the pictures for an element of width x height and works out where
    // the ticks lie.
    void layOut(int width, int height);
    // Draws `area` of the drawing (whole blocks) band by band through one
    // buffer: the static layer, averaged down into the static picture and
    // the picture when `face`; then needle and hub over it where they come,
    // averaged down into the picture.
    void render(platform::Rect area, bool face);
    // `rect` grown to hold whole every tick that reaches into it, within the drawing.
    platform::Rect withWholeTicks(platform::Rect rect) const;
    // The static layer as far as it reaches into `drawn`, the part of the
    // drawing that the painter's image holds.
    void drawStatic(platform::Painter& painter, const Geometry& g, platform::Rect drawn);
    void drawNeedle(platform::Painter& painter, const Geometry& g) const;
    void placeTexts(platform::Painter& painter, const Geometry& g);
    // A screen reader is told the value shown within 0..Max, and "name: value"
    // when the dial has an accessible name.
    void tellScreenReader();

    Settings dial_;
    platform::PaintBox* box_;
    double value_ = 0.0;
    int layerWidth_ = 0;   // element size the static layer was drawn for
    int layerHeight_ = 0;
    platform::Image static_;
    platform::Image picture_;
    // Where the pieces of the static layer lie in the drawing, worked out once
    // per size: the ticks (a labelled tick's dot sits on its outer end), and
    // caption and numbers, measured with the first band's painter.
    std::vector<Line> minorTicks_;
    std::vector<Line> majorTicks_;
    std::vector<PlacedText> texts_;
    bool textsPlaced_ = false;
};

// Averages `big` down by `factor` (1 to 4) in both directions: each pixel of `out` is
// the mean of a factor x factor block, red, green and blue each summed and
// divided with the remainder dropped. `out` takes the reduced size.
void boxAverage(const platform::Image& big, int factor, platform::Image& out);
// The same for the part `from` of `big`, written into `out` from `at` on;
// `out` keeps its size and must hold it.
void boxAverageInto(const platform::Image& big, platform::Rect from, int factor, platform::Image& out,
                    platform::Point at);

}  // namespace kv
