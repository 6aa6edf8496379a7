// Parser from script text to a Program.  Internal to the script library.
#pragma once

#include "vbscript/ast.h"

#include <memory>
#include <string>
#include <string_view>

namespace kv::script::detail {

struct CompileFault {
    std::string description;
    int line = 0;
};

// Parses a whole script; throws CompileFault on the first error.
std::unique_ptr<Program> parseProgram(std::string_view text);

}  // namespace kv::script::detail
