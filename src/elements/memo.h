#pragma once

#include "elements/win.h"

namespace kv {

// A read-only multi-line text that fills its window and follows its size;
// lines wrap at its width under a vertical scroll bar. Its text is set once.
class THIMemo : public THIWin {
public:
    THIMemo(std::string name, platform::Services& services, platform::Window& parent,
            const platform::ControlSettings& settings, const std::string& strings);

    std::string text() const { return memo_->text(); }

    void describe(SettingsWriter& out) const override;

private:
    std::string strings_;  // as given
    platform::Memo* memo_;
};

}  // namespace kv
