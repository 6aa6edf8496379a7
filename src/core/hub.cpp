/*
 * THIHub passes each event it receives on to its numbered outputs, in ascending order. Outputs are
 * numbered from 1 and all are created here in the constructor. Inputs are obtained on demand
 * through input(n, name), and inCount_ serves only for range checks and describe.
 */
#include "core/hub.h"

#include <cassert>

#include "core/dispatcher.h"

namespace kv {

THIHub::THIHub(std::string name, int inCount, int outCount)
    : Element(std::move(name)), inCount_(inCount) {
    assert(outCount >= 0 && outCount <= 255);
    // Outputs are named onEvent1, onEvent2 and so on, so outputs_[n-1] is onEventn and the deque's
    // order is the firing order.
    for (int n = 1; n <= outCount; ++n) outputs_.emplace_back(this, "onEvent" + std::to_string(n));
}

InputRef THIHub::doEvent(int n) {
    assert(n >= 1 && n <= inCount_);
    return input(n, "doEvent" + std::to_string(n));
}

Output& THIHub::onEvent(int n) {
    assert(n >= 1 && n <= outCount());
    return outputs_[static_cast<std::size_t>(n - 1)];
}

void THIHub::handle(int, TData& value, std::uint16_t) {
    // Outputs at the end for which empty() holds are skipped, and fireLast goes to the last one
    // that is not empty. With three outputs where only the first two are not empty, this gives
    // fire(1) then fireLast(2).
    int last = outCount();
    while (last > 0 && outputs_[static_cast<std::size_t>(last - 1)].empty()) --last;
    if (last == 0) return;
    // The value is copied once before firing, and every output is fed from this copy rather than
    // from value.
    const TData incoming = value;
    for (int i = 0; i + 1 < last; ++i) fire(outputs_[static_cast<std::size_t>(i)], incoming);
    fireLast(outputs_[static_cast<std::size_t>(last - 1)], incoming);
}

void THIHub::describe(SettingsWriter& out) const {
    out.integer("InCount", inCount_);
    out.integer("OutCount", outCount());
}

}  // namespace kv
