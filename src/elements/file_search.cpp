/*
 * Walks a folder and, unless NoSubFolders is set, its subfolders. It fires onFound with the name
 * or full path of each file or folder, as Report selects, whose name matches a wildcard mask
 * regardless of ASCII case. The walk stops once the dispatcher turns off.
 */
#include "elements/file_search.h"

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

// Only ASCII A-Z is lowered, so other letters still compare by case.
std::string foldAZ(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// '*' matches any run, including an empty one, '?' matches one character, '#' matches one digit,
// and anything else matches itself. For example, "img##.*" matches "img07.png" but not
// "img7a.png".
bool matchesFilePattern(const std::string& name, const std::string& pattern) {
    // Greedy matching that backtracks to the last "*" only: linear in
    // practice, never exponential.
    std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    auto single = [](char pc, char nc) { return pc == '?' || (pc == '#' ? nc >= '0' && nc <= '9' : pc == nc); };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && single(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            // On a mismatch after a star, the star takes one more name character and matching
            // resumes just after the star.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

THIFileSearch::THIFileSearch(std::string name, platform::Services& services, Settings settings)
    : Element(std::move(name)), services_(services), settings_(std::move(settings)) {}

void THIFileSearch::handle(int, TData& value, std::uint16_t) {
    std::string folder = readString(Folder, settings_.folder, value);
    // The mask is folded once here and each name is folded in search, so matching ignores ASCII
    // case.
    const std::string mask = foldAZ(readString(Mask, settings_.mask, value));
    if (folder.empty()) return;
    // A trailing '/' is added so that entry names can be appended directly.
    if (folder.back() != '/') folder += '/';
    search(folder, mask);
}

void THIFileSearch::search(const std::string& folder, const std::string& mask) {
    for (const platform::DirEntry& entry : services_.listFolder(folder)) {
        // Checked before each entry, so once the dispatcher is off every level of the recursion
        // returns at its next entry.
        if (!dispatcher().on()) return;
        // Skips empty names and names starting with a dot, which also keeps "." and ".." out of
        // the recursion.
        if (entry.name.empty() || entry.name[0] == '.') continue;
        const bool match = matchesFilePattern(foldAZ(entry.name), mask);
        const std::string reported = settings_.fullPath ? folder + entry.name : entry.name;
        if (entry.isFolder) {
            // A folder is reported before its contents, and it is searched whether or not its own
            // name matches.
            if (settings_.report != Report::Files && match) fire(onFound, TData::string(reported));
            if (!settings_.noSubFolders) search(folder + entry.name + "/", mask);
        } else if (settings_.report != Report::Folders && match) {
            // Files are reported unless Report is Folders.
            fire(onFound, TData::string(reported));
        }
    }
}

void THIFileSearch::describe(SettingsWriter& out) const {
    out.text("Mask", settings_.mask);
    out.text("Folder", settings_.folder);
    // The flags are written as integers.
    out.integer("NoSubFolders", settings_.noSubFolders);
    out.integer("FullPath", settings_.fullPath);
    out.integer("Report", static_cast<int>(settings_.report));
}

}  // namespace kv
