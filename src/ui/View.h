// The root of the control tree: a rectangle placed relative to its owner, able to keep the
// screen image it covers and put it back.
//
// Coordinates. x, y are relative to the owner's absolute position (absolute when there is no
// owner); the view covers x .. x + w - 1 by y .. y + h - 1. The toolkit draws in absolute screen
// coordinates, so the graphics viewport is the whole screen whenever a toolkit operation runs.
//
// Background saving. Whoever draws sets the toolkit's save mode (Toolkit.h); a Panel's Draw then
// calls SaveBackground before it paints, and Hide puts the image back:
//   None               nothing is saved;
//   Memory             the image under the view is kept in a block booked against the heap budget
//                      (a refused block means the view is drawn without a saved background);
//   RestoreAndDiscard  Hide puts the image back and releases it.
// With Memory, Hide puts the image back and keeps it (a scroll thumb moves that way); the next
// saving Draw replaces it. Images are never shared between views.
#pragma once

#include <cstdint>

#include "platform/HeapBudget.h"

namespace qolmar {

class Toolkit;

struct Bounds {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

class View {
  public:
    View(Toolkit& toolkit, Bounds bounds, View* owner);
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View() = default;

    // A plain view draws nothing.
    virtual void Draw() {}
    // Puts back what the view covered (with the pointer hidden meanwhile).
    virtual void Hide();
    // Stores the new position; nothing is redrawn.
    virtual void MoveTo(int newX, int newY) {
        x = newX;
        y = newY;
    }

    int AbsoluteX() const;
    int AbsoluteY() const;
    bool Contains(int px, int py) const;

    // The screen image kept under the view, as the save mode says (see above).
    void SaveBackground();
    void RestoreBackground();
    void Discard() { image_.reset(); }
    bool HasSavedImage() const { return static_cast<bool>(image_); }

    Toolkit& toolkit() const { return toolkit_; }

    int x;
    int y;
    int w;
    int h;
    View* owner;

  private:
    Toolkit& toolkit_;
    HeapArray<std::uint8_t> image_;
};

}  // namespace qolmar
