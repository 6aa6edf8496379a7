#include "platform/services.h"

namespace kv::platform {

std::uint32_t toArgb(Color color) {
    if (color < 0) {
        // The system colours of the desktop the program was made for.
        switch (color & 0xFF) {
        case 5: return 0xFFFFFFFFu;   // window background
        case 8: return 0xFF000000u;   // window text
        case 15: return 0xFFF0F0F0u;  // button face
        case 16: return 0xFFA0A0A0u;  // button shadow
        case 18: return 0xFF000000u;  // button text
        case 19: return 0xFF434E54u;  // inactive caption text
        case 20: return 0xFFFFFFFFu;  // button highlight
        case 21: return 0xFF696969u;  // dark shadow
        default: return 0xFFF0F0F0u;
        }
    }
    const auto c = static_cast<std::uint32_t>(color);
    const std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace kv::platform
