// The button bar along the bottom of the screen: the command buttons, the five parameter boxes
// over their shortcut buttons, and the invisible button over the plot that takes plot clicks.
// The main loop hands every event to it; the first button that answers runs its command.
//
// Children (the body at 0, 307, 641 x 43; the others relative to it unless absolute):
//    0 white body
//    1 "Help" H        2 "Param" P        3 "Export" E     4 "Mode" M      5 "Quit" Q (red)
//    6 "Hz/PPM" Z      7 "Offset" F       8 "FullSpectrum" S
//    9 triangles left-right, turned: '+' (vertical zoom in)
//   10 triangles right-left, turned: '-' (vertical zoom out)
//   11 triangles left-right: zoom in    12 triangles right-left: zoom out (no keys)
//   13 "Config" C     14 "BaseLine" B
//   15..19 blank shortcut buttons of the parameter boxes (top row, y 2)
//   20..24 the parameter boxes "SPSIZE", "SFREQ", "SPWIDTH", "OFFSET", "HZ/PNT" over them
//   25 invisible button over the plot (absolute 138, 15, 499 x 291): the plot click
// Enabled: children 2..12 and 18.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/Group.h"
#include "ui/Panel.h"
#include "ui/PushButton.h"
#include "ui/ValueField.h"
#include "ui/ValueRef.h"

namespace qolmar {

class Spectrum;
class Toolkit;

// The parameter boxes by position, left to right (the shortcut button's child index minus 15).
enum class ParameterBox : std::uint8_t {
    SpSize = 0,
    SFreq = 1,
    SpWidth = 2,
    Offset = 3,
    HzPerPoint = 4
};

// What each button runs. An empty command does nothing.
struct ButtonBarCommands {
    Action help;
    Action param;
    Action exportFile;
    Action mode;
    Action quit;
    Action hzPpm;
    Action offset;
    Action fullSpectrum;
    Action verticalZoomIn;
    Action verticalZoomOut;
    Action zoomIn;
    Action zoomOut;
    Action config;
    Action baseLine;
    // Gets the position 0..4 of the parameter box (SPSIZE .. HZ/PNT) whose button was pressed.
    std::function<void(int position)> parameterBox;
    Action plotClick;
};

class ButtonBar {
  public:
    static constexpr int kChildren = 26;
    static constexpr int kFirstShortcut = 15;
    static constexpr int kParameterBoxes = 5;
    static constexpr int kPlotButton = 25;

    // The parameter boxes show the spectrum's SPSIZE (size), SFREQ (specFreq), SPWIDTH
    // (widthHz), OFFSET (offsetHz) and HZ/PNT (shownHzPerPoint).
    ButtonBar(Toolkit& toolkit, Spectrum& spectrum, ButtonBarCommands commands);
    ButtonBar(const ButtonBar&) = delete;
    ButtonBar& operator=(const ButtonBar&) = delete;

    // Redraws the values of the five parameter boxes; empty boxes while no spectrum is loaded.
    void ShowParameterBoxes();

    Group& group() { return bar_; }
    PushButton& button(int child);
    ValueField& parameterBox(int position) { return *boxes_[static_cast<std::size_t>(position)]; }

  private:
    const Spectrum& spectrum_;
    Panel body_;
    std::vector<std::unique_ptr<PushButton>> buttons_;  // children 1..19 and 25, in that order
    std::array<std::unique_ptr<ValueField>, kParameterBoxes> boxes_;
    Group bar_;
    std::vector<ValueRef> boxTable_;
};

}  // namespace qolmar
