#pragma once
// kvarnet-check: reads test files the way the program loads them and tells
// their authors what the quiz would make of them.

#include <iosfwd>
#include <string>
#include <vector>

#include "codec/test_file_text.h"

namespace kv::check {

// A test asks this many questions; with fewer blocks the last one repeats.
constexpr int kQuestionsPerTest = 24;

enum class Problem {
    // Faults: the test does not work as its author meant.
    NoFile,
    NotRegularFile,
    Unreadable,
    StructureBreak,   // a line too many or too few: the blocks after it are read shifted
    NoEquals,         // a question or answer line without "=": it has no value
    EmptyValue,       // nothing (or only blanks) after the "="
    DuplicateAnswer,  // two answers of a block a reader cannot tell apart
    OtherEncoding,    // text in the other encoding: it shows as garbage
    LeftoverLines,    // lines after the last whole block, never asked
    FewBlocks,        // fewer whole blocks than questions asked
    NameShown,        // the test list shows the name otherwise than the file is named
    // Notes: worth knowing, harmless by themselves.
    MixedLineEnds,
    NulByte,
    NotListed,       // a name the test list skips
    LoadedUnchosen,  // ".ini": loaded before any test is chosen
};

bool isFault(Problem problem);

struct Finding {
    Problem problem;
    int line = 0;      // 1-based, as editors count; 0 for the whole file
    std::string text;  // UTF-8, for people, in the language of the messages
};

// Findings of one kind past the first few: counted, with their first lines.
struct MoreFindings {
    Problem problem;
    int count = 0;
    std::vector<int> lines;
};

struct FileReport {
    std::string path;
    bool read = false;
    codec::TestFileEncoding encoding = codec::TestFileEncoding::Windows1251;
    bool byteOrderMark = false;
    int lines = 0;
    int blocks = 0;
    std::vector<Finding> findings;  // in line order, whole-file ones last
    std::vector<MoreFindings> more;

    int faultCount() const;
};

// Checks a test file's content, cut into lines exactly as the program cuts it.
FileReport checkTestBytes(std::string bytes);
// Reads and checks one file; it is opened the way the program opens a test,
// so a pipe or device named like a test never blocks.
FileReport checkTestFile(const std::string& path);
void printReport(std::ostream& out, const FileReport& report);

// The command line: reports go to `out`, usage errors to `err`; returns the
// exit status (0 no faults, 1 a file has faults, 2 usage error or the report
// could not be written).
int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kv::check
