#pragma once
// The order in which the tests' home file system keeps the names of a folder:
// character by character, each character upper-cased first (A to Z, the
// Latin-1 and Latin Extended-A letters, Greek, Cyrillic with Ё and the other
// letters of Windows-1251 among them), the characters compared as UTF-16 code
// units. Names are the scheme's text (see text_codec.h).

#include <string>
#include <string_view>

namespace kv::codec {

// The upper-case letter of a lower-case one; any other character is itself.
char32_t upperCase(char32_t c);

// What a name is ordered by: its upper-cased characters in UTF-16.
std::u16string nameOrderKey(std::string_view name);

// True when `a` comes before `b`; names equal but for letter case stand in
// the order of their bytes, so no two different names tie.
bool namesInOrder(std::string_view a, std::string_view b);

}  // namespace kv::codec
