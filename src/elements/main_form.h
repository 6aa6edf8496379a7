#pragma once

#include <memory>
#include <vector>

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// A window of the program: the main window, or an information window owned
// by it. Creating it creates the hidden native window and registers its
// entry in the start-up list.
class THIMainForm : public Element {
public:
    THIMainForm(std::string name, platform::Services& services, const platform::WindowSettings& settings,
                THIMainForm* owner = nullptr);
    ~THIMainForm() override;

    Output onCreate{this, "onCreate"};
    Output onClose{this, "onClose"};
    InputRef doVisible() { return input(0, "doVisible"); }
    DataOutputRef Handle() { return dataOutput(0, "Handle"); }

    platform::Window& window() { return *window_; }
    bool isMain() const { return owner_ == nullptr; }

    // The user's close request. For the main window: the information windows
    // are closed first, then onClose runs to its end, the dispatcher goes off
    // for good, and the window closes, which ends the message loop.
    // An information window only hides.
    void closeRequest();

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    // Registers the window's start-up entry.
    void joined() override;
    void startEntry();

    platform::Services& services_;
    platform::WindowSettings settings_;
    THIMainForm* owner_;
    std::vector<THIMainForm*> owned_;
    std::unique_ptr<platform::Window> window_;
    platform::Window* remembered_ = nullptr;
};

}  // namespace kv
