// Lists, on the Files List window: rows, the top item and the cursor row kept within the items,
// the XOR marker, and the pointer over rows and over the other children.
#include "ui/ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainScreenWindows.h"
#include "ToolkitFixture.h"

namespace qolmar {
namespace {

using test::FilesList;
using test::ToolkitTest;

class Lists : public ToolkitTest {
  protected:
    Lists() {
        for (int i = 0; i < FilesList::kTableSize; ++i)
            files.names[static_cast<std::size_t>(i)] = "entry" + std::to_string(i);
    }
    void draw(int items) {
        files.list.itemCount = items;
        files.list.ResetPosition();
        toolkit.SetSaveMode(SaveMode::Memory);
        files.list.Draw();
        toolkit.SetSaveMode(SaveMode::None);
        files.list.ShowItems();
    }
    // The pixels of row r (0..20) on the screen.
    std::vector<std::uint8_t> rowPixels(int r) { return pixels(2, 12 + 33 + 12 * r, 115, 12); }
    Event at(int x, int y, bool left = false) {
        Event e;
        e.x = x;
        e.y = y;
        e.left = left;
        return e;
    }
    // A point inside row r.
    Event onRow(int r, bool left = false) { return at(20, 12 + 33 + 12 * r + 5, left); }

    std::vector<int> actions;
    FilesList files{toolkit, [this](int item) { actions.push_back(item); }};
};

TEST_F(Lists, TheRowsAreTheEnabledValueFields) {
    draw(200);
    EXPECT_EQ(files.list.visibleRows(), 21);
    EXPECT_EQ(files.list.firstRowChild(), 6);
    EXPECT_EQ(files.list.cursorRow(), 0);
}

TEST_F(Lists, TopItemAndCursorRowStayWithinTheItems) {
    struct Case {
        int items;
        int top, expectedTop;
        int row, expectedRow;
    };
    const Case cases[] = {
        {5, 3, 0, 10, 4},                                           // fewer items than rows
        {45, 30, 24, 25, 20},                                       // 45 - 21 = 24
        {45, -4, 0, -2, 0},   {21, 1, 0, 20, 20}, {0, 5, 0, 3, 0},  // an empty list keeps row 0
    };
    for (const Case& c : cases) {
        draw(c.items);
        files.list.SetTop(c.top);
        files.list.SetCursorRow(c.row, false);
        EXPECT_EQ(files.list.topItem(), c.expectedTop) << c.items << " items";
        EXPECT_EQ(files.list.cursorRow(), c.expectedRow) << c.items << " items";
        EXPECT_EQ(files.list.CurrentItem(), c.expectedTop + c.expectedRow);
    }
}

TEST_F(Lists, TheRowsShowTheItemsFromTheTop) {
    draw(45);
    files.list.SetTop(30);
    // Each row already shows its item: showing it again changes nothing, another item would.
    const std::vector<std::uint8_t> before = pixels(0, 0, 137, 306);
    for (int r = 0; r < 21; ++r)
        files.rows[static_cast<std::size_t>(r)]->ShowValue(
            files.table[24 + static_cast<std::size_t>(r)]);
    EXPECT_EQ(pixels(0, 0, 137, 306), before);
    files.rows[0]->ShowValue(files.table[0]);
    EXPECT_NE(pixels(0, 0, 137, 306), before);

    // More items than the table holds: the rows past its end are empty, nothing is read past it.
    draw(300);
    files.list.SetTop(279);
    EXPECT_EQ(files.list.topItem(), 279);
    EXPECT_EQ(countColour(4, 12 + 33 + 1, 113, 11, 0), 0);  // row 0 shows item 279: empty
}

TEST_F(Lists, TheMarkerMovesAndErasesItself) {
    files.list.markerFlag = false;
    draw(45);
    const std::vector<std::uint8_t> plain0 = rowPixels(0), plain3 = rowPixels(3);
    files.list.markerFlag = true;
    draw(45);
    EXPECT_NE(rowPixels(0), plain0);
    files.list.SetCursorRow(3, false);
    EXPECT_EQ(rowPixels(0), plain0);
    EXPECT_NE(rowPixels(3), plain3);
    files.list.SetCursorRow(3, false);  // the same row again: nothing changes
    EXPECT_NE(rowPixels(3), plain3);
    EXPECT_EQ(files.list.previousRow(), 3);
}

TEST_F(Lists, ThePointerMarksRowsAndNothingElse) {
    draw(5);
    struct Case {
        const char* what;
        Event event;
        int hit;
        int row;                 // cursor row afterwards
        std::vector<int> calls;  // item actions
    };
    const Case cases[] = {
        {"row 3", onRow(3), 9, 3, {3}},
        {"row 3 with a click", onRow(3, true), 9, 3, {3}},
        {"row 12, past the 5 items", onRow(12), 18, 4, {4}},
        {"the up arrow", at(127, 12 + 32 + 5, true), 4, 4, {}},
        {"the down arrow", at(127, 12 + 278 + 5, true), 5, 4, {}},
        {"the invisible Enter button at (0, 0)", at(0, 0, true), 27, 4, {}},
        {"the title bar, not enabled", at(60, 5, true), -1, 4, {}},
        {"row 0", onRow(0), 6, 0, {0}},
    };
    for (const Case& c : cases) {
        actions.clear();
        files.list.HandlePointer(c.event);
        EXPECT_EQ(files.list.hitIndex, c.hit) << c.what;
        EXPECT_EQ(files.list.cursorRow(), c.row) << c.what;
        EXPECT_EQ(actions, c.calls) << c.what;
    }
    // An empty list marks nothing and calls nothing.
    draw(0);
    actions.clear();
    files.list.HandlePointer(onRow(2, true));
    EXPECT_TRUE(actions.empty());
    saveReview("files-list");
}

}  // namespace
}  // namespace qolmar
