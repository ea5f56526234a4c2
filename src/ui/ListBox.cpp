/*
 * Keeps a window of rows over a value table, using children of the group as the rows. Draw finds
 * those rows and stores their first index and count, so it has to run before the lookup, the
 * scroll limit and the cursor limit mean anything. From then on a pointer hit becomes a row, the
 * row moves the mark, and the action receives top item plus row as its table index.
 */
#include "ui/ListBox.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "common/Numeric.h"
#include "ui/Toolkit.h"
#include "ui/ValueField.h"

namespace qolmar {

ListBox::ListBox(Toolkit& toolkit, int capacity, int count, std::span<const ValueRef> table,
                 bool withMarker, PaintProc markerProc, ItemAction action)
    : Group(toolkit, capacity),
      itemCount(count),
      items(table),
      markerFlag(withMarker),
      marker(markerProc),
      itemAction(std::move(action)) {}

ValueField* ListBox::row(int r) const {
    if (r < 0 || r >= visibleRows_)
        return nullptr;
    // Rows must be consecutive children, because r is simply added to the index of the first one.
    View* child = Child(firstRowChild_ + r);
    if (child == nullptr || typeid(*child) != typeid(ValueField))
        return nullptr;
    return static_cast<ValueField*>(child);
}

bool ListBox::isRow(int childIndex) const {
    return visibleRows_ > 0 && childIndex >= firstRowChild_ &&
           childIndex < firstRowChild_ + visibleRows_ && row(childIndex - firstRowChild_);
}

void ListBox::Draw() {
    visibleRows_ = 0;
    firstRowChild_ = -1;
    for (int i = 0; i < Count(); ++i) {
        View* child = Child(i);
        if (child == nullptr || typeid(*child) != typeid(ValueField) ||
            !Enabled().test(static_cast<std::size_t>(i))) {
            continue;
        }
        if (firstRowChild_ < 0)
            firstRowChild_ = i;
        ++visibleRows_;
    }
    Group::Draw();
    if (markerFlag)
        SetCursorRow(0, true);
}

void ListBox::ShowItems() {
    const std::size_t top = static_cast<std::size_t>(std::max(topItem_, 0));
    // A top beyond the table would make subspan undefined, so an empty span is passed instead.
    ShowValues(top < items.size() ? items.subspan(top) : std::span<const ValueRef>());
}

void ListBox::SetTop(int n) {
    if (n == topItem_)
        return;
    // With 20 items and 8 rows the limit is 12, so a request for 15 stores 12.
    topItem_ = clampTo(n, 0, std::max(itemCount - visibleRows_, 0));
    ShowItems();
}

void ListBox::SetCursorRow(int r, bool force) {
    if (!force && r == cursorRow_)
        return;
    // An empty list or one without rows keeps row 0 and has no row to mark.
    const int last = std::max(std::min(itemCount - 1, visibleRows_ - 1), 0);
    cursorRow_ = clampTo(r, 0, last);
    if (marker != nullptr) {
        if (ValueField* field = row(cursorRow_))
            marker(*field);
        // A forced mark follows a fresh paint in Draw, where no old XOR mark is left to erase.
        // Otherwise, if r clamps back to the current row, the two XOR draws cancel and its mark
        // stays.
        if (!force) {
            if (ValueField* old = row(previousRow_))
                marker(*old);
        }
    }
    previousRow_ = cursorRow_;
}

void ListBox::HandlePointer(const Event& event) {
    const int i = FindAt(event.x, event.y);
    hitIndex = i;
    // Only a row moves the marker: an arrow, a dialog button or an invisible key button under
    // the pointer is the group's own business.
    if (i < 0 || !isRow(i) || itemCount <= 0)
        return;
    // With the first row at child 2, five rows and three items, last is 4, so a hit on child 6
    // selects row 2.
    const int last = firstRowChild_ + std::min(itemCount, visibleRows_) - 1;
    SetCursorRow(std::min(i, last) - firstRowChild_, false);
    if (itemAction)
        itemAction(CurrentItem());
}

void ListBox::ResetPosition() {
    cursorRow_ = 0;
    previousRow_ = 0;
    topItem_ = 0;
}

}  // namespace qolmar
