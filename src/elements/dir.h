#pragma once

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// The folder of the program's own executable, ending with "/", computed on every read.
class THIDir : public Element {
public:
    THIDir(std::string name, platform::Services& services) : Element(std::move(name)), services_(services) {}

    DataOutputRef Folder() { return dataOutput(0, "Folder"); }

    void handle(int, TData&, std::uint16_t) override {}
    void answer(int, TData& result, std::uint16_t) override { result = TData::string(services_.programFolder()); }

private:
    platform::Services& services_;
};

}  // namespace kv
