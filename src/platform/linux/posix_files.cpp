#include "platform/linux/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "codec/file_name_order.h"
#include "codec/text_codec.h"

namespace kv::platform::os {

namespace {
using Dir = std::unique_ptr<DIR, int (*)(DIR*)>;

Dir openDir(const std::string& path) { return Dir(opendir(path.empty() ? "." : path.c_str()), closedir); }

bool dotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// A name on disk as the program sees it. A name that is no UTF-8 is
// passed on as it is (it may well be Windows-1251 already).
Bytes listedName(std::string_view name) { return codec::isValidUtf8(name) ? codec::utf8ToCp1251(name) : Bytes(name); }

Bytes foldAZ(Bytes s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct Places {
    TestFolders disk;
    Bytes programName;  // the program's folder as the scheme names it
};
Places& places() {
    static Places p;
    return p;
}

// The rest of `path` after the program's folder, when it lies in it.
std::optional<Bytes> inProgramFolder(const Bytes& path) {
    const Bytes& name = places().programName;
    if (name.empty() || !path.starts_with(name)) return std::nullopt;
    return path.substr(name.size());
}

// A folder as the scheme names it, on disk: the program's folder keeps its
// own bytes, whatever they are; the rest is text.
std::string diskFolder(const Bytes& folder) {
    if (const auto rest = inProgramFolder(folder)) return places().disk.program + codec::cp1251ToUtf8(*rest);
    return codec::cp1251ToUtf8(folder);
}

// The folders a name in `folder` is looked for in, the first one winning.
std::vector<std::string> foldersOf(const Bytes& folder) {
    const Bytes named = withSlash(folder);
    const auto rest = inProgramFolder(named);
    if (rest && rest->empty() && !places().disk.user.empty()) return {places().disk.user, places().disk.program};
    return {diskFolder(named)};
}

struct Listed {
    std::string disk;  // the name on disk
    Bytes name;        // the name as the program sees it
};

std::vector<Listed> namesIn(const std::string& folder) {
    std::vector<Listed> out;
    Dir dir = openDir(folder);
    if (!dir) return out;
    while (const dirent* e = readdir(dir.get()))
        if (!dotEntry(e->d_name)) out.push_back({e->d_name, listedName(e->d_name)});
    return out;
}

// A name in one folder on disk: the name as it is written, else the first
// entry (by its bytes) that the program sees under this name, else under
// this name with A to Z folded.
std::optional<std::string> findIn(const std::string& folder, const Bytes& name) {
    if (name.empty()) return std::nullopt;
    std::string exact = folder + codec::cp1251ToUtf8(name);
    struct stat st {};
    if (lstat(exact.c_str(), &st) == 0) return exact;
    std::vector<Listed> names = namesIn(folder);
    std::sort(names.begin(), names.end(), [](const Listed& a, const Listed& b) { return a.disk < b.disk; });
    for (const Listed& l : names)
        if (l.name == name) return folder + l.disk;
    const Bytes wanted = foldAZ(name);
    for (const Listed& l : names)
        if (foldAZ(l.name) == wanted) return folder + l.disk;
    return std::nullopt;
}

// The path on disk for a path as the program names it, or nothing.
std::optional<std::string> resolve(const Bytes& path) {
    const std::size_t slash = path.rfind('/');
    const Bytes folder = slash == Bytes::npos ? Bytes() : path.substr(0, slash + 1);
    const Bytes name = slash == Bytes::npos ? path : path.substr(slash + 1);
    for (const std::string& f : foldersOf(folder))
        if (auto found = findIn(f, name)) return found;
    return std::nullopt;
}

bool regular(const std::string& diskPath) {
    struct stat st {};
    return stat(diskPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

void useTestFolders(TestFolders folders) {
    folders.program = withSlash(std::move(folders.program));
    folders.user = withSlash(std::move(folders.user));
    places().programName = listedName(folders.program);
    places().disk = std::move(folders);
}

Bytes programFolder() { return places().programName; }

std::string executableFolder() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

std::string userTestsFolder(const char* xdgDataHome, const char* home) {
    std::string data;
    if (xdgDataHome && xdgDataHome[0] == '/') {
        data = xdgDataHome;
    } else if (home && home[0] != 0) {
        data = std::string(home) + "/.local/share";
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] != 0) {
        data = std::string(user->pw_dir) + "/.local/share";
    } else {
        return {};
    }
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    return withSlash(data) + "kvarnet/tests/";
}

std::vector<DirEntry> listFolder(const Bytes& folder) {
    struct Entry {
        DirEntry entry;
        std::u16string key;
        std::string disk;
    };
    std::vector<Entry> out;
    std::unordered_set<Bytes> hidden;  // the names of the folders listed so far, A to Z folded
    for (const std::string& f : foldersOf(folder)) {
        // A name the user's folder holds hides the same name in the program's folder.
        std::vector<Bytes> shown;
        for (Listed& l : namesIn(f)) {
            Bytes folded = foldAZ(l.name);
            if (hidden.contains(folded)) continue;
            shown.push_back(std::move(folded));
            struct stat st {};
            const bool isFolder = stat((f + l.disk).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            std::u16string key = codec::nameOrderKey(l.name);
            out.push_back({{std::move(l.name), isFolder}, std::move(key), f + l.disk});
        }
        hidden.insert(shown.begin(), shown.end());
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.disk < b.disk;
    });
    std::vector<DirEntry> entries;
    entries.reserve(out.size());
    for (Entry& e : out) entries.push_back(std::move(e.entry));
    return entries;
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
