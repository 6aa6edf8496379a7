#include "platform/qt/font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace kv::platform::qt {

FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::finish() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace kv::platform::qt
