/*
 * Small wiring elements that each try their Data link first, through readLinked or the dispatcher,
 * and otherwise fall back to their own state.
 */
#include "core/wiring.h"

#include <cassert>

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIDoData::THIDoData(std::string name, TData data) : Element(std::move(name)), data_(std::move(data)) {}

void THIDoData::handle(int, TData&, std::uint16_t) {
    TData out;
    // A linked value that is not Break wins; otherwise the fixed data_ is sent, and the incoming
    // value is ignored.
    if (!readLinked(Data, out)) out = data_;
    fireLast(onData, std::move(out));
}

THIMemory::THIMemory(std::string name, TData defaultValue)
    : Element(std::move(name)), default_(defaultValue), value_(std::move(defaultValue)) {}

void THIMemory::handle(int point, TData& value, std::uint16_t) {
    // Point 0 is doValue, which stores the linked value, or the event's value when there is none.
    // Point 1 is doClear, which restores the default. Either way onData fires with the stored
    // value.
    if (point == 0) {
        TData linked;
        value_ = readLinked(Data, linked) ? std::move(linked) : value;
    } else {
        value_ = default_;
    }
    fireLast(onData, value_);
}

// Serves the Value data output with the stored value, without reading Data.
void THIMemory::answer(int, TData& result, std::uint16_t) { result = value_; }

THIGetData::THIGetData(std::string name, int count) : Element(std::move(name)), count_(count) {}

DataOutputRef THIGetData::Tap(int n) {
    assert(n >= 1 && n <= count_);
    return dataOutput(n, "Tap" + std::to_string(n));
}

void THIGetData::answer(int, TData& result, std::uint16_t) {
    // An unlinked Data answers Break, so the reader's readLinked returns false. Every tap,
    // whatever its number, reads Data again through the dispatcher.
    if (!Data.linked()) {
        result = TData::breakValue();
        return;
    }
    dispatcher().read(Data, result);
}

void THIDoData::describe(SettingsWriter& out) const { out.data("Data", data_); }

void THIMemory::describe(SettingsWriter& out) const { out.data("Default", default_); }

void THIGetData::describe(SettingsWriter& out) const { out.integer("Count", count_); }

}  // namespace kv
