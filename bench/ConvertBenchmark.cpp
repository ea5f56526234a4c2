// Converting a full-size processed spectrum (a UXNMR text set whose 1r and 1i hold 1,048,576
// values each) into UXNMR binary records against copying its four files with cp. The conversion
// is the export the viewer runs on the loaded spectrum: parameters through the ParamList, the
// values streamed through 32 KB blocks and rescaled, every output file written beside its
// target and renamed onto it. Two cases: into a new directory (as cp copies into one), and over
// an existing set, which the conversion flushes to disk before the renames so that not even a
// power cut loses the old files (cp -f simply overwrites them). Goal: the conversion into a new
// directory takes at most 3 times as long as the copy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "common/ByteOrder.h"
#include "convert/Converter.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "formats/uxnmr/UxnmrReader.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kValues = 1048576;

void writeValues(const fs::path& path, double scale) {
    std::vector<std::uint8_t> bytes(kValues * 4);
    for (std::size_t i = 0; i < kValues; ++i) {
        const double x = (static_cast<double>(i) - 400000.0) / 30.0;
        const double y = scale / (1.0 + x * x) + static_cast<double>(i % 97) * 100.0;
        qolmar::storeLe32(&bytes[4 * i], static_cast<std::uint32_t>(static_cast<std::int32_t>(y)));
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

const fs::path& workDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "qolmar-bench-convert";
        fs::remove_all(d);
        fs::create_directories(d / "set");
        fs::create_directories(d / "converted");
        fs::create_directories(d / "copied");
        writeValues(d / "set" / "1r", 5.0e7);
        writeValues(d / "set" / "1i", 2.0e7);
        std::ofstream(d / "set" / "acqus") << "##TITLE= bench\r\n##$SW_h= 10000\r\n"
                                              "##$TD= 1048576\r\n##$SFO1= 500.0\r\n";
        std::ofstream(d / "set" / "procs") << "##TITLE= bench\r\n##$SI= 1048576\r\n"
                                              "##$SFO1= 500.0\r\n##$OFFSET= 12.0\r\n";
        return d;
    }();
    return dir;
}

// dir made afresh and empty while the clock is stopped.
void freshDirectory(benchmark::State& state, const fs::path& dir) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    state.ResumeTiming();
}

void convert(benchmark::State& state, bool replacing) {
    qolmar::HeapBudget heap;
    qolmar::Spectrum spectrum(heap);
    spectrum.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3);
    if (qolmar::readUxnmr(spectrum, (workDir() / "set" / "1r").string(),
                          qolmar::FileFormat::UxnmrAscii) != qolmar::ReadStatus::Success) {
        state.SkipWithError("load failed");
        return;
    }
    const fs::path dir = workDir() / (replacing ? "replaced" : "converted");
    fs::create_directories(dir);
    const std::string target = dir.string() + "/";
    for (auto _ : state) {
        if (!replacing)
            freshDirectory(state, dir);
        qolmar::Converter converter(heap, qolmar::registeredFormats());
        const auto result = qolmar::ExportSpectrum(converter, spectrum, target,
                                                   qolmar::FileFormat::UxnmrBinary, true);
        if (result.status != qolmar::ExportStatus::Success)
            state.SkipWithError("conversion failed");
    }
}

void BM_ConvertToUxnmrBinary(benchmark::State& state) {
    convert(state, false);
}

void BM_ConvertOverAnExistingSet(benchmark::State& state) {
    convert(state, true);
}

void BM_CopyFiles(benchmark::State& state) {
    const fs::path d = workDir();
    const std::string command = "cp -f '" + (d / "set").string() + "'/1r '" + (d / "set").string() +
                                "'/1i '" + (d / "set").string() + "'/acqus '" +
                                (d / "set").string() + "'/procs '" + (d / "copied").string() + "'/";
    for (auto _ : state) {
        freshDirectory(state, d / "copied");
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
    }
}

BENCHMARK(BM_ConvertToUxnmrBinary)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_ConvertOverAnExistingSet)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_CopyFiles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return qolmar::bench::runAndPrintRatios(
        argc, argv,
        {{"BM_ConvertToUxnmrBinary", "BM_CopyFiles",
          "conversion into a new directory / cp time (goal <= 3)"},
         {"BM_ConvertOverAnExistingSet", "BM_CopyFiles",
          "conversion over an existing set, flushed to disk / cp time"}});
}
