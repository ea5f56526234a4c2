// Lists: a group whose enabled ValueFields are its visible rows, showing a window of a value
// table (the items) from a top item on, with a cursor row marked by a marker procedure (XorFrame
// draws it and erases it again). The other children (arrow buttons, invisible key buttons,
// dialog buttons) are the group's as usual.
#pragma once

#include <span>

#include "ui/Group.h"
#include "ui/Panel.h"
#include "ui/ValueRef.h"

namespace qolmar {

class ValueField;

// What the list does with the item under the pointer: it gets the item's index in the table.
using ItemAction = std::function<void(int item)>;
inline void NoItemAction(int) {}

class ListBox : public Group {
  public:
    // capacity 0 gives 50. The cursor row, the previous row and the top item start at 0.
    ListBox(Toolkit& toolkit, int capacity, int itemCount, std::span<const ValueRef> items,
            bool markerFlag, PaintProc marker, ItemAction itemAction);

    // Counts the rows (the enabled children that are exactly ValueFields, from the first of
    // them on), draws the children as a Group does, and with the marker flag marks row 0.
    void Draw() override;

    // The rows show the items from the top item on (a row past the end of the table shows an
    // empty box).
    void ShowItems();
    // The top item becomes n clamped to 0 .. item count - visible rows (0 for a list shorter than
    // its rows) and the rows are shown again; nothing when n is the top item already.
    void SetTop(int n);
    // The cursor row becomes row clamped to 0 .. min(item count, visible rows) - 1 and is marked;
    // the old mark is drawn again (erasing an XOR mark). Without force nothing happens when row
    // is the cursor row already; with force only the new row is marked.
    void SetCursorRow(int row, bool force);
    // The row under the pointer (only a row: a hit on an arrow or a button does nothing here)
    // becomes the cursor row, a row below the last item counting as the last item's, and the
    // item action runs with its item. The marker follows the pointer without a click; the action
    // decides about the buttons. The index of the enabled child hit is kept as the hit index.
    void HandlePointer(const Event& event);
    // The top item + the cursor row.
    int CurrentItem() const { return topItem_ + cursorRow_; }

    // Cursor row, previous row and top item back to 0, without drawing.
    void ResetPosition();

    int visibleRows() const { return visibleRows_; }
    int firstRowChild() const { return firstRowChild_; }
    int cursorRow() const { return cursorRow_; }
    int previousRow() const { return previousRow_; }
    int topItem() const { return topItem_; }

    int itemCount;
    std::span<const ValueRef> items;
    bool markerFlag;
    PaintProc marker;
    ItemAction itemAction;

  private:
    ValueField* row(int r) const;
    bool isRow(int childIndex) const;

    int visibleRows_ = 0;
    int firstRowChild_ = -1;
    int cursorRow_ = 0;
    int previousRow_ = 0;
    int topItem_ = 0;
};

}  // namespace qolmar
