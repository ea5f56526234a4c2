// The rectangle the mouse driver keeps its pointer in, on the 640 x 350 screen. Both backends
// hold one; reset gives the whole screen.
#pragma once

#include <algorithm>
#include <utility>

#include "platform/Framebuffer.h"

namespace qolmar {

struct MouseRange {
    int xMin = 0, xMax = Framebuffer::kWidth - 1;
    int yMin = 0, yMax = Framebuffer::kHeight - 1;

    void reset() { *this = MouseRange{}; }

    // Ends given either way round are put in order; every end is kept on the screen.
    void set(int x0, int x1, int y0, int y1) {
        if (x0 > x1)
            std::swap(x0, x1);
        if (y0 > y1)
            std::swap(y0, y1);
        xMin = std::clamp(x0, 0, Framebuffer::kWidth - 1);
        xMax = std::clamp(x1, 0, Framebuffer::kWidth - 1);
        yMin = std::clamp(y0, 0, Framebuffer::kHeight - 1);
        yMax = std::clamp(y1, 0, Framebuffer::kHeight - 1);
    }

    void clamp(int& x, int& y) const {
        x = std::clamp(x, xMin, xMax);
        y = std::clamp(y, yMin, yMax);
    }
};

}  // namespace qolmar
