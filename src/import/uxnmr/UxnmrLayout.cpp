/*
 * Cuts a number out of a parameter text as characters, without converting it: from "= 12.5 Hz" it
 * returns "12.5", and an empty string when no number character follows the skipped signs and
 * spaces.
 */
#include "import/uxnmr/UxnmrLayout.h"

namespace qolmar {

std::string jcampNumberText(ByteView text, std::size_t pos) {
    const std::size_t size = text.size();
    const auto at = [&](std::size_t i) { return static_cast<char>(text.data()[i]); };
    while (pos < size && (at(pos) == '=' || at(pos) == ' '))
        ++pos;
    std::string number;
    while (pos < size && number.size() < kJcampNumberChars) {
        const char c = at(pos);
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e'))
            break;
        number += c;
        ++pos;
    }
    return number;
}

}  // namespace qolmar
