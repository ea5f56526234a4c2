// The two small modal dialogs that ask for one value: the text entry dialog edits a value of any
// type as text (a file name, a number), and the number entry dialog with units edits a
// frequency-like number typed in Hz or in ppm, converted with the spectrometer frequency. Both
// windows are built once and positioned and titled anew on every call; the body and the title
// bar are shared. Each call returns the key that ended it: 13 (Enter, the value stored) or 27
// (Esc, or text that does not turn into a value of its type: nothing stored).
//
// Text entry window, body 411 x 51 (title bar above it):
//   field 2 at 20, 10 (370 x 15): the current value; field 3 at 20, 30 (370 x 14): the text
//   being edited.
// Number entry window, the same body:
//   "PPM" at 20, 10 and "Hz" at 215, 10 (175 x 15 each): the value in both units; the edit
//   field at 20, 30 (370 x 14) labelled with the unit the text starts in.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/Group.h"
#include "ui/TextPanel.h"
#include "ui/Toolkit.h"
#include "ui/ValueField.h"

namespace qolmar {

enum class FrequencyUnit : std::uint8_t { Hz = 0, Ppm = 1 };

// The longest text the text entry dialog takes unless the caller needs more (a path).
inline constexpr int kTextEntryLength = 60;
inline constexpr int kNumberEntryLength = 40;

class EntryDialogs {
  public:
    explicit EntryDialogs(Toolkit& toolkit);
    EntryDialogs(const EntryDialogs&) = delete;
    EntryDialogs& operator=(const EntryDialogs&) = delete;

    // Edits value (of its type) as text at (x, y) under title; decimals is the number of digits
    // a real shows. A string starts from the string itself, so a caller passes a maxLength that
    // holds it (a path: the path limit); its text is never cut without the user seeing it.
    std::uint8_t TextEntry(const ValueRef& value, std::string_view title, int decimals, int x,
                           int y, int maxLength = kTextEntryLength);

    // Edits a numeric value given in one unit, shown in another and stored in a third. The typed
    // text may carry a unit letter: "H" means Hz, "P" ppm ("P" wins when both occur); every
    // letter is then removed and the rest read as a number. A number entered in the other unit
    // than the result's is converted and rounded to three decimals through its text form. A
    // number that is not finite, or does not fit the value's type, is refused (27).
    std::uint8_t NumberEntry(const ValueRef& value, std::string_view title, int x, int y,
                             double specFreq, FrequencyUnit given, FrequencyUnit shown,
                             FrequencyUnit result);

    // The value of the last number entry in both units (kept between calls).
    double ppm = 0.0;
    double hz = 0.0;

    Group& textWindow() { return textWindow_; }
    Group& numberWindow() { return numberWindow_; }

  private:
    Toolkit& toolkit_;
    Panel body_;
    TextPanel title_;
    ValueField textValue_;
    ValueField textEdit_;
    ValueField ppmValue_;
    ValueField hzValue_;
    ValueField numberEdit_;
    Group textWindow_;
    Group numberWindow_;
};

}  // namespace qolmar
