#pragma once
// What the two information windows share: a secondary window of the main
// window, hidden until opened, with a read-only text filling it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/element.h"
#include "elements/multi_element.h"
#include "platform/services.h"

namespace kv {

class THIMainForm;
class THIMemo;

// A child scheme that owns its elements and releases them in reverse
// creation order.
class InfoWindowScheme : public ChildScheme {
public:
    ~InfoWindowScheme() override;

    const std::vector<std::unique_ptr<Element>>& elements() const override { return elements_; }

protected:
    // The window: caption "Помощь", button face, sizeable, hidden at first.
    THIMainForm* makeWindow(std::string name, platform::Services& services, THIMainForm& owner, platform::Rect rect);
    // The text: cream, navy letters, read-only; it fills the window, so the
    // size it is given is replaced by the window's client area.
    THIMemo* makeText(std::string name, platform::Services& services, THIMainForm& window, int width, int height,
                      std::string_view textResource);

private:
    std::vector<std::unique_ptr<Element>> elements_;
};

}  // namespace kv
