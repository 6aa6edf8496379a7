/*
 * Tells Qt's accessibility layer about widgets it would not describe well by itself, through a
 * factory installed once. For each QObject that Qt asks about, the factory picks by type. A
 * PictureWidget gets a wrapper that reads its role and value from the widget on every call, a
 * MenuStrip becomes a menu bar whose items are small interfaces registered on demand, and a
 * WindowWidget becomes a plain window. Item interfaces hold a guarded pointer to the strip and ask
 * it for their text, bounds, highlight and choosing.
 */
#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "platform/qt/menu_strip.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/qt_window.h"

namespace kv::platform::qt {

namespace {

// A plain picture leaves the switch and is reported as a graphic.
QAccessible::Role roleOf(PictureRole role) {
    switch (role) {
    case PictureRole::ProgressBar: return QAccessible::ProgressBar;
    case PictureRole::Dial: return QAccessible::Dial;
    case PictureRole::Picture: break;
    }
    return QAccessible::Graphic;
}

// A picture that may show a value: its role, and the value read-only.
class PictureAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PictureAccessible(PictureWidget* widget) : QAccessibleWidget(widget, roleOf(widget->role())) {}

    // The role is read again on each call, so a picture whose role changes is reported with its
    // current one.
    QAccessible::Role role() const override { return roleOf(picture()->role()); }
    // Only a progress bar or a dial offers a value; a plain picture answers as an ordinary widget.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && picture()->role() != PictureRole::Picture)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return picture()->value(); }
    void setCurrentValue(const QVariant&) override {}  // shown, not set
    QVariant maximumValue() const override { return picture()->maximum(); }
    QVariant minimumValue() const override { return picture()->minimum(); }
    QVariant minimumStepSize() const override { return 1.0; }

private:
    PictureWidget* picture() const { return static_cast<PictureWidget*>(widget()); }
};

// One item of the menu strip: a menu item named by its text, with "Press".
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(MenuStrip* strip, int index) : strip_(strip), index_(index) {}

    // The guarded pointer turns null once the strip is destroyed. An index past the strip's
    // current count is also invalid, e.g. item 4 after the menu shrinks to three items.
    bool isValid() const override { return strip_ && index_ < strip_->itemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return strip_ ? strip_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(strip_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && strip_ ? strip_->itemText(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!strip_) return {};
        // itemRect is in the strip's coordinates, but the accessibility layer wants screen
        // coordinates, so the top-left corner is mapped to global.
        const QRect r = strip_->itemRect(index_);
        return QRect(strip_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = strip_ && strip_->highlighted() == index_;
        s.invisible = !strip_ || !strip_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // The choice goes through the event loop, so the menu's handler runs after this
        // accessibility call has returned.
        if (name == pressAction() && strip_) strip_->chooseLater(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<MenuStrip> strip_;
    int index_;
};

// The menu strip as a menu bar; its items are kept by Qt's registry while the strip lives.
class MenuStripAccessible : public QAccessibleWidget {
public:
    explicit MenuStripAccessible(MenuStrip* strip) : QAccessibleWidget(strip, QAccessible::MenuBar) {}
    // Qt's registry owns the item interfaces; they are deleted here by id, so none outlives the
    // strip's description.
    ~MenuStripAccessible() override {
        for (QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return strip()->itemCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // Items are made lazily and in order: asking for child 2 first registers items 0, 1 and 2.
        // So each item's position in items_ equals the index it was made with, and later calls
        // return the same interface.
        while (static_cast<int>(items_.size()) <= index)
            items_.push_back(QAccessible::registerAccessibleInterface(
                new MenuItemAccessible(strip(), static_cast<int>(items_.size()))));
        return QAccessible::accessibleInterface(items_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < static_cast<int>(items_.size()); ++i)
            if (QAccessible::accessibleInterface(items_[static_cast<std::size_t>(i)]) == child) return i;
        return -1;
    }
    // The point and the item rects are both in screen coordinates; testing a child registers it if
    // it was not made yet.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y)) return child(i);
        return nullptr;
    }

private:
    MenuStrip* strip() const { return static_cast<MenuStrip*>(widget()); }
    mutable std::vector<QAccessible::Id> items_;
};

// The key string is ignored and the object's type decides; null leaves the object to Qt's other
// factories.
QAccessibleInterface* describe(const QString&, QObject* object) {
    if (auto* picture = dynamic_cast<PictureWidget*>(object)) return new PictureAccessible(picture);
    if (auto* strip = dynamic_cast<MenuStrip*>(object)) return new MenuStripAccessible(strip);
    // The title is the frame's name, as for any top-level window.
    if (auto* window = dynamic_cast<WindowWidget*>(object)) return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

}  // namespace

// A function-local static installs the factory exactly once, even when first calls race.
void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
}

}  // namespace kv::platform::qt
