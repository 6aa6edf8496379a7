/*
 * Fires the name part of a path taken from FileName, optionally without its extension.
 */
#include "elements/file_part.h"

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

void THIFilePart::handle(int, TData& value, std::uint16_t) {
    const std::string path = readString(FileName, std::string(), value);
    // An empty path fires nothing.
    if (path.empty()) return;
    const std::size_t slash = path.rfind('/');
    // Only '/' separates. With no slash the whole path is the name, and a path ending in '/' gives
    // an empty name.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (nameMode_ == NameMode::WithoutExtension) {
        const std::size_t dot = name.rfind('.');
        // Cuts from the last dot, so "a/c.tar.gz" gives "c.tar", and a name with no dot is kept
        // whole.
        if (dot != std::string::npos) name.erase(dot);
    }
    fireLast(onName, TData::string(std::move(name)));
}

void THIFilePart::describe(SettingsWriter& out) const { out.integer("NameMode", static_cast<int>(nameMode_)); }

}  // namespace kv
