// Buttons: a captioned panel that fires its action when a group hands it an event it answers
// (Group.h): its underlined letter, its hotkey character, its extended key, or a held left click
// on it. Buttons with the feedback flag look pressed for a moment and click.
#pragma once

#include <cstdint>

#include "ui/Group.h"
#include "ui/TextPanel.h"

namespace qolmar {

struct Keys {
    int underline = 0;          // 1-based caption position of the underlined letter, 0 for none
    std::uint8_t hotkey = 0;    // a character, 0 for none; stored upper-cased
    std::uint8_t scanCode = 0;  // an extended key, 0 for none
};

inline constexpr int kFeedbackBeepHz = 440;
inline constexpr int kFeedbackBeepMs = 5;
inline constexpr int kFeedbackPauseMs = 20;

class PushButton : public TextPanel {
  public:
    PushButton(Toolkit& toolkit, Bounds bounds, View* owner, Colors colors, PaintProc paint,
               Caption caption, Keys keys, Action action, bool feedback);

    // The captioned panel, then the underline: a "_" under the underlined letter, written as a
    // string of spaces with the caption's justification one pixel below the caption.
    void Draw() override;

    // The pressed look, when the button has the feedback flag and the toolkit's feedback switch
    // is on: the face is shifted 2 pixels right and down, a 440 Hz click of 5 ms sounds, and
    // after 20 ms the button is drawn again (with no background saving; the save mode is left at
    // None). Without memory for the face's image the click and the redraw still happen.
    void PressFeedback();

    int underline;
    std::uint8_t hotkey;
    std::uint8_t scanCode;
    Action action;
    bool feedback;
};

}  // namespace qolmar
