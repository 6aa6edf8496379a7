#include "platform/linux/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/text_codec.h"

namespace kv::platform::os {

namespace {
using Dir = std::unique_ptr<DIR, int (*)(DIR*)>;

Dir openDir(const std::string& path) { return Dir(opendir(path.empty() ? "." : path.c_str()), closedir); }

bool dotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// A name on disk as the program sees it. A name that is no UTF-8 is
// passed on as it is (it may well be Windows-1251 already).
Bytes listedName(const char* name) { return isValidUtf8(name) ? utf8ToCp1251(name) : Bytes(name); }

Bytes foldAZ(Bytes s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The path on disk for a path as the program names it, or nothing.
std::optional<std::string> resolve(const Bytes& path) {
    std::string exact = cp1251ToUtf8(path);
    struct stat st {};
    if (stat(exact.c_str(), &st) == 0) return exact;
    const std::size_t slash = path.rfind('/');
    const Bytes folder = slash == Bytes::npos ? Bytes() : path.substr(0, slash + 1);
    const Bytes wanted = foldAZ(slash == Bytes::npos ? path : path.substr(slash + 1));
    if (wanted.empty()) return std::nullopt;
    const std::string diskFolder = cp1251ToUtf8(folder);
    Dir dir = openDir(diskFolder);
    if (!dir) return std::nullopt;
    while (const dirent* e = readdir(dir.get()))
        if (!dotEntry(e->d_name) && foldAZ(listedName(e->d_name)) == wanted) return diskFolder + e->d_name;
    return std::nullopt;
}

bool regular(const std::string& diskPath) {
    struct stat st {};
    return stat(diskPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::vector<DirEntry> listFolder(const Bytes& folder) {
    std::vector<DirEntry> out;
    std::string diskFolder = cp1251ToUtf8(folder);
    Dir dir = openDir(diskFolder);
    if (!dir) return out;
    if (!diskFolder.empty() && diskFolder.back() != '/') diskFolder += '/';
    while (const dirent* e = readdir(dir.get())) {
        if (dotEntry(e->d_name)) continue;
        struct stat st {};
        const bool isFolder = stat((diskFolder + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.push_back({listedName(e->d_name), isFolder});
    }
    return out;
}

bool isRegularFile(const Bytes& path) {
    const auto disk = resolve(path);
    return disk && regular(*disk);
}

std::optional<Bytes> readFile(const Bytes& path, std::size_t maxBytes) {
    const auto disk = resolve(path);
    if (!disk || !regular(*disk)) return std::nullopt;
    // Non-blocking, and checked again once open: the name may have been
    // replaced by a FIFO in between.
    const int fd = open(disk->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // The size is a hint only (a file may grow or shrink while it is read,
    // a file of the system may tell 0): at most one byte past the limit is
    // read, which tells that the file is too large.
    Bytes content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const std::size_t left = maxBytes - content.size();
        const std::size_t room = left < sizeof buffer ? left + 1 : sizeof buffer;
        const ssize_t n = read(fd, buffer, room);
        if (n > 0) {
            content.append(buffer, static_cast<std::size_t>(n));
            if (content.size() > maxBytes) {
                ::close(fd);
                return std::nullopt;
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}

}  // namespace kv::platform::os
