#pragma once

#include "core/element.h"

namespace kv {

// Joins First and Second, without a separator. Each is read by the data-read
// rule, First first, so that only one of the two can take the event's value.
class THIStrCat : public Element {
public:
    THIStrCat(std::string name, std::string first = {}, std::string second = {});

    InputRef doJoin() { return input(0, "doJoin"); }
    Output onJoin{this, "onJoin"};
    DataInput First{this, "First"};
    DataInput Second{this, "Second"};
    DataOutputRef Result() { return dataOutput(0, "Result"); }

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    std::string first_;
    std::string second_;
    std::string result_;
};

}  // namespace kv
