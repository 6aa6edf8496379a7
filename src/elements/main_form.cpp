/*
 * Owns a main or secondary platform window and its life. With an owner the window is created over
 * the owner's and the element enters the owner's owned_ list, leaving it in the destructor. joined
 * registers startEntry to fire onCreate and show the window. When isMain() is false a close
 * request only hides the window; otherwise the owned windows are closed, onClose is delivered, the
 * dispatcher is switched off, the window closed and the program quit. doVisible hides or shows,
 * remembering the window that was active.
 */
#include "elements/main_form.h"

#include "core/dispatcher.h"
#include "elements/win.h"

namespace kv {

THIMainForm::THIMainForm(std::string name, platform::Services& services, const platform::WindowSettings& settings,
                         THIMainForm* owner)
    : Element(std::move(name)), services_(services), settings_(settings), owner_(owner) {
    window_ = owner ? services.createSecondaryWindow(owner->window(), settings) : services.createMainWindow(settings);
    window_->setOnCloseRequest([this] { closeRequest(); });
    if (owner) owner->owned_.push_back(this);
}

// startEntry runs from the dispatcher's startup list, not from the constructor.
void THIMainForm::joined() { dispatcher().registerStartup([this] { startEntry(); }); }

THIMainForm::~THIMainForm() {
    // An information window goes before its owner: the owner forgets it.
    if (owner_) std::erase(owner_->owned_, this);
}

void THIMainForm::startEntry() {
    fire(onCreate, TData());
    // The main window shows itself once its start event is done, unless the
    // reveal animation already did.
    if (isMain() && dispatcher().on() && !window_->isVisible()) window_->show();
}

void THIMainForm::closeRequest() {
    if (!isMain()) {
        window_->hide();
        return;
    }
    // Owned windows get their close request before onClose is queued and the dispatcher is
    // switched off.
    for (THIMainForm* info : owned_) info->closeRequest();
    dispatcher().deliver([this] { fire(onClose, TData()); });
    dispatcher().switchOffForGood();
    window_->close();
    services_.quit();
}

void THIMainForm::handle(int, TData& value, std::uint16_t) {
    // doVisible
    if (value.kind() == DataKind::Integer && value.intValue() == 0) {
        window_->hide();
        if (remembered_) remembered_->activate();
        return;
    }
    platform::Window* active = services_.activeWindow();
    // Only another window is remembered, so showing a form that is already active keeps the
    // earlier one for hiding to reactivate.
    remembered_ = active != window_.get() ? active : remembered_;
    window_->show();
    window_->activate();
}

void THIMainForm::answer(int, TData& result, std::uint16_t) { result = TData::integer(window_->handle()); }

void THIMainForm::describe(SettingsWriter& out) const {
    out.integer("Left", settings_.rect.left);
    out.integer("Top", settings_.rect.top);
    out.integer("Width", settings_.rect.width);
    out.integer("Height", settings_.rect.height);
    out.text("Caption", settings_.caption);
    out.color("Color", static_cast<std::uint32_t>(settings_.color));
    describeFont(out, "Font", settings_.font);
    // 2 for a sizeable border, 1 otherwise.
    out.integer("BorderStyle", settings_.sizeable ? 2 : 1);
    out.text("Icon", settings_.icon);
    // Owner is written by name and only for an owned form.
    if (owner_) out.text("Owner", owner_->name());
}

}  // namespace kv
