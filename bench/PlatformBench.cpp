// Costs of the drawing primitives the screen uses most: window fills, captions, screen images for
// background saving, and long clipped lines. Goal: saving and restoring the background of the
// largest window (the Help window with its title, 401 x 233) costs at most six times copying the
// same bytes there and back with one flat memcpy each. The images are copied row by row (233
// rows of 401 bytes out of 640-byte screen rows) and masked to palette indices, which lands
// around three; a pixel-by-pixel copy costs more than ten.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "platform/Graphics.h"

namespace qolmar {
namespace {

struct Screen {
    Screen() { g.initGraph(); }
    Framebuffer fb;
    Graphics g{fb};
};

void BM_BarFullScreenChecker(benchmark::State& state) {
    Screen s;
    s.g.setFillPattern({170, 85, 170, 85, 170, 85, 170, 85}, 15);
    for (auto _ : state) {
        s.g.bar(0, 0, 639, 349);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BarFullScreenChecker);

void BM_StrokedCaption(benchmark::State& state) {
    Screen s;
    s.g.setTextStyle(kSmallFont, kHorizontalDir, 4);
    s.g.setTextJustify(kCenterText, kCenterText);
    for (auto _ : state) {
        s.g.outTextXY(320, 175, "System Configuration");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StrokedCaption);

void BM_SaveAndRestoreHelpWindow(benchmark::State& state) {
    Screen s;
    std::vector<std::uint8_t> block(Graphics::imageSize(150, 38, 550, 270));
    for (auto _ : state) {
        s.g.getImage(150, 38, 550, 270, block);
        s.g.putImage(150, 38, block);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SaveAndRestoreHelpWindow)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CopyHelpWindowBytes(benchmark::State& state) {
    std::vector<std::uint8_t> screenBytes(401 * 233), saved(screenBytes.size());
    for (auto _ : state) {
        std::memcpy(saved.data(), screenBytes.data(), saved.size());
        std::memcpy(screenBytes.data(), saved.data(), saved.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyHelpWindowBytes)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FarLineClipped(benchmark::State& state) {
    Screen s;
    s.g.setWriteMode(WriteMode::Xor);
    for (auto _ : state) {
        s.g.line(-100000000, -50000000, 100000000, 60000000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FarLineClipped);

}  // namespace
}  // namespace qolmar

int main(int argc, char** argv) {
    return qolmar::bench::runAndPrintRatio(argc, argv, "BM_SaveAndRestoreHelpWindow",
                                           "BM_CopyHelpWindowBytes",
                                           "window save and restore / memcpy (goal <= 6)");
}
