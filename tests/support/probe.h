#pragma once
// A recording element for tests: remembers every event that reaches it, and
// answers reads of its data output with a value the test sets.

#include <string>
#include <vector>

#include "core/dispatcher.h"
#include "core/element.h"

namespace kv::test {

class Probe : public Element {
public:
    explicit Probe(std::string name = "Probe", std::vector<std::string>* journal = nullptr)
        : Element(std::move(name)), journal_(journal) {}

    struct Hit {
        int point;
        TData value;
        std::uint16_t index;
    };
    std::vector<Hit> hits;
    TData answerWith;  // what a read of Value() gives
    int reads = 0;
    std::function<void(TData&)> onHit;  // runs inside the event

    InputRef in(int point = 0) { return input(point, "in" + std::to_string(point)); }
    DataOutputRef Value() { return dataOutput(0, "Value"); }

    void handle(int point, TData& value, std::uint16_t index) override {
        hits.push_back({point, value, index});
        if (journal_) journal_->push_back(name());
        if (onHit) onHit(value);
    }
    void answer(int, TData& result, std::uint16_t) override {
        ++reads;
        result = answerWith;
    }

private:
    std::vector<std::string>* journal_;
};

}  // namespace kv::test
