// Run writers of the framebuffer, clipped to the screen before the loop.
#include "platform/Framebuffer.h"

#include <algorithm>
#include <cstdint>

namespace qolmar {

void Framebuffer::putRow(int x, int y, int length, std::uint8_t colour, PixelOp op) {
    if (length <= 0 || y < 0 || y >= kHeight)
        return;
    // In 64 bits x + length - 1 cannot overflow. A run with x = -5 and length 10 becomes columns
    // 0..4.
    const std::int64_t first = std::max<std::int64_t>(x, 0);
    const std::int64_t last = std::min<std::int64_t>(std::int64_t{x} + length - 1, kWidth - 1);
    // A run wholly beside the screen, such as x = 700 (first 700, last 639), must leave before the
    // pointer is formed.
    if (first > last)
        return;
    std::uint8_t* p = &pixels_[offset(static_cast<int>(first), y)];
    for (std::int64_t i = first; i <= last; ++i, ++p)
        *p = combinePixel(*p, colour, op);
}

void Framebuffer::putColumn(int x, int y, int length, std::uint8_t colour, PixelOp op) {
    if (length <= 0 || x < 0 || x >= kWidth)
        return;
    const std::int64_t first = std::max<std::int64_t>(y, 0);
    const std::int64_t last = std::min<std::int64_t>(std::int64_t{y} + length - 1, kHeight - 1);
    // A column wholly above or below the screen has first > last, so the loop does not start.
    for (std::int64_t row = first; row <= last; ++row) {
        std::uint8_t& p = pixels_[offset(x, static_cast<int>(row))];
        p = combinePixel(p, colour, op);
    }
}

}  // namespace qolmar
