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
    // What is reported, by its stored code.
    enum class Report : std::uint8_t { Files = 0, Folders = 1, FilesAndFolders = 2 };

    struct Settings {
        std::string mask;
        std::string folder;
        bool noSubFolders = false;  // true: stays in Folder
        bool fullPath = false;      // true: a found entry is the folder path followed by its name
        Report report = Report::Files;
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
