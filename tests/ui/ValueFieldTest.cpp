// Value fields: showing a value in the box, fitting a long path into it, and the text editor.
#include "ui/ValueField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitFixture.h"

namespace qolmar {
namespace {

using test::ToolkitTest;

class ValueFields : public ToolkitTest {
  protected:
    // The first path line of the Files List: 132 x 14 at (3, 2) in the body at (0, 12), the text
    // at 5, 6 in LabelStyle, box 1, 1, 127 x 12; the room for text is 127 + 1 - 5 = 123.
    Panel filesBody{toolkit, {0, 12, 137, 294}, nullptr, {0, 15, 15}, SolidBox};
    ValueField pathLine{toolkit,
                        {3, 2, 132, 14},
                        &filesBody,
                        {0, 15, 0},
                        SolidBox,
                        {},
                        {5, 6, 0, 0, LabelStyle, {1, 1, 127, 12}}};
    // The edit field of the text entry dialog: 370 x 14 at (20, 30) in a body at (100, 100).
    Panel dialogBody{toolkit, {100, 100, 411, 51}, nullptr, {0, 15, 0}, SolidBox};
    ValueField edit{toolkit,
                    {20, 30, 370, 14},
                    &dialogBody,
                    {0, 11, 15},
                    SolidBox,
                    {},
                    {3, 5, 3, 3, LabelStyle, {1, 1, 368, 12}}};

    int widthOf(const std::string& text) {
        ApplyStyle(graphics(), LabelStyle, 0);
        return graphics().textWidth(text);
    }
};

TEST_F(ValueFields, AValueRepaintsItsWholeBox) {
    // The status line's "Left PPM" field: width 6, 3 decimals, right-justified at 103, 4.
    Panel line(toolkit, {139, 0, 502, 13}, nullptr, {15, 15, 15}, SolidBox);
    ValueField left(toolkit, {3, 1, 106, 11}, &line, {0, 15, 0}, SolidBox,
                    {4, 4, "Left PPM", LabelStyle}, {103, 4, 6, 3, ValueStyle, {50, 1, 52, 9}});
    line.Draw();
    left.Draw();
    float value = 12345.678f;
    const ValueRef ref{ValueType::Single, &value};
    left.ShowValue(ref);
    const std::vector<std::uint8_t> longOne = pixels(142, 1, 106, 11);
    value = 1.0f;
    left.ShowValue(ref);
    const std::vector<std::uint8_t> shortOne = pixels(142, 1, 106, 11);
    EXPECT_NE(shortOne, longOne);
    // The same as a fresh field showing the short value: nothing of the long one is left.
    left.Draw();
    left.ShowValue(ref);
    EXPECT_EQ(pixels(142, 1, 106, 11), shortOne);
    // Right-justified at the anchor: no ink from column X + vx up to the field's frame.
    EXPECT_GT(countColour(142 + 50, 2, 53, 9, 0), 0);
    EXPECT_EQ(countColour(142 + 103, 2, 2, 9, 0), 0);
}

TEST_F(ValueFields, FitTextKeepsTheDriveThenDotsThenTheEndOfThePath) {
    const std::string path = "C:\\SPECTRA\\2024\\MENTHOL\\EXPERIMENT1\\PDATA\\1\\PROCESSED";
    const std::string fitted = pathLine.FitText(path);
    ASSERT_GE(fitted.size(), 7u);
    EXPECT_EQ(fitted.substr(0, 6), "C:\\...");
    const std::string tail = fitted.substr(6);
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    EXPECT_LE(widthOf(fitted), 123);
    // As much of the end as fits: one more character would not.
    const std::string oneMore = "C:\\..." + path.substr(path.size() - tail.size() - 1);
    EXPECT_GT(widthOf(oneMore), 123);

    EXPECT_EQ(pathLine.FitText("C:\\DATA"), "C:\\DATA");
    // A text longer than 79 characters (a host path) still shows its own end.
    const std::string longPath = "D:\\" + std::string(100, 'A') + "Z";
    EXPECT_EQ(pathLine.FitText(longPath).substr(0, 6), "D:\\...");
    EXPECT_EQ(pathLine.FitText(longPath).back(), 'Z');
}

TEST_F(ValueFields, FitTextEndsWhateverTheRoom) {
    // A text exactly as wide as the room is shortened too.
    const std::string exact = "C:\\ABCDEFGH";
    const int w = widthOf(exact);
    struct Case {
        int room;  // bw + bx - vx
        std::string text;
    };
    const Case cases[] = {
        {w, exact},   {18, exact}, {widthOf("C:\\.."), exact}, {3, exact}, {1, "ab"}, {0, exact},
        {-20, exact}, {0, ""},
    };
    for (const Case& c : cases) {
        ValueField f(toolkit, {0, 0, 200, 14}, nullptr, {0, 15, 0}, SolidBox, {},
                     {5, 6, 0, 0, LabelStyle, {1, 1, c.room + 4, 12}});
        const std::string fitted = f.FitText(c.text);
        EXPECT_LE(widthOf(fitted), std::max(c.room, 0)) << c.room << " " << fitted;
        EXPECT_LT(fitted.size(), std::max<std::size_t>(c.text.size() + 3, 1)) << c.room;
        if (c.room <= 0) {
            EXPECT_EQ(fitted, "") << c.room;
        }
    }
    ValueField exactBox(toolkit, {0, 0, 200, 14}, nullptr, {0, 15, 0}, SolidBox, {},
                        {5, 6, 0, 0, LabelStyle, {1, 1, w + 4, 12}});
    EXPECT_EQ(exactBox.FitText(exact).substr(0, 6), "C:\\...");
}

// One iteration of the editor: it takes one extended key and one character each time. The
// script types every key of a case at once, so each step names both, a key that means nothing
// (F1, Ctrl-A) filling in where a step has only one.
struct Step {
    std::uint8_t scan = kScanF1;
    std::uint8_t character = 1;
};
Step ch(char c) {
    return {kScanF1, static_cast<std::uint8_t>(c)};
}
Step ext(std::uint8_t scan) {
    return {scan, 1};
}

TEST_F(ValueFields, TheEditorHandlesItsKeys) {
    const Step enter = ch(kKeyEnter), esc = ch(kKeyEsc), back = ch(kKeyBackspace);
    const Step left = ext(kScanLeft), right = ext(kScanRight), home = ext(kScanHome),
               end = ext(kScanEnd), del = ext(kScanDel);
    struct Case {
        const char* what;
        std::string start;
        int maxLength;
        std::vector<Step> steps;
        std::uint8_t key;
        std::string result;
    };
    const Case cases[] = {
        {"a letter first replaces the text", "abc", 60, {ch('x'), ch('y'), enter}, 13, "xy"},
        {"a space first is typed at the front", "abc", 60, {ch(' '), enter}, 13, " abc"},
        {"Right first keeps the text", "abc", 60, {right, ch('x'), enter}, 13, "axbc"},
        {"Backspace first keeps the text", "abc", 60, {back, ch('x'), enter}, 13, "xabc"},
        {"Enter first keeps the text", "abc", 60, {enter}, 13, "abc"},
        {"End, Backspace", "abc", 60, {end, back, back, enter}, 13, "a"},
        {"Home, Del", "abc", 60, {home, del, enter}, 13, "bc"},
        {"Del at the end deletes nothing", "abc", 60, {end, del, enter}, 13, "abc"},
        {"Left stops at the start", "abc", 60, {left, left, ch('x'), enter}, 13, "xabc"},
        {"Right stops after the end",
         "ab",
         60,
         {right, right, right, right, ch('z'), enter},
         13,
         "abz"},
        {"an extended key before the character of its step",
         "abc",
         60,
         {right, {kScanEnd, 'x'}, enter},
         13,
         "abcx"},
        {"Esc restores the text after edits",
         "abc",
         60,
         {end, ch('d'), back, back, esc},
         27,
         "abc"},
        {"Esc restores a replaced text", "abc", 60, {ch('x'), esc}, 27, "abc"},
        {"Enter keeps a replaced text", "4.1", 40, {ch('7'), enter}, 13, "7"},
        {"a full text ignores printable keys",
         "abcd",
         4,
         {end, ch('x'), home, ch('y'), enter},
         13,
         "abcd"},
        {"the text is cut to the maximum", "abcdefgh", 5, {enter}, 13, "abcde"},
        {"Esc gives back the uncut text", "abcdefgh", 5, {esc}, 27, "abcdefgh"},
        {"a long name with a maximum that holds it",
         std::string(120, 'n'),
         255,
         {end, ch('x'), enter},
         13,
         std::string(120, 'n') + "x"},
        {"Esc gives a long name back whole",
         std::string(120, 'n'),
         60,
         {esc},
         27,
         std::string(120, 'n')},
    };
    for (const Case& c : cases) {
        for (const Step& k : c.steps) {
            script().pushExtended(k.scan);
            script().pushChar(k.character);
        }
        std::string text = c.start;
        std::uint8_t key = 0;
        dialogBody.Draw();
        edit.Draw();
        edit.EditText(key, c.maxLength, text);
        EXPECT_EQ(key, c.key) << c.what;
        EXPECT_EQ(text, c.result) << c.what;
        // Keys after the one that ended the edit stay for whoever reads next.
        while (toolkit.input().NextCharacter() != 0 || toolkit.input().NextExtendedKey() != 0) {
        }
    }
}

TEST_F(ValueFields, TheCaretFollowsThePosition) {
    const int textLeft = edit.AbsoluteX() + edit.vx;
    const int top = edit.AbsoluteY() + 1;
    const int afterText = textLeft + widthOf("abc");
    // Ink in the text colour just right of the text: the caret after the last character.
    const auto caretAfterText = [&] { return countColour(afterText + 1, top, 5, 12, 0) > 0; };
    for (const bool toEnd : {true, false}) {
        dialogBody.Draw();
        edit.Draw();
        script().pushExtended(toEnd ? kScanEnd : kScanHome);
        script().pushChar(kKeyEnter);  // both in the editor's first iteration, End first
        std::string text = "abc";
        std::uint8_t key = 0;
        edit.EditText(key, 60, text);
        EXPECT_EQ(caretAfterText(), toEnd);
    }
}

}  // namespace
}  // namespace qolmar
