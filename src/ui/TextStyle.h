// The text styles of captions, values and glyphs: font, direction, size and the two
// justifications, applied together with a colour before a text is written.
#pragma once

#include "platform/Graphics.h"

namespace qolmar {

struct TextStyle {
    int font = kSmallFont;  // kBitmapFont (the 8 x 8 font) or kSmallFont (the stroked font)
    int direction = kHorizontalDir;
    int size = 4;
    int horizontal = kLeftText;  // 0 left, 1 centre, 2 right
    int vertical = kCenterText;  // 0 bottom, 1 centre, 2 top

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The program's styles. Captions and values are in the stroked font at size 4; glyph captions
// (arrows, triangles) in the 8 x 8 font, turned glyphs reading upwards.
inline constexpr TextStyle TitleStyle{kSmallFont, kHorizontalDir, 4, kCenterText, kCenterText};
inline constexpr TextStyle GlyphTurnedStyle{kBitmapFont, kVerticalDir, 1, kCenterText, kCenterText};
inline constexpr TextStyle GlyphStyle{kBitmapFont, kHorizontalDir, 1, kCenterText, kCenterText};
inline constexpr TextStyle ValueStyle{kSmallFont, kHorizontalDir, 4, kRightText, kCenterText};
inline constexpr TextStyle LabelStyle{kSmallFont, kHorizontalDir, 4, kLeftText, kCenterText};
inline constexpr TextStyle RowStyle{kSmallFont, kHorizontalDir, 4, kLeftText, kTopText};

// Sets the justification, then font, direction and size, then the drawing colour.
inline void ApplyStyle(Graphics& g, const TextStyle& style, int colour) {
    g.setTextJustify(style.horizontal, style.vertical);
    g.setTextStyle(style.font, style.direction, style.size);
    g.setColor(colour);
}

}  // namespace qolmar
