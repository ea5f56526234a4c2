/*
 * Turns a spectrum into pixels in two stages. buildPlotBuffer reduces the samples of each block to
 * unscaled min/max entries in plotBuffer and sets plotCount; drawCurve then shifts and clips a
 * copy of them and passes it to drawPolyline or drawDots. A new vertical scale or baseline
 * therefore needs only another drawing, while a new shown range or plot width needs a new build
 * first. showCurve and eraseCurve wrap drawCurve, hiding the pointer meanwhile.
 */
#include "spectrum/Plot.h"

#include <cmath>
#include <vector>

#include "common/Numeric.h"
#include "platform/LineWalk.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {

constexpr PixelBox kScreenBox{0, 0, Framebuffer::kWidth - 1, Framebuffer::kHeight - 1};

// truncate(Ln(maxAbs / verticalScale) / Ln 2 + 1), kept within the shifts that still mean
// something, so a vertical scale made very small or very large cannot overflow the count.
std::int16_t displayShiftFor(std::uint16_t maxAbs, float verticalScale) {
    if (maxAbs == 0)
        return 0;
    // A maximum of 1000 at scale 100 gives log2(10) + 1 = 4.32, so 4, and 1000 >> 4 = 62 fits the
    // scale; a maximum of 20 gives -1.32, so -1, a left shift to 40.
    const double t =
        std::trunc(std::log(static_cast<double>(maxAbs) / verticalScale) / std::log(2.0) + 1.0);
    // A negative scale ends up here; casting a NaN to an integer is undefined.
    if (std::isnan(t))
        return 0;
    return static_cast<std::int16_t>(clampTo<double>(t, -kMaxDisplayShift, kMaxDisplayShift));
}

}  // namespace

void buildPlotBuffer(Spectrum& s) {
    const double window = static_cast<double>(s.lastShown) - s.firstShown + 1.0;
    const double pixelsPerSample = window > 0 ? s.plotWidth / window : 0.0;
    const std::size_t capacity = s.plotBuffer.size();
    std::int32_t count = 0;
    std::size_t outPos = 0;
    for (std::size_t i = 0; i < s.blockCount && i < kMaxBlocks; ++i) {
        const BlockRange r = s.blockRange(i);
        if (r.empty() || r.last <= r.first || !s.blocks[i].data)
            continue;
        const std::int32_t samples = r.last - r.first + 1;
        const std::int32_t pts = samples / s.wordsPerPoint();
        const double pxExact = nearest(samples * pixelsPerSample);
        const std::int32_t px = pxExact < 1 ? 1 : static_cast<std::int32_t>(pxExact);
        // 8000 one-word points over 500 pixels with an oversample shift of 1 make groups of 8, so
        // 1000 entries, two per pixel.
        std::int32_t group = static_cast<std::int32_t>(
            static_cast<double>(pts) / px / static_cast<double>(1 << s.plotOversampleShift));
        if (group < 1)
            group = 1;
        std::size_t groups = static_cast<std::size_t>(pts / group);
        // The buffer holds far more than a build produces; never write past it all the same.
        if (outPos + (groups & ~std::size_t{1}) > capacity)
            groups = capacity - outPos;
        // Below 2 no pair is written, and groups - 1 would wrap at 0.
        if (groups < 2)
            continue;
        const std::int16_t* src = s.blocks[i].data.data() + r.first;
        if (s.layout == InterleavedPairs) {
            minMaxPairsStride2(src, s.plotBuffer.data() + outPos, static_cast<std::size_t>(group),
                               groups);
        } else {
            minMaxPairs(src, s.plotBuffer.data() + outPos, static_cast<std::size_t>(group), groups);
        }
        // Advancing by groups - 1 makes the next block overwrite the last entry when groups is
        // even, and follow directly after it when groups is odd, so no gap is left between blocks.
        count += static_cast<std::int32_t>(groups) - 1;
        outPos += groups - 1;
    }
    count -= 1;
    s.plotCount = static_cast<std::int16_t>(clampTo<std::int32_t>(count, -1, INT16_MAX));
}

void drawCurve(Spectrum& s, Framebuffer& screen, std::uint8_t color) {
    if (s.plotCount < 2)
        return;
    s.displayShift = displayShiftFor(s.maxAbs, s.verticalScale);
    const auto n = static_cast<std::size_t>(s.plotCount);
    // Shifted in a copy, since plotBuffer must stay unscaled for the next drawing.
    std::vector<std::int16_t> scratch(s.plotBuffer.begin(),
                                      s.plotBuffer.begin() + static_cast<std::ptrdiff_t>(n));
    // Entries are heights drawn at y = baselineY - entry, so plotBottom gives the lower limit;
    // with the baseline at 400 and plotTop at 50, hi is 350.
    const auto lo = static_cast<std::int16_t>(s.baselineY - s.plotBottom);
    const auto hi = static_cast<std::int16_t>(s.baselineY - s.plotTop);
    shiftAndClip(scratch.data(), scratch.data(), n, lo, hi,
                 static_cast<std::int8_t>(s.displayShift));
    if (s.connectPoints) {
        drawPolyline(screen, scratch.data(), s.plotLeft, s.baselineY, s.plotCount, s.plotWidth,
                     PixelOp::Replace, color);
    } else {
        drawDots(screen, scratch.data(), s.plotLeft, s.baselineY, s.plotCount, s.plotWidth,
                 PixelOp::Replace, color);
    }
}

void showCurve(Spectrum& s, Framebuffer& screen, PointerHider* pointer) {
    if (!s.loaded)
        return;
    const bool wasShown = pointer != nullptr && pointer->hidePointerForDrawing();
    drawCurve(s, screen, s.spectrumColor);
    s.drawn = true;
    if (wasShown)
        pointer->showPointerAfterDrawing();
}

// Draws the curve again in color 0, so it must run before plotBuffer, the scale, the baseline or
// the plot area change; otherwise pixels of the old curve stay.
void eraseCurve(Spectrum& s, Framebuffer& screen, PointerHider* pointer) {
    if (!s.loaded)
        return;
    const bool wasShown = pointer != nullptr && pointer->hidePointerForDrawing();
    drawCurve(s, screen, 0);
    s.drawn = false;
    if (wasShown)
        pointer->showPointerAfterDrawing();
}

void drawPolyline(Framebuffer& screen, const std::int16_t* e, int x0, int y0, int n, int width,
                  PixelOp function, std::uint8_t color) {
    if (n < 2)
        return;
    // Columns advance by (width - 1) / (n - 1), an extra pixel carried by the remainder.
    const int span = width - 1;
    // With width 11 and n 5, step and remainder are both 2, so the entries fall at offsets 0, 2,
    // 5, 7 and 10, ending on the last pixel.
    const int step = span / (n - 1);
    const int remainder = span % (n - 1);
    const auto walk = [&](const auto& plot) {
        int x = x0;
        int acc = 0;
        for (int i = 0; i + 1 < n; ++i) {
            int next = x + step;
            acc += remainder;
            if (acc >= n - 1) {
                acc -= n - 1;
                ++next;
            }
            walkLine(x, y0 - e[i], next, y0 - e[i + 1], kScreenBox, plot);
            x = next;
        }
    };
    if (function == PixelOp::Replace) {
        // The walk keeps to the screen, so the pixels are written in place.
        const auto pixels = screen.pixels();
        const auto c = static_cast<std::uint8_t>(color & 0x0F);
        walk([&](int px, int py, int) {
            pixels[static_cast<std::size_t>(py) * Framebuffer::kWidth +
                   static_cast<std::size_t>(px)] = c;
        });
    } else {
        walk([&](int px, int py, int) { screen.putPixel(px, py, color, function); });
    }
}

void drawDots(Framebuffer& screen, const std::int16_t* e, int x0, int y0, int n, int width,
              PixelOp function, std::uint8_t color) {
    if (n < 2)
        return;
    // With width 10 and n 5, step and remainder are both 2; acc runs 2, 4, 6 and wraps to 1,
    // putting the dots at offsets 0, 2, 4, 7 and 9.
    const int step = width / (n - 1);
    const int remainder = width % (n - 1);
    int x = x0;
    int acc = 0;
    for (int i = 0; i < n; ++i) {
        screen.putPixel(x, y0 - e[i], color, function);
        acc += remainder;
        if (acc >= n) {
            acc -= n;
            ++x;
        }
        x += step;
    }
}

}  // namespace qolmar
