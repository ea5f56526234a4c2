// Letter case as the program knows it: only the letters a..z and A..Z change.
#pragma once

#include <string>
#include <string_view>

namespace qolmar {

constexpr char upperChar(char c) {
    // The cases lie 32 apart in ASCII: 'a' (97) becomes 'A' (65).
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
constexpr char lowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline std::string upper(std::string_view s) {
    // The copy is changed byte by byte, so its length stays that of s.
    std::string out(s);
    for (char& c : out)
        c = upperChar(c);
    return out;
}

inline std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = lowerChar(c);
    return out;
}

constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // This also keeps b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folding both sides matches 'q' with 'Q', but not '[' (91) with '{' (123).
        if (upperChar(a[i]) != upperChar(b[i]))
            return false;
    }
    return true;
}

}  // namespace qolmar
