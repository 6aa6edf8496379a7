/*
 * Implements the shared generator and three inputs. doRandomize stirs the state with the time of
 * day, doSetMax replaces the upper bound, and doRandom draws a whole number from the range.
 */
#include "elements/random.h"

#include "core/dispatcher.h"

namespace kv {
namespace {
// There is one state for the whole program, so a draw by any THIRandom advances the sequence for
// all of them.
std::uint32_t sharedState = THIRandom::kInitialState;
}  // namespace

std::uint32_t THIRandom::state() { return sharedState; }
void THIRandom::setState(std::uint32_t state) { sharedState = state; }

double THIRandom::step() {
    sharedState = sharedState * 134775813u + 1u;
    // Dividing by 2^32 keeps the value in [0, 1).
    return static_cast<double>(sharedState) / 4294967296.0;
}

THIRandom::THIRandom(std::string name, platform::Services& services, double rangeMin, double rangeMax)
    : Element(std::move(name)), services_(services), rangeMin_(rangeMin), rangeMax_(rangeMax) {}

void THIRandom::handle(int point, TData& value, std::uint16_t) {
    switch (point) {
    case 0:  // doRandomize: stir with the time of day, then throw one value away
        // The unsigned addition wraps modulo 2^32.
        sharedState += services_.msSinceMidnightUtc();
        step();
        break;
    case 1:  // doSetMax
        rangeMax_ = value.toReal();
        break;
    case 2: {  // doRandom
        const double r = step();
        // The range is widened by 1 and shifted down by 0.5 before rounding, so each whole number
        // from min to max gets a band of width 1. Example: min 0, max 9 and r 0.99 give 9.9 - 0.5
        // = 9.4, which rounds to 9.
        const double v = rangeMin_ + r * (rangeMax_ - rangeMin_ + 1.0) - 0.5;
        fireLast(onRandom, TData::integer(roundHalfEven(v)));
        break;
    }
    default: break;
    }
}

void THIRandom::describe(SettingsWriter& out) const {
    out.real("Min", rangeMin_);
    out.real("Max", rangeMax_);
}

}  // namespace kv
