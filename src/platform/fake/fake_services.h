#pragma once
// A test double of the service layer: windows and controls as plain state, a
// virtual clock that fires periodic timers deterministically (also inside a
// nested loop), message boxes that a test answers, recorded tones, shell
// opens and window shapes, and a folder held in memory.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace kv::platform::fake {

class FakeServices;

class FakeControl : public virtual Control {
public:
    explicit FakeControl(const ControlSettings& s)
        : settings(s), accessibleName(s.accessibleName), rect_(s.rect), enabled_(s.enabled), visible_(s.visible) {}
    void setEnabled(bool e) override { enabled_ = e; }
    bool isEnabled() const override { return enabled_; }
    void setVisible(bool v) override { visible_ = v; }
    bool isVisible() const override { return visible_; }
    void setRect(Rect r) override { rect_ = r; }
    Rect rect() const override { return rect_; }
    void setAccessibleName(const Bytes& name) override { accessibleName = name; }

    ControlSettings settings;  // as created
    Bytes accessibleName;      // as a screen reader would say it

private:
    Rect rect_;
    bool enabled_;
    bool visible_;
};

class FakeLabel : public FakeControl, public Label {
public:
    FakeLabel(const ControlSettings& s, Bytes text, bool autoSize);
    void setText(const Bytes& t) override;
    Bytes text() const override { return text_; }
    bool autoSize;
    int setTextCount = 0;

private:
    Bytes text_;
};

class FakeButton : public FakeControl, public Button {
public:
    FakeButton(const ControlSettings& s, Bytes caption) : FakeControl(s), caption(std::move(caption)) {}
    void setOnClick(std::function<void()> h) override { onClick_ = std::move(h); }
    void setAccessKeys(const Bytes& keys) override { accessKeys = keys; }
    // A user's click: ignored unless the button is enabled and visible.
    bool click();
    // Whether `key` (a Windows-1251 character) is one of its access keys, a letter in either case.
    bool hasAccessKey(char key) const;
    Bytes caption;
    Bytes accessKeys;

private:
    std::function<void()> onClick_;
};

class FakeComboBox : public FakeControl, public ComboBox {
public:
    FakeComboBox(FakeServices& services, const ControlSettings& s) : FakeControl(s), services_(services) {}
    void clear() override;
    void append(const Bytes& item) override { items.push_back(item); }
    int count() const override { return static_cast<int>(items.size()); }
    int selectedIndex() const override { return selected_; }
    Bytes itemText(int i) const override;
    void setOnSelect(std::function<void(int)> h) override { onSelect_ = std::move(h); }
    // A user's choice: the selection changes now, the notice arrives through
    // the message queue; picking the selected item again changes nothing and
    // tells nothing. Ignored when disabled or out of range.
    bool select(int index);
    // A letter typed while the list has the focus: the next item after the
    // selected one (the first when none is) that starts with it, in either
    // case, is chosen as by select(). False when the list is disabled.
    bool typeLetter(char letter);
    // Selects the first item with this text.
    bool selectText(const Bytes& text);
    std::vector<Bytes> items;

private:
    FakeServices& services_;
    int selected_ = -1;
    std::function<void(int)> onSelect_;
    // A notice still queued when the list is destroyed is dropped, as the
    // window system drops the messages of a destroyed control.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class FakeMemo : public FakeControl, public Memo {
public:
    using FakeControl::FakeControl;
    void setText(const Bytes& t) override { text_ = t; }
    Bytes text() const override { return text_; }

private:
    Bytes text_;
};

class FakePaintBox : public FakeControl, public PaintBox {
public:
    using FakeControl::FakeControl;
    void show(const Image& image) override {
        last = image;
        ++shown;
    }
    // The test double has no idle moments: the picture is made at once.
    void showLater(std::function<void()> draw) override { draw(); }
    void setOnClick(std::function<void()> h) override { onClick_ = std::move(h); }
    void setAccessibleRole(PictureRole r) override { role = r; }
    void setAccessibleValue(double v, double lo, double hi) override {
        value = v;
        min = lo;
        max = hi;
    }
    Image last;
    int shown = 0;
    PictureRole role = PictureRole::Picture;
    double value = 0, min = 0, max = 0;  // as told to a screen reader

private:
    std::function<void()> onClick_;
};

class FakeBitButton : public FakeControl, public BitButton {
public:
    FakeBitButton(const ControlSettings& s, BitButtonSettings b) : FakeControl(s), bit(std::move(b)) {}
    void setOnClick(std::function<void()> h) override { onClick_ = std::move(h); }
    bool click();
    BitButtonSettings bit;

private:
    std::function<void()> onClick_;
};

class FakeRegion : public Region {
public:
    explicit FakeRegion(Rect r) : rect(r) {}
    void subtractPolygon(const std::vector<Point>& points) override { cuts.push_back(points); }
    std::unique_ptr<Region> clone() const override { return std::make_unique<FakeRegion>(*this); }
    bool isEmpty() const override { return rect.width <= 0 || rect.height <= 0; }
    bool contains(Point p) const override;
    Rect rect;
    std::vector<std::vector<Point>> cuts;
};

class FakeWindow : public Window {
public:
    FakeWindow(FakeServices& services, const WindowSettings& s, FakeWindow* owner, std::int32_t handle);
    ~FakeWindow() override;

    void show() override;
    void hide() override;
    bool isVisible() const override { return visible_; }
    void activate() override;
    std::int32_t handle() const override { return handle_; }
    Rect outerRect() const override { return settings.rect; }
    bool setShape(const Region* shape) override;
    void setOnCloseRequest(std::function<void()> h) override { onCloseRequest_ = std::move(h); }
    void close() override;

    std::unique_ptr<Label> createLabel(const ControlSettings& s, const Bytes& text, bool autoSize) override;
    std::unique_ptr<Button> createButton(const ControlSettings& s, const Bytes& caption) override;
    std::unique_ptr<ComboBox> createComboBox(const ControlSettings& s) override;
    std::unique_ptr<Control> createHiddenList(const ControlSettings& s) override;
    std::unique_ptr<PaintBox> createPaintBox(const ControlSettings& s) override;
    std::unique_ptr<BitButton> createBitButton(const ControlSettings& s, const BitButtonSettings& b) override;
    std::unique_ptr<Memo> createMemo(const ControlSettings& s) override;
    void setMenuBar(const MenuBarSettings& s, std::function<void(int)> onChoose) override;

    // The user's close request (close button, Alt+F4). Without a handler the window closes.
    void requestClose();
    // The user chooses a menu-bar item.
    void chooseMenu(int index);
    // The user presses a key (a Windows-1251 character) in this window: the
    // button with that access key is clicked; false when nothing took the key.
    // While a modal box is open the box takes it; while an enabled drop-down
    // list has the focus, a key that types a letter (no digit, no blank) is
    // the list's (typeLetter).
    bool pressKey(char key);
    // The control that has the keyboard focus (nullptr: none). A greyed
    // control keeps it.
    Control* focus = nullptr;

    // A control by its creation order among this window's children.
    Control* child(std::size_t i) const { return children_.at(i); }
    std::size_t childCount() const { return children_.size(); }

    WindowSettings settings;
    FakeWindow* owner;
    MenuBarSettings menu;
    bool closed = false;
    bool shaped = false;                  // a shape is set
    bool shapeable = true;                // false: setShape refuses, as on a platform without shapes
    std::unique_ptr<FakeRegion> shape;    // the current shape
    int shapeChanges = 0;
    int showCount = 0;

private:
    template <class T>
    std::unique_ptr<T> adopt(std::unique_ptr<T> c);

    FakeServices& services_;
    std::int32_t handle_;
    bool visible_ = false;
    std::function<void()> onCloseRequest_;
    std::function<void(int)> onMenu_;
    std::vector<Control*> children_;
};

class FakeTimer;

struct BoxRecord {
    Bytes caption;
    Bytes text;
    int buttons = 0;
    BoxIcon icon = BoxIcon::None;
    int defaultButton = 0;
    FakeWindow* owner = nullptr;
    std::int64_t time = 0;
};

struct ToneRecord {
    int hz = 0;
    int ms = 0;
    std::int64_t time = 0;
};

class FakeServices : public Services {
public:
    FakeServices();
    ~FakeServices() override;

    // --- the virtual clock -------------------------------------------------
    std::int64_t now() const { return now_; }
    // The message loop idles for `ms`: posted events run, and every timer tick
    // falling due is delivered at its own time, in time order.
    void advance(std::int64_t ms);
    // Runs posted events and ticks that are due now (what processEvents does).
    void runPending();
    void post(std::function<void()> event) { posted_.push_back(std::move(event)); }
    std::size_t pendingPosts() const { return posted_.size(); }

    // --- message boxes ---------------------------------------------------------
    // Called while a box is open (inside its nested loop); returns the code of
    // the closing button. The default answers 1 (OK) at once.
    std::function<int(const BoxRecord&)> onBox;
    std::vector<BoxRecord> boxes;
    int openBoxes = 0;

    // --- recordings ------------------------------------------------------------
    std::vector<ToneRecord> tones;
    std::vector<Bytes> shellOpens;
    bool soundOutput = true;  // false: tones are skipped

    // --- the folder ------------------------------------------------------------
    Bytes folder = "/opt/kvarnet/";
    struct Entry {
        Bytes name;
        bool isFolder = false;
        bool regular = true;   // false: a FIFO, device or socket
        bool readable = true;
        Bytes content;
    };
    std::vector<Entry> entries;  // in listing order
    std::size_t maxFileBytes = kMaxFileBytes;  // a larger file cannot be read
    void addFile(const Bytes& name, const Bytes& content) { entries.push_back({name, false, true, true, content}); }
    void addFolder(const Bytes& name) { entries.push_back({name, true, false, true, {}}); }
    void removeFile(const Bytes& name);
    std::map<std::string, Bytes> resources;  // overrides of the embedded resources

    std::uint32_t midnightOffsetMs = 12 * 3600 * 1000;  // the time of day at now() = 0

    // --- windows ---------------------------------------------------------------
    // Called for every shape a window takes (nullptr: the whole window again).
    std::function<void(const FakeWindow&, const FakeRegion*)> onShape;
    std::vector<FakeWindow*> windows;  // alive windows, in creation order
    FakeWindow* mainWindow() const { return windows.empty() ? nullptr : windows.front(); }
    FakeWindow* active = nullptr;
    bool quitRequested = false;

    // --- Services ------------------------------------------------------------------
    std::unique_ptr<Window> createMainWindow(const WindowSettings& s) override;
    std::unique_ptr<Window> createSecondaryWindow(Window& owner, const WindowSettings& s) override;
    std::unique_ptr<Region> createRegion(Rect r) override { return std::make_unique<FakeRegion>(r); }
    Window* activeWindow() override { return active; }
    Window* findWindow(std::int32_t handle) override;
    void processEvents() override { runPending(); }
    void pause(int ms) override { now_ += ms; }
    void quit() override { quitRequested = true; }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
    int messageBox(Window* owner, const Bytes& caption, const Bytes& text, int buttons, BoxIcon icon,
                   int defaultButton) override;
    void tone(int hz, int ms) override;
    void shellOpen(const Bytes& what) override { shellOpens.push_back(what); }
    std::unique_ptr<Painter> createPainter(Image& image) override;
    Bytes resource(std::string_view name) override;
    Bytes programFolder() override { return folder; }
    std::vector<DirEntry> listFolder(const Bytes& path) override;
    bool isRegularFile(const Bytes& path) override;
    std::optional<Bytes> readFile(const Bytes& path) override;
    std::uint32_t msSinceMidnightUtc() override;

private:
    friend class FakeTimer;
    friend class FakeWindow;
    const Entry* find(const Bytes& path) const;
    bool deliverOneDue(std::int64_t until);

    std::int64_t now_ = 0;
    std::deque<std::function<void()>> posted_;
    std::vector<FakeTimer*> timers_;
    std::int32_t nextHandle_ = 0x10010;
    std::uint64_t timerSerial_ = 0;
};

}  // namespace kv::platform::fake
