/*
 * Writes values into a box, shortens long texts to its width and edits a text in place. ShowText
 * passes through ShowValue, which clears the box before it writes, so each repaint also wipes the
 * editor's caret. EditText therefore follows every ShowText after a change with a caret move,
 * which draws the caret again.
 */
#include "ui/ValueField.h"

#include <algorithm>
#include <utility>

#include "ui/Toolkit.h"
#include "ui/ValueText.h"

namespace qolmar {

namespace {

constexpr std::size_t kDriveFrontLength = 3;  // "C:\" stays in front of the "..."
// Index of the first character after the dots: 3 + 3 = 6.
constexpr std::size_t kFirstDropped = kDriveFrontLength + 3;

}  // namespace

ValueField::ValueField(Toolkit& toolkit, Bounds bounds, View* ownerView, Colors colors,
                       PaintProc paintProc, Caption label, ValueLayout value)
    : TextPanel(toolkit, bounds, ownerView, colors, paintProc, std::move(label)),
      vx(value.vx),
      vy(value.vy),
      width(value.width),
      decimals(value.decimals),
      valueStyle(value.style),
      bx(value.box.x),
      by(value.box.y),
      bw(value.box.w),
      bh(value.box.h) {}

void ValueField::eraseBox() {
    Graphics& g = toolkit().graphics();
    const int left = AbsoluteX() + bx, top = AbsoluteY() + by;
    g.setFillPattern(kSolidPattern, fillColor);
    // The corners passed to bar are inclusive, hence the - 1: a box 20 wide at column 10 covers 10
    // to 29.
    g.bar(left, top, left + bw - 1, top + bh - 1);
}

void ValueField::ShowValue(const ValueRef& value) {
    PointerHidden hidden(toolkit().input());
    Graphics& g = toolkit().graphics();
    g.setWriteMode(WriteMode::Copy);
    eraseBox();
    ApplyStyle(g, valueStyle, textColor);
    g.setWriteMode(WriteMode::Copy);
    g.outTextXY(AbsoluteX() + vx, AbsoluteY() + vy, FormatValue(value, width, decimals));
}

void ValueField::ShowText(std::string_view text) {
    // ValueRef takes the address of a std::string, so the view is copied into one that lives until
    // ShowValue returns.
    std::string copy(text);
    ShowValue({ValueType::String, &copy});
}

std::string ValueField::FitText(std::string_view text) {
    // A host path can be longer than the 79 characters a field takes: keep its front and its
    // tail, which is what fitting shows of it, rather than a tail cut from its middle.
    std::string t(text.substr(0, kMaxFitText));
    if (text.size() > kMaxFitText) {
        // Of 100 characters this keeps the first 3 and those from index 24 on, 3 + 76 = 79.
        t = std::string(text.substr(0, kDriveFrontLength)) +
            std::string(text.substr(text.size() - (kMaxFitText - kDriveFrontLength)));
    }
    // Pixels from the text anchor to the right edge of the box, negative if the anchor lies beyond
    // it: bw 100, bx 5 and vx 8 leave 97.
    const int room = bw + bx - vx;
    Graphics& g = toolkit().graphics();
    ApplyStyle(g, valueStyle, textColor);
    if (room < 0 || g.textWidth(t) >= room) {
        // The min covers texts shorter than three characters, where the dots go at the end.
        t.insert(std::min(kDriveFrontLength, t.size()), "...");
        while (g.textWidth(t) > room && t.size() > kFirstDropped)
            t.erase(kFirstDropped, 1);
        // Not even the front and the "..." fit: keep what does.
        while (g.textWidth(t) > room && !t.empty())
            t.pop_back();
    }
    // The dots can bring 79 characters to 82, and the width loops may have dropped fewer than
    // three.
    if (t.size() > kMaxFitText)
        t.resize(kMaxFitText);
    return t;
}

void ValueField::caret(const std::string& text, int p, int colour) {
    Graphics& g = toolkit().graphics();
    ApplyStyle(g, valueStyle, colour);
    g.setWriteMode(WriteMode::Copy);
    // p counts from 1, so p = 3 in "abc" measures "ab" and puts the caret under the "c".
    const auto before = static_cast<std::size_t>(std::max(p - 1, 0));
    const int offset = g.textWidth(std::string_view(text).substr(0, before));
    g.outTextXY(AbsoluteX() + vx + offset, AbsoluteY() + vy + 2, "_");
}

void ValueField::EditText(std::uint8_t& key, int maxLength, std::string& text) {
    InputManager& input = toolkit().input();
    PointerHidden hidden(input);
    // Copied before the cut below, so Esc also brings back the characters beyond the limit.
    const std::string original = text;
    const int limit = std::clamp(maxLength, 0, static_cast<int>(kMaxEditText));
    if (text.size() > static_cast<std::size_t>(limit))
        text.resize(static_cast<std::size_t>(limit));
    ShowText(text);
    toolkit().graphics().setWriteMode(WriteMode::Copy);

    int p = 1;
    caret(text, p, textColor);
    // Every change of the caret position erases the caret, clamps the position to 1 .. limit and
    // then to 0 .. length + 1, and draws the caret again.
    const auto moveCaret = [&](int to) {
        // Erasing means drawing the same "_" in the fill colour, so it has to happen while p still
        // holds the old position.
        caret(text, p, fillColor);
        to = std::clamp(to, 1, std::max(limit, 1));
        if (limit < 1)
            to = 0;
        // With a limit of 5, End in "abc" gives 4, just past the text; in the full "abcde" it asks
        // for 6 and gets 5, the last character.
        p = std::clamp(to, 0, static_cast<int>(text.size()) + 1);
        caret(text, p, textColor);
    };
    const auto length = [&] { return static_cast<int>(text.size()); };

    while (!input.KeyQueued()) {
        input.Poll();
        if (!input.KeyQueued())
            toolkit().backend().idle(kWaitForInput);
    }
    std::uint8_t c = input.NextCharacter();
    std::uint8_t s = input.NextExtendedKey();
    // Only the old text is removed here; the key itself stays in c, and the first pass of the loop
    // inserts it.
    if (c > 32) {
        text.clear();
        ShowText(text);
        moveCaret(1);
    }

    for (;;) {
        // A pass can carry both an extended key and a character; the extended key acts first.
        switch (s) {
            case kScanLeft:
                moveCaret(p - 1);
                break;
            case kScanRight:
                moveCaret(p + 1);
                break;
            case kScanHome:
                moveCaret(1);
                break;
            case kScanEnd:
                moveCaret(length() + 1);
                break;
            case kScanDel:
                // At length + 1 the caret is past the text and there is nothing to delete.
                if (p >= 1 && p <= length())
                    text.erase(static_cast<std::size_t>(p - 1), 1);
                ShowText(text);
                moveCaret(p);  // the repainted box took the caret with it
                break;
            default:
                break;
        }
        if (c == kKeyEnter || c == kKeyEsc) {
            key = c;
            break;
        }
        if (c == kKeyBackspace) {
            // With p = 3 in "abc" index 1, the "b", goes and the caret moves to 2.
            if (p > 1 && p - 1 <= length())
                text.erase(static_cast<std::size_t>(p - 2), 1);
            ShowText(text);
            moveCaret(p - 1);
        } else if (c >= 32 && c <= 254 && length() < limit) {
            const auto at = static_cast<std::size_t>(std::clamp(p - 1, 0, length()));
            text.insert(at, 1, static_cast<char>(c));
            ShowText(text);
            moveCaret(p + 1);
        }
        c = input.NextCharacter();
        s = input.NextExtendedKey();
        if (c == 0 && s == 0)
            toolkit().backend().idle(kWaitForInput);
    }
    // The loop ends only after setting key, so the caller's initial value plays no part here.
    if (key == kKeyEsc)
        text = original;
}

}  // namespace qolmar
