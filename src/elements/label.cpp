/*
 * Shows a caption in a label created in the parent window and keeps its accessible name in step;
 * doText sets the text and Text answers with it.
 */
#include "elements/label.h"

#include "core/read_rule.h"

namespace kv {

THILabel::THILabel(std::string name, platform::Services& services, platform::Window& parent,
                   const platform::ControlSettings& settings, const std::string& caption, bool autoSize)
    : THIWin(std::move(name), services, settings), caption_(caption), autoSize_(autoSize) {
    auto label = parent.createLabel(settings, caption, autoSize);
    label_ = label.get();
    attach(std::move(label));
    tellScreenReader(caption);
}

void THILabel::handleInput(int, TData& value, std::uint16_t) {
    const TData text = readValue(TextSource, TData(), value);
    label_->setText(text.toString());
    // The name is built from what the label now holds, not from the value read.
    tellScreenReader(label_->text());
}

void THILabel::tellScreenReader(const std::string& text) {
    const std::string& name = settings_.accessibleName;
    if (!name.empty()) label_->setAccessibleName(text.empty() ? name : name + ": " + text);
}

void THILabel::answer(int, TData& result, std::uint16_t) { result = TData::string(label_->text()); }

void THILabel::describe(SettingsWriter& out) const {
    THIWin::describe(out);
    // The constructor's caption is written, not the text set later by doText.
    out.text("Caption", caption_);
    // AutoSize is written as 0 or 1.
    out.integer("AutoSize", autoSize_ ? 1 : 0);
}

}  // namespace kv
