#pragma once

#include "elements/win.h"

namespace kv {

// An owner-drawn button: a flat face of its colour, a thin frame at rest, the
// caption centred in its own colour. onClick fires a copy of Data per click.
class THIBitBtn : public THIWin {
public:
    THIBitBtn(std::string name, platform::Services& services, platform::Window& parent,
              const platform::ControlSettings& settings, const platform::BitButtonSettings& face, TData data = {});

    Output onClick{this, "onClick"};

    // What a click of the window system runs.
    void click();

    void describe(SettingsWriter& out) const override;

private:
    platform::BitButtonSettings face_;
    TData data_;
};

}  // namespace kv
