#pragma once
// How an element obtains the value of one of its data inputs: a linked data
// input first (unless it answers Break); else the element's own setting when
// it is not zero, empty or NULL; else the event's value, which the read uses up.

#include <cstdint>
#include <string>

#include "core/element.h"

namespace kv {

TData readValue(const DataInput& input, const TData& setting, TData& event);
std::int32_t readInteger(const DataInput& input, std::int32_t setting, TData& event);
std::string readString(const DataInput& input, const std::string& setting, TData& event);
double readReal(const DataInput& input, double setting, TData& event);

// Reads only the link: true and the value when linked and not Break.
bool readLinked(const DataInput& input, TData& result);

}  // namespace kv
