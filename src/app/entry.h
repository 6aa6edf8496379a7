#pragma once

#include <functional>

#include "platform/services.h"

namespace kv {

// The program entry on any service layer: the "/ih" switch, or build the
// scheme, start it, run the message loop (`exec`) and release the scheme.
int runProgram(platform::Services& services, int argc, const char* const* argv, const std::function<int()>& exec);

}  // namespace kv
