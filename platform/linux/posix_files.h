#pragma once
// The program's view of the file system. Names cross as Windows-1251 and
// live on disk as UTF-8; a file is looked up the way the tests' home system
// did it: when the exact name is missing, an entry of the same folder whose
// name differs only in the case of A to Z is taken.

#include <optional>
#include <vector>

#include "platform/services.h"

namespace kv::platform::os {

// The entries of one folder in the order the file system gives them,
// without "." and ".."; a folder flag follows symbolic links. Empty when the
// folder cannot be read.
std::vector<DirEntry> listFolder(const Bytes& folder);

// Only a regular file counts: a FIFO, device or socket is treated as missing,
// so that reading it never blocks.
bool isRegularFile(const Bytes& path);
// The whole file; nothing when it cannot be read or holds more than
// `maxBytes` (no more than that is ever read).
std::optional<Bytes> readFile(const Bytes& path, std::size_t maxBytes = kMaxFileBytes);

}  // namespace kv::platform::os
