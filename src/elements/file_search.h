#pragma once

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// Lists the entries of a folder that match a file-name pattern: "*" any run
// of characters, "?" any one character, "#" one decimal digit, every other
// character itself; the whole name must match, A to Z folded on both sides.
// Names beginning with a dot are skipped.
class THIFileSearch : public Element {
public:
    struct Settings {
        std::string mask;
        std::string folder;
        int noSubFolders = 0;
        int fullPath = 0;
        int report = 0;  // 0 files, 1 folders, 2 both
    };
    THIFileSearch(std::string name, platform::Services& services, Settings settings);

    InputRef doSearch() { return input(0, "doSearch"); }
    Output onFound{this, "onFound"};
    DataInput Folder{this, "Folder"};
    DataInput Mask{this, "Mask"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    void search(const std::string& folder, const std::string& mask);

    platform::Services& services_;
    Settings settings_;
};

bool matchesFilePattern(const std::string& name, const std::string& pattern);
std::string foldAZ(std::string text);

}  // namespace kv
