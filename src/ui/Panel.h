// Panels: rectangles with three colours and a paint procedure, and the paint procedures of the
// program (all draw in copy mode except XorFrame):
//
//   SolidBox    a solid bar over the panel in the fill colour, framed in the frame colour
//   CheckerBox  the same with the checker pattern (scroll troughs)
//   BevelFace   a frame in the frame colour, a light grey (7) bevel along the bottom and right
//               edges two pixels deep, and a solid face in the fill colour inside
//   XorFrame    an XOR frame one pixel larger than the panel to the right and bottom, in the fill
//               colour: drawn twice it leaves no trace (the list selection marker)
//   NoPaint     nothing
#pragma once

#include <cstdint>

#include "platform/Graphics.h"
#include "ui/View.h"

namespace qolmar {

struct Colors {
    std::uint8_t text = 0;
    std::uint8_t fill = 15;
    std::uint8_t frame = 0;
};

class Panel;
using PaintProc = void (*)(Panel&);

void SolidBox(Panel& panel);
void CheckerBox(Panel& panel);
void BevelFace(Panel& panel);
void XorFrame(Panel& panel);
inline void NoPaint(Panel&) {}

inline constexpr FillPattern kSolidPattern = {255, 255, 255, 255, 255, 255, 255, 255};
inline constexpr FillPattern kCheckerPattern = {170, 85, 170, 85, 170, 85, 170, 85};

class Panel : public View {
  public:
    Panel(Toolkit& toolkit, Bounds bounds, View* owner, Colors colors, PaintProc paint);

    // Hides the pointer, keeps the background as the save mode says, paints, and shows the
    // pointer again if it was shown.
    void Draw() override;

    std::uint8_t textColor;
    std::uint8_t fillColor;
    std::uint8_t frameColor;
    PaintProc paint;
};

}  // namespace qolmar
