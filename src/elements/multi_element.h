#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/element.h"
#include "platform/services.h"

namespace kv {

class THIMainForm;

// A small scheme object with elements of its own and a single input.
class ChildScheme {
public:
    virtual ~ChildScheme() = default;
    // Links `from` to the child's single input, with that link's index.
    virtual void connectInput(Output& from) = 0;
    // Its elements, in creation order.
    virtual const std::vector<std::unique_ptr<Element>>& elements() const = 0;
};

using ChildSchemeFactory = std::function<std::unique_ptr<ChildScheme>(platform::Services&, THIMainForm& parent)>;

// Holds one child scheme. The child is built as soon as the factory arrives
// (build-at-once, the only way this program builds them) and lives as long
// as the multi-element. doOpen passes the event, value and all, unchanged to
// the child's input.
class THIMultiElement : public Element {
public:
    THIMultiElement(std::string name, platform::Services& services, THIMainForm& parent);
    ~THIMultiElement() override;

    InputRef doOpen() { return input(0, "doOpen"); }

    void setFactory(ChildSchemeFactory factory);
    ChildScheme* child() const { return child_.get(); }

    void handle(int point, TData& value, std::uint16_t index) override;

private:
    platform::Services& services_;
    THIMainForm& parent_;
    std::unique_ptr<ChildScheme> child_;
    // Passes doOpen on to the child's input.
    Output toChild_{this, "doOpen"};
};

}  // namespace kv
