#pragma once

#include "elements/win.h"

namespace kv {

// A selection-only drop-down list, items in the order added; onSelect carries
// the chosen item's text and arrives through the message queue.
class THIComboBox : public THIWin {
public:
    THIComboBox(std::string name, platform::Services& services, platform::Window& parent,
                const platform::ControlSettings& settings);

    InputRef doAdd() { return input(0, "doAdd"); }
    InputRef doClear() { return input(1, "doClear"); }
    Output onSelect{this, "onSelect"};
    DataOutputRef Text() { return dataOutput(0, "Text"); }

    platform::ComboBox& box() { return *box_; }

protected:
    void handleInput(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    platform::ComboBox* box_;
};

}  // namespace kv
