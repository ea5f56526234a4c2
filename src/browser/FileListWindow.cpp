/*
 * Shows the entries of a DirectoryList as scrolling rows and turns keys, clicks and scroll bar
 * movement into selection and activation. Refresh copies the display texts into rows_, points the
 * list box at them and resets marker and scroll bar, so it has to run after each change of the
 * entries. The scroll bar holds the scroll position: paging changes its value, and FollowScrollBar
 * carries that value to the list's top row.
 */
#include "browser/FileListWindow.h"

#include <algorithm>
#include <cmath>

#include "common/DisplayText.h"
#include "common/TextCase.h"
#include "platform/Backend.h"

namespace qolmar {

namespace {
constexpr char kGlyphUpDown = '\x12';
constexpr char kGlyphUp = '\x18';
constexpr char kGlyphDown = '\x19';
}  // namespace

// Members are built in header order, which the arguments rely on: rows_ exists before table_
// refers to its strings, body_ before its children, and trough_ and thumb_ before bar_.
FileListWindow::FileListWindow(Toolkit& tk, DirectoryList& directory)
    : toolkit_(tk),
      directory_(directory),
      rows_(kVisibleRows + 1),
      table_(ValueTable(std::span<std::string>(rows_), ValueType::String)),
      body_(tk, {0, 12, 137, 294}, nullptr, {0, 15, 15}, SolidBox),
      title_(tk, {0, -12, 137, 11}, &body_, {15, 9, 9}, SolidBox,
             {69, 4, "Files List", TitleStyle}),
      trough_(tk, {119, 47, 17, 231}, &body_, {15, 15, 15}, CheckerBox),
      thumb_(tk, {1, 1, 15, 15}, &trough_, {0, 15, 0}, BevelFace,
             {7, 7, std::string(1, kGlyphUpDown), GlyphStyle}, {}, NoAction, false),
      pageUp_(
          tk, {120, 32, 15, 15}, &body_, {0, 15, 0}, BevelFace,
          {7, 7, std::string(1, kGlyphUp), GlyphStyle}, {0, 0, kScanPgUp},
          [this](int) { PageBy(-kPageRows); }, false),
      pageDown_(
          tk, {120, 278, 15, 15}, &body_, {0, 15, 0}, BevelFace,
          {7, 7, std::string(1, kGlyphDown), GlyphStyle}, {0, 0, kScanPgDn},
          [this](int) { PageBy(kPageRows); }, false),
      enter_(
          tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, kKeyEnter, 0},
          [this](int) { Activate(); }, false),
      lineUp_(
          tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, 0, kScanUp},
          [this](int) { MoveMarker(-1); }, false),
      lineDown_(
          tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, 0, kScanDown},
          [this](int) { MoveMarker(1); }, false),
      list_(tk, 50, 0, table_, true, XorFrame, [this](int item) { RowAction(item); }),
      bar_(tk, 0, 0, 11, trough_, thumb_, Orientation::Vertical),
      pathLine_(tk, {3, 2, 132, 14}, &body_, {0, 15, 0}, SolidBox, Caption{},
                ValueLayout{5, 6, 0, 0, LabelStyle, {1, 1, 127, 12}}),
      fileNameLine_(tk, {3, 17, 132, 14}, &body_, {1, 15, 1}, SolidBox, Caption{},
                    ValueLayout{5, 6, 0, 0, LabelStyle, {1, 1, 127, 12}}) {
    // The order of these calls gives the child numbers that the SetEnabled range counts by, so a
    // control inserted in between shifts the ones after it.
    list_.Add(body_, 0);
    list_.Add(title_, 0);
    list_.Add(trough_, 0);
    list_.Add(thumb_, 1);
    list_.Add(pageUp_, 0);
    list_.Add(pageDown_, 0);
    for (int k = 1; k <= kVisibleRows; ++k) {
        // Fields are held by pointer so that each stays at its address while the vector grows. Row
        // 1 lies at y = 33, row 21 at y = 273.
        rowFields_.push_back(std::make_unique<ValueField>(
            tk, Bounds{2, 21 + 12 * k, 115, 12}, &body_, Colors{0, 15, 15}, SolidBox, Caption{},
            ValueLayout{3, 1, 0, 0, RowStyle, {2, 1, 113, 11}}));
        list_.Add(*rowFields_.back(), 0);
    }
    list_.Add(enter_, 0);
    list_.Add(lineUp_, 0);
    list_.Add(lineDown_, 0);
    list_.SetEnabled(ChildRange(4, 28));
}

void FileListWindow::Draw() {
    list_.Draw();
}

void FileListWindow::DrawPathLines() {
    pathLine_.Draw();
    fileNameLine_.Draw();
}

void FileListWindow::Refresh() {
    // A row for every entry, and at least the visible rows and one more, empty past the entries.
    const int count = directory_.entryCount();
    rows_.assign(static_cast<std::size_t>(std::max(count, kVisibleRows + 1)), std::string());
    for (int i = 0; i < count; ++i)
        rows_[static_cast<std::size_t>(i)] = directory_.entry(i).displayText;
    // The assignment above may have moved the strings, so the references are rebuilt before the
    // list uses them.
    table_ = ValueTable(std::span<std::string>(rows_), ValueType::String);
    list_.items = table_;
    list_.itemCount = count;

    list_.SetCursorRow(0, false);
    list_.ResetPosition();
    ShowPathLine();
    // The highest top row: 30 entries give 9, which shows entries 9 to 29; 21 or fewer give no
    // scrolling.
    const int maximum = count - kVisibleRows;
    bar_.SetRange(0, static_cast<float>(maximum > 0 ? maximum : 0));
    bar_.SetValue(bar_.Minimum());
    list_.ShowItems();
}

void FileListWindow::ShowPathLine() {
    pathLineItem_ = list_.CurrentItem();
    // Fitted as shown: upper case is wider than lower case.
    std::string text = upper(displayForm(directory_.path()));
    if (directory_.entryCount() > 0) {
        const DirEntry& e = directory_.entry(pathLineItem_);
        if (!e.isDrive() && e.name != "..") {
            const std::string full = directory_.fullName(e.name);
            // The cut is measured on the raw path, as the display form can differ in length.
            text += displayForm(std::string_view(full).substr(directory_.path().size()));
        }
    }
    pathLineText_ = text;
    pathLine_.ShowText(pathLine_.FitText(text));
}

void FileListWindow::FollowHighlight() {
    // Compares only the index, so new entries under the same index go unnoticed here; Refresh
    // therefore calls ShowPathLine itself.
    if (list_.CurrentItem() != pathLineItem_)
        ShowPathLine();
}

void FileListWindow::Activate() {
    // Must be set before the call, because the file-chosen handler clears it during the call.
    rebuildAfterActivation = true;
    directory_.Activate(list_.CurrentItem());
    if (rebuildAfterActivation)
        Refresh();
}

void FileListWindow::ShowFileName(std::string_view statusText) {
    fileNameLine_.ShowText(fileNameLine_.FitText(displayForm(statusText)));
}

void FileListWindow::FollowScrollBar() {
    // A value halfway between rows goes to the even one in the default rounding mode: 2.5 gives 2,
    // 3.5 gives 4.
    list_.SetTop(static_cast<int>(std::nearbyint(bar_.Value())));
}

void FileListWindow::PageBy(int rows) {
    bar_.SetValue(bar_.Value() + static_cast<float>(rows));
}

void FileListWindow::MoveMarker(int delta) {
    list_.SetCursorRow(list_.cursorRow() + delta, false);
}

// The item number is ignored; Activate asks the list for its current item.
void FileListWindow::RowAction(int) {
    if (toolkit_.input().Left())
        Activate();
}

}  // namespace qolmar
