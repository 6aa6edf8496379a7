#pragma once
// The event dispatcher of one scheme and its start-up list.

#include <functional>
#include <vector>

#include "core/element.h"

namespace kv {

class Dispatcher {
public:
    enum class State { Building, On, Closed };

    // A new dispatcher belongs to a scheme being built: nothing fires and
    // reads give NULL until it starts.
    Dispatcher() = default;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Switches on and runs the start-up list once, in registration order.
    void start();
    // Switched off for good: from here on no event fires, every read gives NULL.
    void switchOffForGood();

    State state() const { return state_; }
    bool on() const { return state_ == State::On; }

    // Fires an output with a fresh copy of `value`; the whole chain it starts
    // ends before this returns. Nothing happens for an empty output or while off.
    void fire(const Output& output, const TData& value);
    // The same, for an element whose last action is this fire: inside an
    // event the fire is handed back and carried out when the running input
    // returns, so that long chains do not deepen the stack. The order of
    // effects is that of a nested call.
    void fireLast(const Output& output, const TData& value);
    void fireLast(const Output& output, TData&& value);

    // Fills `result` from the linked data output (NULL when unlinked or off).
    void read(const DataInput& input, TData& result);

    // Runs a platform event (a click, a tick) as an outermost event.
    void deliver(const std::function<void()>& event);

    void registerStartup(std::function<void()> callback);

private:
    void run(EventLink link, TData value);

    State state_ = State::Building;
    int depth_ = 0;
    bool pendingSet_ = false;
    EventLink pendingLink_;
    TData pendingValue_;
    std::vector<std::function<void()>> startup_;
};

inline void Element::fire(const Output& o, const TData& v) const { dispatcher_->fire(o, v); }
inline void Element::fireLast(const Output& o, TData v) const { dispatcher_->fireLast(o, std::move(v)); }

}  // namespace kv
