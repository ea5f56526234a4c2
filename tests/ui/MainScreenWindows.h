// Windows of the main screen built as its tables give them, for the tests: the "Quit Program"
// confirmation and the Files List with its scroll bar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/ListBox.h"
#include "ui/PushButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextPanel.h"
#include "ui/Toolkit.h"
#include "ui/ValueField.h"

namespace qolmar::test {

// Body 341 x 51 at (150, 150), title "Quit Program", "OK" (Enter) and "Cancel" (Esc).
struct QuitWindow {
    // The title and both buttons take body as parent, so their places count from its corner at
    // (150, 150): the title's -12 puts it on screen row 138, directly above the body, and OK at
    // (65, 26) lands on (215, 176).
    QuitWindow(Toolkit& tk, Action okAction)
        : body(tk, {150, 150, 341, 51}, nullptr, {0, 15, 0}, SolidBox),
          title(tk, {0, -12, 341, 12}, &body, {15, 12, 0}, SolidBox,
                {170, 4, "Quit Program", TitleStyle}),
          ok(tk, {65, 26, 71, 18}, &body, {12, 15, 12}, BevelFace, {35, 7, "OK", TitleStyle},
             {1, kKeyEnter, 0}, std::move(okAction), true),
          cancel(tk, {205, 26, 71, 18}, &body, {9, 15, 9}, BevelFace, {35, 7, "Cancel", TitleStyle},
                 {1, kKeyEsc, kKeyEsc}, tk.EndModalAction(), true),
          window(tk, 4) {
        window.Add(body, 1);
        window.Add(title, 1);
        window.Add(ok, 0);
        window.Add(cancel, 0);
        // Children are numbered in the order they were added, from 0, so 2 and 3 are ok and
        // cancel; a child added before them would shift this range.
        window.SetEnabled(ChildRange(2, 3));
    }

    Panel body;
    TextPanel title;
    PushButton ok;
    PushButton cancel;
    Group window;
};

// The Files List: 21 rows over a table of 200 names, an XOR marker, a vertical scroll bar with
// its arrow buttons, and invisible Enter, Up and Down buttons. Children 4..28 are enabled.
struct FilesList {
    static constexpr int kRows = 21;
    static constexpr int kTableSize = 200;

    // The names get their full size before the table is built over a span of them, so tests should
    // change entries in place and not resize the vector. Within the body the up arrow covers rows
    // 32 to 46, the trough 47 to 277 and the down arrow 278 to 292, without gaps.
    FilesList(Toolkit& tk, ItemAction rowAction, Action pageUp = NoAction,
              Action pageDown = NoAction)
        : names(kTableSize),
          table(ValueTable(std::span<std::string>(names), ValueType::String)),
          body(tk, {0, 12, 137, 294}, nullptr, {0, 15, 15}, SolidBox),
          title(tk, {0, -12, 137, 11}, &body, {15, 9, 9}, SolidBox,
                {69, 4, "Files List", TitleStyle}),
          trough(tk, {119, 47, 17, 231}, &body, {15, 15, 15}, CheckerBox),
          thumb(tk, {1, 1, 15, 15}, &trough, {0, 15, 0}, BevelFace,
                {7, 7, std::string(1, '\x12'), GlyphStyle}, {}, NoAction, false),
          up(tk, {120, 32, 15, 15}, &body, {0, 15, 0}, BevelFace,
             {7, 7, std::string(1, '\x18'), GlyphStyle}, {0, 0, kScanPgUp}, std::move(pageUp),
             false),
          down(tk, {120, 278, 15, 15}, &body, {0, 15, 0}, BevelFace,
               {7, 7, std::string(1, '\x19'), GlyphStyle}, {0, 0, kScanPgDn}, std::move(pageDown),
               false),
          enter(tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, kKeyEnter, 0}, NoAction,
                false),
          lineUp(tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, 0, kScanUp}, NoAction,
                 false),
          lineDown(tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, 0, kScanDown}, NoAction,
                   false),
          list(tk, 50, kTableSize, table, true, XorFrame, std::move(rowAction)),
          bar(tk, 0, 0, 11, trough, thumb, Orientation::Vertical) {
        // The order of these calls fixes the child numbers the tests check: up is 4, down 5, the
        // rows 6 to 26 and enter 27.
        list.Add(body, 0);
        list.Add(title, 0);
        list.Add(trough, 0);
        list.Add(thumb, 1);
        list.Add(up, 0);
        list.Add(down, 0);
        for (int k = 1; k <= kRows; ++k) {
            // Counting from 1 puts the first row at 33 in the body, screen row 45, and the last at
            // 273, ending inside the body's height of 294.
            rows.push_back(std::make_unique<ValueField>(
                tk, Bounds{2, 21 + 12 * k, 115, 12}, &body, Colors{0, 15, 15}, SolidBox, Caption{},
                ValueLayout{3, 1, 0, 0, RowStyle, {2, 1, 113, 11}}));
            // The field lives on the heap, so this reference stays good when the vector grows.
            list.Add(*rows.back(), 0);
        }
        list.Add(enter, 0);
        list.Add(lineUp, 0);
        list.Add(lineDown, 0);
        list.SetEnabled(ChildRange(4, 28));
    }

    // Members are built in declaration order, whatever the initializer list says: names must stay
    // before table, and both before list.
    std::vector<std::string> names;
    std::vector<ValueRef> table;
    Panel body;
    TextPanel title;
    Panel trough;
    // Placed relative to the trough, not the body: (1, 1) is screen (120, 60).
    PushButton thumb;
    PushButton up;
    PushButton down;
    std::vector<std::unique_ptr<ValueField>> rows;
    PushButton enter;
    PushButton lineUp;
    PushButton lineDown;
    ListBox list;
    ScrollBar bar;
};

}  // namespace qolmar::test
