// The permanent "Files List" window on the left of the main screen: the directory list as a
// scrolling list of 21 visible rows, the browsed directory in a path line above it and the
// loaded file's name in a second line, and the keys, clicks and scroll bar that select, scroll
// and activate. Activating a row enters a drive or directory (and rebuilds the window) or hands
// a spectrum file to the directory list's file-chosen handler.
//
// Layout (body at 0, 12, 137 x 294; children relative to the body):
//   0 body, 1 title "Files List", 2 scroll trough (119, 47, 17 x 231), 3 thumb, 4 up arrow
//   (PgUp), 5 down arrow (PgDn), 6..26 the rows (2, 33 + 12 k), 27 Enter, 28 Up, 29 Down (the
//   last three invisible key buttons). The path lines lie on the body at (3, 2) and (3, 17) and
//   belong to no group.
//
// The row table holds a row for every entry of the directory list, so every entry can be scrolled
// to and shown; names and paths show each character beyond ASCII as one replacement glyph.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/DirectoryList.h"
#include "ui/ListBox.h"
#include "ui/PushButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextPanel.h"
#include "ui/Toolkit.h"
#include "ui/ValueField.h"

namespace qolmar {

class FileListWindow {
  public:
    static constexpr int kVisibleRows = 21;
    static constexpr int kPageRows = 15;

    FileListWindow(Toolkit& toolkit, DirectoryList& directory);
    FileListWindow(const FileListWindow&) = delete;
    FileListWindow& operator=(const FileListWindow&) = delete;

    // The window (its children; row 0 marked), as the main screen draws it at start-up.
    void Draw();
    // The two path lines.
    void DrawPathLines();

    // Rows and path line from the directory list; the marker back on row 0, the list and the
    // scroll bar at the top, the scroll bar's range fitted to the list.
    void Refresh();
    // Activates the current entry (top row + marked row); a drive or directory entered, or one
    // that could not be, rebuilds the window, a chosen spectrum file leaves it as it is.
    void Activate();
    // The file-name line: the loaded file (or "no spectrum in RAM"), shortened to fit.
    void ShowFileName(std::string_view statusText);
    // The path line: the browsed directory, in upper case, and after it the full name of the
    // highlighted entry as it is spelt (none for ".." and drives), shortened to fit from the
    // front so the name's end stays. Refresh shows it; the main loop calls FollowHighlight
    // after each pass, which shows it again when another entry is highlighted.
    void ShowPathLine();
    void FollowHighlight();
    // The text the path line was last given, before fitting.
    const std::string& pathLineText() const { return pathLineText_; }

    // The main loop's Files List steps, in its order: the scroll bar handles the pointer, the
    // event goes to the window's buttons, the top row follows the scroll bar, the rows handle
    // the pointer (the row action activates only while the left button is held).
    void HandleScrollBar(const Event& event) { bar_.HandlePointer(event); }
    void Dispatch(const Event& event) { list_.Dispatch(event); }
    void FollowScrollBar();
    void HandleRows(const Event& event) { list_.HandlePointer(event); }

    // Set before an activation; the file-chosen handler clears it, so that loading a spectrum
    // does not rebuild the list.
    bool rebuildAfterActivation = false;

    ListBox& list() { return list_; }
    ScrollBar& scrollBar() { return bar_; }
    ValueField& pathLine() { return pathLine_; }
    ValueField& fileNameLine() { return fileNameLine_; }
    // The text of row i of the table (empty past the entries).
    const std::string& rowText(int i) const {
        static const std::string none;
        return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(i)]
                                                            : none;
    }

  private:
    void PageBy(int rows);
    int pathLineItem_ = -1;  // the entry the path line names
    std::string pathLineText_;
    void MoveMarker(int delta);
    void RowAction(int item);

    Toolkit& toolkit_;
    DirectoryList& directory_;
    std::vector<std::string> rows_;
    std::vector<ValueRef> table_;
    Panel body_;
    TextPanel title_;
    Panel trough_;
    PushButton thumb_;
    PushButton pageUp_;
    PushButton pageDown_;
    std::vector<std::unique_ptr<ValueField>> rowFields_;
    PushButton enter_;
    PushButton lineUp_;
    PushButton lineDown_;
    ListBox list_;
    ScrollBar bar_;
    ValueField pathLine_;
    ValueField fileNameLine_;
};

}  // namespace qolmar
