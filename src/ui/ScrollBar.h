// Scroll bars: a value in a range, shown by a thumb button moving in a trough panel. The thumb is
// owned by the trough and sits at (1, 1) in it at the minimum. The thumb carries the trough's
// pattern under it in its saved background, so moving it puts the trough back where it was.
#pragma once

#include "ui/Group.h"
#include "ui/Panel.h"
#include "ui/PushButton.h"

namespace qolmar {

enum class Orientation : int { Horizontal = 0, Vertical = 1 };

class ScrollBar : public View {
  public:
    // The value is not placed until the bar is drawn or set.
    ScrollBar(Toolkit& toolkit, float value, float minimum, float maximum, Panel& trough,
              PushButton& thumb, Orientation orientation);

    // Draws the trough, then places the thumb.
    void Draw() override;
    // Hides the trough, which puts back what was under it.
    void Hide() override;

    // The value clamped into the range (below the minimum the minimum, else above the maximum
    // the maximum), then the thumb placed: with t = (value - minimum) / (maximum - minimum), or 0
    // when they are equal, its offset along the trough is round(1 + t x (trough length - thumb
    // length - 2)). Leaves the save mode at Memory.
    void SetValue(float v);
    float Value() const { return value_; }
    float Minimum() const { return minimum_; }
    float Maximum() const { return maximum_; }
    // A new range; the value is not touched until the next SetValue.
    void SetRange(float minimum, float maximum);

    // Nothing unless the left button is held. On the thumb: drags it, polling the input manager
    // until the left button is released, the value following the pointer. On the trough: one
    // jump, the thumb's centre to the pointer. The pointer is kept within the trough less half
    // the thumb at either end, and the value is minimum + (maximum - minimum) x d / span for the
    // pointer d pixels from that inner start of a span that long.
    void HandlePointer(const Event& event);

    Panel& trough() const { return trough_; }
    PushButton& thumb() const { return thumb_; }

  private:
    void placeThumb();
    void constrain(int& px, int& py) const;
    void jump(int px, int py);

    int halfWidth_;
    int halfHeight_;
    float value_;
    float minimum_;
    float maximum_;
    PushButton& thumb_;
    Panel& trough_;
    Orientation orientation_;
};

}  // namespace qolmar
