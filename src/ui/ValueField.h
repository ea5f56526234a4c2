// A labelled box that shows a value: the caption is the label, and the value is written into a
// value box through the value formats (ValueText.h). The field does not hold the value; the
// program keeps the variable and shows it again through a value table when it changes. The field
// also fits long texts into its box and edits a text in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/TextPanel.h"
#include "ui/ValueRef.h"

namespace qolmar {

// Where a value goes: its anchor (vx, vy) inside the field, the width and decimals of its text
// form, its style, and the box (relative to the field) repainted under it.
struct ValueLayout {
    int vx = 0;
    int vy = 0;
    int width = 0;
    int decimals = 0;
    TextStyle style = ValueStyle;
    Bounds box;
};

inline constexpr std::size_t kMaxFitText = 79;
// The longest text the editor takes: a string's own limit, so that a long file name can be
// edited whole.
inline constexpr std::size_t kMaxEditText = 255;

class ValueField : public TextPanel {
  public:
    ValueField(Toolkit& toolkit, Bounds bounds, View* owner, Colors colors, PaintProc paint,
               Caption label, ValueLayout value);

    // Draw (inherited) paints the panel and the label only.

    // Repaints the value box in the fill colour and writes the value's text at (X + vx, Y + vy)
    // in the value style and the text colour. A null reference leaves the box empty.
    void ShowValue(const ValueRef& value);
    void ShowText(std::string_view text);

    // text cut for display in the value box: at most 79 characters (a longer text keeps its first
    // three and its last 76); when it is as wide
    // as the room (bw + bx - vx) or wider, "..." goes in after its third character (keeping a
    // drive prefix such as "C:\") and the characters after the "..." are dropped one by one
    // until it fits. When even the first three characters and "..." do not fit, characters are
    // dropped from the end until the text fits, so the result is empty when there is no room.
    std::string FitText(std::string_view text);

    // Edits text in the value box until Enter (key 13: the edits stay) or Esc (key 27: text is
    // set back to what it was). The text is first cut to maxLength (at most 255) without notice,
    // so a caller whose text can be longer passes a maximum that holds it. Keys:
    //   the first key, if printable and not a space, replaces the whole text;
    //   Left, Right, Home, End move the caret "_"; Del deletes the character at the caret;
    //   Backspace the one before it; printable characters 32..254 go in at the caret while the
    //   text is shorter than maxLength (a full text ignores them); other keys do nothing.
    // The editor waits for the first key polling the input manager, then reads only the key
    // queues. It needs a left-justified value style.
    void EditText(std::uint8_t& key, int maxLength, std::string& text);

    int vx;
    int vy;
    int width;
    int decimals;
    TextStyle valueStyle;
    int bx;
    int by;
    int bw;
    int bh;

  private:
    void eraseBox();
    void caret(const std::string& text, int p, int colour);
};

}  // namespace qolmar
