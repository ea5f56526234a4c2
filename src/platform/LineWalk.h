// The one straight-line rule of the program, shared by the graphics layer and the plot:
// Bresenham's algorithm with both end pixels included. The axis with the larger absolute
// difference is the major axis (x when the differences are equal); major + 1 pixels are set, one
// per step along the major axis, starting at the first end. The error term starts at
// 2 * minor - major; after each pixel, when it is not negative a step along the minor axis is
// taken and it grows by 2 * (minor - major), otherwise it grows by 2 * minor.
//
// The walk is clipped to a box before it starts: only the steps whose major coordinate lies in the
// box are visited (the minor position of the first one is computed in closed form), so a line with
// far-away ends costs no more than its visible part.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qolmar {

// An inclusive rectangle of pixels; empty when left > right or top > bottom.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    constexpr bool empty() const { return left > right || top > bottom; }
    constexpr bool contains(int x, int y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// Ends farther out than this are pulled in to it, which keeps the closed-form start exact in 64
// bits. The classic library's coordinates were 16-bit; this bound is far beyond any real use.
inline constexpr int kLineCoordinateLimit = 1 << 29;

// Calls plot(x, y, index) for each pixel of the line (x0, y0)-(x1, y1) that lies inside box, in
// order from the first end; index is the pixel's step number along the line (0 at the first end),
// which line patterns use.
template <typename Plot>
void walkLine(int x0, int y0, int x1, int y1, const PixelBox& box, Plot&& plot) {
    if (box.empty())
        return;
    // Both ends in the box: so is every pixel between them, and the walk needs neither the
    // clipping nor 64 bits. This is the common case (the plot's trace, the captions), and the
    // setup below would cost more than a short line.
    if (box.contains(x0, y0) && box.contains(x1, y1)) {
        const std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
        const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        int x = x0, y = y0;
        if (adx >= ady) {
            std::int64_t error = 2 * ady - adx;
            for (std::int64_t i = 0; i <= adx; ++i, x += sx) {
                plot(x, y, static_cast<int>(i));
                if (error >= 0) {
                    y += sy;
                    error += 2 * (ady - adx);
                } else {
                    error += 2 * ady;
                }
            }
        } else {
            std::int64_t error = 2 * adx - ady;
            for (std::int64_t i = 0; i <= ady; ++i, y += sy) {
                plot(x, y, static_cast<int>(i));
                if (error >= 0) {
                    x += sx;
                    error += 2 * (adx - ady);
                } else {
                    error += 2 * adx;
                }
            }
        }
        return;
    }
    const auto pull = [](int v) {
        return static_cast<std::int64_t>(
            std::clamp(v, -kLineCoordinateLimit, kLineCoordinateLimit));
    };
    const std::int64_t ax = pull(x0), ay = pull(y0), bx = pull(x1), by = pull(y1);
    const std::int64_t dx = bx - ax, dy = by - ay;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady;
    const std::int64_t minor = xMajor ? ady : adx;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorStart = xMajor ? ax : ay;
    const std::int64_t minorStart = xMajor ? ay : ax;
    const std::int64_t low = xMajor ? box.left : box.top;
    const std::int64_t high = xMajor ? box.right : box.bottom;

    // Steps i whose major coordinate majorStart + majorStep * i lies in low .. high.
    std::int64_t first = 0, last = major;
    if (majorStep > 0) {
        first = std::max(first, low - majorStart);
        last = std::min(last, high - majorStart);
    } else {
        first = std::max(first, majorStart - high);
        last = std::min(last, majorStart - low);
    }
    if (first > last)
        return;

    // Minor steps taken before pixel i: floor((2 * minor * i + major) / (2 * major)).
    std::int64_t taken = major == 0 ? 0 : (2 * minor * first + major) / (2 * major);
    std::int64_t error = 2 * minor * (first + 1) - major - 2 * major * taken;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t a = majorStart + majorStep * i;
        const std::int64_t b = minorStart + minorStep * taken;
        const auto x = static_cast<int>(xMajor ? a : b);
        const auto y = static_cast<int>(xMajor ? b : a);
        if (box.contains(x, y))
            plot(x, y, static_cast<int>(i));
        if (error >= 0) {
            ++taken;
            error += 2 * (minor - major);
        } else {
            error += 2 * minor;
        }
    }
}

}  // namespace qolmar
