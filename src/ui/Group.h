// Groups of controls: a window is a Group whose child 0 is its body panel and child 1 its title
// bar; the other children are placed on them. A group draws and hides its children and hands
// each polled event to the first of its buttons that answers it.
//
// Children are not owned: they are built once and live as long as the group; one view may be a
// child of two groups. A group holds at most 256 children. Each child has a save flag:
//   0  drawn with no background saving and left alone when the group is hidden;
//   1  drawn with the save mode in force when the group's Draw began and hidden with the group,
//      so the body and the title bar of a window, which cover it, put back the screen under it.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/Collection.h"
#include "ui/ValueRef.h"
#include "ui/View.h"

namespace qolmar {

class Toolkit;

inline constexpr int kMaxGroupChildren = 256;
inline constexpr int kDefaultGroupCapacity = 50;

// A set of child indexes 0..255: the enabled children of a group, the live pointer regions.
using ChildSet = std::bitset<kMaxGroupChildren>;
// The indexes first .. last (both included; clamped to 0..255).
ChildSet ChildRange(int first, int last);

// One polled event: the pointer position and buttons, a character key (0 when none) and an
// extended key's scan code (0 when none), each taken from its key queue.
struct Event {
    int x = 0;
    int y = 0;
    bool left = false;
    bool middle = false;
    bool right = false;
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    int wheel = 0;  // notches turned since the poll before, positive away from the user
};

// What a button does when it fires; it gets the button's index in the group that fired it.
using Action = std::function<void(int index)>;
inline void NoAction(int) {}

class Group {
  public:
    // capacity 0 gives 50; at most 256.
    Group(Toolkit& toolkit, int capacity);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    virtual ~Group() = default;

    // Draws the children in index order: a child with save flag 1 with the save mode in force
    // now, one with flag 0 with no saving. The save mode is the same afterwards.
    virtual void Draw();
    // Hides the children with a save flag, last first, so overlapping saved areas end as they
    // were before the group's Draw.
    virtual void Hide();

    // Appends a child; false when the group is full.
    bool Add(View& child, int saveFlag);
    int Count() const { return items_.count(); }
    // The child at i (clamped to the slots); null for a slot without a child.
    View* Child(int i) const;
    int SaveFlag(int i) const;

    // The enabled children: the rows of a list, what a list's pointer handling can hit, the live
    // regions of the pointer. The set is cut to the children present.
    void SetEnabled(const ChildSet& set);
    const ChildSet& Enabled() const { return enabled_; }
    // The lowest enabled index whose child contains the point, or -1.
    int FindAt(int px, int py) const;

    // MoveTo on the body (child 0): the window moves with it.
    void MoveWindow(int x, int y);
    // The caption of the title bar (child 1, a TextPanel); nothing when there is none.
    void SetTitle(std::string_view text);

    // Each child that is exactly a ValueField shows the next value of the table (the first field
    // entry 0, and so on, whatever the child indexes). A field past the end of the table shows
    // an empty value box.
    void ShowValues(std::span<const ValueRef> table);

    // Fires the first child that is exactly a PushButton (no other kind, no kind derived from
    // it) and answers the event:
    //   a. the character, upper-cased, is the button's underlined caption letter, upper-cased;
    //   b. the character is not 0 and equals the button's hotkey (both upper-cased);
    //   c. the scan code is not 0 and equals the button's scan code;
    //   d. the left button is held with the pointer on the button.
    // The button gives its press feedback, then its action runs with its index. True when a
    // button fired.
    bool Dispatch(const Event& event);

    // The index found by the last pointer handling or region search (-1 for none).
    int hitIndex = -1;

  protected:
    Toolkit& toolkit() const { return toolkit_; }

  private:
    struct Item {
        View* child = nullptr;
        std::int8_t saveFlag = 0;
    };

    Toolkit& toolkit_;
    Collection<Item> items_;
    ChildSet enabled_;
};

}  // namespace qolmar
