// The "System Configuration" window: eight rows showing the configuration values (four colours,
// two delays, the sort order and the export standard) and the buttons "Save", "Save To File",
// "Restore" and "Cancel". Built once at start-up; the configuration command runs it.
//
// Children (the body at 150, 100, 401 x 126; relative to it): 0 body, 1 green title bar
// "System Configuration", 2..9 the rows (181 x 17: colours at x 10, the rest at x 210, rows
// at y 10, 32, 54, 76), 10 "Save" (Enter), 11 "Save To File" (F), 12 "Restore" (R),
// 13 "Cancel" (C, Esc). Enabled: 2..10. No row marker.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "ui/ListBox.h"
#include "ui/Panel.h"
#include "ui/PushButton.h"
#include "ui/TextPanel.h"
#include "ui/ValueField.h"
#include "ui/ValueRef.h"

namespace qolmar {

class Toolkit;

class ConfigurationWindow {
  public:
    static constexpr int kRows = 8;

    // items: the configuration table, whose first eight entries the rows show. The row action
    // and the buttons' actions are the configuration command's to set; "Cancel" ends the run
    // until then.
    ConfigurationWindow(Toolkit& toolkit, std::span<const ValueRef> items);
    ConfigurationWindow(const ConfigurationWindow&) = delete;
    ConfigurationWindow& operator=(const ConfigurationWindow&) = delete;

    ListBox& list() { return list_; }
    PushButton& save() { return save_; }
    PushButton& saveToFile() { return saveToFile_; }
    PushButton& restore() { return restore_; }
    PushButton& cancel() { return cancel_; }

  private:
    Panel body_;
    TextPanel title_;
    std::array<std::unique_ptr<ValueField>, kRows> rows_;
    PushButton save_;
    PushButton saveToFile_;
    PushButton restore_;
    PushButton cancel_;
    ListBox list_;
};

}  // namespace qolmar
