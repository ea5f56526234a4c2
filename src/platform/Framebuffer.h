// The screen: 640 x 350 pixels, one byte per pixel holding an EGA palette index 0..15, row by
// row from the top left. The plot and the fast cursor lines write here directly; the graphics
// layer draws here; a backend presents it. Every write is bounds-safe: a pixel outside the screen
// is dropped, never written out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qolmar {

// How a written colour combines with the pixel already on the screen. The values are those of the
// EGA graphics controller's function select, so a logical-function byte maps onto them directly.
enum class PixelOp : std::uint8_t {
    Replace = 0,
    And = 8,
    Or = 16,
    Xor = 24,
};

// The result of writing colour over old with op; both are palette indices (low four bits used).
constexpr std::uint8_t combinePixel(std::uint8_t old, std::uint8_t colour, PixelOp op) {
    const auto c = static_cast<std::uint8_t>(colour & 0x0F);
    switch (op) {
        case PixelOp::And:
            return static_cast<std::uint8_t>(old & c);
        case PixelOp::Or:
            return static_cast<std::uint8_t>(old | c);
        case PixelOp::Xor:
            return static_cast<std::uint8_t>(old ^ c);
        case PixelOp::Replace:
            break;
    }
    return c;
}

class Framebuffer {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 350;
    static constexpr std::size_t kPixelCount = std::size_t{kWidth} * kHeight;

    // A black screen. The pixels live on the heap, so a framebuffer may live on the stack.
    Framebuffer() : pixels_(kPixelCount, 0) {}

    static constexpr bool contains(int x, int y) {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
    }

    // The palette index at (x, y); 0 for a point outside the screen.
    std::uint8_t pixel(int x, int y) const { return contains(x, y) ? pixels_[offset(x, y)] : 0; }

    // Writes one pixel; dropped when (x, y) is outside the screen.
    void putPixel(int x, int y, std::uint8_t colour, PixelOp op = PixelOp::Replace) {
        if (!contains(x, y))
            return;
        std::uint8_t& p = pixels_[offset(x, y)];
        p = combinePixel(p, colour, op);
    }

    // Writes the horizontal run of pixels (x .. x + length - 1, y), or the vertical run
    // (x, y .. y + length - 1). The part outside the screen is dropped; a length of 0 or less
    // writes nothing.
    void putRow(int x, int y, int length, std::uint8_t colour, PixelOp op = PixelOp::Replace);
    void putColumn(int x, int y, int length, std::uint8_t colour, PixelOp op = PixelOp::Replace);

    void fill(std::uint8_t colour) {
        pixels_.assign(kPixelCount, static_cast<std::uint8_t>(colour & 0x0F));
    }

    // All pixels, row by row; row y starts at y * kWidth. Whoever writes through this view keeps
    // every byte a palette index 0..15, as the writers above do.
    std::span<const std::uint8_t, kPixelCount> pixels() const {
        return std::span<const std::uint8_t, kPixelCount>(pixels_.data(), kPixelCount);
    }
    std::span<std::uint8_t, kPixelCount> pixels() {
        return std::span<std::uint8_t, kPixelCount>(pixels_.data(), kPixelCount);
    }

    friend bool operator==(const Framebuffer& a, const Framebuffer& b) {
        return a.pixels_ == b.pixels_;
    }

  private:
    static constexpr std::size_t offset(int x, int y) {
        return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
    }

    std::vector<std::uint8_t> pixels_;  // always kPixelCount entries
};

}  // namespace qolmar
