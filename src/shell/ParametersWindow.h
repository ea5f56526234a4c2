// The "Spectrum Parameters" window: a scrolling list of 17 visible rows, one text per parameter
// of the loaded file, with a scroll bar and "Exit". Built once at start-up; the parameter command
// fills the rows and runs it.
//
// Children (the body at 200, 50, 300 x 244; relative to it): 0 body, 1 blue title bar
// "Spectrum Parameters", 2 scroll trough (281, 21) 17 x 202, 3 thumb, 4 up arrow (PgUp),
// 5 down arrow (PgDn), 6..22 the rows (2, 10 + 12 k), 23 "Exit" (Enter), 24 and 25 invisible
// Up and Down buttons. Enabled: 4 onwards. No row marker.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
    static constexpr int kItems = 200;
    // Room for the row texts of the longest parameter list.
    static constexpr int kRowTable = 840;

    // The arrow and key buttons' actions are the parameter command's to set; "Exit" ends the
    // run.
    explicit ParametersWindow(Toolkit& toolkit);
    ParametersWindow(const ParametersWindow&) = delete;
    ParametersWindow& operator=(const ParametersWindow&) = delete;

    // The texts the rows show, from the list's top item on.
    std::vector<std::string> rows;

    ListBox& list() { return list_; }
    ScrollBar& scrollBar() { return bar_; }
    PushButton& pageUp() { return pageUp_; }
    PushButton& pageDown() { return pageDown_; }
    PushButton& exit() { return exit_; }
    PushButton& lineUp() { return lineUp_; }
    PushButton& lineDown() { return lineDown_; }

  private:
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
