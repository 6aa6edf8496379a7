#include "check/check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "check/messages.h"
#include "codec/text_codec.h"
#include "platform/services.h"

namespace kv::check {

using codec::LineEnd;

namespace {

constexpr int kBlockLines = 6;
constexpr int kShownPerKind = 3;  // findings of one kind shown in full
constexpr std::size_t kMoreLinesListed = 5;

std::string str(long long n) { return std::to_string(n); }

// ---- Lines ------------------------------------------------------------------

// How one line ended in the text.
struct LineCut {
    LineEnd end = LineEnd::None;
    bool nulCut = false;  // a NUL cut the line; the rest of it is not read
};

// The text cut into lines by the program's own cutting (cutTestLines), with
// the index of each line and whether a NUL cut it. Returns the number of
// lines and whether the text ended at a line that begins with a NUL while
// bytes were left.
template <class Visit>
std::pair<int, bool> forEachLine(std::string_view text, Visit&& visit) {
    int index = 0;
    std::size_t next = 0;  // where the line after the last one begins
    codec::cutTestLines(text, [&](std::string_view line, std::size_t begin, LineEnd end) {
        LineCut cut;
        cut.end = end;
        std::size_t i = begin + line.size();
        cut.nulCut = i < text.size() && text[i] == '\0';
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        next = i + (end == LineEnd::CrLf ? 2 : end == LineEnd::None ? 0 : 1);
        visit(index++, line, cut);
    });
    return {index, next < text.size()};
}

// ---- Text -------------------------------------------------------------------

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; }

// A character Windows-1251 lacks is carried as the byte 0x98 followed by its
// UTF-8 bytes; the length of that UTF-8 sequence from its first byte.
std::size_t sequenceLength(unsigned char b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

// The length of a well-formed UTF-8 sequence of two or more bytes at `i`, or 0.
std::size_t utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0xC2 || b > 0xF4) return 0;
    const std::size_t length = sequenceLength(b);
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F))
        return 0;
    return length;
}

// What a line's bytes look like read as UTF-8.
struct Utf8Look {
    int sequences = 0;     // well-formed sequences of two or more bytes
    bool broken = false;   // a byte above 0x7F outside any such sequence
};

Utf8Look lookAsUtf8(std::string_view s) {
    Utf8Look look;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b == 0x98 && i + 1 < s.size()) {
            if (const std::size_t carried = utf8SequenceAt(s, i + 1)) {
                i += 1 + carried;  // a character Windows-1251 lacks, carried as it was written
                continue;
            }
        }
        if (const std::size_t length = utf8SequenceAt(s, i)) {
            ++look.sequences;
            i += length;
        } else {
            look.broken = true;
            ++i;
        }
    }
    return look;
}

// UTF-8 read as Latin-1 and saved as UTF-8 again ("Ð¡ÐºÐ¾"): its characters
// beyond ASCII all lie below U+0100, and as bytes they are UTF-8.
bool latinTwice(std::string_view line) {
    if (line.find(codec::kEscape) == std::string_view::npos) return false;
    std::string bytes;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t c = codec::nextCharacter(line, i);
        if (c > 0xFF) return false;
        bytes += static_cast<char>(c);
    }
    return lookAsUtf8(bytes).sequences >= 2;
}

// A line's text for a message: as the program would show it, shortened.
std::string shown(std::string_view cp1251) {
    constexpr std::size_t kLongest = 60;  // characters
    const bool cut = cp1251.size() > 8 * kLongest;
    std::string utf8 = codec::cp1251ToUtf8(cp1251.substr(0, 8 * kLongest));
    std::size_t characters = 0, end = 0;
    while (end < utf8.size() && characters < kLongest) {
        end += sequenceLength(static_cast<unsigned char>(utf8[end]));
        ++characters;
    }
    std::string out = "\"";
    for (std::size_t i = 0; i < std::min(end, utf8.size()); ++i) {
        const char c = utf8[i];
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    if (cut || end < utf8.size()) out += "...";
    return out + "\"";
}

// Letter case folded (Latin, Cyrillic), blanks trimmed and runs of blanks
// made one space: two answers equal in this form look the same to a reader.
std::string readerForm(std::string_view cp1251) {
    static const std::array<unsigned char, 256> kFold = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
        for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 32);
        for (int c = 0xC0; c <= 0xDF; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 32);
        const std::pair<int, int> pairs[] = {{0xA8, 0xB8}, {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                                             {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC},
                                             {0xA5, 0xB4}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
        for (const auto& [upper, lower] : pairs) t[static_cast<std::size_t>(upper)] = static_cast<unsigned char>(lower);
        return t;
    }();
    std::string out;
    bool space = false;
    for (std::size_t i = 0; i < cp1251.size();) {
        const auto b = static_cast<unsigned char>(cp1251[i]);
        if (b == 0x98 && i + 1 < cp1251.size()) {
            if (const std::size_t carried = utf8SequenceAt(cp1251, i + 1)) {
                if (space && !out.empty()) out += ' ';
                space = false;
                out.append(cp1251.substr(i, 1 + carried));
                i += 1 + carried;
                continue;
            }
        }
        ++i;
        if (isBlank(b)) {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += static_cast<char>(kFold[b]);
    }
    return out;
}

// ---- The shape of lines -----------------------------------------------------

// What a line looks like: empty, a head "[...]", an entry "key=value", or
// other text. The high bit marks a line taken for the head of a block.
enum Shape : std::uint8_t { Blank, Bracket, Entry, Text };
constexpr std::uint8_t kHead = 0x80;

Shape shapeOf(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(static_cast<unsigned char>(line[i]))) ++i;
    if (i == line.size()) return Blank;
    const std::size_t eq = line.find('=');
    if (line[i] == '[') {
        const std::size_t close = line.find(']', i);
        if (close != std::string_view::npos && close < eq) return Bracket;
    }
    return eq == std::string_view::npos ? Text : Entry;
}

// ---- Findings -----------------------------------------------------------------

class Findings {
public:
    explicit Findings(FileReport& report) : report_(report) {}

    // `text` makes the message; it is only called for the first few of a kind.
    template <class Text>
    void add(Problem problem, int line, Text&& text) {
        auto& group = groups_[static_cast<std::size_t>(problem)];
        if (group.count++ < kShownPerKind) {
            report_.findings.push_back({problem, line, text()});
            return;
        }
        group.more.problem = problem;
        ++group.more.count;
        if (group.more.lines.size() < kMoreLinesListed) group.more.lines.push_back(line);
    }

    void finish() {
        std::stable_sort(report_.findings.begin(), report_.findings.end(), [](const Finding& a, const Finding& b) {
            const auto key = [](int line) { return line == 0 ? INT32_MAX : line; };
            return key(a.line) < key(b.line);
        });
        for (auto& group : groups_)
            if (group.more.count > 0) report_.more.push_back(std::move(group.more));
    }

private:
    struct Group {
        int count = 0;
        MoreFindings more;
    };
    FileReport& report_;
    std::array<Group, static_cast<std::size_t>(Problem::LoadedUnchosen) + 1> groups_{};
};

const char* lineEndName(LineEnd end) {
    switch (end) {
    case LineEnd::CrLf: return "CR LF";
    case LineEnd::Cr: return "CR";
    case LineEnd::Lf: return "LF";
    case LineEnd::None: break;
    }
    return "";
}

std::string roleHasNoValue(int place) {
    return place == 1   ? tr("the question has no value, so the program shows the text read before it")
           : place == 2 ? tr("the right answer has no value, so the program takes the text read before it")
                        : tr("this answer has no value, so the program shows the text read before it");
}

// How the blocks after a break are read, `shift` lines away from their place.
std::string shiftConsequence(int shift, std::optional<int> untilLine) {
    if (shift == 0) return tr("the blocks after it are read in their places again");
    const bool late = shift <= 3;
    const int by = late ? shift : kBlockLines - shift;
    std::string how;
    if (by == 1)
        how = late ? tr("one line late (a head is taken for the question, the question for the right answer)")
                   : tr("one line early (a question is taken for a head, the right answer for the question)");
    else
        how = fill(late ? trn("{1} line late", "{1} lines late", static_cast<unsigned long>(by))
                        : trn("{1} line early", "{1} lines early", static_cast<unsigned long>(by)),
                   {str(by)});
    if (untilLine) return fill(tr("every block up to line {1} is read {2}"), {str(*untilLine), how});
    return fill(tr("every block after it is read {1}"), {how});
}

// Head lines are taken to have the shape most lines outside the blocks'
// entries have; a bracketed head always counts, a head of another shape only
// where it keeps the place of the blocks or the next such line follows it a
// whole block later. Marks the heads in `shapes`; false when the file shows
// no heads to go by.
bool markHeads(std::vector<std::uint8_t>& shapes) {
    const int n = static_cast<int>(shapes.size());
    std::array<int, 4> counts{};
    for (const std::uint8_t s : shapes) ++counts[s];
    const int expected = std::max(1, n / kBlockLines);
    Shape head;
    if (counts[Bracket] * 2 >= expected)
        head = Bracket;
    else if (counts[Text] >= counts[Blank] && counts[Text] * 2 >= expected)
        head = Text;
    else if (counts[Blank] * 2 >= expected)
        head = Blank;
    else
        return false;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (shapes[static_cast<std::size_t>(i)] != head) continue;
        bool confirmed = head == Bracket || last < 0 || (i - last) % kBlockLines == 0;
        if (!confirmed) {
            int next = i + 1;
            while (next < n && shapes[static_cast<std::size_t>(next)] != head) ++next;
            confirmed = next < n ? next - i == kBlockLines : n - i == kBlockLines;
        }
        if (confirmed) {
            shapes[static_cast<std::size_t>(i)] |= kHead;
            last = i;
        }
    }
    return last >= 0;
}

// Where a head lands off the place of the blocks, the lines before it broke
// the structure: the first such place is named with what it shifts. Returns
// the empty lines named as causes.
std::vector<int> findBreaks(const std::vector<std::uint8_t>& shapes, Findings& findings) {
    std::vector<int> causes;
    std::vector<int> heads;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i] & kHead) heads.push_back(static_cast<int>(i));
    int shift = 0;  // how far the blocks lie from the program's places
    for (std::size_t k = 0; k < heads.size(); ++k) {
        const int h = heads[k];
        const int newShift = h % kBlockLines;
        if (newShift == shift) continue;
        const int start = k == 0 ? 0 : heads[k - 1];
        // The shift lasts up to the next head where it changes again: its
        // index is the number of the line before it.
        std::optional<int> until;
        for (std::size_t j = k + 1; j < heads.size(); ++j)
            if (heads[j] % kBlockLines != newShift) {
                until = heads[j];
                break;
            }
        // An empty line is named as the cause where the lines are too many
        // (any line before the first head is one too many).
        const int length = h - start;
        int blank = -1;
        for (int i = k == 0 ? 0 : start + 1; i < h && (k == 0 || length > kBlockLines); ++i)
            if ((shapes[static_cast<std::size_t>(i)] & ~kHead) == Blank) {
                blank = i;
                break;
            }
        const std::string consequence = shiftConsequence(newShift, until);
        if (blank >= 0) {
            causes.push_back(blank);
            findings.add(Problem::StructureBreak, blank + 1,
                         [&] { return fill(tr("line {1} is empty: {2}"), {str(blank + 1), consequence}); });
        } else {
            findings.add(Problem::StructureBreak, length > kBlockLines ? start + kBlockLines + 1 : h + 1, [&] {
                return fill(length > kBlockLines
                                ? tr("the block of lines {1} to {2} has {3} lines, not 6, so line {4} is read as the "
                                     "next block's head: {5}")
                                : tr("the block of lines {1} to {2} has {3} lines, not 6, so line {4}, the next "
                                     "head, is read as one of its lines: {5}"),
                            {str(start + 1), str(h), str(length), str(length > kBlockLines ? start + kBlockLines + 1 : h + 1),
                             consequence});
            });
        }
        shift = newShift;
    }
    std::sort(causes.begin(), causes.end());
    return causes;
}

// What the program shows for a file without a whole block: block 0 anyway,
// each missing line or line without "=" repeating the text read before it.
std::string fewLinesShown(const std::vector<std::string>& firstLines) {
    const std::string before = tr("(the text shown before)");
    std::string value = before;
    std::array<std::string, 5> slots;
    for (std::size_t i = 1; i <= 5; ++i) {
        if (i < firstLines.size()) {
            const std::size_t eq = firstLines[i].find('=');
            if (eq != std::string::npos) value = shown(std::string_view(firstLines[i]).substr(eq + 1));
        }
        slots[i - 1] = value;
    }
    if (firstLines.empty())
        return tr("an empty file: choosing it leaves the question and the answers shown before on the screen");
    return fill(trn("only {1} line, no whole block; the program still shows it as one question: {2}, with the answers "
                    "{3}, {4}, {5}, {6}, the first of them right",
                    "only {1} lines, no whole block; the program still shows them as one question: {2}, with the "
                    "answers {3}, {4}, {5}, {6}, the first of them right",
                    firstLines.size()),
                {str(static_cast<long long>(firstLines.size())), slots[0], slots[1], slots[2], slots[3], slots[4]});
}

}  // namespace

bool isFault(Problem problem) { return problem < Problem::MixedLineEnds; }

int FileReport::faultCount() const {
    int count = static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                               [](const Finding& f) { return isFault(f.problem); }));
    for (const MoreFindings& m : more)
        if (isFault(m.problem)) count += m.count;
    return count;
}

FileReport checkTestBytes(std::string bytes) {
    FileReport report;
    report.read = true;
    Findings findings(report);

    codec::DecodedTestFile decoded = codec::decodeTestFile(std::move(bytes));
    report.encoding = decoded.encoding;
    report.byteOrderMark = decoded.byteOrderMark;
    const std::string_view text = decoded.text;
    const bool readAsUtf8 = report.encoding == codec::TestFileEncoding::Utf8;

    // First pass: the shape and line end of every line, and how the lines
    // look as UTF-8.
    std::vector<std::uint8_t> shapes;  // one byte a line, made once at its size
    shapes.reserve(static_cast<std::size_t>(forEachLine(text, [](int, std::string_view, const LineCut&) {}).first));
    std::array<int, 4> endCounts{};
    std::array<int, 4> firstEnd{};
    int utf8Lines = 0, brokenLines = 0, firstUtf8Line = -1;
    std::vector<std::string> firstLines;  // for a file without a whole block
    const auto [lineCount, endedByNul] = forEachLine(text, [&](int i, std::string_view line, const LineCut& cut) {
        shapes.push_back(shapeOf(line));
        const auto e = static_cast<std::size_t>(cut.end);
        if (endCounts[e]++ == 0) firstEnd[e] = i;
        if (!readAsUtf8) {
            const Utf8Look look = lookAsUtf8(line);
            if (look.broken)
                ++brokenLines;
            else if (look.sequences > 0 && utf8Lines++ == 0)
                firstUtf8Line = i;
        }
        if (i < kBlockLines) firstLines.emplace_back(line);
    });
    report.lines = lineCount;
    report.blocks = report.lines / kBlockLines;
    // A file mostly UTF-8 that some lines keep from being read so.
    const bool utf8Spoiled = !readAsUtf8 && brokenLines > 0 && utf8Lines > brokenLines;

    const bool structured = markHeads(shapes);
    const std::vector<int> causes = structured ? findBreaks(shapes, findings) : std::vector<int>();

    // Second pass: each line at the place its author meant (counted from its
    // block's head), as the program reads it.
    std::string example;  // a UTF-8 line as it shows when spoiled
    if (utf8Spoiled)
        forEachLine(text, [&](int i, std::string_view line, const LineCut&) {
            if (i == firstUtf8Line) example = shown(line);
        });
    int head = -1;
    struct Answer {
        std::string form;  // as a reader sees it
        std::string_view value;
        int line;
    };
    std::array<Answer, 4> answers;  // this block's answers so far
    std::size_t answerCount = 0;
    forEachLine(text, [&](int i, std::string_view line, const LineCut& cut) {
        if (shapes[static_cast<std::size_t>(i)] & kHead) head = i;
        const int place = (head < 0 ? i : i - head) % kBlockLines;
        const int number = i + 1;

        if (cut.nulCut)
            findings.add(Problem::NulByte, number, [] {
                return std::string(tr("a NUL byte cuts the line there; the rest of it is not read (saved as UTF-16?)"));
            });
        const Utf8Look look = lookAsUtf8(line);
        if (utf8Spoiled) {
            if (look.broken)
                findings.add(Problem::OtherEncoding, number, [&] {
                    return fill(tr("is not UTF-8 (Windows-1251 text pasted?), so the whole file is read as "
                                   "Windows-1251 and its UTF-8 text shows as {1}"),
                                {example});
                });
        } else if (look.sequences >= 2 || latinTwice(line)) {
            findings.add(Problem::OtherEncoding, number, [&] {
                return fill(readAsUtf8 ? tr("holds text converted to UTF-8 twice: it shows as {1}")
                                       : tr("holds UTF-8 text in a file read as Windows-1251: it shows as {1}"),
                            {shown(line)});
            });
        } else if (line.find("\x98\xEF\xBF\xBD") != std::string_view::npos) {
            findings.add(Problem::OtherEncoding, number, [&] {
                return fill(tr("holds {1} where letters were lost (Windows-1251 text opened as UTF-8 and saved?)"),
                            {"\"\xEF\xBF\xBD\""});
            });
        }

        if (place == 0) {
            answerCount = 0;
            return;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (std::binary_search(causes.begin(), causes.end(), i)) return;
            findings.add(Problem::NoEquals, number, [&] {
                return (line.empty() ? std::string(tr("empty line")) : fill(tr("no \"=\" in {1}"), {shown(line)})) +
                       ": " + roleHasNoValue(place);
            });
            return;
        }
        const std::string_view value = line.substr(eq + 1);
        std::string form = readerForm(value);
        if (form.empty()) {
            findings.add(Problem::EmptyValue, number, [&] {
                return std::string(value.empty() ? tr("empty value: nothing is shown")
                                                 : tr("blank value: nothing is shown"));
            });
            return;
        }
        if (place < 2) return;
        for (std::size_t k = 0; k < answerCount; ++k) {
            const Answer& other = answers[k];
            if (other.form != form) continue;
            findings.add(Problem::DuplicateAnswer, number, [&] {
                return other.value == value
                           ? fill(tr("the same answer as line {1}: {2}"), {str(other.line), shown(value)})
                           : fill(tr("an answer a reader cannot tell from line {1}: {2} and {3} differ only in "
                                     "letter case or spaces"),
                                  {str(other.line), shown(other.value), shown(value)});
            });
            return;
        }
        if (answerCount < answers.size()) answers[answerCount++] = {std::move(form), value, number};
    });

    const int blockLines = report.blocks * kBlockLines;
    const int leftover = report.lines - blockLines;
    if (report.blocks > 0 && leftover > 0)
        findings.add(Problem::LeftoverLines, blockLines + 1, [&] {
            const std::string where = leftover == 1 ? fill(tr("line {1}"), {str(report.lines)})
                                                    : fill(tr("lines {1} to {2}"), {str(blockLines + 1), str(report.lines)});
            return fill(trn("{1}: {2} line after the last whole block is never asked",
                            "{1}: {2} lines after the last whole block are never asked",
                            static_cast<unsigned long>(leftover)),
                        {where, str(leftover)});
        });
    if (report.blocks == 0)
        findings.add(Problem::FewBlocks, 0, [&] { return fewLinesShown(firstLines); });
    else if (report.blocks < kQuestionsPerTest)
        findings.add(Problem::FewBlocks, 0, [&] {
            return fill(trn("only {1} whole block: a test asks {2} questions, so the last block left is asked again "
                            "and again",
                            "only {1} whole blocks: a test asks {2} questions, so the last block left is asked again "
                            "and again",
                            static_cast<unsigned long>(report.blocks)),
                        {str(report.blocks), str(kQuestionsPerTest)});
        });

    // Line ends: the program reads every kind; a mix is named by its rarest kind.
    int kinds = 0;
    LineEnd rarest = LineEnd::None;
    for (const LineEnd e : {LineEnd::CrLf, LineEnd::Cr, LineEnd::Lf}) {
        const int c = endCounts[static_cast<std::size_t>(e)];
        if (c == 0) continue;
        ++kinds;
        if (rarest == LineEnd::None || c < endCounts[static_cast<std::size_t>(rarest)]) rarest = e;
    }
    if (kinds > 1) {
        std::string mix;
        for (const LineEnd e : {LineEnd::CrLf, LineEnd::Cr, LineEnd::Lf}) {
            const int c = endCounts[static_cast<std::size_t>(e)];
            if (c > 0) mix += (mix.empty() ? "" : ", ") + str(c) + " " + lineEndName(e);
        }
        const int first = firstEnd[static_cast<std::size_t>(rarest)] + 1;
        findings.add(Problem::MixedLineEnds, first, [&] {
            return fill(tr("mixed line ends ({1}); the first {2} ends this line; the program reads each kind"),
                        {mix, lineEndName(rarest)});
        });
    }
    if (endedByNul)
        findings.add(Problem::NulByte, report.lines + 1, [] {
            return std::string(
                tr("begins with a NUL byte: the program reads nothing from here on (saved as UTF-16?)"));
        });
    findings.finish();
    return report;
}

namespace {

// The file's bytes, opened as the program opens a test: without waiting on
// a pipe, and only when the opened file is a regular one.
enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };

ReadResult readRegularFile(const std::string& path, std::string& bytes, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT || error == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::NotRegular;
    }
    if (static_cast<std::size_t>(st.st_size) > platform::kMaxFileBytes) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

std::string foldAZ(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

FileReport checkTestFile(const std::string& path) {
    FileReport report;
    std::string bytes;
    int error = 0;
    switch (readRegularFile(path, bytes, error)) {
    case ReadResult::Missing: report.findings.push_back({Problem::NoFile, 0, tr("no such file")}); break;
    case ReadResult::NotRegular:
        report.findings.push_back(
            {Problem::NotRegularFile, 0, tr("not a regular file; the program does not load it")});
        break;
    case ReadResult::TooLarge:
        report.findings.push_back(
            {Problem::Unreadable, 0,
             fill(tr("larger than {1} MiB: the program does not read it, and choosing it loads an empty test"),
                  {str(static_cast<long long>(platform::kMaxFileBytes >> 20))})});
        break;
    case ReadResult::Failed:
        report.findings.push_back(
            {Problem::Unreadable, 0, fill(tr("cannot be read: {1}"), {std::strerror(error)})});
        break;
    case ReadResult::Ok: report = checkTestBytes(std::move(bytes)); break;
    }
    report.path = path;
    if (!report.read) return report;

    // The test list shows the files named NAME.ini (A to Z in any case) that
    // do not begin with a dot, as NAME; choosing one loads NAME.ini whatever
    // the case of its letters.
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string folded = foldAZ(name);
    auto note = [&](Problem problem, std::string text) { report.findings.push_back({problem, 0, std::move(text)}); };
    if (folded == ".ini") {
        note(Problem::LoadedUnchosen,
             tr("a file named \".ini\" is never listed, but the program loads it before any test is chosen: at "
                "start-up and after every test its first question is on the screen"));
    } else if (name.starts_with('.')) {
        note(Problem::NotListed, tr("a name that begins with a dot is not listed"));
    } else if (!folded.ends_with(".ini")) {
        note(Problem::NotListed, tr("only files named NAME.ini are listed"));
    } else {
        const std::string stem = name.substr(0, name.size() - 4);
        // A name that is no UTF-8 is listed as its bytes read as Windows-1251.
        if (!codec::isValidUtf8(stem))
            note(Problem::NameShown, fill(tr("the test list shows this test as \"{1}\": its name is not UTF-8"),
                                          {codec::cp1251ToUtf8(stem)}));
    }
    return report;
}

void printReport(std::ostream& out, const FileReport& report) {
    out << "== " << report.path << "\n";
    if (report.read) {
        out << "   "
            << fill(tr("read as {1}; {2}, {3}"),
                    {codec::encodingName(report.encoding),
                     fill(trn("{1} line", "{1} lines", static_cast<unsigned long>(report.lines)), {str(report.lines)}),
                     fill(trn("{1} whole block", "{1} whole blocks", static_cast<unsigned long>(report.blocks)),
                          {str(report.blocks)})});
        if (report.byteOrderMark) out << " " << tr("(byte-order mark dropped)");
        out << "\n";
    }
    for (std::size_t k = 0; k < report.findings.size(); ++k) {
        const Finding& f = report.findings[k];
        out << "   ";
        if (!isFault(f.problem)) out << tr("note: ");
        const bool namesItsLine = f.problem == Problem::StructureBreak || f.problem == Problem::LeftoverLines;
        if (f.line > 0 && !namesItsLine) out << fill(tr("line {1}: "), {str(f.line)});
        out << f.text << "\n";
        // The rest of its kind follows the last one shown.
        const auto later = std::find_if(report.findings.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                        report.findings.end(), [&](const Finding& g) { return g.problem == f.problem; });
        const auto more = std::find_if(report.more.begin(), report.more.end(),
                                       [&](const MoreFindings& m) { return m.problem == f.problem; });
        if (later != report.findings.end() || more == report.more.end()) continue;
        std::string lines;
        for (const int l : more->lines) lines += (lines.empty() ? "" : ", ") + str(l);
        if (more->count > static_cast<int>(more->lines.size())) lines += ", ...";
        out << "   "
            << fill(trn("... and {1} more of the same kind, on line {2}", "... and {1} more of the same kind, on lines {2}",
                        static_cast<unsigned long>(more->count)),
                    {str(more->count), lines})
            << "\n";
    }
    const int faults = report.faultCount();
    out << "   "
        << (faults == 0 ? std::string(tr("no faults"))
                        : fill(trn("{1} fault", "{1} faults", static_cast<unsigned long>(faults)), {str(faults)}))
        << "\n";
}

namespace {

const char* usage() {
    return tr(
        "Usage: kvarnet-check FILE...\n"
        "Reads Kvarnet test files as the program reads them and tells, for each one,\n"
        "what the quiz makes of it: the encoding it is read in (UTF-8 when its bytes\n"
        "are valid UTF-8, else Windows-1251), its lines and whole blocks of six, and\n"
        "its faults: a blank line or a line too many or too few that shifts the\n"
        "blocks after it, question or answer lines without \"=\" or with an empty\n"
        "value, answers of one block a reader cannot tell apart, text in the other\n"
        "encoding, lines after the last whole block, fewer than 24 blocks, a name the\n"
        "test list shows otherwise, files that cannot be read. Notes tell harmless\n"
        "things: mixed line ends, NUL bytes, names the list skips.\n"
        "\n"
        "Where tests go: the program lists the NAME.ini files in its own folder (beside\n"
        "the program) and in your own folder ~/.local/share/kvarnet/tests/\n"
        "($XDG_DATA_HOME/kvarnet/tests/ when XDG_DATA_HOME is set); a test of the same\n"
        "name there wins. The program never creates that folder; make it with\n"
        "  mkdir -p ~/.local/share/kvarnet/tests\n"
        "\n"
        "Line numbers count from 1. Exit status: 0 no faults, 1 faults, 2 usage error\n"
        "or the report could not be written.\n");
}

// Reports a failed write of the report; true when the output is still good.
bool written(std::ostream& out, std::ostream& err) {
    if (out.flush()) return true;
    const int error = errno;
    err << fill(tr("kvarnet-check: cannot write the report: {1}"), {std::strerror(error != 0 ? error : EIO)}) << "\n";
    return false;
}

}  // namespace

int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            out << usage();
            return written(out, err) ? 0 : 2;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            err << fill(tr("kvarnet-check: unknown option {1}"), {arg}) << "\n" << usage();
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        err << usage();
        return 2;
    }
    int faultyFiles = 0;
    int faults = 0;
    for (const std::string& path : files) {
        const FileReport report = checkTestFile(path);
        printReport(out, report);
        out << "\n";
        if (!written(out, err)) return 2;
        faults += report.faultCount();
        if (report.faultCount() > 0) ++faultyFiles;
    }
    const auto fileCount = static_cast<unsigned long>(files.size());
    if (faultyFiles == 0)
        out << fill(trn("Checked {1} file: no faults.", "Checked {1} files: no faults.", fileCount), {str(files.size())});
    else
        out << fill(trn("Checked {1} file: {2} with faults ({3}).", "Checked {1} files: {2} with faults ({3}).",
                        fileCount),
                    {str(files.size()), str(faultyFiles),
                     fill(trn("{1} fault", "{1} faults", static_cast<unsigned long>(faults)), {str(faults)})});
    out << "\n";
    if (!written(out, err)) return 2;
    return faultyFiles == 0 ? 0 : 1;
}

}  // namespace kv::check
