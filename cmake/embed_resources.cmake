# Writes a C++ source that holds the program's resources as byte arrays.
# Called in script mode: cmake -DOUT=file.cpp -DSOURCE_DIR=dir -P embed_resources.cmake
# Text resources (Str*) get their closing NUL here.
include(${CMAKE_CURRENT_LIST_DIR}/resources.cmake)

set(body "")
set(table "")
set(i 0)
foreach(entry IN LISTS KV_RESOURCES)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 rel)
  set(path "${SOURCE_DIR}/${rel}")
  file(READ "${path}" hex HEX)
  if(name MATCHES "^Str")
    string(APPEND hex "00")
  endif()
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "const char r${i}[] = {${bytes} 0};\n")
  string(APPEND table "    {\"${name}\", std::string_view(r${i}, ${size})},\n")
  math(EXPR i "${i} + 1")
endforeach()

file(WRITE "${OUT}.tmp" "// Generated from resources/ at build time.\n#include \"platform/resources.h\"\n#include <utility>\nnamespace kv::platform {\nnamespace {\n${body}const std::pair<std::string_view, std::string_view> kTable[] = {\n${table}};\n}  // namespace\nstd::string_view embeddedResource(std::string_view name) {\n    for (const auto& [n, bytes] : kTable)\n        if (n == name) return bytes;\n    return {};\n}\n}  // namespace kv::platform\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
