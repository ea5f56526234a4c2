// Font 2: the small stroked font. Each glyph is a few polylines on a grid of units: x from 0 to
// the right, y from 0 at the top of the capitals down to 6 at the baseline, descenders down to 8,
// lower case letters rising from 2. At the native size 4 one unit is one pixel, so capitals are
// 7 pixels tall and the average advance is about 5; size n scales every unit by n / 4.
#pragma once

#include <cstdint>
#include <string_view>

namespace qolmar {

class StrokeFont {
  public:
    static constexpr int kNativeSize = 4;
    static constexpr int kBaseline = 6;   // the lowest unit row of a capital
    static constexpr int kDescender = 8;  // the lowest unit row of any glyph

    // advance: units from this glyph's origin to the next one's, the gap included. strokes:
    // polylines separated by '|', each a run of points "xy" (one digit each) separated by spaces;
    // a polyline of one point is a single dot.
    struct Glyph {
        std::uint8_t advance = 0;
        std::string_view strokes;
    };

    // The glyph of a printable ASCII code, or the crossed box of kReplacementGlyph (127,
    // common/DisplayText.h); every other code gets the blank glyph of the space.
    static const Glyph& glyph(std::uint8_t code);

    // units * size / 4 in pixels, rounded to the nearest with halves up; units >= 0.
    static constexpr int scale(int units, int size) { return (units * size + 2) / 4; }

    // Calls segment(x0, y0, x1, y1), in units, for each straight piece of the glyph, a dot as a
    // piece of length 0.
    template <typename Segment>
    static void forEachSegment(const Glyph& g, Segment&& segment) {
        const std::string_view s = g.strokes;
        bool havePrevious = false;
        bool drewPiece = false;
        int px = 0, py = 0;
        std::size_t i = 0;
        while (i <= s.size()) {
            if (i == s.size() || s[i] == '|') {
                if (havePrevious && !drewPiece)
                    segment(px, py, px, py);
                havePrevious = false;
                drewPiece = false;
                ++i;
                continue;
            }
            if (s[i] == ' ') {
                ++i;
                continue;
            }
            if (i + 1 >= s.size())
                break;  // a lone digit: malformed, the tests reject it
            const int x = s[i] - '0', y = s[i + 1] - '0';
            if (havePrevious) {
                segment(px, py, x, y);
                drewPiece = true;
            }
            px = x;
            py = y;
            havePrevious = true;
            i += 2;
        }
    }
};

}  // namespace qolmar
