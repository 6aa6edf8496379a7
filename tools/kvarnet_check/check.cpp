#include "tools/kvarnet_check/check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string_view>

#include "elements/list_box.h"
#include "platform/text_codec.h"

namespace kv::check {
namespace {

constexpr int kBlockLines = 6;

// A line's text for a message: as the program would show it, shortened.
std::string quote(std::string_view cp1251) {
    constexpr std::size_t kLongest = 60;
    std::string shown = platform::cp1251ToUtf8(cp1251.substr(0, kLongest));
    if (cp1251.size() > kLongest) shown += "...";
    std::string out = "\"";
    for (const char c : shown) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// The UTF-8 characters of `value` that Windows-1251 lacks, each once, and
// whether malformed bytes were met.
std::vector<std::string> charactersWithoutForm(std::string_view value, bool& malformed) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < value.size()) {
        const auto b = static_cast<unsigned char>(value[i]);
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const std::string_view c = value.substr(i, length);
        if (length == 1 || !platform::isValidUtf8(c)) {
            if (length > 1) malformed = true;
            ++i;
            continue;
        }
        if (platform::utf8ToCp1251(c).front() == platform::kEscape && std::find(out.begin(), out.end(), c) == out.end())
            out.emplace_back(c);
        i += length;
    }
    return out;
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool isFault(Problem problem) {
    return problem != Problem::BareLineFeed && problem != Problem::NulByte && problem != Problem::FileName;
}

int FileReport::faultCount() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return isFault(f.problem); }));
}

FileReport checkTestBytes(std::string bytes) {
    FileReport report;
    report.read = true;
    platform::DecodedTestFile decoded = platform::decodeTestFile(bytes);
    report.encoding = decoded.encoding;
    report.byteOrderMark = decoded.byteOrderMark;
    const bool hasNul = decoded.text.find('\0') != std::string::npos;

    ListLines lines;
    lines.load(std::move(decoded.text));
    // A UTF-8 file cut the same way: its line breaks and NULs are the
    // converted text's, line for line, so characters can be traced back.
    ListLines utf8Lines;
    if (report.encoding == platform::TestFileEncoding::Utf8)
        utf8Lines.load(bytes.substr(report.byteOrderMark ? 3 : 0));

    report.lines = lines.count();
    report.blocks = report.lines / kBlockLines;
    const int blockLines = report.blocks * kBlockLines;
    auto add = [&](Problem p, int index, std::string text) { report.findings.push_back({p, index + 1, std::move(text)}); };

    std::vector<std::pair<std::string, int>> answers;  // this block's answer values and their line indexes
    for (int i = 0; i < report.lines; ++i) {
        const std::string line = lines.line(i);
        const int place = i % kBlockLines;
        if (line.find('\n') != std::string::npos)
            add(Problem::BareLineFeed, i,
                "holds a line feed without a carriage return; the program ends lines at carriage returns only "
                "(saved with Unix line ends?)");
        if (i >= blockLines) continue;
        if (place == 0) {
            answers.clear();
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            add(Problem::NoEquals, i,
                std::string(line.empty() ? "empty line" : "no \"=\" in " + quote(line)) + ": the " +
                    (place == 1 ? "question" : "answer") + " has no value, so the program shows the value read before it");
            continue;
        }
        const std::string value = line.substr(eq + 1);
        if (value.find_first_not_of(" \t") == std::string::npos) {
            add(Problem::EmptyValue, i, value.empty() ? "empty value" : "blank value");
            continue;
        }
        if (utf8Lines.count() == report.lines) {
            const std::string utf8Line = utf8Lines.line(i);
            bool malformed = false;
            const auto missing = charactersWithoutForm(std::string_view(utf8Line).substr(utf8Line.find('=') + 1), malformed);
            if (!missing.empty()) {
                std::string list;
                for (const auto& c : missing) list += (list.empty() ? "\"" : ", \"") + c + "\"";
                add(Problem::NoWindows1251Form, i, list + (missing.size() == 1 ? " has" : " have") +
                                                      " no Windows-1251 form; the program shows \"?\"");
            }
            if (malformed) add(Problem::NoWindows1251Form, i, "bytes that are not UTF-8; the program shows \"?\"");
        }
        if (place >= 2) {
            const auto same = std::find_if(answers.begin(), answers.end(), [&](const auto& a) { return a.first == value; });
            if (same != answers.end())
                add(Problem::DuplicateAnswer, i,
                    "the same answer as line " + std::to_string(same->second + 1) + ": " + quote(value));
            else
                answers.emplace_back(value, i);
        }
    }

    const int leftover = report.lines - blockLines;
    if (leftover > 0)
        add(Problem::LeftoverLines, blockLines,
            (leftover == 1 ? "line " + std::to_string(report.lines)
                           : "lines " + std::to_string(blockLines + 1) + "-" + std::to_string(report.lines)) +
                ": " + plural(leftover, "line", "lines") + " after the last whole block; never asked");
    if (report.blocks == 0)
        add(Problem::FewBlocks, -1, "no whole block (a block is six lines): there is no question to ask");
    else if (report.blocks < kQuestionsPerTest)
        add(Problem::FewBlocks, -1,
            "only " + plural(report.blocks, "whole block", "whole blocks") + ": a test asks " +
                std::to_string(kQuestionsPerTest) + " questions, so the last block left is asked again and again");
    if (hasNul)
        add(Problem::NulByte, -1,
            "holds a NUL byte: the program cuts a line at it and ends the test at a line that begins with one "
            "(saved as UTF-16?)");
    return report;
}

FileReport checkTestFile(const std::string& path) {
    FileReport report;
    auto fail = [&](Problem p, std::string text) {
        report.path = path;
        report.findings.push_back({p, 0, std::move(text)});
        return report;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return fail(Problem::NoFile, "no such file");
    if (!std::filesystem::is_regular_file(status))
        return fail(Problem::NotRegularFile, "not a regular file; the program does not load it");

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail(Problem::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) return fail(Problem::Unreadable, std::string("cannot be read: ") + std::strerror(error));

    report = checkTestBytes(std::move(bytes));
    report.path = path;
    // The test list shows files named NAME.ini (A to Z in any case) that do
    // not begin with a dot, and the load then asks for NAME.ini as written.
    const std::string name = std::filesystem::path(path).filename().string();
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (name.starts_with('.'))
        report.findings.push_back({Problem::FileName, 0, "a name that begins with a dot is not listed"});
    else if (!lower.ends_with(".ini"))
        report.findings.push_back({Problem::FileName, 0, "only files named NAME.ini are listed"});
    else if (!name.ends_with(".ini"))
        report.findings.push_back(
            {Problem::FileName, 0, "listed, but the load asks for NAME.ini in lower case and finds no such file"});
    return report;
}

void printReport(std::ostream& out, const FileReport& report) {
    out << "== " << report.path << "\n";
    if (report.read) {
        out << "   read as " << platform::encodingName(report.encoding)
            << (report.byteOrderMark ? " (byte-order mark dropped)" : "") << "; "
            << plural(report.lines, "line", "lines") << ", " << plural(report.blocks, "whole block", "whole blocks")
            << "\n";
    }
    for (const Finding& f : report.findings) {
        out << "   ";
        if (!isFault(f.problem)) out << "note: ";
        if (f.line > 0 && f.problem != Problem::LeftoverLines) out << "line " << f.line << ": ";
        out << f.text << "\n";
    }
    const int faults = report.faultCount();
    out << "   " << (faults == 0 ? std::string("no faults") : plural(faults, "fault", "faults")) << "\n";
}

namespace {

constexpr const char* kUsage =
    "Usage: kvarnet-check FILE...\n"
    "Reads Kvarnet test files as the program does and reports, for each one:\n"
    "the encoding it is read in (Windows-1251, or UTF-8 when it is well-formed\n"
    "UTF-8 or begins with a byte-order mark), its lines and whole blocks of six,\n"
    "and these faults: question or answer lines without \"=\", empty values, the\n"
    "same answer twice in a block, characters Windows-1251 lacks, lines after\n"
    "the last whole block, fewer than 24 blocks, files that cannot be read.\n"
    "Line numbers count from 1. Exit status: 0 no faults, 1 faults, 2 usage error.\n";

}  // namespace

int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            out << kUsage;
            return 0;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            err << "kvarnet-check: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        err << kUsage;
        return 2;
    }
    int faultyFiles = 0;
    int faults = 0;
    for (const std::string& path : files) {
        const FileReport report = checkTestFile(path);
        printReport(out, report);
        out << "\n";
        faults += report.faultCount();
        if (report.faultCount() > 0) ++faultyFiles;
    }
    out << "Checked " << plural(static_cast<int>(files.size()), "file", "files") << ": ";
    if (faultyFiles == 0)
        out << "no faults.\n";
    else
        out << faultyFiles << " with faults (" << plural(faults, "fault", "faults") << ").\n";
    return faultyFiles == 0 ? 0 : 1;
}

}  // namespace kv::check
