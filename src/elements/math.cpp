/*
 * Computes one arithmetic operation on two operands for each doOperation event, keeps it as Result
 * and fires it on onResult. Each operand is read through readReal, with the stored Op1 or Op2 as
 * the fallback. makeResult turns the double into an Integer or a Real, as ResultType says. answer
 * hands back the last stored result.
 */
#include "elements/math.h"

#include <cmath>

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIMath::THIMath(std::string name, Settings settings) : Element(std::move(name)), s_(settings) {
    // Before any operation has run, Result reads as 0 in the chosen type.
    result_ = makeResult(0.0);
}

TData THIMath::makeResult(double v) const {
    return s_.resultType == ResultType::Integer ? TData::integer(roundHalfEven(v)) : TData::real(v);
}

void THIMath::handle(int, TData& value, std::uint16_t) {
    const double a = readReal(Op1, s_.op1, value);
    const double b = readReal(Op2, s_.op2, value);
    double r = 0.0;
    switch (s_.opType) {
    case Operation::Add: r = a + b; break;
    case Operation::Subtract: r = a - b; break;
    case Operation::Multiply: r = a * b; break;
    case Operation::Divide: r = a / b; break;
    case Operation::IntegerDivide: {
        const std::int64_t divisor = roundHalfEven(b);
        // A zero divisor gives 0 rather than a fault.
        const std::int64_t dividend = roundHalfEven64(a);
        // Minus one is handled on its own by negating the dividend, so the lowest 64-bit value
        // divided by -1 never reaches the / operator. Example: Op1 7.5 and Op2 2 give dividend 8
        // and divisor 2, so the result is 4; Op1 -7 and Op2 2 give -3, truncated toward zero.
        if (divisor == 0)
            r = 0.0;
        else if (divisor == -1)
            r = -static_cast<double>(dividend);
        else
            r = static_cast<double>(dividend / divisor);
        break;
    }
    // A code that names no operation leaves r at 0.
    default: break;
    }
    result_ = makeResult(r);
    fireLast(onResult, result_);
}

void THIMath::answer(int, TData& result, std::uint16_t) { result = result_; }

void THIMath::describe(SettingsWriter& out) const {
    out.integer("OpType", static_cast<int>(s_.opType));
    out.real("Op1", s_.op1);
    out.real("Op2", s_.op2);
    out.integer("ResultType", static_cast<int>(s_.resultType));
}

}  // namespace kv
