// kvarnet-check FILE...: checks Kvarnet test files for their authors.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "check/check.h"
#include "check/messages.h"

// Resolving /proc/self/exe finds the catalogues beside the real executable even when it was
// started through a link.
int main(int argc, char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Failing that, argv[0] is used; a bare name has no folder, so the working directory is
    // searched.
    kv::check::setUpMessages(kv::check::catalogueFolder(ec ? std::string(argv[0]) : self.string()));
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kv::check::runChecker(args, std::cout, std::cerr);
}
