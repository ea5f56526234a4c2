// Font 0: the 8 x 8 bitmap font. Each glyph is eight rows of eight dots, top row first, bit 7 the
// leftmost dot. Capitals and digits stand on rows 0..6 (row 6 is the baseline), lower case
// letters rise from row 2, descenders use row 7, and column 7 is left blank as the gap to the next
// character. Besides printable ASCII 32..126 the font has the control glyphs the toolkit draws on
// its buttons: 16 triangle right, 17 triangle left, 18 up-down arrow, 24 arrow up, 25 arrow down.
// Every other code draws as a blank cell.
#pragma once

#include <array>
#include <cstdint>

namespace qolmar {

class BitmapFont {
  public:
    static constexpr int kCellSize = 8;
    using Glyph = std::array<std::uint8_t, kCellSize>;

    static const Glyph& glyph(std::uint8_t code);
    // True for the codes that have a designed glyph (the space included).
    static bool hasGlyph(std::uint8_t code);
};

}  // namespace qolmar
