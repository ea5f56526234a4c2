// The scale: a base line with ticks and numeric labels between two values, as the plot's
// frequency and time axes draw it.
//
// The base line runs from (x, y) over width pixels. A value v lies p = round((v - from) / q)
// pixels from x, with q = (to - from) / width (mirrored to width - p for a reversed scale, whose
// values grow to the left). Ticks stand at firstTick, firstTick + step, ... up to to: each a
// vertical run of 2 d + 1 pixels centred on the base line, with its value written in fixed point
// (labelWidth, labelDecimals) in ScaleStyle centred under it, its top at y + d + 1; a label that
// would stand out past either end of the line is moved in until it ends there, so the first and
// the last label are read whole. Labels are clipped to the columns x .. x + width. Lines are
// written with the write mode as their logical function (replace, or XOR); the labels are always
// copied.
//
// The scale ends and draws sensibly for any input:
//   - with a value that is not finite, to <= from, or a step that is not a positive finite
//     number, only the base line is drawn;
//   - tick k is firstTick + k x step in double precision, so a step too small to change a large
//     single-precision value still moves on;
//   - at most one tick per pixel column is drawn (ticks closer than a pixel are skipped), and
//     ticks outside the scale's columns are not drawn, so the work is bounded by the width.
#pragma once

#include <cstdint>

#include "platform/Framebuffer.h"
#include "ui/TextStyle.h"

namespace qolmar {

class Toolkit;

inline constexpr TextStyle ScaleStyle{kSmallFont, kHorizontalDir, 4, kCenterText, kTopText};

struct ScaleParams {
    int x = 0;
    int y = 0;
    int width = 0;
    int tickHalf = 1;  // d: ticks are 2 d + 1 pixels tall
    int labelWidth = 2;
    int labelDecimals = 2;
    float from = 0;
    float to = 0;
    float firstTick = 0;
    float step = 0;
    bool reversed = false;
    std::uint8_t colour = 15;
    PixelOp function = PixelOp::Replace;
};

// Draws the scale with the pointer hidden around it; the graphics library's viewport and write
// mode are as before afterwards.
void DrawScale(Toolkit& toolkit, Framebuffer& screen, const ScaleParams& scale);

}  // namespace qolmar
