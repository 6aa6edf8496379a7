/*
 * Renders a main scheme and its child schemes as text, and compares two such texts line by line.
 * networkText hands each part of the main scheme, then each child scheme behind a THIMultiElement,
 * to printPart, which lists every element's name and demangled class, lets it describe its
 * settings through a LineWriter that puts each value on an indented line, and then lists the event
 * and data links. lineDiff aligns two texts by a longest common subsequence and prints only the
 * changed lines with three lines of context.
 */
#include "support/network_text.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "codec/text_codec.h"
#include "core/element.h"
#include "elements/multi_element.h"
#include "schemes/main/main_window_scheme.h"

namespace kv::test {
namespace {

// The class name without its namespace: "THILabel".
template <class T>
std::string kindOf(const T& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the unique_ptr frees it with std::free; if
    // demangling fails the raw typeid name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

// A scheme text as readable UTF-8 in quotes. A text of many lines (a
// resource, a script) is shown by its first line and its size.
std::string quoted(std::string_view cp1251) {
    // Escaping works on the UTF-8 bytes, since CR, LF and the quote are ASCII and never occur
    // inside a multi-byte sequence.
    const std::string utf8 = codec::cp1251ToUtf8(cp1251);
    int lines = 1;
    for (char c : cp1251)
        if (c == '\n') ++lines;
    // Summarised only with at least two line feeds and more than 80 bytes; e.g. a 200-byte script
    // with 9 line feeds shows its first line and (10 lines, 200 bytes).
    if (lines > 2 && cp1251.size() > 80) {
        std::string first = codec::cp1251ToUtf8(cp1251.substr(0, cp1251.find_first_of("\r\n")));
        return "\"" + first + "\" ... (" + std::to_string(lines) + " lines, " + std::to_string(cp1251.size()) +
               " bytes)";
    }
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

std::string realText(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

std::string colorText(std::uint32_t c) {
    // With the high bit set only the low byte is shown, e.g. 0x8000000F prints as system colour
    // 15; other values print as eight hex digits.
    if (c & 0x80000000u) return "system colour " + std::to_string(c & 0xFFu);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", c);
    return buffer;
}

class LineWriter : public SettingsWriter {
public:
    explicit LineWriter(std::string& out) : out_(out) {}

    void integer(std::string_view name, std::int64_t value) override { line(name, std::to_string(value)); }
    void real(std::string_view name, double value) override { line(name, realText(value)); }
    void text(std::string_view name, std::string_view value) override { line(name, quoted(value)); }
    void color(std::string_view name, std::uint32_t value) override { line(name, colorText(value)); }
    void data(std::string_view name, const TData& value) override {
        switch (value.kind()) {
        case DataKind::Null: line(name, "NULL"); break;
        case DataKind::Integer: line(name, "Integer " + std::to_string(value.toInteger())); break;
        case DataKind::String: line(name, "String " + quoted(value.toString())); break;
        case DataKind::Real: line(name, "Real " + realText(value.toReal())); break;
        default: line(name, "kind " + std::to_string(static_cast<int>(value.kind()))); break;
        }
    }
    void font(std::string_view name, std::string_view face, int points, int style, std::uint32_t color,
              int charset) override {
        std::string styles;
        static const char* const kStyles[] = {"Bold", "Italic", "Underline", "StrikeOut"};
        // Each set bit of the low four names a style, joined with +; e.g. style 5 gives
        // Bold+Underline, and style 0 gives regular.
        for (int bit = 0; bit < 4; ++bit)
            if (style & (1 << bit)) styles += std::string(styles.empty() ? "" : "+") + kStyles[bit];
        line(name, quoted(face) + " " + std::to_string(points) + ", " + (styles.empty() ? "regular" : styles) + ", " +
                       colorText(color) + ", charset " + std::to_string(charset));
    }

private:
    void line(std::string_view name, const std::string& value) {
        out_ += "    ";
        out_ += name;
        out_ += " = " + value + "\n";
    }

    std::string& out_;
};

// Index 0 prints nothing, any other as two spaces and the index in brackets, e.g. 2 gives "  [2]".
std::string indexText(std::uint16_t index) { return index == 0 ? "" : "  [" + std::to_string(index) + "]"; }

// The elements [first, last) with their settings, then their links.
void printPart(std::string& out, const std::string& title, const std::vector<std::unique_ptr<Element>>& elements,
               std::size_t first, std::size_t last) {
    out += "\n== " + title + "\n\n";
    LineWriter writer(out);
    // All elements with their settings come first; the links are gathered in a second pass into
    // two strings, so each kind of link forms its own block after them.
    for (std::size_t i = first; i < last; ++i) {
        const Element& e = *elements[i];
        out += e.name() + ": " + kindOf(e) + "\n";
        e.describe(writer);
    }
    std::string events;
    std::string data;
    for (std::size_t i = first; i < last; ++i) {
        const Element& e = *elements[i];
        for (const Output* o : e.outputs()) {
            if (o->empty()) continue;
            events += e.name() + "." + o->name() + " -> " + o->link().target->name() + "." + o->targetPoint() +
                      indexText(o->link().index) + "\n";
        }
        for (const DataInput* d : e.dataInputs()) {
            if (!d->linked()) continue;
            data += e.name() + "." + d->name() + " <- " + d->link().source->name() + "." + d->sourcePoint() +
                    indexText(d->link().index) + "\n";
        }
    }
    if (!events.empty()) out += "\n" + events;
    if (!data.empty()) out += "\n" + data;
}

}  // namespace

std::string networkText(const MainWindowScheme& scheme) {
    std::string out =
        "# The network of the main scheme " + kindOf(scheme) +
        " and of its child schemes.\n"
        "# Each part: its elements in creation order (name: kind) with their settings,\n"
        "# then the event links from its elements (\"A.onX -> B.doY\", outputs in firing order),\n"
        "# then the data links of its elements (\"B.Data <- A.Value\"); [n] is a link's index when not 0.\n"
        "# Written by tests/unit/network_test.cpp; KV_UPDATE_GOLDEN=1 writes it anew.\n";
    const auto& elements = scheme.elements();
    const auto& parts = scheme.parts();
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // A part runs from its firstElement up to the next part's, the last one to the end; e.g.
        // parts starting at 0 and 5 over 12 elements cover [0,5) and [5,12).
        const std::size_t last = p + 1 < parts.size() ? parts[p + 1].firstElement : elements.size();
        printPart(out, parts[p].title, elements, parts[p].firstElement, last);
    }
    // Child schemes follow all parts, in the order of their multi elements; multi elements without
    // a child are skipped.
    for (const auto& e : elements) {
        const auto* multi = dynamic_cast<const THIMultiElement*>(e.get());
        if (!multi || !multi->child()) continue;
        const ChildScheme& child = *multi->child();
        printPart(out, "child scheme " + kindOf(child) + " of " + multi->name(), child.elements(), 0,
                  child.elements().size());
    }
    return out;
}

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A trailing line feed adds no empty last line, while two in a row give an empty line between;
    // an empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string lineDiff(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = splitLines(expected);
    const std::vector<std::string> b = splitLines(actual);
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // Longest common subsequence, from the ends.
    std::vector<int> lcs((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> int& { return lcs[i * (m + 1) + j]; };
    // at(i, j) is the length of the longest common subsequence of a[i..] and b[j..]; row n and
    // column m stay 0, so the fill runs from the ends.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));

    struct Op {
        char sign;
        std::size_t lineA, lineB;  // 1-based line numbers at this step
        const std::string* text;
    };
    std::vector<Op> ops;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ops.push_back({' ', i + 1, j + 1, &a[i]});
            ++i, ++j;
        } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
            ops.push_back({'-', i + 1, j + 1, &a[i]});
            ++i;
        } else {
            ops.push_back({'+', i + 1, j + 1, &b[j]});
            ++j;
        }
    }
    constexpr std::size_t kContext = 3;
    std::vector<bool> shown(ops.size(), false);
    // Each changed step marks itself and up to three steps either side as shown; equal texts mark
    // nothing and give an empty diff.
    for (std::size_t k = 0; k < ops.size(); ++k) {
        if (ops[k].sign == ' ') continue;
        const std::size_t from = k >= kContext ? k - kContext : 0;
        for (std::size_t s = from; s < ops.size() && s <= k + kContext; ++s) shown[s] = true;
    }
    std::string out;
    for (std::size_t k = 0; k < ops.size(); ++k) {
        if (!shown[k]) continue;
        // A header with 1-based start lines opens each run of shown steps; e.g. expected x,y
        // against actual x,z gives @@ -1 +1 @@, then x unchanged, -y and +z.
        if (k == 0 || !shown[k - 1])
            out += "@@ -" + std::to_string(ops[k].lineA) + " +" + std::to_string(ops[k].lineB) + " @@\n";
        out += ops[k].sign;
        out += *ops[k].text + "\n";
    }
    return out;
}

}  // namespace kv::test
