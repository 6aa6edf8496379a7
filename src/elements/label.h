#pragma once

#include "core/element.h"
#include "elements/win.h"

namespace kv {

// Static text. doText sets the caption from TextSource (linked) or the event.
// A label with an accessible name tells a screen reader "name: text".
class THILabel : public THIWin {
public:
    THILabel(std::string name, platform::Services& services, platform::Window& parent,
             const platform::ControlSettings& settings, const std::string& caption, bool autoSize = false);

    InputRef doText() { return input(0, "doText"); }
    DataOutputRef Text() { return dataOutput(0, "Text"); }
    DataInput TextSource{this, "TextSource"};

    std::string text() const { return label_->text(); }

protected:
    void handleInput(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    // The accessible name for the text shown: "name: text", or the name alone for no text.
    void tellScreenReader(const std::string& text);

    std::string caption_;  // as given
    bool autoSize_;
    platform::Label* label_;
};

}  // namespace kv
