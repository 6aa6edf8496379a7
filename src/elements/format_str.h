#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/element.h"

namespace kv {

// Text from a pattern: the places %1 .. %N (N = ArgCount) take the texts of
// the arguments, "%%" gives a single "%". Argument N comes from ArgN when
// linked, else from the event's value by the read rule.
class THIFormatStr : public Element {
public:
    THIFormatStr(std::string name, std::string mask, int argCount);

    InputRef doString() { return input(0, "doString"); }
    Output onResult{this, "onResult"};
    DataInput& Arg(int n) { return args_.at(static_cast<std::size_t>(n - 1)); }  // 1-based

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

    // The placing itself, for argument texts already read.
    static std::string format(const std::string& mask, const std::vector<std::string>& args);

private:
    std::string mask_;
    std::deque<DataInput> args_;
};

}  // namespace kv
