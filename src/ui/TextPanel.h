// A panel with a caption written over it in a text style.
#pragma once

#include <string>

#include "ui/Panel.h"
#include "ui/TextStyle.h"

namespace qolmar {

// Where and how a caption is written: its anchor (dx, dy) inside the control, its text and its
// style (whose justification says where the anchor lies on the text).
struct Caption {
    int dx = 0;
    int dy = 0;
    std::string text;
    TextStyle style = LabelStyle;
};

class TextPanel : public Panel {
  public:
    TextPanel(Toolkit& toolkit, Bounds bounds, View* owner, Colors colors, PaintProc paint,
              Caption caption);

    // The panel, then the caption in the text colour at (X + dx, Y + dy).
    void Draw() override;

    int dx;
    int dy;
    // The panel's own text: change it and the next Draw shows the new one.
    std::string caption;
    TextStyle captionStyle;
};

}  // namespace qolmar
