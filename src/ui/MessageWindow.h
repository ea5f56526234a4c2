// Message windows: a small window over the screen showing numbered help items (one line of
// text), with a beep, closed after a time or by a key, the screen under it put back exactly.
#pragma once

#include <cstdint>
#include <string>

#include "ui/Group.h"
#include "ui/TextPanel.h"

namespace qolmar {

class HelpFile;
class Toolkit;

inline constexpr int kMessageBeepHz = 440;
inline constexpr int kMessageShowMs = 700;

// Shows window with the items first .. first + count - 1 of text drawn into its body (child 0)
// at offset (0, 0): draws it with its background saved, beeps at 440 Hz for beepMs unless silent,
// then waits waitMs milliseconds, or for waitMs 0 empties the keyboard and waits for a key, and
// hides the window again, putting back the screen under it. The save mode is the same afterwards.
// Returns the key (its character, or an extended key's scan code) after a wait for a key, and 0
// after a timed wait. An item the help file does not hold draws nothing; the window still shows,
// beeps and closes. Callers hide the pointer around the call.
std::uint8_t ShowMessage(Toolkit& toolkit, Group& window, HelpFile& text, int first, int count,
                         bool silent, int waitMs, int beepMs);

// One of the program's message windows ("Warning", "Input/Output Error"): a white body of
// 341 x 21 at (150, 150) with a red title bar above it, both saving what they cover.
class MessageWindow {
  public:
    static constexpr Bounds kBody{150, 150, 341, 21};

    MessageWindow(Toolkit& toolkit, std::string title);

    // The program's messages: help item `item`, a beep of "Beep Delay", 700 ms on the screen.
    void Show(HelpFile& text, int item);

    Group& window() { return window_; }
    Panel& body() { return body_; }
    TextPanel& title() { return title_; }

  private:
    Toolkit& toolkit_;
    Panel body_;
    TextPanel title_;
    Group window_;
};

}  // namespace qolmar
