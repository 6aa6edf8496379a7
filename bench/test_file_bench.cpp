// Reading a large UTF-8 test: the check that it is UTF-8 and its conversion
// to Windows-1251, beside a bare copy of its bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "codec/test_file_text.h"

namespace {

constexpr std::size_t kTenMegabytes = 10u << 20;

// Blocks of Russian text in UTF-8 (two bytes a letter), CR LF ends, up to 10 MB.
const std::string& utf8Test() {
    static const std::string text = [] {
        std::string out;
        out.reserve(kTenMegabytes + 1024);
        for (int i = 0; out.size() < kTenMegabytes; ++i) {
            const std::string n = std::to_string(i);
            out += "[" + n + "]\r\nQ=Какое давление газа допускается в сети " + n +
                   "?\r\nA=Не более 0,3 МПа\r\nB=Не более 0,6 МПа\r\nC=Не более 1,2 МПа\r\nD=Любое\r\n";
        }
        out.resize(kTenMegabytes);
        // Cut at a line end, so that the bytes stay well-formed UTF-8.
        out.resize(out.rfind('\n') + 1);
        return out;
    }();
    return text;
}

void BM_DecodeUtf8TestFile(benchmark::State& state) {
    const std::string& bytes = utf8Test();
    for (auto _ : state) {
        kv::codec::DecodedTestFile decoded = kv::codec::decodeTestFile(bytes);
        if (decoded.encoding != kv::codec::TestFileEncoding::Utf8) state.SkipWithError("not read as UTF-8");
        benchmark::DoNotOptimize(decoded.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.counters["MB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK(BM_DecodeUtf8TestFile)->Unit(benchmark::kMillisecond);

// The floor: the copy of the bytes that the decoding takes.
void BM_CopyUtf8TestFile(benchmark::State& state) {
    const std::string& bytes = utf8Test();
    for (auto _ : state) {
        std::string copy = bytes;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyUtf8TestFile)->Unit(benchmark::kMillisecond);

}  // namespace
