#pragma once
// The whole network of a scheme as text: every element with its kind and
// settings, then every link, part by part, so that a change of wiring shows
// as a change of lines.

#include <string>
#include <vector>

namespace kv {
class MainWindowScheme;
}

namespace kv::test {

std::string networkText(const MainWindowScheme& scheme);

// The lines that differ between `expected` and `actual`, as a unified diff
// with a few lines of context ("" when they are equal).
std::string lineDiff(const std::string& expected, const std::string& actual);

}  // namespace kv::test
