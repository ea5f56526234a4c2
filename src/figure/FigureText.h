// The text of a figure as cairo's text functions accept it: UTF-8 without a zero byte, a
// surrogate, a noncharacter (U+FDD0..U+FDEF, U+xxFFFE, U+xxFFFF) or a value past U+10FFFF. A
// file name or a parameter in another encoding would make cairo refuse the whole figure; it is
// drawn with U+FFFD in place of each byte that does not start an accepted character instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qolmar {

// The code points of text; false, out incomplete, when it holds anything cairo refuses.
bool decodeFigureText(std::string_view text, std::vector<char32_t>& out);

// text with U+FFFD for each byte that does not start a character cairo accepts.
std::string shownText(std::string_view text);

}  // namespace qolmar
