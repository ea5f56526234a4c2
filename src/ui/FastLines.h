// The fast display lines: a horizontal or a vertical run of pixels in one colour, written straight
// into the framebuffer and combined with what is there by a logical function. The plot's cursor
// lines use XOR, so drawing a line twice removes it; the scale under the plot uses replace.
//
// Runs are in absolute screen coordinates and ignore the graphics library's viewport and clip
// flag. A run that would leave the screen (an axis row from a settings file, a cursor at the edge)
// is cut to the screen: nothing is written outside it, and a horizontal run never wraps into the
// next row.
#pragma once

#include <cstdint>

#include "platform/Framebuffer.h"

namespace qolmar {

// Pixels (x .. x + length - 1, y); nothing for a length of 0 or less.
inline void HorizontalRun(Framebuffer& screen, int x, int y, int length, std::uint8_t colour,
                          PixelOp function) {
    screen.putRow(x, y, length, colour, function);
}

// Pixels (x, y .. y + length - 1); nothing for a length of 0 or less.
inline void VerticalRun(Framebuffer& screen, int x, int y, int length, std::uint8_t colour,
                        PixelOp function) {
    screen.putColumn(x, y, length, colour, function);
}

}  // namespace qolmar
