// One zoom step of the viewer on a full-size spectrum (1,048,576 samples) against one pass over
// its samples (the largest absolute value of the whole data). The step is the real command on
// the main screen of a headless application: the trace and the axis erased, the window widened
// to all the data, the status values updated, the plot buffer rebuilt from every sample and the
// trace and the axis drawn again. Goal: the step takes at most 3 times as long as the pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "BenchSupport.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HostDirectory.h"
#include "shell/Application.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kSamples = 1048576;
// The window that the zoom out widens to the whole data: 131072 .. 917503, a step of 196608
// words on each side.
constexpr std::int32_t kZoomedFirst = 131072;
constexpr std::int32_t kZoomedLast = 917503;

// A spectrum of lines on a noisy base, in 128 full blocks, as a reader leaves it.
void fill(qolmar::Spectrum& s) {
    qolmar::ReadStatus status = qolmar::ReadStatus::Success;
    std::uint32_t noise = 12345;
    for (std::size_t b = 0; b < qolmar::kMaxBlocks; ++b) {
        std::int16_t* samples = s.addBlock(qolmar::kBlockSamples, status, false);
        if (samples == nullptr)
            return;
        for (std::size_t i = 0; i < qolmar::kBlockSamples; ++i) {
            const double k = static_cast<double>(b * qolmar::kBlockSamples + i);
            const double x = std::fmod(k, 65536.0) - 32768.0;
            noise = noise * 1103515245u + 12345u;
            samples[i] = static_cast<std::int16_t>(20000.0 / (1.0 + x * x / 400.0) +
                                                   static_cast<double>((noise >> 16) % 200));
        }
    }
    s.header = qolmar::SpectrumHeader{
        1, 1, static_cast<std::int32_t>(kSamples), 500.0, 10000.0, 0.0, 10000.0 / (kSamples - 1)};
    s.finishLoad(qolmar::ReadStatus::Success);
}

// The viewer's main screen with the spectrum drawn, built once for both benchmarks.
struct Viewer {
    Viewer() : home(qolmar::currentDirectory()) {
        fs::create_directories(dir);
        qolmar::changeDirectory(dir.string());
        // No settings file: the built-in settings, whatever the user has saved.
        setenv("QOLMAR_SETTINGS", (dir / "qolmar.sta").string().c_str(), 1);
        app = std::make_unique<qolmar::Application>(platform, qolmar::StartOptions{});
        app->StartUp();
        fill(app->spectrum());
        app->view().UpdateStatusValues();
        app->view().RedrawView(true);
        qolmar::changeDirectory(home);
    }
    fs::path dir = fs::temp_directory_path() / "qolmar-bench-zoom";
    std::string home;
    qolmar::HeadlessPlatform platform;
    std::unique_ptr<qolmar::Application> app;
};

Viewer& viewer() {
    static Viewer v;
    return v;
}

void BM_ZoomStep(benchmark::State& state) {
    Viewer& v = viewer();
    qolmar::Spectrum& s = v.app->spectrum();
    if (!s.loaded) {
        state.SkipWithError("no spectrum");
        return;
    }
    for (auto _ : state) {
        // Back to the narrower window without drawing: the screen still shows the whole data,
        // which the step erases as it would after a zoom in.
        s.firstShown = kZoomedFirst;
        s.lastShown = kZoomedLast;
        v.app->view().ZoomOut();
        if (s.firstShown != 0 || s.lastShown != static_cast<std::int32_t>(kSamples) - 1)
            state.SkipWithError("the zoom did not reach the whole data");
        benchmark::DoNotOptimize(s.plotCount);
    }
}

void BM_MaxAbsPass(benchmark::State& state) {
    const qolmar::Spectrum& s = viewer().app->spectrum();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.maxAbsOf(true));
}

BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MaxAbsPass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return qolmar::bench::runAndPrintRatio(argc, argv, "BM_ZoomStep", "BM_MaxAbsPass",
                                           "zoom step / pass over the samples (goal <= 3)");
}
