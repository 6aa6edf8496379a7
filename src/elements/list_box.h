#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codec/test_file_text.h"
#include "elements/win.h"

namespace kv {

// The lines of a list box, handed out as an array. Lines stay in the text
// they were cut from, each known by where it begins (4 bytes a line); one
// bit a line tells whether it is still there, and a Fenwick tree over the
// number still there in each word of 64 bits turns an index into a line in
// O(log n). So a test of 100 million empty lines takes its text and about
// 4.2 bytes a line, and taking a block out of a long test moves nothing.
class ListLines : public TArray {
public:
    // The longest text it holds: a line's start is kept in 32 bits.
    static constexpr std::size_t kMaxTextBytes = 0xFFFFFFFFu;

    // Replaces every line by the lines of `text` (cutTestLines). A text
    // longer than kMaxTextBytes cannot be held: then the list is left empty
    // and the answer is false.
    bool load(std::string text);
    // Removes every line and gives their memory back.
    void clear();
    // Removes the line at `index`; false when there is none.
    bool removeAt(std::int32_t index);
    std::int32_t count() const { return count_; }
    std::string line(std::int32_t index) const;

    // TArray: the index is an Integer as is, a Real rounded half to even, a
    // String by its leading digits when it is not empty and gives a non-zero
    // number or starts with "0"; anything else reads nothing.
    bool item(const TData& index, TData& out) const override;
    std::int32_t itemCount() const override { return count_; }

private:
    // Line starts are kept in chunks of a fixed size, filled in one pass
    // over the text: nothing is copied or counted twice, and no more than
    // one chunk stands empty.
    static constexpr std::size_t kChunkBits = 16;
    static constexpr std::size_t kChunkLines = std::size_t{1} << kChunkBits;
    using Chunk = std::unique_ptr<std::uint32_t[]>;

    std::size_t slotOf(std::int32_t index) const;  // the index-th line still there
    std::size_t startOf(std::size_t slot) const { return starts_[slot >> kChunkBits][slot & (kChunkLines - 1)]; }

    std::string text_;
    std::vector<Chunk> starts_;           // where each line begins in text_
    std::vector<std::uint64_t> present_;  // bit k of word w: line 64 w + k is still there
    std::vector<std::int32_t> tree_;      // Fenwick tree, 1-based, over the set bits of each word
    std::int32_t count_ = 0;
    std::size_t topBit_ = 0;
};

// A hidden list of lines (the loaded test). The window layer only gives it
// an invisible control; the lines live here.
class THIListBox : public THIWin {
public:
    struct Settings {
        std::string fileName;
        bool sorted = false;  // the scheme's lists keep the order added
    };
    THIListBox(std::string name, platform::Services& services, platform::Window& parent,
               const platform::ControlSettings& controlSettings, Settings settings);

    // Loads a file whole: when the name is no regular file nothing changes;
    // otherwise the old lines go first, and then the file's lines take their
    // place (none when it cannot be read, which a file larger than
    // platform::kMaxFileBytes cannot). A UTF-8 file is converted to
    // Windows-1251 first (decodeTestFile).
    InputRef doLoad() { return input(0, "doLoad"); }
    // Removes the line with the event's index; a negative index or one past
    // the end removes nothing.
    InputRef doDelete() { return input(1, "doDelete"); }
    DataInput FileName{this, "FileName"};
    DataOutputRef LineCount() { return dataOutput(0, "LineCount"); }
    DataOutputRef Lines() { return dataOutput(1, "Lines"); }

    const ListLines& lines() const { return lines_; }

protected:
    void handleInput(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;
    void answer(int point, TData& result, std::uint16_t index) override;

private:
    Settings s_;
    ListLines lines_;
};

}  // namespace kv
