// "qolmar-cli plot" of a 131,072-point processed spectrum to SVG against "qolmar-cli info" of the
// same file, both as whole processes started and waited for, side by side in one run. info loads
// the spectrum and describes it; plot loads it too, reads its parameters for the nucleus, reduces
// the curve to its columns and draws and writes the figure. Goal: plot takes at most 3 times as
// long as info.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "common/ByteOrder.h"
#include "spectrum/SpectrumHeader.h"

namespace {

namespace fs = std::filesystem;
constexpr std::int32_t kPoints = 131072;
constexpr std::size_t kCalmDataOffset = 512;  // bytes of the header block

// A CALM file: 1H lines on a 400 MHz axis from 11 to -1 ppm, with some noise.
const fs::path& spectrumFile() {
    static const fs::path path = [] {
        const fs::path dir = fs::temp_directory_path() / "qolmar-bench-plot";
        fs::create_directories(dir);
        qolmar::SpectrumHeader h;
        h.size = kPoints;
        h.specFreq = 400.0;
        h.widthHz = 12.0 * 400.0;
        h.hzPerPoint = h.widthHz / (kPoints - 1);
        h.offsetHz = -400.0;
        std::vector<std::uint8_t> bytes(kCalmDataOffset + 2 * static_cast<std::size_t>(kPoints));
        const auto header = h.bytes();
        std::copy(header.begin(), header.end(), bytes.begin());
        for (std::int32_t i = 0; i < kPoints; ++i) {
            const double ppm = 11.0 - 12.0 * i / (kPoints - 1);
            double v = (i * 7919) % 101 - 50;
            for (const double at : {7.26, 4.12, 2.05, 1.26}) {
                const double d = (ppm - at) / 0.004;
                v += 30000.0 / (1.0 + d * d);
            }
            qolmar::storeLe16(&bytes[kCalmDataOffset + 2 * static_cast<std::size_t>(i)],
                              static_cast<std::uint16_t>(
                                  static_cast<std::int16_t>(std::lround(std::min(v, 32767.0)))));
        }
        const fs::path file = dir / "spectrum.clm";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }();
    return path;
}

// Runs qolmar-cli with the arguments, its output to /dev/null; false unless it ends with 0.
bool runCli(const std::vector<std::string>& arguments) {
    return qolmar::bench::runProcess(QOLMAR_CLI, arguments);
}

void InfoProcess(benchmark::State& state) {
    const std::string file = spectrumFile().string();
    for (auto _ : state) {
        if (!runCli({"info", file}))
            state.SkipWithError("qolmar-cli info failed");
    }
}
BENCHMARK(InfoProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void PlotSvgProcess(benchmark::State& state) {
    const std::string file = spectrumFile().string();
    const std::string out = (spectrumFile().parent_path() / "figure.svg").string();
    for (auto _ : state) {
        if (!runCli({"plot", file, "-o", out}))
            state.SkipWithError("qolmar-cli plot failed");
    }
    state.counters["svgBytes"] = static_cast<double>(fs::file_size(out));
}
BENCHMARK(PlotSvgProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return qolmar::bench::runAndPrintRatio(argc, argv, "PlotSvgProcess", "InfoProcess",
                                           "plot to SVG / info (goal: at most 3)");
}
