#pragma once

#include "core/element.h"

namespace kv {

// Arithmetic on two operands. The result is an Integer (rounded half to
// even) or a Real, as ResultType says.
class THIMath : public Element {
public:
    // OpType, by its stored code. A code that names none of these gives 0.
    enum class Operation : std::uint8_t {
        Add = 0,
        Subtract = 1,
        Multiply = 2,
        Divide = 3,         // real division
        IntegerDivide = 7,  // Op1 rounded to 64 bits, Op2 to 32 bits, the quotient truncated toward zero
    };
    // ResultType, by its stored code: 0 an Integer, any other code a Real.
    enum class ResultType : std::uint8_t { Integer = 0, Real = 1 };

    struct Settings {
        Operation opType = Operation::Add;
        double op1 = 0.0;
        double op2 = 0.0;
        ResultType resultType = ResultType::Integer;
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
