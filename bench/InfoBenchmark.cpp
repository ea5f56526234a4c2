// "qolmar-cli info" of a real processed spectrum (a 1r of 131,072 bytes with its acqus and procs)
// against "cat" of the same three files, both as whole processes started and waited for, side by
// side in one run. info starts, reads both parameter files and the data and describes them; cat
// only starts and reads them. Goal: info takes at most 1.5 times as long as cat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace {

namespace fs = std::filesystem;

// The experiment's three files, copied to a folder of the benchmark's own with their layout
// (acqus beside pdata/1/1r and pdata/1/procs); empty when the real data is not there.
const fs::path& dataFile() {
    static const fs::path path = []() -> fs::path {
        const fs::path experiment = fs::path(QOLMAR_REALDATA) / "menthol-1h" / "10";
        const fs::path dir = fs::temp_directory_path() / "qolmar-bench-info";
        std::error_code error;
        fs::create_directories(dir / "pdata" / "1", error);
        for (const char* file : {"acqus", "pdata/1/procs", "pdata/1/1r"}) {
            fs::copy_file(experiment / file, dir / file, fs::copy_options::overwrite_existing,
                          error);
            if (error) {
                std::fprintf(stderr, "bench_info: cannot copy %s: %s\n",
                             (experiment / file).c_str(), error.message().c_str());
                return {};
            }
        }
        return dir / "pdata" / "1" / "1r";
    }();
    return path;
}

void InfoProcess(benchmark::State& state) {
    const std::string file = dataFile().string();
    for (auto _ : state) {
        if (file.empty() || !qolmar::bench::runProcess(QOLMAR_CLI, {"info", file}))
            state.SkipWithError("qolmar-cli info failed");
    }
}

void CatProcess(benchmark::State& state) {
    const fs::path dir = dataFile().parent_path();
    const std::vector<std::string> files{(dir / ".." / ".." / "acqus").string(),
                                         (dir / "procs").string(), (dir / "1r").string()};
    for (auto _ : state) {
        if (dataFile().empty() || !qolmar::bench::runProcess("/bin/cat", files))
            state.SkipWithError("cat failed");
    }
}

BENCHMARK(CatProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(InfoProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return qolmar::bench::runAndPrintRatio(argc, argv, "InfoProcess", "CatProcess",
                                           "info / cat of its three files (goal: at most 1.5)");
}
