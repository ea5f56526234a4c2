// Rescanning a directory of 512 recognised spectrum files against merely listing it and reading
// the first 128 bytes of each file (what detection must at least do). Goal: at most 5 times.
// The list holds 512 entries, ".." and 511 of the files, so the rescan stops one file short.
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
constexpr int kFiles = 512;

class NoDrives : public qolmar::DriveHost {
  public:
    int floppyCount() const override { return 0; }
    bool rootEnterable(char) const override { return false; }
};

// 512 CALM files of 1000 samples each (about 2.5 KB).
const fs::path& spectraDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "qolmar-bench-rescan";
        fs::remove_all(d);
        fs::create_directories(d);
        qolmar::SpectrumHeader h{1, 1, 1000, 400.0, 999.0, 0.0, 1.0};
        const auto head = h.bytes();
        std::vector<char> file(512 + 2000, 0);
        std::copy(head.begin(), head.end(), file.begin());
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream(d / ("spectrum" + std::to_string(i) + ".clm"), std::ios::binary)
                .write(file.data(), static_cast<std::streamsize>(file.size()));
        }
        return d;
    }();
    return dir;
}

void BM_Rescan(benchmark::State& state) {
    NoDrives drives;
    qolmar::DirectoryList list(drives);
    list.Create(spectraDir().string(), "*.*", nullptr, nullptr, qolmar::SortOrder::Name);
    for (auto _ : state) {
        list.Rescan();
        if (list.entryCount() != static_cast<int>(qolmar::DirectoryList::kCapacity))
            state.SkipWithError("not every spectrum was recognised");
    }
}

void BM_ListAndRead128(benchmark::State& state) {
    const std::string dir = spectraDir().string() + "/";
    char head[128];
    for (auto _ : state) {
        qolmar::DirectorySearch search;
        qolmar::SearchRecord record;
        int files = 0;
        for (auto s = search.findFirst(dir + "*.*", qolmar::kAttrDirectory | qolmar::kAttrArchive,
                                       record);
             s == qolmar::SearchStatus::Ok; s = search.findNext(record)) {
            if ((record.attribute & qolmar::kAttrDirectory) != 0)
                continue;
            qolmar::HostFile f;
            if (f.open(dir + record.name) && f.read(head, sizeof head) == sizeof head)
                ++files;
        }
        if (files != kFiles)
            state.SkipWithError("files missing");
        benchmark::DoNotOptimize(head);
    }
}

BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ListAndRead128)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return qolmar::bench::runAndPrintRatio(argc, argv, "BM_Rescan", "BM_ListAndRead128",
                                           "rescan time / list-and-read time (goal <= 5)");
}
