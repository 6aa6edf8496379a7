/*
 * Holds the lines of a loaded test and serves them as an array. ListLines::load records each
 * line's start in chunks, sets one presence bit per line and builds a Fenwick tree of set bits per
 * 64-bit word; removeAt clears a bit and lowers the tree, and line and item map an index through
 * slotOf to the line's place in the text. THIListBox loads a file on doLoad, removes a line on
 * doDelete, and answers the line count or the lines.
 */
#include "elements/list_box.h"

#include <bit>
#include <cstdint>

#include "codec/test_file_text.h"
#include "core/read_rule.h"

namespace kv {

namespace {

constexpr std::size_t kWordBits = 64;

// The position of the set bit of `word` that has `rank` set bits below it.
int selectBit(std::uint64_t word, int rank) {
    // Halves the width 32, 16, ... 1, keeping the low half when the bit lies there, else skipping
    // it; word 0b10110 with rank 2 gives 4. rank must be below the word's popcount.
    int position = 0;
    for (int width = 32; width != 0; width >>= 1) {
        const std::uint64_t low = word & ((std::uint64_t{1} << width) - 1);
        const int below = std::popcount(low);
        if (rank >= below) {
            rank -= below;
            word >>= width;
            position += width;
        } else {
            word = low;
        }
    }
    return position;
}

}  // namespace

bool ListLines::load(std::string text) {
    clear();
    if (text.size() > kMaxTextBytes) return false;
    text_ = std::move(text);
    std::size_t lines = 0;
    bool tooMany = false;
    codec::cutTestLines(text_, [&](std::string_view, std::size_t begin, codec::LineEnd) {
        // count_ is 32-bit, so a text with more lines fails as a whole and leaves the list empty.
        if (lines == static_cast<std::size_t>(INT32_MAX)) {
            tooMany = true;
            return;
        }
        // A chunk is added at every multiple of 65536 lines and left uninitialised; only entries
        // that get filled are read.
        if ((lines & (kChunkLines - 1)) == 0) starts_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(kChunkLines));
        // begin fits in 32 bits because the text is no longer than kMaxTextBytes.
        starts_.back()[lines & (kChunkLines - 1)] = static_cast<std::uint32_t>(begin);
        ++lines;
    });
    if (tooMany) {
        clear();
        return false;
    }

    const std::size_t words = (lines + kWordBits - 1) / kWordBits;
    present_.assign(words, ~std::uint64_t{0});
    if (lines % kWordBits != 0) present_.back() = (std::uint64_t{1} << (lines % kWordBits)) - 1;
    // Each node adds itself to the next node that covers it: O(n).
    tree_.assign(words + 1, 0);
    for (std::size_t w = 1; w <= words; ++w) {
        tree_[w] += std::popcount(present_[w - 1]);
        // The parent is w plus its lowest set bit, which ~w + 1 isolates: w = 6 adds into 8.
        const std::size_t parent = w + (w & (~w + 1));
        if (parent <= words) tree_[parent] += tree_[w];
    }
    // The largest power of two not above words, the first step of the descent in slotOf: 5 words
    // start at 4.
    topBit_ = words == 0 ? 0 : std::bit_floor(words);
    count_ = static_cast<std::int32_t>(lines);
    return true;
}

void ListLines::clear() {
    // Fresh empty objects replace the old ones, so their memory goes too.
    text_ = std::string();
    starts_ = std::vector<Chunk>();
    present_ = std::vector<std::uint64_t>();
    tree_ = std::vector<std::int32_t>();
    count_ = 0;
    topBit_ = 0;
}

std::size_t ListLines::slotOf(std::int32_t index) const {
    // The word whose prefix of lines still there reaches index + 1, then the
    // line within it.
    std::size_t word = 0;
    // Example: word counts 64, 3, 64 and index 66 give rest 67; tree_[2] = 67 is not below 67,
    // tree_[1] = 64 is, so word 1 with rest 3 and the third set bit there. The index must lie in
    // 0..count_-1, which line itself does not check.
    std::int32_t rest = index + 1;
    for (std::size_t bit = topBit_; bit != 0; bit >>= 1) {
        const std::size_t next = word + bit;
        // A step can reach past the last word; the size check stops it.
        if (next < tree_.size() && tree_[next] < rest) {
            word = next;
            rest -= tree_[next];
        }
    }
    return word * kWordBits + static_cast<std::size_t>(selectBit(present_[word], rest - 1));
}

bool ListLines::removeAt(std::int32_t index) {
    if (index < 0 || index >= count_) return false;
    const std::size_t slot = slotOf(index);
    present_[slot / kWordBits] &= ~(std::uint64_t{1} << (slot % kWordBits));
    // Every node covering word slot/64 + 1 loses one; the text itself is left as it is.
    for (std::size_t w = slot / kWordBits + 1; w < tree_.size(); w += w & (~w + 1)) --tree_[w];
    --count_;
    return true;
}

std::string ListLines::line(std::int32_t index) const {
    const std::size_t begin = startOf(slotOf(index));
    // The line runs from its start to findLineStop; removed lines stay in text_ and are skipped by
    // slotOf.
    return text_.substr(begin, codec::detail::findLineStop(text_.data(), begin, text_.size()) - begin);
}

bool ListLines::item(const TData& index, TData& out) const {
    std::int32_t i = 0;
    switch (index.kind()) {
    case DataKind::Integer: i = index.intValue(); break;
    case DataKind::Real: i = roundHalfEven(index.realValue()); break;
    case DataKind::String: {
        const std::string& text = index.strValue();
        i = textToInteger(text);
        // "abc" gives 0 without a leading '0' and reads nothing; "0" reads the first line.
        if (text.empty() || (i == 0 && text.front() != '0')) return false;
        break;
    }
    default: return false;
    }
    if (i < 0 || i >= count_) return false;
    out = TData::string(line(i));
    return true;
}

THIListBox::THIListBox(std::string name, platform::Services& services, platform::Window& parent,
                       const platform::ControlSettings& controlSettings, Settings settings)
    : THIWin(std::move(name), services, controlSettings), s_(std::move(settings)) {
    attach(parent.createHiddenList(controlSettings));
}

void THIListBox::handleInput(int point, TData& value, std::uint16_t) {
    if (point == 0) {
        const std::string path = readString(FileName, s_.fileName, value);
        // Only a regular file is opened: a folder, a pipe or a device named
        // like a test counts as missing, so loading it can never block.
        if (path.empty() || !services_.isRegularFile(path)) return;
        // The old lines go before the file is read, so that two large tests
        // never stand in memory together.
        lines_.clear();
        std::optional<std::string> content = services_.readFile(path);
        // When the file cannot be read or load refuses the text, the list stays empty from the
        // clear above.
        if (content) lines_.load(codec::decodeTestFile(std::move(*content)).text);
    } else if (point == 1) {
        // removeAt refuses a negative index or one past the end.
        lines_.removeAt(value.toInteger());
    }
}

void THIListBox::answer(int point, TData& result, std::uint16_t) {
    // Point 0 is LineCount; any other point answers with the lines.
    if (point == 0)
        result = TData::integer(lines_.count());
    else
        result = TData::array(&lines_);
}

void THIListBox::describe(SettingsWriter& out) const {
    THIWin::describe(out);
    out.text("FileName", s_.fileName);
    // The bool is written as 0 or 1.
    out.integer("Sort", s_.sorted);
}

}  // namespace kv
