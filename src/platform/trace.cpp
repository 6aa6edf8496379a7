/*
 * Prints timestamped lines to stderr for the timer and start-up traces. Each public function reads
 * its environment variable once, on its first call, into a function-local static, so changing the
 * variable later in the run has no effect. Both share one formatter that reads the steady clock.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/services.h"

namespace kv::platform {

namespace {

bool enabled(const char* variable) {
    const char* v = std::getenv(variable);
    return v && std::strcmp(v, "1") == 0;
}

// "<kind> <name...> <ms>", the milliseconds of the monotonic clock with three decimals.
void print(std::string_view kind, std::string_view what) {
    // Whole microseconds, split below into milliseconds and a three-digit remainder: 1234567
    // prints as 1234.567.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::fprintf(stderr, "%.*s %.*s %lld.%03lld\n", static_cast<int>(kind.size()), kind.data(),
                 static_cast<int>(what.size()), what.data(), static_cast<long long>(us / 1000),
                 static_cast<long long>(us % 1000));
    std::fflush(stderr);
}

}  // namespace

void traceTimer(std::string_view timer, std::string_view event) {
    static const bool on = enabled("KVARNET_TRACE_TIMER");
    if (!on) return;
    // Timer name and event are joined by one space, giving "timer <name> <event> <ms>".
    std::string what(timer);
    what += ' ';
    what += event;
    print("timer", what);
}

void traceStartup(std::string_view event) {
    static const bool on = enabled("KVARNET_TRACE_STARTUP");
    if (on) print("startup", event);
}

}  // namespace kv::platform
