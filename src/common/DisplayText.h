// Host text in the form the program's fonts can draw. Names and paths on the host are UTF-8 and
// may hold characters beyond ASCII, which the fonts do not have: each such character becomes one
// replacement glyph, so a name keeps its length on the screen and shows that something is there.
// The text is only shown so; files are always opened by their real names.
#pragma once

#include <string>
#include <string_view>

namespace qolmar {

// The code the small stroked font (the font of names and paths on the screen) draws as a crossed
// box: its glyph for a character it does not have.
inline constexpr char kReplacementGlyph = '\x7F';

// text with every character outside printable ASCII (32..126) as one kReplacementGlyph: a
// well-formed UTF-8 sequence of 2 to 4 bytes as one, any other byte (a control character, a
// byte that does not start or continue a sequence properly) as one of its own.
std::string displayForm(std::string_view text);

}  // namespace qolmar
