#pragma once

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// Opens a document or web address with the desktop's default handler.
// doShellExec reads Command (linked, else the setting, else the event) and
// hands it on; whether it could be opened is not examined.
class THIWinExec : public Element {
public:
    THIWinExec(std::string name, platform::Services& services, std::string command);

    InputRef doShellExec() { return input(0, "doShellExec"); }
    DataInput Command{this, "Command"};

    const std::string& command() const { return command_; }

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    platform::Services& services_;
    std::string command_;
};

}  // namespace kv
