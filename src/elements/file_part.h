#pragma once

#include "core/element.h"

namespace kv {

// Takes the name part of a path, after its last "/"; with NameMode
// WithoutExtension the name's extension, from its last dot, is cut off.
class THIFilePart : public Element {
public:
    // NameMode, by its stored code: 0 cuts the extension off, any other code keeps it.
    enum class NameMode : std::uint8_t { WithoutExtension = 0, WithExtension = 1 };

    THIFilePart(std::string name, NameMode nameMode) : Element(std::move(name)), nameMode_(nameMode) {}

    InputRef doParse() { return input(0, "doParse"); }
    Output onName{this, "onName"};
    DataInput FileName{this, "FileName"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    NameMode nameMode_;
};

}  // namespace kv
