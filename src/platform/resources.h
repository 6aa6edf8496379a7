#pragma once
// The resources built into the program file: the shuffling script "Str1",
// the help text "Str2", the licence text "Str3", the icon "ICON0" and the menu
// picture "BITMAP0". Texts are Windows-1251 with CR LF and a closing NUL.

#include <string_view>

namespace kv::platform {

// The raw bytes of a resource; empty when there is none of that name.
std::string_view embeddedResource(std::string_view name);

}  // namespace kv::platform
