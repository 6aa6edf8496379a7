#pragma once
// The small wiring kinds that every sub-network uses.

#include <vector>

#include "core/element.h"

namespace kv {

// Sends a fixed or linked value, whatever arrives.
class THIDoData : public Element {
public:
    THIDoData(std::string name, TData data = {});

    InputRef doData() { return input(0, "doData"); }
    Output onData{this, "onData"};
    DataInput Data{this, "Data"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    TData data_;
};

// Keeps one value.
class THIMemory : public Element {
public:
    THIMemory(std::string name, TData defaultValue = {});

    InputRef doValue() { return input(0, "doValue"); }
    InputRef doClear() { return input(1, "doClear"); }
    DataOutputRef Value() { return dataOutput(0, "Value"); }
    Output onData{this, "onData"};
    DataInput Data{this, "Data"};

    const TData& value() const { return value_; }

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    TData default_;
    TData value_;
};

// Several taps on one data input; every tap reads it afresh. A tap behind an
// unlinked input answers Break, so its reader falls back to its own default.
class THIGetData : public Element {
public:
    THIGetData(std::string name, int count);

    DataOutputRef Tap(int n);  // 1-based
    DataInput Data{this, "Data"};

    void handle(int, TData&, std::uint16_t) override {}
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    int count_;
};

}  // namespace kv
