// Loading a full-size processed spectrum (1,048,576 samples of a UXNMR text set) against
// merely reading the data file's bytes into memory. Goal: the load takes at most twice as long.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "common/ByteOrder.h"
#include "formats/uxnmr/UxnmrReader.h"
#include "platform/HostFile.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kSamples = 1048576;

// A 1r set with a few lines whose largest value needs the reduction to widen once.
const fs::path& sampleSet() {
    // The set is written once, on the first call, and both benchmarks share it. They call this
    // before their timed loops, so the writing is not measured.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "qolmar-bench-load";
        fs::create_directories(d);
        std::vector<std::uint8_t> bytes(kSamples * 4);
        for (std::size_t i = 0; i < kSamples; ++i) {
            const double x = (static_cast<double>(i) - 400000.0) / 30.0;
            // One peak at sample 400000 with a half width of 30 samples, on a sawtooth from 0 to
            // 9600. Sample 400000 gives 50000000 + 69 * 100 = 50006900; at 400030 x is 1 and the
            // peak has halved, giving 25000200. Everything fits a signed 32-bit value.
            const double y = 5.0e7 / (1.0 + x * x) + static_cast<double>(i % 97) * 100.0;
            qolmar::storeLe32(&bytes[4 * i],
                              static_cast<std::uint32_t>(static_cast<std::int32_t>(y)));
        }
        std::ofstream(d / "1r", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // TD here and SI in procs repeat kSamples as text, so a change of the size has to be made
        // in all three places.
        std::ofstream(d / "acqus") << "##TITLE= bench\r\n##$SW_h= 10000\r\n##$TD= 1048576\r\n"
                                      "##$SFO1= 500.0\r\n";
        std::ofstream(d / "procs") << "##TITLE= bench\r\n##$SI= 1048576\r\n##$OFFSET= 12.0\r\n";
        return d;
    }();
    return dir;
}

void BM_LoadUxnmr(benchmark::State& state) {
    const std::string path = (sampleSet() / "1r").string();
    qolmar::HeapBudget heap;
    // One spectrum serves all iterations, so each load after the first goes into an object that is
    // already filled.
    qolmar::Spectrum spectrum(heap);
    spectrum.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3);
    for (auto _ : state) {
        const auto status = qolmar::readUxnmr(spectrum, path, qolmar::FileFormat::UxnmrAscii);
        if (status != qolmar::ReadStatus::Success)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(spectrum.maxAbs);
    }
}

void BM_ReadBytes(benchmark::State& state) {
    const std::string path = (sampleSet() / "1r").string();
    // Allocated before the loop, so the baseline counts only opening the file and reading its
    // 4194304 bytes. A short read counts as a failure.
    std::vector<std::uint8_t> buffer(kSamples * 4);
    for (auto _ : state) {
        qolmar::HostFile file;
        if (!file.open(path) ||
            file.read(buffer.data(), buffer.size()) != static_cast<std::int64_t>(buffer.size())) {
            state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}

// Both benchmarks use the same unit and repetitions, so the ratio compares the medians of five
// runs.
BENCHMARK(BM_LoadUxnmr)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The goal is only part of the printed label: a ratio above 2 does not change the exit code.
    return qolmar::bench::runAndPrintRatio(argc, argv, "BM_LoadUxnmr", "BM_ReadBytes",
                                           "load time / read time (goal <= 2)");
}
