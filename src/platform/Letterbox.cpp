/*
 * Fits a 4:3 picture into a window area and maps pixels between the two. Both mappings work from
 * pixel centres, doubling the coordinates so that the half pixel stays an integer.
 */
#include "platform/Letterbox.h"

#include <algorithm>
#include <cstdint>

#include "platform/Framebuffer.h"

namespace qolmar {

namespace {

// floor(num / den) for den > 0.
std::int64_t floorDiv(std::int64_t num, std::int64_t den) {
    // Division truncates toward zero, so a negative inexact quotient is one too high: -1 / 2560
    // gives 0, corrected to -1.
    const std::int64_t q = num / den;
    return (num % den != 0 && num < 0) ? q - 1 : q;
}

}  // namespace

Letterbox Letterbox::fit(int areaWidth, int areaHeight) {
    const int w = std::max(areaWidth, 1);
    const int h = std::max(areaHeight, 1);
    Letterbox box;
    if (std::int64_t{w} * 3 > std::int64_t{h} * 4) {  // wider than 4:3: bars left and right
        box.height = h;
        // Rounded to the nearest pixel: an area of 1000 x 350 gives 1401 / 3 = 467, with x = 266.
        box.width = std::max(1, static_cast<int>((std::int64_t{h} * 4 + 1) / 3));
    } else {
        box.width = w;
        box.height = std::max(1, static_cast<int>((std::int64_t{w} * 3 + 2) / 4));
    }
    box.width = std::min(box.width, w);
    box.height = std::min(box.height, h);
    box.x = (w - box.width) / 2;
    box.y = (h - box.height) / 2;
    return box;
}

ScreenPoint Letterbox::toScreen(int px, int py) const {
    const auto along = [](int p, int start, int size, int screenSize) {
        // In a picture 1280 wide starting at 0, p = 3 gives 7 * 640 / 2560, so column 1.
        const std::int64_t s =
            floorDiv((2 * (std::int64_t{p} - start) + 1) * screenSize, 2 * std::int64_t{size});
        return static_cast<int>(std::clamp<std::int64_t>(s, 0, screenSize - 1));
    };
    return {along(px, x, width, Framebuffer::kWidth), along(py, y, height, Framebuffer::kHeight)};
}

ScreenPoint Letterbox::toWindow(int sx, int sy) const {
    const auto along = [](int s, int start, int size, int screenSize) {
        // No clamp here: a point off the screen maps outside the picture.
        return start + static_cast<int>(floorDiv((2 * std::int64_t{s} + 1) * size,
                                                 2 * std::int64_t{screenSize}));
    };
    return {along(sx, x, width, Framebuffer::kWidth), along(sy, y, height, Framebuffer::kHeight)};
}

}  // namespace qolmar
