#include "platform/qt/font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace kv::platform::qt {

FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::listFonts() {
    finish();
    // The font database may be used from any thread.
    thread_ = std::thread([] { QFontDatabase::families(); });
}

void FontWarmUp::finish() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace kv::platform::qt
