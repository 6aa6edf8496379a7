#pragma once

#include "core/element.h"

namespace kv {

// Splits a string at a separator; the scheme uses the part after it. The
// string must contain the whole separator, but the cut is made at the first
// occurrence of the separator's first character.
class THIStrPart : public Element {
public:
    THIStrPart(std::string name, std::string separator);

    InputRef doSplit() { return input(0, "doSplit"); }
    Output onRight{this, "onRight"};
    DataInput Str{this, "Str"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    std::string separator_;
};

}  // namespace kv
