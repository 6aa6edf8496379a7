#pragma once
// The visual base: an element that owns one native control of the main
// window's client area, with the settings and points shared by all controls.

#include <memory>

#include "core/element.h"
#include "platform/services.h"

namespace kv {

class THIWin : public Element {
public:
    THIWin(std::string name, platform::Services& services, const platform::ControlSettings& settings);

    // Shared points. doEnabled disables only for the Integer 0.
    InputRef doEnabled() { return input(kDoEnabled, "doEnabled"); }
    InputRef doWidth() { return input(kDoWidth, "doWidth"); }

    const platform::ControlSettings& settings() const { return settings_; }
    platform::Control* control() const { return control_.get(); }

    void handle(int point, TData& value, std::uint16_t index) final;
    void describe(SettingsWriter& out) const override;

protected:
    static constexpr int kDoEnabled = 1000;
    static constexpr int kDoWidth = 1001;

    // The kind's own inputs.
    virtual void handleInput(int point, TData& value, std::uint16_t index);
    // Runs after doWidth has changed the control's rectangle; a control that
    // paints itself repaints at its new size here.
    virtual void resized() {}
    void attach(std::unique_ptr<platform::Control> control) { control_ = std::move(control); }

    platform::Services& services_;
    platform::ControlSettings settings_;

private:
    std::unique_ptr<platform::Control> control_;
};

// Tells a font as one setting.
void describeFont(SettingsWriter& out, std::string_view name, const platform::Font& font);

}  // namespace kv
