#include "common/DisplayText.h"

#include <gtest/gtest.h>

namespace qolmar {
namespace {

// One glyph per character: a UTF-8 sequence is one character however many bytes it has; a byte
// that is not part of a well-formed sequence is one of its own.
TEST(DisplayForm, EachCharacterBeyondAsciiIsOneReplacementGlyph) {
    const std::string g(1, kReplacementGlyph);
    struct Case {
        const char* text;
        std::string shown;
    };
    const Case cases[] = {
        {"sample.1r", "sample.1r"},
        {"\xC3\xBC.clm", g + ".clm"},                         // ü
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", g + g + g},  // three CJK characters
        {"a\xF0\x9F\x98\x80z", "a" + g + "z"},                // a four-byte character
        {"\xFF\xFE", g + g},                                  // bytes that start nothing
        {"\xE6\x97x", g + g + "x"},                           // a sequence cut short
        {"\xC0\xAF", g + g},                                  // an overlong '/'
        {"\xED\xA0\x80", g + g + g},                          // a surrogate
        {"tab\there", "tab" + g + "here"},                    // control characters too
        {"\x7F", g},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayForm(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace qolmar
