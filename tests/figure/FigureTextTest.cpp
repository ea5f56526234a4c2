// A figure's text as cairo accepts it: what it accepts kept as it is, each other byte shown as
// U+FFFD, so that a name in another encoding is drawn instead of failing the figure.
#include "figure/FigureText.h"

#include <gtest/gtest.h>

#include <string>

namespace qolmar {
namespace {

TEST(FigureText, KeepsWhatCairoAcceptsAndReplacesEveryOtherByte) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct Case {
        const char* what;
        std::string text, shown;
    } cases[] = {
        {"ASCII", "ethyl.clm", "ethyl.clm"},
        {"two, three and four bytes", "\u03b4 \u00b9\u00b3C \u2070 \U0001F600",
         "\u03b4 \u00b9\u00b3C \u2070 \U0001F600"},
        {"a Latin-1 name", "probe_\xe4.clm", "probe_" + r + ".clm"},
        {"a sequence cut short", "ab\xe2\x82", "ab" + r + r},
        {"an overlong slash", "\xC0\xAF", r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"a noncharacter", "x\xEF\xB7\x90", "x" + r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"a zero byte", std::string("a\0b", 3), "a" + r + "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownText(c.text), c.shown) << c.what;
        std::vector<char32_t> codes;
        EXPECT_EQ(decodeFigureText(c.text, codes), c.text == c.shown) << c.what;
        codes.clear();
        EXPECT_TRUE(decodeFigureText(shownText(c.text), codes)) << c.what;
    }
}

}  // namespace
}  // namespace qolmar
