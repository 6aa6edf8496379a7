#pragma once

#include "core/element.h"

namespace kv {

// Reads one item of an array by index (the scheme only reads). An index that
// holds no item, or an Array input that gives no array, fires nothing.
class THIArrayRW : public Element {
public:
    explicit THIArrayRW(std::string name, TData index = {});

    InputRef doRead() { return input(0, "doRead"); }
    Output onRead{this, "onRead"};
    DataInput Array{this, "Array"};
    DataInput Index{this, "Index"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    TData index_;
};

}  // namespace kv
