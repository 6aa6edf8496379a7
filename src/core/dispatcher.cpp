/*
 * Carries events between the elements of one scheme. fire runs a chain as nested calls. Inside an
 * event, fireLast leaves one pending fire, which run or deliver then carries out in a loop rather
 * than deeper on the stack. depth_ counts the events running, and outside state On nothing fires
 * and reads give NULL.
 */
#include "core/dispatcher.h"

#include <cassert>

namespace kv {

void Dispatcher::start() {
    state_ = State::On;
    std::vector<std::function<void()>> list;
    list.swap(startup_);
    for (auto& entry : list) {
        // A start-up callback may switch the dispatcher off for good; the rest of the list is then
        // dropped.
        if (state_ != State::On) break;
        deliver(entry);
    }
}

void Dispatcher::switchOffForGood() {
    state_ = State::Closed;
    pendingSet_ = false;
}

void Dispatcher::fire(const Output& output, const TData& value) {
    if (state_ != State::On || output.empty()) return;
    run(output.link(), value);
}

void Dispatcher::fireLast(const Output& output, const TData& value) { fireLast(output, TData(value)); }

void Dispatcher::fireLast(const Output& output, TData&& value) {
    if (state_ != State::On || output.empty()) return;
    // Outside any event nothing would pick a handed-back fire up later, so it runs now.
    if (depth_ == 0) {
        run(output.link(), std::move(value));
        return;
    }
    // Only the last action of an input may hand its fire back.
    assert(!pendingSet_);
    pendingSet_ = true;
    pendingLink_ = output.link();
    pendingValue_ = std::move(value);
}

void Dispatcher::run(EventLink link, TData value) {
    ++depth_;
    for (;;) {
        // Cleared before each handler, so only this handler's own fireLast continues the loop;
        // e.g. A ending with fireLast to B runs B in the next pass at the same depth.
        pendingSet_ = false;
        link.target->handle(link.point, value, link.index);
        if (!pendingSet_ || state_ != State::On) break;
        link = pendingLink_;
        value = std::move(pendingValue_);
    }
    pendingSet_ = false;
    --depth_;
}

void Dispatcher::read(const DataInput& input, TData& result) {
    result = TData();
    if (state_ != State::On || !input.linked()) return;
    const DataLink& link = input.link();
    link.source->answer(link.point, result, link.index);
}

void Dispatcher::deliver(const std::function<void()>& event) {
    // An outermost event: a fire handed back inside it must still be carried
    // out before the event ends, so it runs at depth one.
    ++depth_;
    pendingSet_ = false;
    event();
    if (pendingSet_ && state_ == State::On) {
        EventLink link = pendingLink_;
        TData value = std::move(pendingValue_);
        pendingSet_ = false;
        --depth_;
        run(link, std::move(value));
        return;
    }
    pendingSet_ = false;
    --depth_;
}

void Dispatcher::registerStartup(std::function<void()> callback) { startup_.push_back(std::move(callback)); }

}  // namespace kv
