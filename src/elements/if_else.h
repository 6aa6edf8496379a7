#pragma once

#include "core/element.h"

namespace kv {

// Compares Op1 with Op2 and fires onTrue or onFalse with the event's value as
// it came in. The kind of comparison follows Op1: NULL (true when Op2 is NULL
// too), Integer, String (Equal and NotEqual byte for byte, the others with
// a-z folded), Real; any other kind gives false.
class THIIf_else : public Element {
public:
    // Type, by its stored code. A code that names none of these gives false
    // (true for two NULLs).
    enum class Type : std::uint8_t {
        Equal = 0,
        Less = 1,
        Greater = 2,
        LessOrEqual = 3,
        GreaterOrEqual = 4,
        NotEqual = 5,
    };
    THIIf_else(std::string name, Type type, TData op1 = {}, TData op2 = {});

    InputRef doCompare() { return input(0, "doCompare"); }
    Output onTrue{this, "onTrue"};
    Output onFalse{this, "onFalse"};
    DataInput Op1{this, "Op1"};
    DataInput Op2{this, "Op2"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

    // The comparison alone, for the given operands.
    static bool compare(Type type, const TData& a, const TData& b);

private:
    Type type_;
    TData op1_;
    TData op2_;
};

}  // namespace kv
