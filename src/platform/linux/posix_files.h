#pragma once
// The program's view of the file system. Names cross as the scheme's text
// (Windows-1251, a character it lacks escaped, see text_codec.h) and live on
// disk as UTF-8; a name on disk that is no UTF-8 is taken as Windows-1251
// bytes. A file is looked up the way the tests' home system did it: when the
// exact name is missing, an entry of the same folder whose name differs only
// in the case of A to Z is taken.
//
// The program's folder keeps its own bytes on disk, whatever they are: the
// scheme names it by its text, and a path that begins with that name is
// mapped back to the folder's bytes. Behind the program's folder stands the
// user's tests folder: listing the program's folder gives the entries of
// both, and a name in the program's folder is looked for in the user's
// folder first, so a file there hides the program's file of the same name
// (A to Z folded). Nothing is ever created.

#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace kv::platform::os {

// Folders on disk, as bytes ending with "/".
struct TestFolders {
    std::string program;  // the folder of the program's own executable
    std::string user;     // the user's tests folder; empty: none
};

// The folders used from now on, for the whole process.
void useTestFolders(TestFolders folders);
// The program's folder as the scheme names it, ending with "/".
Bytes programFolder();

// The folder of the running executable on disk, ending with "/"; empty when
// it cannot be told.
std::string executableFolder();
// The user's tests folder: $XDG_DATA_HOME/kvarnet/tests/, or, when that
// variable is unset, empty or not an absolute path, ~/.local/share/kvarnet/tests/
// ($HOME, else the home of the user's account); empty when no home is known.
std::string userTestsFolder(const char* xdgDataHome, const char* home);

// The entries of one folder, without "." and ".."; a folder flag follows
// symbolic links. They are sorted as the tests' home file system keeps them
// (file_name_order.h), whatever order the folder gives; names equal but for
// letter case by their bytes on disk. Empty when the folder cannot be read.
std::vector<DirEntry> listFolder(const Bytes& folder);

// Only a regular file counts: a FIFO, device or socket is treated as missing,
// so that reading it never blocks.
bool isRegularFile(const Bytes& path);
// The whole file; nothing when it cannot be read or holds more than
// `maxBytes` (no more than that is ever read).
std::optional<Bytes> readFile(const Bytes& path, std::size_t maxBytes = kMaxFileBytes);

}  // namespace kv::platform::os
