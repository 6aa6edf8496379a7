#pragma once
// Elements built alone, outside a scheme: the test owns their dispatcher.

#include <gtest/gtest.h>

#include <functional>

#include "core/dispatcher.h"

namespace kv::test {

class ElementTest : public ::testing::Test {
protected:
    // Hands the elements this test's dispatcher, as a scheme does.
    template <class... E>
    void join(E&... elements) {
        (elements.join(dispatcher), ...);
    }
    void on() { dispatcher.start(); }
    void fire(const Output& o, const TData& v) { dispatcher.fire(o, v); }
    void deliverEvent(const std::function<void()>& event) { dispatcher.deliver(event); }

    Dispatcher dispatcher;
};

}  // namespace kv::test
