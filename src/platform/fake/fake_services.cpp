/*
 * Implements the platform services in memory so the program can run without a desktop: controls
 * and windows record what is done to them, and a simulated millisecond clock replaces real time.
 * Windows and timers add themselves to the services' lists on construction and remove themselves
 * on destruction, so lookups see only live objects. Posted events and timer ticks run only inside
 * runPending or advance, with ticks ordered by due time and then by start order. Files come from
 * an entries table under one folder, message boxes from the onBox hook, and drawing goes to a
 * software painter that writes ARGB pixels.
 */
#include "platform/fake/fake_services.h"

#include <algorithm>
#include <cmath>

#include "platform/resources.h"

namespace kv::platform::fake {

// ---------------------------------------------------------------- controls

FakeLabel::FakeLabel(const ControlSettings& s, Bytes text, bool autoSize) : FakeControl(s), autoSize(autoSize) {
    setText(text);
    // The constructor's own setText is not counted, so setTextCount reports only later changes;
    // auto-sizing still applies to the initial text.
    setTextCount = 0;
}

void FakeLabel::setText(const Bytes& t) {
    text_ = t;
    ++setTextCount;
    if (autoSize) {
        // A stand-in for the font's measure: 7 pixels a character on one line.
        Rect r = rect();
        // With auto-size, the width follows the byte count: "abc" gives 3 * 7 + 1 = 22 pixels, and
        // the height is the font's pixel height plus one.
        r.width = static_cast<int>(t.size()) * 7 + 1;
        r.height = fontPixelHeight(settings.font.points) + 1;
        setRect(r);
    }
}

bool FakeButton::click() {
    // Fires the handler only for an enabled, visible button that has one, and reports whether it
    // fired.
    if (!isEnabled() || !isVisible() || !onClick_) return false;
    onClick_();
    return true;
}

namespace {
// A Windows-1251 letter as its capital: Cyrillic capitals at 0xC0-0xDF with
// the small ones 32 above, Ё 0xA8 and ё 0xB8; Latin ones as ASCII.
char foldCase(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes 0xE0 and above are the small Cyrillic letters and map 32 down; 0xFF becomes 0xDF.
    if (u >= 0xE0) return static_cast<char>(u - 0x20);
    if (u == 0xB8) return static_cast<char>(0xA8);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c;
}
}  // namespace

bool FakeButton::hasAccessKey(char key) const {
    for (char k : accessKeys)
        if (foldCase(k) == foldCase(key)) return true;
    return false;
}

bool FakeBitButton::click() {
    if (!isEnabled() || !isVisible() || !onClick_) return false;
    onClick_();
    return true;
}

void FakeComboBox::clear() {
    items.clear();
    // -1 means that no item is selected.
    selected_ = -1;
}

Bytes FakeComboBox::itemText(int i) const {
    // An index out of range gives empty text rather than failing.
    if (i < 0 || i >= count()) return {};
    return items[static_cast<std::size_t>(i)];
}

bool FakeComboBox::select(int index) {
    // Re-selecting the current item returns true without any notification.
    if (!isEnabled() || index < 0 || index >= count()) return false;
    if (index == selected_) return true;
    selected_ = index;
    if (onSelect_) {
        auto handler = onSelect_;
        // The handler is posted rather than called, so it runs at the next runPending; the weak
        // pointer lets the event skip the call once alive_ has expired.
        services_.post([handler, index, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) handler(index);
        });
    }
    return true;
}

bool FakeComboBox::typeLetter(char letter) {
    if (!isEnabled()) return false;
    const int n = count();
    for (int step = 1; step <= n; ++step) {
        // The search starts at the item after the selection and wraps around: with 3 items and
        // item 2 selected it tries 0, 1, 2; with nothing selected (-1) it starts at item 0.
        const int i = (selected_ + step + n) % n;
        const Bytes& item = items[static_cast<std::size_t>(i)];
        if (!item.empty() && foldCase(item[0]) == foldCase(letter)) return select(i);
    }
    // A letter that matches no item, or a list with no items, still counts as handled.
    return true;
}

bool FakeComboBox::selectText(const Bytes& text) {
    // The first item whose bytes are equal, exactly, gets selected.
    for (int i = 0; i < count(); ++i)
        if (items[static_cast<std::size_t>(i)] == text) return select(i);
    return false;
}

namespace {
long long cross(Point o, Point a, Point b) {
    return static_cast<long long>(a.x - o.x) * (b.y - o.y) - static_cast<long long>(a.y - o.y) * (b.x - o.x);
}
bool inPolygon(const std::vector<Point>& poly, Point p) {
    // Even-odd rule over the polygon's edges.
    bool inside = false;
    // j trails i, starting at the last vertex, so the closing edge from the last point back to the
    // first is included.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[i], b = poly[j];
        // Only edges that cross the point's row count; horizontal edges never pass this test, so
        // the division below never divides by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            // x is where the edge meets the row; each crossing to the right of the point flips
            // inside.
            const double x = a.x + static_cast<double>(p.y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    (void)cross;
    return inside;
}
}  // namespace

bool FakeRegion::contains(Point p) const {
    // The rectangle is half-open: left and top are inside, left + width and top + height are not.
    if (p.x < rect.left || p.y < rect.top || p.x >= rect.left + rect.width || p.y >= rect.top + rect.height) return false;
    for (const auto& cut : cuts)
        if (cut.size() >= 3 && inPolygon(cut, p)) return false;
    return true;
}

// ---------------------------------------------------------------- windows

FakeWindow::FakeWindow(FakeServices& services, const WindowSettings& s, FakeWindow* owner, std::int32_t handle)
    : settings(s), owner(owner), services_(services), handle_(handle) {
    // Paired with the destructor's erase, this keeps services_.windows a list of the live windows
    // only.
    services_.windows.push_back(this);
}

FakeWindow::~FakeWindow() {
    auto& w = services_.windows;
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    // A destroyed window cannot remain the active one.
    if (services_.active == this) services_.active = nullptr;
}

void FakeWindow::show() {
    visible_ = true;
    ++showCount;
}

void FakeWindow::hide() {
    visible_ = false;
    // Hiding the active window leaves no window active.
    if (services_.active == this) services_.active = nullptr;
}

void FakeWindow::activate() {
    // Only a visible window can become active.
    if (visible_) services_.active = this;
}

bool FakeWindow::setShape(const Region* region) {
    // A window that cannot be shaped refuses without counting a change, and the caller sees false.
    if (!shapeable) return false;
    ++shapeChanges;
    if (!region) {
        shaped = false;
        shape.reset();
    } else {
        shaped = true;
        // The region is copied, so the window keeps its shape after the caller frees the region it
        // passed.
        shape = std::make_unique<FakeRegion>(*dynamic_cast<const FakeRegion*>(region));
    }
    // The hook sees the new shape, or null once the shape is cleared.
    if (services_.onShape) services_.onShape(*this, shape.get());
    return true;
}

void FakeWindow::close() {
    // A closed window is no longer returned by findWindow, and later close requests are ignored.
    closed = true;
    hide();
}

void FakeWindow::requestClose() {
    if (closed) return;
    if (onCloseRequest_) {
        // A local copy keeps the handler alive while it runs, even if it resets onCloseRequest_.
        auto handler = onCloseRequest_;
        handler();
    } else {
        // With no handler, a close request only hides the window.
        hide();
    }
}

void FakeWindow::chooseMenu(int index) {
    // Indices outside the menu's items are ignored.
    if (onMenu_ && index >= 0 && index < static_cast<int>(menu.items.size())) {
        auto handler = onMenu_;
        handler(index);
    }
}

bool FakeWindow::pressKey(char key) {
    // Keys are ignored while a message box is open or the window is hidden.
    if (services_.openBoxes > 0 || !visible_) return false;
    const auto u = static_cast<unsigned char>(key);
    // A letter here is any printable byte other than space, DEL or a digit: 'a' counts, '5' and '
    // ' do not.
    const bool letter = u > ' ' && u != 0x7F && !(key >= '0' && key <= '9');
    // A focused, enabled combo box takes letter keys before any button's access key is tried.
    if (auto* list = dynamic_cast<FakeComboBox*>(focus); list && list->isEnabled() && letter)
        return list->typeLetter(key);
    // Otherwise the first enabled, visible button with a matching access key, in creation order,
    // is clicked.
    for (Control* c : children_)
        if (auto* b = dynamic_cast<FakeButton*>(c); b && b->hasAccessKey(key) && b->isEnabled() && b->isVisible())
            return b->click();
    return false;
}

template <class T>
std::unique_ptr<T> FakeWindow::adopt(std::unique_ptr<T> c) {
    // The window keeps a non-owning pointer for key handling while ownership passes to the caller.
    children_.push_back(c.get());
    return c;
}

std::unique_ptr<Label> FakeWindow::createLabel(const ControlSettings& s, const Bytes& text, bool autoSize) {
    return adopt(std::make_unique<FakeLabel>(s, text, autoSize));
}
std::unique_ptr<Button> FakeWindow::createButton(const ControlSettings& s, const Bytes& caption) {
    return adopt(std::make_unique<FakeButton>(s, caption));
}
std::unique_ptr<ComboBox> FakeWindow::createComboBox(const ControlSettings& s) {
    return adopt(std::make_unique<FakeComboBox>(services_, s));
}
std::unique_ptr<Control> FakeWindow::createHiddenList(const ControlSettings& s) {
    return adopt(std::make_unique<FakeControl>(s));
}
std::unique_ptr<PaintBox> FakeWindow::createPaintBox(const ControlSettings& s) {
    return adopt(std::make_unique<FakePaintBox>(s));
}
std::unique_ptr<BitButton> FakeWindow::createBitButton(const ControlSettings& s, const BitButtonSettings& b) {
    return adopt(std::make_unique<FakeBitButton>(s, b));
}
std::unique_ptr<Memo> FakeWindow::createMemo(const ControlSettings& s) { return adopt(std::make_unique<FakeMemo>(s)); }

void FakeWindow::setMenuBar(const MenuBarSettings& s, std::function<void(int)> onChoose) {
    menu = s;
    // Setting a new menu bar replaces the previous choice handler as well.
    onMenu_ = std::move(onChoose);
}

// ---------------------------------------------------------------- timers

class FakeTimer : public Timer {
public:
    FakeTimer(FakeServices& s, std::function<void()> onTick) : services_(s), onTick_(std::move(onTick)) {
        // Registering here, with removal in the destructor, keeps timers_ limited to the live
        // timers that deliverOneDue scans.
        services_.timers_.push_back(this);
    }
    ~FakeTimer() override {
        auto& t = services_.timers_;
        t.erase(std::remove(t.begin(), t.end(), this), t.end());
    }
    void start(int intervalMs) override {
        // Starting a running timer does nothing, so it keeps its first due time and interval.
        if (running_) return;
        running_ = true;
        // The interval is at least 1 ms: start(0) at time 100 falls due at 101.
        interval_ = std::max(1, intervalMs);
        due_ = services_.now_ + interval_;
        // The serial orders timers that fall due at the same time by the order they were started.
        serial_ = ++services_.timerSerial_;
    }
    // Stopping leaves due_ as it is; the next start computes a new one.
    void stop() override { running_ = false; }
    bool isRunning() const override { return running_; }

    FakeServices& services_;
    std::function<void()> onTick_;
    bool running_ = false;
    int interval_ = 0;
    std::int64_t due_ = 0;
    std::uint64_t serial_ = 0;
};

// ---------------------------------------------------------------- painter

namespace {
// A plain software painter: exact fills and gradients; lines, arcs and
// circles drawn by coverage of pixel centres; text is not rendered (its
// measures are a fixed stand-in).
class SoftPainter : public Painter {
public:
    explicit SoftPainter(Image& image) : img_(image) {}
    void fillRect(Rect r, Color color) override {
        r = local(r);
        // The rectangle is clipped to the image, and nothing is drawn when it lies wholly outside.
        const std::uint32_t c = toArgb(color);
        const int left = std::max(0, r.left), right = std::min(img_.width, r.left + r.width);
        if (left >= right) return;
        for (int y = std::max(0, r.top); y < std::min(img_.height, r.top + r.height); ++y)
            std::fill(rowOf(y) + left, rowOf(y) + right, c);
    }
    void fillVerticalGradient(Rect r, Color top, Color bottom) override {
        r = local(r);
        const std::uint32_t a = toArgb(top), b = toArgb(bottom);
        for (int y = std::max(0, r.top); y < std::min(img_.height, r.top + r.height); ++y) {
            // t runs from 0 on the rectangle's top row to 1 on its bottom row, and rows clipped
            // away keep their place in the gradient: black to white over 3 rows gives 0, 128
            // (127.5 rounded), 255.
            const double t = r.height > 1 ? static_cast<double>(y - r.top) / (r.height - 1) : 0.0;
            std::uint32_t c = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
                // Blue, green and red are blended one by one; the result is always opaque.
                c |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
            }
            for (int x = std::max(0, r.left); x < std::min(img_.width, r.left + r.width); ++x) img_.at(x, y) = c;
        }
    }
    void line(Point from, Point to, int width, Color color, LineCap cap) override {
        from = local(from);
        to = local(to);
        const double dx = to.x - from.x, dy = to.y - from.y, len2 = dx * dx + dy * dy, half = width / 2.0;
        const std::uint32_t c = toArgb(color);
        const Box b = box(std::min(from.x, to.x) - half, std::min(from.y, to.y) - half, std::max(from.x, to.x) + half,
                          std::max(from.y, to.y) + half);
        for (int y = b.top; y < b.bottom; ++y) {
            // Only the points of the segment less than `half` above or below
            // the row can cover one of its pixels: the row is searched where
            // they lie, `half` and a pixel to spare each way.
            const double row = y + 0.5 - from.y;
            double t0 = 0.0, t1 = 1.0;
            if (dy != 0) {
                // A point of the segment is within half of the row when t * dy lies between row -
                // half and row + half, so t is limited to that interval clipped to [0, 1], and an
                // empty interval means the row misses the line.
                t0 = std::max(0.0, std::min((row - half) / dy, (row + half) / dy));
                t1 = std::min(1.0, std::max((row - half) / dy, (row + half) / dy));
                if (t0 > t1) continue;
            }
            const double xa = from.x + t0 * dx, xb = from.x + t1 * dx;
            const int left = std::max(b.left, static_cast<int>(std::floor(std::min(xa, xb) - half)) - 1);
            const int right = std::min(b.right, static_cast<int>(std::ceil(std::max(xa, xb) + half)) + 1);
            std::uint32_t* const pixels = rowOf(y);
            for (int x = left; x < right; ++x) {
                const double px = x + 0.5 - from.x, py = row;
                // t is the projection of the pixel centre onto the segment; a zero-length line
                // uses t = 0 and still paints a disc, even with flat caps.
                double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0.0;
                if (t < 0 || t > 1) {
                    // Flat caps drop pixels beyond either end; any other cap measures them from
                    // the nearer end, which gives round ends.
                    if (cap == LineCap::Flat) continue;
                    t = t < 0 ? 0.0 : 1.0;
                }
                const double ex = px - t * dx, ey = py - t * dy;
                // A pixel is painted when its centre is within half the width of the line: for
                // width 3, a distance of 1.5 still counts.
                if (ex * ex + ey * ey <= half * half) pixels[x] = c;
            }
        }
    }
    void arc(Point centre, int radius, double startDeg, double sweepDeg, int width, Color color, LineCap) override {
        centre = local(centre);
        const std::uint32_t c = toArgb(color);
        // A negative sweep is handled by taking the two ends in order.
        const double lo = std::min(startDeg, startDeg + sweepDeg), hi = std::max(startDeg, startDeg + sweepDeg);
        const double reach = radius + width / 2.0;
        const Box b = box(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
        for (int y = b.top; y < b.bottom; ++y) {
            std::uint32_t* const pixels = rowOf(y);
            forRing(y, centre, radius, width / 2.0, b, [&](int x) {
                const double px = x + 0.5 - centre.x, py = y + 0.5 - centre.y;
                const double d = std::hypot(px, py);
                if (std::abs(d - radius) > width / 2.0) return;
                // The angle is measured clockwise from 12 o'clock, because image y grows downward:
                // straight up is 0 and straight right is 90.
                double a = std::atan2(px, -py) * 180.0 / 3.14159265358979323846;
                while (a < lo) a += 360.0;
                while (a > hi) a -= 360.0;
                // The angle is moved by whole turns into the range: with start 350 and sweep 20, a
                // pixel at 10 degrees becomes 370 and is painted.
                if (a >= lo && a <= hi) pixels[x] = c;
            });
        }
    }
    void circle(Point centre, int radius, Color fill, int penWidth, Color pen) override {
        centre = local(centre);
        const std::uint32_t f = toArgb(fill), p = toArgb(pen);
        const double reach = radius + penWidth / 2.0;
        const Box b = box(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
        // Well inside the ring the disc is filled without measuring each pixel.
        const double solid = radius - penWidth / 2.0 - 1.0;
        for (int y = b.top; y < b.bottom; ++y) {
            const double py = y + 0.5 - centre.y;
            std::uint32_t* const pixels = rowOf(y);
            // Pixels whose centres lie well inside the ring take the fill in one step; forRing
            // visits the rest and paints the pen on the ring and the fill within it.
            const Span inside = solid > 0 ? chord(solid, py, centre.x, b) : Span{};
            if (inside.from < inside.to) std::fill(pixels + inside.from, pixels + inside.to, f);
            forRing(y, centre, radius, penWidth / 2.0, b, [&](int x) {
                const double d = std::hypot(x + 0.5 - centre.x, py);
                if (std::abs(d - radius) <= penWidth / 2.0) pixels[x] = p;
                else if (d < radius) pixels[x] = f;
            });
        }
    }
    // Text draws nothing; its measure is half the pixel height per byte, so 4 bytes at 12 px are
    // 24 wide, and a line is one pixel height.
    void text(Point, const Bytes&, const Font&, int, Color) override {}
    int textWidth(const Bytes& t, const Font&, int pixelHeight) override {
        return static_cast<int>(t.size()) * pixelHeight / 2;
    }
    int lineHeight(const Font&, int pixelHeight) override { return pixelHeight; }
    void setOrigin(Point origin) override { origin_ = origin; }

private:
    // Whole-pixel shifts into the image: every pixel is judged as in the whole drawing.
    Point local(Point p) const { return {p.x - origin_.x, p.y - origin_.y}; }
    Rect local(Rect r) const { return {r.left - origin_.x, r.top - origin_.y, r.width, r.height}; }

    // The pixels a shape can touch: its bounding box, within the image.
    struct Box {
        int left, top, right, bottom;
    };
    Box box(double left, double top, double right, double bottom) const {
        // Floor and ceil, with a pixel to spare each way, then clipping to the image keep every
        // loop over a Box in range.
        return {std::max(0, static_cast<int>(std::floor(left)) - 1), std::max(0, static_cast<int>(std::floor(top)) - 1),
                std::min(img_.width, static_cast<int>(std::ceil(right)) + 1),
                std::min(img_.height, static_cast<int>(std::ceil(bottom)) + 1)};
    }

    std::uint32_t* rowOf(int y) {
        // Pixels are stored row by row, width to a row; y must lie within the image.
        return img_.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(img_.width);
    }

    // The pixels of row y whose centres lie strictly within `rho` of the
    // centre, with a pixel to spare at each end, within the box.
    struct Span {
        int from = 0, to = 0;
    };
    static Span chord(double rho, double py, int cx, const Box& b) {
        // With rho 5, py 3 and cx 10, h is 4 and the span runs from 7 up to 13, with 13 excluded.
        const double h2 = rho * rho - py * py;
        if (h2 <= 0) return {};
        const double h = std::sqrt(h2);
        return {std::max(b.left, static_cast<int>(std::ceil(cx - h)) + 1),
                std::min(b.right, static_cast<int>(std::floor(cx + h)) - 1)};
    }
    // Calls `at(x)` for every pixel of row y in the box that may lie within
    // `half` of the circle (centre, radius), a pixel to spare each way; the
    // pixels well inside or outside the ring are passed over.
    template <class F>
    void forRing(int y, Point centre, int radius, double half, const Box& b, F at) const {
        // Only pixels within a pixel of the ring's band are visited: the outer bound is radius +
        // half + 1 and the hole is inside radius - half - 1.
        const double py = y + 0.5 - centre.y, outer = radius + half + 1.0, inner = radius - half - 1.0;
        const double o2 = outer * outer - py * py;
        if (o2 < 0) return;
        const double o = std::sqrt(o2);
        const int from = std::max(b.left, static_cast<int>(std::floor(centre.x - o)) - 1);
        const int to = std::min(b.right, static_cast<int>(std::ceil(centre.x + o)) + 1);
        // A ring with no inner radius to spare has no hole, and every pixel up to the outer bound
        // is visited.
        const Span hole = inner > 0 ? chord(inner, py, centre.x, b) : Span{};
        for (int x = from; x < to; ++x) {
            if (x >= hole.from && x < hole.to) {
                // The jump lands the loop's ++x on hole.to, the first pixel past the hole.
                x = hole.to - 1;
                continue;
            }
            at(x);
        }
    }

    Image& img_;
    // Subtracted from every coordinate, so callers draw in whole-window coordinates and this image
    // holds only its part.
    Point origin_;
};
}  // namespace

// ---------------------------------------------------------------- services

FakeServices::FakeServices() = default;
FakeServices::~FakeServices() = default;

void FakeServices::removeFile(const Bytes& name) {
    // Every entry with exactly this name is removed; the case-folded match that find allows does
    // not apply here.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; }),
                  entries.end());
}

bool FakeServices::deliverOneDue(std::int64_t until) {
    FakeTimer* next = nullptr;
    for (FakeTimer* t : timers_) {
        // Only running timers that are due by `until` compete; the earliest due time wins, and for
        // equal times the earlier start wins.
        if (!t->running_ || t->due_ > until) continue;
        if (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->serial_ < next->serial_)) next = t;
    }
    if (!next) return false;
    // The clock moves forward to the tick's due time and never goes back.
    now_ = std::max(now_, next->due_);
    std::int64_t following = next->due_ + next->interval_;
    while (following < now_) following += next->interval_;  // a late timer does not burst
    next->due_ = following;
    // The handler is rescheduled and copied before it runs, so it may stop the timer or destroy it
    // safely.
    auto tick = next->onTick_;
    tick();
    return true;
}

void FakeServices::runPending() {
    for (;;) {
        // The queue is drained completely, including events posted while draining, before a timer
        // is considered.
        while (!posted_.empty()) {
            auto event = std::move(posted_.front());
            posted_.pop_front();
            event();
        }
        // Only timers already due at the current time fire here, so the clock does not move; the
        // loop repeats until neither events nor ticks are left.
        if (!deliverOneDue(now_)) break;
    }
}

void FakeServices::advance(std::int64_t ms) {
    const std::int64_t target = now_ + ms;
    for (;;) {
        runPending();
        // Timers due up to the target fire one by one, each at its own time and with the queued
        // events run in between: a 10 ms timer started at 0 ticks at 10 and 20 in advance(25), and
        // the clock ends at 25.
        if (!deliverOneDue(target)) break;
    }
    // A clock already pushed past the target, by a tone for example, stays where it is.
    now_ = std::max(now_, target);
    runPending();
}

std::unique_ptr<Window> FakeServices::createMainWindow(const WindowSettings& s) {
    // Each window gets the next handle in sequence, so these services never hand out the same
    // handle twice.
    return std::make_unique<FakeWindow>(*this, s, nullptr, nextHandle_++);
}

std::unique_ptr<Window> FakeServices::createSecondaryWindow(Window& owner, const WindowSettings& s) {
    // An owner that is not a fake window results in a window with no owner.
    return std::make_unique<FakeWindow>(*this, s, dynamic_cast<FakeWindow*>(&owner), nextHandle_++);
}

Window* FakeServices::findWindow(std::int32_t handle) {
    for (FakeWindow* w : windows)
        if (w->handle() == handle && !w->closed) return w;
    return nullptr;
}

std::unique_ptr<Timer> FakeServices::createTimer(std::function<void()> onTick) {
    return std::make_unique<FakeTimer>(*this, std::move(onTick));
}

int FakeServices::messageBox(Window* owner, const Bytes& caption, const Bytes& text, int buttons, BoxIcon icon,
                             int defaultButton) {
    BoxRecord rec{caption, text, buttons, icon, defaultButton, dynamic_cast<FakeWindow*>(owner), now_};
    boxes.push_back(rec);
    // While onBox runs the box counts as open, so pressKey ignores keys; with no hook every box
    // answers 1.
    ++openBoxes;
    const int code = onBox ? onBox(rec) : 1;
    --openBoxes;
    return code;
}

void FakeServices::tone(int hz, int ms) {
    // With sound output off, nothing is recorded and the clock does not move.
    if (!soundOutput) return;
    tones.push_back({hz, ms, now_});
    // A 50 ms tone at time 100 moves the clock to 150; a tick due at 120 fires at the next
    // runPending or advance.
    now_ += ms;  // the thread waits for the tone; ticks falling due meanwhile come later
}

std::unique_ptr<Painter> FakeServices::createPainter(Image& image) { return std::make_unique<SoftPainter>(image); }

Bytes FakeServices::resource(std::string_view name) {
    // A resource set on the services takes precedence over the embedded one with the same name.
    if (auto it = resources.find(std::string(name)); it != resources.end()) return it->second;
    return Bytes(embeddedResource(name));
}

namespace {
Bytes foldAZ(Bytes s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

const FakeServices::Entry* FakeServices::find(const Bytes& path) const {
    // The folder prefix must match byte for byte; only the rest of the path is looked up as a
    // name.
    if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) return nullptr;
    const Bytes name = path.substr(folder.size());
    // An exact name wins over a folded one: "Data.txt" is returned for "DATA.TXT" only when no
    // entry has that name exactly.
    for (const auto& e : entries)
        if (e.name == name) return &e;
    // The file lookup falls back to a name equal with A to Z folded, as on
    // the case-insensitive file system the tests were written for.
    for (const auto& e : entries)
        if (foldAZ(e.name) == foldAZ(name)) return &e;
    return nullptr;
}

std::vector<DirEntry> FakeServices::listFolder(const Bytes& path) {
    std::vector<DirEntry> out;
    // Only the one configured folder can be listed, exactly as stored; any other path gives an
    // empty list, and entries keep the table's order.
    if (path != folder) return out;
    for (const auto& e : entries) out.push_back({e.name, e.isFolder});
    return out;
}

bool FakeServices::isRegularFile(const Bytes& path) {
    const Entry* e = find(path);
    return e && !e->isFolder && e->regular;
}

std::optional<Bytes> FakeServices::readFile(const Bytes& path) {
    const Entry* e = find(path);
    // A missing path, a folder, a non-regular or unreadable file, or content over maxFileBytes
    // gives nothing; otherwise the content is returned.
    if (!e || e->isFolder || !e->regular || !e->readable || e->content.size() > maxFileBytes) return std::nullopt;
    return e->content;
}

std::uint32_t FakeServices::msSinceMidnightUtc() {
    // The offset plus the simulated clock wraps every 86,400,000 ms: an offset of 86,399,000 with
    // the clock at 2,000 gives 1,000.
    return static_cast<std::uint32_t>((midnightOffsetMs + static_cast<std::uint64_t>(now_)) % 86400000u);
}

}  // namespace kv::platform::fake
