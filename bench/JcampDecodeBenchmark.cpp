// Reading a JCAMP-DX file in the process, apart from the start of qolmar-cli: decoding it into
// its values (readJcampFile) and the whole load into a spectrum (readJcamp), against merely
// reading its bytes. The file is named by QOLMAR_BENCH_JCAMP; bench/jcamp-read passes the
// 131072-point DIFDUP file it writes with convert-to-jcamp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "formats/jcamp/JcampFile.h"
#include "formats/jcamp/JcampReader.h"
#include "platform/HostFile.h"

namespace {

std::string benchFile() {
    const char* path = std::getenv("QOLMAR_BENCH_JCAMP");
    return path != nullptr ? path : "";
}

void BM_DecodeJcamp(benchmark::State& state) {
    const std::string path = benchFile();
    qolmar::HeapBudget heap;
    for (auto _ : state) {
        qolmar::JcampContent content(heap);
        if (qolmar::readJcampFile(path, content))
            state.SkipWithError("the file cannot be decoded (is QOLMAR_BENCH_JCAMP set?)");
        benchmark::DoNotOptimize(content.real.size());
    }
}

void BM_LoadJcamp(benchmark::State& state) {
    const std::string path = benchFile();
    qolmar::HeapBudget heap;
    qolmar::Spectrum spectrum(heap);
    spectrum.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3);
    for (auto _ : state) {
        if (qolmar::readJcamp(spectrum, path, nullptr) != qolmar::ReadStatus::Success)
            state.SkipWithError("the file cannot be loaded (is QOLMAR_BENCH_JCAMP set?)");
        benchmark::DoNotOptimize(spectrum.maxAbs);
    }
}

void BM_ReadJcampBytes(benchmark::State& state) {
    const std::string path = benchFile();
    std::vector<char> buffer(32768);
    for (auto _ : state) {
        qolmar::HostFile file;
        if (!file.open(path))
            state.SkipWithError("the file cannot be opened");
        while (file.read(buffer.data(), buffer.size()) > 0) {
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}

BENCHMARK(BM_DecodeJcamp)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadJcamp)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadJcampBytes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return qolmar::bench::runAndPrintRatios(
        argc, argv,
        {{"BM_DecodeJcamp", "BM_ReadJcampBytes", "decode time / read time"},
         {"BM_LoadJcamp", "BM_ReadJcampBytes", "load time / read time"}});
}
