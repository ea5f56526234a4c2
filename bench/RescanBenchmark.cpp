// Rescanning a directory against merely listing it and reading the first 128 bytes of each file
// (what detection must at least do), in two directories:
//   - 512 CALM files, each recognised from its own first bytes;
//   - 5,000 WIN-NMR pairs whose companions are spelled in lower case ("spectrum1.1r" beside
//     "spectrum1.aqs"), so that every pair costs a look-up of "spectrum1.AQS" that only the
//     case-insensitive rule answers.
// Goal for both: at most 5 times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "browser/DirectoryList.h"
#include "common/ByteOrder.h"
#include "platform/DirectorySearch.h"
#include "platform/HostFile.h"
#include "spectrum/SpectrumHeader.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCalmFiles = 512;
constexpr int kWinnmrPairs = 5000;

class NoDrives : public qolmar::DriveHost {
  public:
    int floppyCount() const override { return 0; }
    bool rootEnterable(char) const override { return false; }
};

void writeFile(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path freshDirectory(const std::string& name) {
    fs::path d = fs::temp_directory_path() / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// 512 CALM files of 1000 samples each (about 2.5 KB).
const fs::path& calmDir() {
    static const fs::path dir = [] {
        fs::path d = freshDirectory("qolmar-bench-rescan");
        qolmar::SpectrumHeader h{1, 1, 1000, 400.0, 999.0, 0.0, 1.0};
        const auto head = h.bytes();
        std::vector<char> file(512 + 2000, 0);
        std::copy(head.begin(), head.end(), file.begin());
        for (int i = 0; i < kCalmFiles; ++i)
            writeFile(d / ("spectrum" + std::to_string(i) + ".clm"), file);
        return d;
    }();
    return dir;
}

// 5,000 pairs of a 2 KB data file and a 512-byte binary parameter file in lower case.
const fs::path& winnmrDir() {
    static const fs::path dir = [] {
        fs::path d = freshDirectory("qolmar-bench-rescan-winnmr");
        const std::vector<char> data(2048, 0), params(512, 0);
        for (int i = 0; i < kWinnmrPairs; ++i) {
            const std::string stem = "spectrum" + std::to_string(i);
            writeFile(d / (stem + ".1r"), data);
            writeFile(d / (stem + ".aqs"), params);
        }
        return d;
    }();
    return dir;
}

void rescan(benchmark::State& state, const fs::path& dir, int spectra) {
    NoDrives drives;
    qolmar::HeapBudget heap;
    qolmar::DirectoryList list(drives, heap);
    list.Create(dir.string(), "*.*", nullptr, nullptr, qolmar::SortOrder::Name);
    for (auto _ : state) {
        list.Rescan();
        // "..", then every spectrum.
        if (list.entryCount() != spectra + 1)
            state.SkipWithError("not every spectrum was listed");
    }
}

void listAndRead128(benchmark::State& state, const fs::path& where, int files) {
    const std::string dir = where.string() + "/";
    char head[128];
    for (auto _ : state) {
        qolmar::DirectorySearch search;
        qolmar::SearchRecord record;
        int read = 0;
        for (auto s = search.findFirst(dir + "*.*", qolmar::kAttrDirectory | qolmar::kAttrArchive,
                                       record);
             s == qolmar::SearchStatus::Ok; s = search.findNext(record)) {
            if ((record.attribute & qolmar::kAttrDirectory) != 0)
                continue;
            qolmar::HostFile f;
            if (f.open(dir + record.name) && f.read(head, sizeof head) == sizeof head)
                ++read;
        }
        if (read != files)
            state.SkipWithError("files missing");
        benchmark::DoNotOptimize(head);
    }
}

void BM_Rescan(benchmark::State& state) {
    rescan(state, calmDir(), kCalmFiles);
}
void BM_ListAndRead128(benchmark::State& state) {
    listAndRead128(state, calmDir(), kCalmFiles);
}
void BM_RescanLowerCasePairs(benchmark::State& state) {
    rescan(state, winnmrDir(), kWinnmrPairs);
}
void BM_ListAndRead128Pairs(benchmark::State& state) {
    listAndRead128(state, winnmrDir(), 2 * kWinnmrPairs);
}

void measured(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_Rescan)->Apply(measured);
BENCHMARK(BM_ListAndRead128)->Apply(measured);
BENCHMARK(BM_RescanLowerCasePairs)->Apply(measured);
BENCHMARK(BM_ListAndRead128Pairs)->Apply(measured);

}  // namespace

int main(int argc, char** argv) {
    return qolmar::bench::runAndPrintRatios(
        argc, argv,
        {{"BM_Rescan", "BM_ListAndRead128",
          "512 CALM files: rescan time / list-and-read time (goal <= 5)"},
         {"BM_RescanLowerCasePairs", "BM_ListAndRead128Pairs",
          "5,000 WIN-NMR pairs, lower-case companions: rescan time / list-and-read time (goal <= "
          "5)"}});
}
