#pragma once

#include "core/element.h"

namespace kv {

// Takes the name part of a path, after its last "/"; with NameMode 0 the
// name's extension, from its last dot, is cut off.
class THIFilePart : public Element {
public:
    THIFilePart(std::string name, int nameMode) : Element(std::move(name)), nameMode_(nameMode) {}

    InputRef doParse() { return input(0, "doParse"); }
    Output onName{this, "onName"};
    DataInput FileName{this, "FileName"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    int nameMode_;
};

}  // namespace kv
