/*
 * Keeps a value and a thumb position in step. Pointer input runs through constrain and jump, which
 * turn a pixel position into a value. SetValue then limits that value and has placeThumb turn it
 * back into a thumb offset.
 */
#include "ui/ScrollBar.h"

#include <cmath>

#include "common/Numeric.h"
#include "ui/Toolkit.h"

namespace qolmar {

// The half sizes are rounded up and taken once, so a thumb 15 pixels wide counts as 8 on either
// side of its centre.
ScrollBar::ScrollBar(Toolkit& toolkit, float value, float minimum, float maximum, Panel& trough,
                     PushButton& thumb, Orientation orientation)
    : View(toolkit, {}, nullptr),
      halfWidth_((thumb.w + 1) / 2),
      halfHeight_((thumb.h + 1) / 2),
      value_(value),
      minimum_(minimum),
      maximum_(maximum),
      thumb_(thumb),
      trough_(trough),
      orientation_(orientation) {}

void ScrollBar::Draw() {
    trough_.Draw();
    placeThumb();
}

void ScrollBar::Hide() {
    trough_.Hide();
}

void ScrollBar::SetRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void ScrollBar::SetValue(float v) {
    // NaN compares false with both limits, so it is tested by name and becomes the minimum.
    if (std::isnan(v) || v < minimum_) {
        v = minimum_;
    } else if (v > maximum_) {
        v = maximum_;
    }
    value_ = v;
    placeThumb();
}

void ScrollBar::placeThumb() {
    toolkit().SetSaveMode(SaveMode::Memory);
    // Widened first, so the difference of two large floats of opposite sign cannot overflow.
    const double span = double{maximum_} - double{minimum_};
    const double t = span == 0 ? 0.0 : (double{value_} - double{minimum_}) / span;
    // Hidden before its offset changes, so that the background goes back at the old place.
    thumb_.Hide();
    if (orientation_ == Orientation::Horizontal) {
        // With a trough of 100, a thumb of 10 and t = 0.5 this is 1 + 0.5 x 88 = 45.
        thumb_.x = nearestInt32(1 + t * (trough_.w - thumb_.w - 2)).value_or(1);
    } else {
        thumb_.y = nearestInt32(t * (trough_.h - thumb_.h - 2) + 1).value_or(1);
    }
    thumb_.Draw();
}

void ScrollBar::constrain(int& px, int& py) const {
    const int tx = trough_.AbsoluteX(), ty = trough_.AbsoluteY();
    px = clampTo(px, tx + halfWidth_, tx + trough_.w - halfWidth_);
    py = clampTo(py, ty + halfHeight_, ty + trough_.h - halfHeight_);
    toolkit().input().SetPosition(px, py);
}

void ScrollBar::jump(int px, int py) {
    PointerHidden hidden(toolkit().input());
    constrain(px, py);
    int d, span;
    if (orientation_ == Orientation::Horizontal) {
        // A trough of 100 with a half width of 5 has a span of 90; d = 45 in a range of 0 to 10
        // gives the value 5.
        d = px - trough_.AbsoluteX() - halfWidth_;
        span = trough_.w - 2 * halfWidth_;
    } else {
        d = py - trough_.AbsoluteY() - halfHeight_;
        span = trough_.h - 2 * halfHeight_;
    }
    // A thumb as long as the trough leaves no room to move: the value stays at the start.
    const double share = span > 0 ? double(d) / span : 0.0;
    SetValue(toFloat32(double{minimum_} + (double{maximum_} - double{minimum_}) * share));
}

void ScrollBar::HandlePointer(const Event& event) {
    if (!event.left)
        return;
    InputManager& input = toolkit().input();
    if (thumb_.Contains(event.x, event.y)) {
        do {
            const int rx = input.X(), ry = input.Y();
            input.Poll();
            int px = input.X(), py = input.Y();
            constrain(px, py);
            // The constrained position is compared with the one before the poll, so pushing on
            // against an end redraws nothing.
            if (px != rx || py != ry) {
                jump(px, py);
            } else if (input.Left()) {
                toolkit().backend().idle(kIdleWaitMs);
            }
        } while (input.Left());
    } else if (trough_.Contains(event.x, event.y)) {
        jump(event.x, event.y);
    }
}

}  // namespace qolmar
