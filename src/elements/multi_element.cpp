/*
 * Builds the child scheme from the factory and forwards each doOpen event to the child's single
 * input through the private toChild_ output.
 */
#include "elements/multi_element.h"

#include "core/dispatcher.h"

namespace kv {

THIMultiElement::THIMultiElement(std::string name, platform::Services& services, THIMainForm& parent)
    : Element(std::move(name)), services_(services), parent_(parent) {}

THIMultiElement::~THIMultiElement() = default;

void THIMultiElement::setFactory(ChildSchemeFactory factory) {
    // Calling setFactory again replaces the child, and the unique_ptr destroys the previous one.
    child_ = factory(services_, parent_);
    child_->connectInput(toChild_);
}

void THIMultiElement::handle(int, TData& value, std::uint16_t) { fireLast(toChild_, std::move(value)); }

}  // namespace kv
