/*
 * Walks UTF-8 text one character at a time, with characterAt as the single judge of what is
 * accepted. decodeFigureText stops at the first refusal, while shownText writes a replacement and
 * goes on. As U+FFFD is itself accepted, whatever shownText returns can be decoded.
 */
#include "figure/FigureText.h"

namespace qolmar {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// The character that starts text[i] and its length in bytes; length 0 when none cairo accepts
// starts there (a malformed or overlong sequence, or a code point cairo refuses).
struct Character {
    char32_t code = 0;
    std::size_t length = 0;
};

Character characterAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    // The lead byte's top bits give the length and its low bits start the code. For C3 A9 the
    // length is 2 and c starts as 3; the second byte then makes it (3 << 6) | 0x29 = 0xE9.
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return {};
    }
    // Checked before the loop, which would otherwise read past the end of a text cut off inside a
    // character.
    if (i + length > text.size())
        return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return {};
        c = (c << 6) | (next & 0x3F);
    }
    // A code must use its shortest form: C1 81 decodes to 0x41, which needs one byte and not two,
    // so it is refused.
    const std::size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    const bool accepted = c != 0 && c < 0x110000 && (c & 0xFFFFF800) != 0xD800 &&
                          (c < 0xFDD0 || c > 0xFDEF) && (c & 0xFFFE) != 0xFFFE;
    if (shortest != length || !accepted)
        return {};
    return {c, length};
}

}  // namespace

bool decodeFigureText(std::string_view text, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const Character c = characterAt(text, i);
        if (c.length == 0)
            return false;
        out.push_back(c.code);
        i += c.length;
    }
    return true;
}

std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Character c = characterAt(text, i);
        if (c.length == 0) {
            out += kReplacementCharacter;
            // Only one byte is skipped, so a good character after a broken sequence survives: E2
            // 82 41 gives two replacements and then "A".
            ++i;
        } else {
            out += text.substr(i, c.length);
            i += c.length;
        }
    }
    return out;
}

}  // namespace qolmar
