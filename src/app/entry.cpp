#include "app/entry.h"

#include <cstring>

#include "core/cp1251.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

int runProgram(platform::Services& services, int argc, const char* const* argv, const std::function<int()>& exec) {
    // Only the first argument is examined, byte for byte.
    if (argc > 1 && std::strcmp(argv[1], "/ih") == 0) {
        services.messageBox(nullptr, "HiAsm Info", "Сделано в HiAsm."_cp1251,
                            0, platform::BoxIcon::None, 0);
        return 0;
    }
    MainWindowScheme scheme(services);
    scheme.start();
    return exec();
}

}  // namespace kv
