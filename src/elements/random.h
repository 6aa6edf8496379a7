#pragma once

#include <cstdint>

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// Draws whole numbers from RangeMin to RangeMax. Every THIRandom of the
// program steps one shared 32-bit linear congruential generator.
class THIRandom : public Element {
public:
    THIRandom(std::string name, platform::Services& services, double rangeMin = 0.0, double rangeMax = 0.0);

    InputRef doRandomize() { return input(0, "doRandomize"); }
    InputRef doSetMax() { return input(1, "doSetMax"); }
    InputRef doRandom() { return input(2, "doRandom"); }
    Output onRandom{this, "onRandom"};

    double rangeMax() const { return rangeMax_; }

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

    // The shared generator: state := state * 134775813 + 1 (mod 2^32), and
    // each step yields state / 2^32. It holds 0x12345678 when the program starts.
    static constexpr std::uint32_t kInitialState = 0x12345678u;
    static std::uint32_t state();
    static void setState(std::uint32_t state);
    static double step();

private:
    platform::Services& services_;
    double rangeMin_;
    double rangeMax_;
};

}  // namespace kv
