// The "Spectrum Parameters" window: a read-only scrolling list of 17 visible rows over the
// parameters of the loaded file, each row its description, " = " and its value, with a scroll
// bar and "Exit". Built once at start-up; the parameter command fills it and runs it.
//
// Children (the body at 200, 50, 300 x 244; relative to it): 0 body, 1 blue title bar
// "Spectrum Parameters", 2 scroll trough (281, 21) 17 x 202, 3 thumb, 4 up arrow (PgUp),
// 5 down arrow (PgDn), 6..22 the rows (2, 10 + 12 k), 23 "Exit" (Enter), 24 and 25 invisible
// Up and Down buttons. Enabled: 4 onwards. No row marker.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ParamList.h"
#include "ui/ListBox.h"
#include "ui/Panel.h"
#include "ui/PushButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextPanel.h"
#include "ui/ValueField.h"
#include "ui/ValueRef.h"

namespace qolmar {

class Toolkit;

class ParametersWindow {
  public:
    static constexpr int kVisibleRows = 17;
    static constexpr int kItems = ParamList::kCapacity;
    // Up and Down scroll by a row, PgUp and PgDn by a page.
    static constexpr int kLineRows = 1;
    static constexpr int kPageRows = 14;
    // The longest row text: a row keeps its text in a block of 50 bytes with its length.
    static constexpr std::size_t kRowLength = 49;

    explicit ParametersWindow(Toolkit& toolkit);
    ParametersWindow(const ParametersWindow&) = delete;
    ParametersWindow& operator=(const ParametersWindow&) = delete;

    // The row of a parameter: description + " = " + the value with field width 6 and 3
    // decimals, at most 49 characters. A value whose fixed-point form does not fit beside the
    // description (a huge value of a corrupt file) is written in exponent form instead, so the
    // row keeps its sign, its leading digits and its magnitude rather than a number cut short.
    static std::string RowText(std::string_view description, double value);
    // The row of a text parameter: description + " = " + the text, without the angle brackets
    // the files put around it ("<zg30>" shows as zg30), cut to 49 characters.
    static std::string RowText(std::string_view description, std::string_view text);

    // A row for each entry of parameters (at most 200), blank rows up to the 17 visible ones,
    // and the scroll bar's range 0 .. count - 17 (0 for a shorter list).
    void Fill(const ParamList& parameters);
    // The window modal over the screen (only the modal pointer region live), the rows shown from
    // the first on, then poll: the scroll bar handles the pointer, keys and clicks go to the
    // buttons, the top row follows the scroll bar; until "Exit". The screen under the window is
    // put back as it was and the main pointer regions live again.
    void Run();
    // The scroll bar's value moved by rows (clamped by the bar); the rows follow in Run.
    void ScrollBy(int rows);

    // The row texts, from the first parameter on: the parameters' rows, then blank ones.
    const std::string& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }
    int parameterCount() const { return list_.itemCount; }

    ListBox& list() { return list_; }
    ScrollBar& scrollBar() { return bar_; }
    PushButton& pageUp() { return pageUp_; }
    PushButton& pageDown() { return pageDown_; }
    PushButton& exit() { return exit_; }

  private:
    void followScrollBar();

    Toolkit& toolkit_;
    std::vector<std::string> rows_;
    std::vector<ValueRef> table_;
    Panel body_;
    TextPanel title_;
    Panel trough_;
    PushButton thumb_;
    PushButton pageUp_;
    PushButton pageDown_;
    std::vector<std::unique_ptr<ValueField>> rowFields_;
    PushButton exit_;
    PushButton lineUp_;
    PushButton lineDown_;
    ListBox list_;
    ScrollBar bar_;
};

}  // namespace qolmar
