/*
 * Passes one string to the platform's shell-open service each time any input arrives; the point
 * and index are ignored, and describe writes only the stored command.
 */
#include "elements/win_exec.h"

#include "core/read_rule.h"

namespace kv {

THIWinExec::THIWinExec(std::string name, platform::Services& services, std::string command)
    : Element(std::move(name)), services_(services), command_(std::move(command)) {}

void THIWinExec::handle(int, TData& value, std::uint16_t) { services_.shellOpen(readString(Command, command_, value)); }

void THIWinExec::describe(SettingsWriter& out) const { out.text("Command", command_); }

}  // namespace kv
