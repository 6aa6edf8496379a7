// Built by ctest with KV_CASE set: case 0 must compile, every other case
// must be refused by the compiler.

#include <string_view>

#include "core/cp1251.h"

using kv::operator""_cp1251;

#if KV_CASE == 0
constexpr std::string_view kText = "Ёжик в тумане: №1"_cp1251;
#elif KV_CASE == 1
constexpr std::string_view kText = "давление ≥ 5 кПа"_cp1251;  // no Windows-1251 byte for "≥"
#elif KV_CASE == 2
constexpr std::string_view kText = "\xFF"_cp1251;  // not UTF-8
#elif KV_CASE == 3
constexpr std::string_view kText = "ab\xD0"_cp1251;  // a sequence cut short
#elif KV_CASE == 4
constexpr std::string_view kText = "\xD0\x41"_cp1251;  // a lead byte without its continuation
#endif

int main() { return static_cast<int>(kText.size()) == 0; }
