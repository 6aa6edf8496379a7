/*
 * Implements the read order described in the header. readLinked asks the dispatcher of the link's
 * source element for the value. Each typed reader then falls back to its setting, and after that
 * to the event's value list.
 */
#include "core/read_rule.h"

#include "core/dispatcher.h"

namespace kv {

bool readLinked(const DataInput& input, TData& result) {
    if (!input.linked()) return false;
    // Source and reader belong to one scheme, so to one dispatcher.
    input.link().source->dispatcher().read(input, result);
    // A Break answer counts as no link, so the caller falls back to its setting or the event.
    return !result.isBreak();
}

TData readValue(const DataInput& input, const TData& setting, TData& event) {
    TData result;
    if (readLinked(input, result)) return result;
    if (!setting.isNull()) return setting;
    TData taken = event;
    // Only this value is returned, and consume moves event on to the next value in its list. For
    // an event 5 then 7, the read returns 5 and leaves 7 in event.
    taken.clearNext();
    event.consume();
    return taken;
}

std::int32_t readInteger(const DataInput& input, std::int32_t setting, TData& event) {
    TData result;
    if (readLinked(input, result)) return result.toInteger();
    // A non-zero setting wins. With a NULL event the setting (here 0) is returned and nothing is
    // consumed.
    if (setting != 0 || event.isNull()) return setting;
    const std::int32_t v = event.toInteger();
    event.consume();
    return v;
}

std::string readString(const DataInput& input, const std::string& setting, TData& event) {
    TData result;
    if (readLinked(input, result)) return result.toString();
    // An empty setting gives way to the event, but only if the event is not NULL.
    if (!setting.empty() || event.isNull()) return setting;
    std::string v = event.toString();
    event.consume();
    return v;
}

double readReal(const DataInput& input, double setting, TData& event) {
    TData result;
    if (readLinked(input, result)) return result.toReal();
    if (setting != 0.0) return setting;
    if (event.isNull()) return setting;
    const double v = event.toReal();
    event.consume();
    return v;
}

}  // namespace kv
