#pragma once
// What a screen reader learns of the widgets that Qt does not describe by
// itself: a window is a frame with its title, a self-painted picture a
// progress bar or a dial with its value, the self-drawn menu strip a menu bar
// whose items can be pressed.

namespace kv::platform::qt {

// Installs the descriptions once; later calls change nothing.
void installAccessibility();

}  // namespace kv::platform::qt
