/*
 * Drop-down list element. doAdd appends the event's text, doClear empties the list, Text reads the
 * selected item, and a user's choice fires onSelect with the item's text, queued through the
 * dispatcher.
 */
#include "elements/combo_box.h"

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIComboBox::THIComboBox(std::string name, platform::Services& services, platform::Window& parent,
                         const platform::ControlSettings& settings)
    : THIWin(std::move(name), services, settings) {
    auto box = parent.createComboBox(settings);
    box_ = box.get();
    box->setOnSelect([this](int index) {
        // An index outside 0..count-1 is dropped before anything is queued.
        if (index < 0 || index >= box_->count()) return;
        // Only the index is captured, so the text is looked up when the task runs.
        dispatcher().deliver([this, index] { fireLast(onSelect, TData::string(box_->itemText(index))); });
    });
    attach(std::move(box));
}

void THIComboBox::handleInput(int point, TData& value, std::uint16_t) {
    // Point 0 is doAdd; any other point clears the list.
    if (point == 0) {
        box_->append(value.toString());
    } else {
        box_->clear();
    }
}

void THIComboBox::answer(int, TData& result, std::uint16_t) {
    const int i = box_->selectedIndex();
    // With no selection, result is left as it was passed in.
    if (i >= 0) result = TData::string(box_->itemText(i));
}

void THIComboBox::describe(SettingsWriter& out) const { THIWin::describe(out); }

}  // namespace kv
