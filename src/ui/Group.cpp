/*
 * Keeps an ordered list of child views and treats them as one: it draws them forwards, hides them
 * backwards, and offers an event to the buttons in turn until one answers. A child's position is
 * its identity: MoveWindow moves child 0, SetTitle writes to child 1, and the enabled set and
 * button actions use the same numbers. Children are held by pointer and must stay alive while the
 * group uses them.
 */
#include "ui/Group.h"

#include <algorithm>
#include <typeinfo>

#include "common/TextCase.h"
#include "ui/PushButton.h"
#include "ui/Toolkit.h"
#include "ui/ValueField.h"

namespace qolmar {

// Both ends are inclusive. A last below first gives an empty set, which is what SetEnabled gets
// for a group without children.
ChildSet ChildRange(int first, int last) {
    ChildSet set;
    first = std::max(first, 0);
    last = std::min(last, kMaxGroupChildren - 1);
    for (int i = first; i <= last; ++i)
        set.set(static_cast<std::size_t>(i));
    return set;
}

Group::Group(Toolkit& toolkit, int capacity)
    : toolkit_(toolkit),
      items_(capacity <= 0 ? kDefaultGroupCapacity : std::min(capacity, kMaxGroupChildren)) {}

void Group::Draw() {
    const SaveMode mode = toolkit_.saveMode();
    for (int i = 0; i < items_.count(); ++i) {
        const Item* item = items_.at(i);
        if (item == nullptr || item->child == nullptr)
            continue;
        // Chosen afresh from the saved mode, so None for one child does not carry over to the
        // next.
        toolkit_.SetSaveMode(item->saveFlag != 0 ? mode : SaveMode::None);
        item->child->Draw();
    }
    toolkit_.SetSaveMode(mode);
}

// Runs against the drawing order, so of two overlapping children the one drawn later goes first.
// Children with flag 0 were drawn with SaveMode::None and are left alone.
void Group::Hide() {
    for (int i = items_.count() - 1; i >= 0; --i) {
        const Item* item = items_.at(i);
        if (item != nullptr && item->child != nullptr && item->saveFlag != 0)
            item->child->Hide();
    }
}

bool Group::Add(View& child, int saveFlag) {
    return items_.append({&child, static_cast<std::int8_t>(saveFlag)});
}

View* Group::Child(int i) const {
    const Item* item = items_.at(i);
    return item == nullptr ? nullptr : item->child;
}

int Group::SaveFlag(int i) const {
    const Item* item = items_.at(i);
    return item == nullptr ? 0 : item->saveFlag;
}

// Cut to the children present now, so call it after Add; a child added later stays disabled until
// the next call.
void Group::SetEnabled(const ChildSet& set) {
    enabled_ = set & ChildRange(0, items_.count() - 1);
}

// The lowest index wins where enabled children overlap; -1 means no hit.
int Group::FindAt(int px, int py) const {
    for (int i = 0; i < items_.count(); ++i) {
        if (!enabled_.test(static_cast<std::size_t>(i)))
            continue;
        const View* child = Child(i);
        if (child != nullptr && child->Contains(px, py))
            return i;
    }
    return -1;
}

void Group::MoveWindow(int x, int y) {
    if (View* body = Child(0))
        body->MoveTo(x, y);
}

void Group::SetTitle(std::string_view text) {
    if (items_.count() < 2)
        return;
    if (auto* title = dynamic_cast<TextPanel*>(Child(1)))
        title->caption = std::string(text);
}

void Group::ShowValues(std::span<const ValueRef> table) {
    std::size_t next = 0;
    for (int i = 0; i < items_.count(); ++i) {
        View* child = Child(i);
        if (child == nullptr || typeid(*child) != typeid(ValueField))
            continue;
        auto& field = static_cast<ValueField&>(*child);
        // next counts fields, not children, so labels in between use up no entry. Fields beyond
        // the end of the table get an empty ValueRef.
        field.ShowValue(next < table.size() ? table[next] : ValueRef{});
        ++next;
    }
}

namespace {

bool answers(const PushButton& b, const Event& e) {
    const char c = upperChar(static_cast<char>(e.character));
    // underline counts from 1, and 0 means none: with caption "Save" and underline 1, both s and S
    // answer.
    if (b.underline > 0 && static_cast<std::size_t>(b.underline) <= b.caption.size() &&
        c == upperChar(b.caption[static_cast<std::size_t>(b.underline) - 1])) {
        return true;
    }
    // Zero means no key on either side, so an event without a key cannot match a button without
    // one.
    if (e.character != 0 && b.hotkey != 0 && static_cast<std::uint8_t>(c) == b.hotkey)
        return true;
    if (e.scanCode != 0 && b.scanCode != 0 && e.scanCode == b.scanCode)
        return true;
    return e.left && b.Contains(e.x, e.y);
}

}  // namespace

bool Group::Dispatch(const Event& event) {
    for (int i = 0; i < items_.count(); ++i) {
        View* child = Child(i);
        if (child == nullptr || typeid(*child) != typeid(PushButton))
            continue;
        auto& button = static_cast<PushButton&>(*child);
        if (!answers(button, event))
            continue;
        button.PressFeedback();
        if (button.action)
            button.action(i);
        // The first button that answers ends the search, even when it has no action.
        return true;
    }
    return false;
}

}  // namespace qolmar
