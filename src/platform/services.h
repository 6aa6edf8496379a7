#pragma once
// Everything the scheme needs of the operating system, as one service layer.
// The scheme talks to these interfaces only; the program uses the Qt
// implementation (platform/qt), the tests a double with a virtual clock
// (platform/fake).
//
// Text crosses this layer as single-byte Windows-1251 bytes (the scheme's own
// code page); an implementation converts at its edge.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::platform {

using Bytes = std::string;  // Windows-1251 text, or raw bytes

// The largest file the program reads: 256 MiB, far above any real test (a
// test of a thousand questions is some 200 kB), yet small enough that a
// file of nothing but line breaks (268 million empty lines) still fits in
// memory with its list of lines, 1.4 GB in all. A larger file, a sparse file
// of 64 GB too, counts as one that cannot be read.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// A colour as stored by the scheme: 0x00BBGGRR, or a system colour when the
// value is negative (its low byte names it: 5 window background, 15 button
// face, 19 inactive caption text).
using Color = std::int32_t;
constexpr Color systemColor(int index) { return static_cast<Color>(0x80000000u | static_cast<unsigned>(index)); }

enum FontStyle : int { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

struct Font {
    std::string face = "MS Sans Serif";
    int points = 8;
    int style = 0;  // FontStyle bits
    Color color = 0;
    int charset = 1;
    bool operator==(const Font&) const = default;
};

// Character height in pixels at 96 dots per inch, as the layout was made for.
constexpr int fontPixelHeight(int points) { return (points * 96 + 36) / 72; }

// Appearance shared by every control.
struct ControlSettings {
    Rect rect;
    Color color = systemColor(15);
    Font font;
    bool visible = true;
    bool enabled = true;
    // What a screen reader calls the control; empty: the toolkit's own name
    // (a label's text, a button's caption).
    Bytes accessibleName;
};

class Control {
public:
    virtual ~Control() = default;
    // A control greyed while it has the keyboard focus keeps the focus: keys
    // then act on nothing until the user moves the focus with Tab or
    // Shift+Tab (or a click), which goes on from the control's place. The
    // window's access keys keep working meanwhile.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setRect(Rect rect) = 0;
    virtual Rect rect() const = 0;
    // Renames the control for a screen reader (a control whose text or value
    // changes tells it in its name).
    virtual void setAccessibleName(const Bytes& name) = 0;
};

// Static text: plain text (no markup, no mnemonics), wrapped at its width and
// cut at its height; with auto-size it takes its one-line text's size plus
// one pixel each way.
class Label : public virtual Control {
public:
    virtual void setText(const Bytes& text) = 0;
    virtual Bytes text() const = 0;
};

// A push button (not a default button). onClick runs for each click of the
// enabled button: mouse, or keyboard activation.
class Button : public virtual Control {
public:
    virtual void setOnClick(std::function<void()> handler) = 0;
    // Keys that press the button from anywhere in its window, one character
    // each (Windows-1251): a digit answers on the main row and on the keypad,
    // a letter in either case. A key clicks the button as the mouse would,
    // and only while the button is enabled and visible; while a modal box is
    // open the box takes the keys. A letter typed while an enabled drop-down
    // list has the keyboard focus is the list's own (it picks an item there);
    // a digit is never a list's.
    virtual void setAccessKeys(const Bytes& keys) = 0;
};

// A selection-only drop-down list. The selection notice runs through the
// message queue after the user has changed the selection: picking the
// selected item again tells nothing, changes by the program (clear, append)
// tell nothing. A letter typed while the list has the focus picks the next
// item starting with it, as an arrow key would.
class ComboBox : public virtual Control {
public:
    virtual void clear() = 0;
    virtual void append(const Bytes& item) = 0;
    virtual int count() const = 0;
    virtual int selectedIndex() const = 0;  // -1 when none
    virtual Bytes itemText(int index) const = 0;
    virtual void setOnSelect(std::function<void(int index)> handler) = 0;
};

// A read-only multi-line text filling its window, wrapping, with a vertical
// scroll bar; selectable and copyable.
class Memo : public virtual Control {
public:
    virtual void setText(const Bytes& text) = 0;
    virtual Bytes text() const = 0;
};

// An off-screen picture in 0xAARRGGBB pixels, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Converts a scheme colour to 0xFFRRGGBB (system colours by the platform's palette).
std::uint32_t toArgb(Color color);

// A diagnostic trace of the timers: with KVARNET_TRACE_TIMER=1 in the
// environment each call prints "timer <name> <event> <ms>" to stderr, with the
// monotonic time in milliseconds; otherwise it does nothing.
void traceTimer(std::string_view timer, std::string_view event);

// A diagnostic trace of the start: with KVARNET_TRACE_STARTUP=1 in the
// environment each call prints "startup <event> <ms>" to stderr, with the
// same monotonic time as traceTimer; otherwise it does nothing.
void traceStartup(std::string_view event);

enum class LineCap { Flat, Round };

// Drawing primitives into an Image, without antialiasing; coordinates in
// whole pixels of the image. Colours are scheme colours.
class Painter {
public:
    virtual ~Painter() = default;
    virtual void fillRect(Rect r, Color color) = 0;
    // A vertical gradient from `top` along the upper edge to `bottom` along the lower one.
    virtual void fillVerticalGradient(Rect r, Color top, Color bottom) = 0;
    virtual void line(Point from, Point to, int width, Color color, LineCap cap) = 0;
    // An arc of the circle (centre, radius), pen centred on the circle.
    // Angles in degrees, clockwise from straight up.
    virtual void arc(Point centre, int radius, double startDeg, double sweepDeg, int width, Color color, LineCap cap) = 0;
    // A circle filled with `fill` and outlined with a pen of `penWidth` centred on its edge.
    virtual void circle(Point centre, int radius, Color fill, int penWidth, Color pen) = 0;
    // One line of text, no background; `pixelHeight` is the character height.
    virtual void text(Point topLeft, const Bytes& text, const Font& font, int pixelHeight, Color color) = 0;
    virtual int textWidth(const Bytes& text, const Font& font, int pixelHeight) = 0;
    virtual int lineHeight(const Font& font, int pixelHeight) = 0;
    // From now on coordinates are those of a larger drawing in which the
    // image is the window whose top-left pixel lies at `origin`; what falls
    // outside the image is left out. The image gets the pixels of the whole
    // drawing, but for one thing: a straight line with flat ends that the
    // image cuts may differ in a few of its pixels. The image is at (0, 0)
    // until this is called.
    virtual void setOrigin(Point origin) = 0;
};

// What a self-painted control is, for a screen reader.
enum class PictureRole { Picture, ProgressBar, Dial };

// A control that shows a picture the scheme paints; the picture is copied to
// the screen at once.
class PaintBox : public virtual Control {
public:
    virtual void show(const Image& image) = 0;
    // The picture is made by `draw` (which calls show()) when the program is
    // next idle or when the box is about to be painted, whichever comes
    // first; a show() before then makes `draw` unneeded. A picture made while
    // the window is built then costs the start nothing: it is drawn while the
    // window system puts the window up.
    virtual void showLater(std::function<void()> draw) = 0;
    virtual void setOnClick(std::function<void()> handler) = 0;
    // A picture that shows a value tells a screen reader what it is and the
    // value within its range.
    virtual void setAccessibleRole(PictureRole role) = 0;
    virtual void setAccessibleValue(double value, double min, double max) = 0;
};

// An owner-drawn button with its own face (the site button).
struct BitButtonSettings {
    Bytes caption;
    Color frameColor = 0;
    Color captionColor = 0;
    Bytes hint;
};
class BitButton : public virtual Control {
public:
    virtual void setOnClick(std::function<void()> handler) = 0;
};

// A window shape: a region built from rectangles and polygons.
class Region {
public:
    virtual ~Region() = default;
    virtual void subtractPolygon(const std::vector<Point>& points) = 0;
    virtual std::unique_ptr<Region> clone() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool contains(Point p) const = 0;
};

struct MenuBarSettings {
    std::vector<Bytes> items;
    Font font;
    Color highlightTop = 0;
    Color highlightBottom = 0;
    Color frameColor = 0;
    Color highlightText = 0;
    Color shadowColor = 0;
};

struct WindowSettings {
    Rect rect;  // outer rectangle on the screen
    Bytes caption;
    Color color = systemColor(15);
    Font font;
    bool sizeable = false;  // false: fixed frame, no maximize button
    Bytes icon;             // resource name of the icon ("ICON0")
};

class Window {
public:
    virtual ~Window() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void activate() = 0;  // bring to the front, active
    virtual std::int32_t handle() const = 0;
    virtual Rect outerRect() const = 0;
    // The visible shape in window coordinates (origin at the outer top-left
    // corner); nullptr gives the whole window back. False when this window
    // cannot be shaped.
    virtual bool setShape(const Region* shape) = 0;
    // The window's own close request (close button, system menu, Alt+F4).
    // When set, the handler decides; the window does not close by itself.
    virtual void setOnCloseRequest(std::function<void()> handler) = 0;
    virtual void close() = 0;  // closes for good

    // Children of the client area (the main window's area lies below its menu bar).
    virtual std::unique_ptr<Label> createLabel(const ControlSettings& s, const Bytes& text, bool autoSize) = 0;
    virtual std::unique_ptr<Button> createButton(const ControlSettings& s, const Bytes& caption) = 0;
    virtual std::unique_ptr<ComboBox> createComboBox(const ControlSettings& s) = 0;
    virtual std::unique_ptr<Control> createHiddenList(const ControlSettings& s) = 0;
    virtual std::unique_ptr<PaintBox> createPaintBox(const ControlSettings& s) = 0;
    virtual std::unique_ptr<BitButton> createBitButton(const ControlSettings& s, const BitButtonSettings& b) = 0;
    virtual std::unique_ptr<Memo> createMemo(const ControlSettings& s) = 0;  // fills the client area
    virtual void setMenuBar(const MenuBarSettings& s, std::function<void(int index)> onChoose) = 0;
};

struct DirEntry {
    Bytes name;
    bool isFolder = false;
};

enum class BoxIcon { None = 0, Stop = 1, Question = 2, Exclamation = 3, Information = 4 };

class Timer {
public:
    virtual ~Timer() = default;
    // Starts a periodic timer; starting a running timer changes nothing, so
    // its ticks are not shifted.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

class Services {
public:
    virtual ~Services() = default;

    // Windows.
    virtual std::unique_ptr<Window> createMainWindow(const WindowSettings& s) = 0;
    virtual std::unique_ptr<Window> createSecondaryWindow(Window& owner, const WindowSettings& s) = 0;
    virtual std::unique_ptr<Region> createRegion(Rect r) = 0;
    virtual Window* activeWindow() = 0;
    // The window with this handle, or nullptr when the handle names none.
    virtual Window* findWindow(std::int32_t handle) = 0;

    // The message loop.
    virtual void processEvents() = 0;
    virtual void pause(int ms) = 0;  // blocks the thread
    virtual void quit() = 0;         // ends the message loop

    // A periodic timer whose ticks arrive on the user-interface thread.
    virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTick) = 0;

    // A modal box owned by `owner` (nullptr: none). Returns the code of the
    // button that closed it (1 OK, 2 Cancel, ... 7 No); closing by Escape or
    // the close button reports the box's cancel code (1 for a box with OK only).
    virtual int messageBox(Window* owner, const Bytes& caption, const Bytes& text, int buttons, BoxIcon icon,
                           int defaultButton) = 0;

    // A tone of `hz` for `ms`, waited for; skipped at once without sound output.
    virtual void tone(int hz, int ms) = 0;

    // Opens an address or document with the desktop's default handler.
    virtual void shellOpen(const Bytes& what) = 0;

    // Drawing into an off-screen image.
    virtual std::unique_ptr<Painter> createPainter(Image& image) = 0;

    // Resources of the program file, as raw bytes (empty when missing).
    virtual Bytes resource(std::string_view name) = 0;

    // File system. Paths use "/" and end folders with "/". A folder lists in
    // the platform's order (the program's own sorts names as the tests' home
    // file system did, letter case aside); empty when unreadable.
    virtual Bytes programFolder() = 0;
    virtual std::vector<DirEntry> listFolder(const Bytes& folder) = 0;
    virtual bool isRegularFile(const Bytes& path) = 0;
    // The whole file as bytes; nothing when it cannot be read, and a file of
    // more than kMaxFileBytes cannot: no more than that is ever read or held,
    // whatever size the file claims.
    virtual std::optional<Bytes> readFile(const Bytes& path) = 0;

    // Milliseconds since midnight, universal time.
    virtual std::uint32_t msSinceMidnightUtc() = 0;
};

// A text resource: the bytes before its closing NUL (empty when missing).
inline Bytes textResource(Services& services, std::string_view name) {
    Bytes text = services.resource(name);
    if (const auto nul = text.find('\0'); nul != Bytes::npos) text.resize(nul);
    return text;
}

}  // namespace kv::platform
