// The sixteen colours of the EGA palette, by palette index, for presenting the framebuffer and for
// the PNG pictures of it. Index 0 is black, 15 white; the names are those of the colour settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qolmar {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int kPaletteSize = 16;

inline constexpr std::array<Rgb, kPaletteSize> kEgaPalette = {{
    {0x00, 0x00, 0x00},  //  0 Black
    {0x00, 0x00, 0xAA},  //  1 Blue
    {0x00, 0xAA, 0x00},  //  2 Green
    {0x00, 0xAA, 0xAA},  //  3 Cyan
    {0xAA, 0x00, 0x00},  //  4 Red
    {0xAA, 0x00, 0xAA},  //  5 Magenta
    {0xAA, 0x55, 0x00},  //  6 Brown
    {0xAA, 0xAA, 0xAA},  //  7 LightGray
    {0x55, 0x55, 0x55},  //  8 DarkGray
    {0x55, 0x55, 0xFF},  //  9 LightBlue
    {0x55, 0xFF, 0x55},  // 10 LightGreen
    {0x55, 0xFF, 0xFF},  // 11 LightCyan
    {0xFF, 0x55, 0x55},  // 12 LightRed
    {0xFF, 0x55, 0xFF},  // 13 LightMagenta
    {0xFF, 0xFF, 0x55},  // 14 Yellow
    {0xFF, 0xFF, 0xFF},  // 15 White
}};

// The palette index of an exact palette colour, or nothing for any other colour.
constexpr std::optional<std::uint8_t> paletteIndexOf(Rgb colour) {
    for (int i = 0; i < kPaletteSize; ++i) {
        if (kEgaPalette[static_cast<std::size_t>(i)] == colour) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return std::nullopt;
}

}  // namespace qolmar
