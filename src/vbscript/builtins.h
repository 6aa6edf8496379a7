// The language's built-in functions (Int, Rnd, Mid, ...).  Internal to the
// script library.
#pragma once

#include "vbscript/vbscript.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::script::detail {

// Engine state the built-ins work on.
struct BuiltinContext {
    // The 24-bit state of Rnd's generator, as VBScript starts it.
    std::uint32_t rndState = 0x50000;
    std::function<double()> timerSeconds;
};

struct Builtin {
    int minArgs;
    int maxArgs;
    // display is the name as the script spelled it, for error messages.
    Value (*fn)(BuiltinContext& context, std::vector<Value>& args, const std::string& display);
};

// Looks a built-in up by its lower-case name; nullptr if there is none.
const Builtin* findBuiltin(const std::string& lowerName);

// One step of Rnd's generator: x = (x * 0x43FD43FD + 0xC39EC3) mod 2^24.
double nextRandom(std::uint32_t& state);

}  // namespace kv::script::detail
