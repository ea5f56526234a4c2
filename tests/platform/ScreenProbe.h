// Small readers of a framebuffer for the platform tests: which pixels differ from a background,
// and the box around them.
#pragma once

#include <algorithm>
#include <set>
#include <utility>

#include "platform/Framebuffer.h"
#include "platform/LineWalk.h"

namespace qolmar::test {

using Pixel = std::pair<int, int>;  // x, y

// Every pixel whose colour is not background.
inline std::set<Pixel> inkOf(const Framebuffer& fb, std::uint8_t background = 0) {
    std::set<Pixel> ink;
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            if (fb.pixel(x, y) != background)
                ink.insert({x, y});
        }
    }
    return ink;
}

// The smallest box holding every pixel of ink; empty for no ink.
inline PixelBox boxOf(const std::set<Pixel>& ink) {
    PixelBox b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const auto& [x, y] : ink) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
    }
    return ink.empty() ? PixelBox{} : b;
}

inline bool inside(const std::set<Pixel>& ink, const PixelBox& box) {
    for (const auto& [x, y] : ink) {
        if (!box.contains(x, y))
            return false;
    }
    return true;
}

// The pixels of the inclusive rectangle's frame.
inline std::set<Pixel> frameOf(int left, int top, int right, int bottom) {
    std::set<Pixel> f;
    for (int x = left; x <= right; ++x) {
        f.insert({x, top});
        f.insert({x, bottom});
    }
    for (int y = top; y <= bottom; ++y) {
        f.insert({left, y});
        f.insert({right, y});
    }
    return f;
}

}  // namespace qolmar::test
