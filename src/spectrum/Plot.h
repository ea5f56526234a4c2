// The spectrum plot. buildPlotBuffer reduces the display window, however long, to a few entries
// per pixel column by keeping the minimum and maximum of each run of samples; drawCurve scales
// the entries to the plot's height and writes them straight into the framebuffer, as a polyline
// or as dots. The curve is removed by drawing it again in colour 0 with the same buffer and
// shift, so callers erase before they change the view and redraw afterwards.
#pragma once

#include <cstdint>

#include "platform/Framebuffer.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// Drawing hides the mouse pointer around itself; the pointer manager of the user interface
// provides this.
class PointerHider {
  public:
    virtual ~PointerHider() = default;
    // Hides the pointer; true when it was shown.
    virtual bool hidePointerForDrawing() = 0;
    // Shows the pointer again after a drawing that hid it.
    virtual void showPointerAfterDrawing() = 0;
};

// The largest shift drawCurve applies either way: beyond it every sample is 0, -1 or saturated.
inline constexpr int kMaxDisplayShift = 15;

void buildPlotBuffer(Spectrum& spectrum);
void drawCurve(Spectrum& spectrum, Framebuffer& screen, std::uint8_t color);
// Only when a spectrum is loaded: draw in spectrumColor (drawn := true) or in colour 0
// (drawn := false), with the pointer hidden around it when a hider is given.
void showCurve(Spectrum& spectrum, Framebuffer& screen, PointerHider* pointer);
void eraseCurve(Spectrum& spectrum, Framebuffer& screen, PointerHider* pointer);

// Entry i of n lies at column x0 + floor(i x (width - 1) / (n - 1)) and row y0 - entries[i];
// the polyline joins consecutive entries with the program's line rule, both ends included.
// n must be at least 2.
void drawPolyline(Framebuffer& screen, const std::int16_t* entries, int x0, int y0, int n,
                  int width, PixelOp function, std::uint8_t color);
// One dot per entry, stepping width / (n - 1) columns with the remainder carried at n, so the
// last dot may fall a few columns short of x0 + width. n must be at least 2.
void drawDots(Framebuffer& screen, const std::int16_t* entries, int x0, int y0, int n, int width,
              PixelOp function, std::uint8_t color);

}  // namespace qolmar
