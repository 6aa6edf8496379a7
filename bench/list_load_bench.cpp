// The memory and time a test of 100 million empty lines takes when it is
// loaded: a 100 MB file of CR bytes read from disk into the hidden list,
// the way a choice in the test list loads it.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/dispatcher.h"
#include "elements/list_box.h"
#include "platform/fake/fake_services.h"
#include "platform/linux/posix_files.h"

namespace kv {
namespace {

constexpr std::size_t kFileBytes = 100'000'000;

// A folder of its own with the file in it, removed at the end.
struct CrFile {
    CrFile() {
        char name[] = "/tmp/kv_bench_crXXXXXX";
        if (!mkdtemp(name)) return;
        folder = name;
        path = folder + "/cr.ini";
        std::ofstream out(path, std::ios::binary);
        const std::string chunk(1 << 20, '\r');
        for (std::size_t left = kFileBytes; left > 0;) {
            const std::size_t n = std::min(left, chunk.size());
            out.write(chunk.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
        if (!out) path.clear();
    }
    ~CrFile() {
        if (!path.empty()) std::remove(path.c_str());
        if (!folder.empty()) rmdir(folder.c_str());
    }
    std::string folder, path;
};

const CrFile& crFile() {
    static const CrFile file;
    return file;
}

// The test double with the real disk behind its file access.
class DiskServices : public platform::fake::FakeServices {
public:
    bool isRegularFile(const platform::Bytes& path) override { return platform::os::isRegularFile(path); }
    std::optional<platform::Bytes> readFile(const platform::Bytes& path) override { return platform::os::readFile(path); }
};

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Makes the peak resident size the present one.
bool resetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

void BM_LoadHundredMillionEmptyLines(benchmark::State& state) {
    const CrFile& file = crFile();
    if (file.path.empty()) {
        state.SkipWithError("the 100 MB file could not be written");
        return;
    }
    DiskServices services;
    Dispatcher dispatcher;
    std::unique_ptr<platform::Window> window = services.createMainWindow({});
    dispatcher.start();
    double growthKb = 0;
    std::int32_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<THIListBox>("TestLines", services, *window, platform::ControlSettings{},
                                                 THIListBox::Settings{});
        list->join(dispatcher);
        Output load;
        load.connect(list->doLoad());
        TData name = TData::string(file.path);
        if (!resetPeak()) {
            state.SkipWithError("the peak resident size cannot be reset (/proc/self/clear_refs)");
            break;
        }
        const long before = statusKb("VmRSS");
        state.ResumeTiming();

        dispatcher.fire(load, name);

        state.PauseTiming();
        growthKb = static_cast<double>(statusKb("VmHWM") - before);
        lines = list->lines().count();
        list.reset();
        state.ResumeTiming();
    }
    if (lines != static_cast<std::int32_t>(kFileBytes)) state.SkipWithError("the file did not load as 100 million lines");
    state.counters["peak_MB"] = growthKb / 1024;
    // Beyond the text itself, which is held whole.
    state.counters["bytes_per_line"] = (growthKb * 1024 - static_cast<double>(kFileBytes)) / static_cast<double>(kFileBytes);
}
BENCHMARK(BM_LoadHundredMillionEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor of that load: the file's bytes read into memory, and no more.
void BM_ReadHundredMegabyteFile(benchmark::State& state) {
    const CrFile& file = crFile();
    if (file.path.empty()) {
        state.SkipWithError("the 100 MB file could not be written");
        return;
    }
    for (auto _ : state) {
        std::optional<platform::Bytes> bytes = platform::os::readFile(file.path);
        if (!bytes || bytes->size() != kFileBytes) state.SkipWithError("the 100 MB file could not be read");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadHundredMegabyteFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kv
