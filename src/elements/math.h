#pragma once

#include "core/element.h"

namespace kv {

// Arithmetic on two operands: 0 add, 1 subtract, 2 multiply, 3 real
// division, 7 integer division. The result is an Integer (rounded half to
// even) with ResultType 0, else a Real.
class THIMath : public Element {
public:
    struct Settings {
        int opType = 0;
        double op1 = 0.0;
        double op2 = 0.0;
        int resultType = 0;
    };
    THIMath(std::string name, Settings settings);

    InputRef doOperation() { return input(0, "doOperation"); }
    Output onResult{this, "onResult"};
    DataInput Op1{this, "Op1"};
    DataInput Op2{this, "Op2"};
    DataOutputRef Result() { return dataOutput(0, "Result"); }

    const TData& result() const { return result_; }

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    TData makeResult(double v) const;

    Settings s_;
    TData result_;
};

}  // namespace kv
