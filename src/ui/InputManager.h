// The pointer and the keyboard, read by polling: the pointer position and buttons, two key queues
// of 15 (characters, and scan codes of extended keys), and the pointer regions. Each region is a
// view rectangle with its own procedures to draw, erase and move the pointer there, so the
// driver's arrow can give way to the plot's cursor line; regions are tested in the order they
// were added, and the first live one containing the point is used.
//
// Every drawing routine hides the pointer first and shows it again only if it was shown
// (PointerHidden below), so nothing is drawn over or under a visible pointer.
//
// A region procedure may need the pointer elsewhere (a cursor pinned to one column). It must
// move it with PlacePointer, which sets the mouse driver and the stored position only; a
// SetPosition made while a region procedure runs does the same, because a full move would call
// the show procedure again without end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "common/Collection.h"
#include "ui/Group.h"

namespace qolmar {

// A ring of at most 15 bytes; a key put into a full queue is lost.
class KeyQueue {
  public:
    static constexpr int kCapacity = 15;

    void Put(std::uint8_t k) {
        if (full_)
            return;
        buffer_[head_] = k;
        head_ = (head_ + 1) % kCapacity;
        full_ = head_ == tail_;
        empty_ = false;
    }
    // The oldest key, or 0 when the queue is empty.
    std::uint8_t Get() {
        if (empty_)
            return 0;
        const std::uint8_t k = buffer_[tail_];
        tail_ = (tail_ + 1) % kCapacity;
        empty_ = tail_ == head_;
        full_ = false;
        return k;
    }
    void Reset() {
        head_ = tail_;
        full_ = false;
        empty_ = true;
    }
    bool Empty() const { return empty_; }
    bool Full() const { return full_; }

  private:
    std::array<std::uint8_t, kCapacity> buffer_{};
    int head_ = 0;
    int tail_ = 0;
    bool full_ = false;
    bool empty_ = true;
};

// A region procedure gets the pointer position it is to act on.
using PointerProc = std::function<void(int x, int y)>;
inline void NoPointerProc(int, int) {}

class InputManager : public Group {
  public:
    // Capacity for 50 regions; both queues empty; the pointer hidden at (0, 0); the mouse kept
    // within x 0 .. 638 and y 0 .. 344 (off the last column and the last five rows).
    explicit InputManager(Toolkit& toolkit);

    // Adds a region; its three procedures draw, erase and follow the pointer there.
    bool AddRegion(View& area, int saveFlag, PointerProc show, PointerProc hide, PointerProc move);
    // A region where the pointer is the mouse driver's own arrow.
    bool AddDriverRegion(View& area, int saveFlag);
    // Hides the pointer, makes the set the live regions, and shows it again if it was shown.
    void SetLiveRegions(const ChildSet& set);

    // Draw or erase the pointer at the stored position through the live region there. Showing a
    // shown pointer or hiding a hidden one does nothing.
    void Show();
    void Hide() override;
    bool Shown() const { return shown_; }

    // Moves the pointer to (px, py) through the mouse driver; a shown pointer follows at once.
    void SetPosition(int px, int py);
    // For region procedures: sets the driver and the stored position, and calls no procedure.
    void PlacePointer(int px, int py);

    // Reads the mouse (a shown pointer follows a move across the regions) and takes the waiting
    // keys into the queues.
    void Poll();
    // One character, or 0; one extended key's scan code, or 0. Both take waiting keys first.
    std::uint8_t NextCharacter();
    std::uint8_t NextExtendedKey();
    // A poll, then one extended key and one character: the event of a loop iteration.
    Event PollEvent();
    // True when either queue holds a key.
    bool KeyQueued() const { return !characters_.Empty() || !extended_.Empty(); }
    // True when the last poll found the pointer somewhere else than before.
    bool MovedAtLastPoll() const { return moved_; }

    int X() const { return x_; }
    int Y() const { return y_; }
    bool Left() const { return left_; }
    bool Middle() const { return middle_; }
    bool Right() const { return right_; }
    // The wheel notches the last poll found (positive away from the user).
    int Wheel() const { return wheel_; }

  private:
    struct RegionProcs {
        PointerProc show;
        PointerProc hide;
        PointerProc move;
    };

    void move();
    void drainKeyboard();
    void call(const PointerProc& proc, int px, int py);

    int x_ = 0;
    int y_ = 0;
    int newX_ = 0;
    int newY_ = 0;
    bool left_ = false;
    bool middle_ = false;
    bool right_ = false;
    bool moved_ = false;
    int wheel_ = 0;
    bool shown_ = false;
    int inProcedure_ = 0;
    KeyQueue characters_;
    KeyQueue extended_;
    Collection<RegionProcs> procs_;
};

// Hides the pointer for as long as it lives and then shows it again if it was shown.
class PointerHidden {
  public:
    explicit PointerHidden(InputManager& input) : input_(input), wasShown_(input.Shown()) {
        input_.Hide();
    }
    PointerHidden(const PointerHidden&) = delete;
    PointerHidden& operator=(const PointerHidden&) = delete;
    ~PointerHidden() {
        if (wasShown_)
            input_.Show();
    }

  private:
    InputManager& input_;
    bool wasShown_;
};

}  // namespace qolmar
