/*
 * Paints a caption over its panel, which has to be drawn first or it would cover the text.
 */
#include "ui/TextPanel.h"

#include <utility>

#include "ui/Toolkit.h"

namespace qolmar {

TextPanel::TextPanel(Toolkit& toolkit, Bounds bounds, View* ownerView, Colors colors,
                     PaintProc paintProc, Caption c)
    : Panel(toolkit, bounds, ownerView, colors, paintProc),
      dx(c.dx),
      dy(c.dy),
      caption(std::move(c.text)),
      captionStyle(c.style) {}

void TextPanel::Draw() {
    Panel::Draw();
    PointerHidden hidden(toolkit().input());
    Graphics& g = toolkit().graphics();
    // Write mode and style belong to the shared Graphics, so they are set again for each drawing.
    g.setWriteMode(WriteMode::Copy);
    ApplyStyle(g, captionStyle, textColor);
    g.outTextXY(AbsoluteX() + dx, AbsoluteY() + dy, caption);
}

}  // namespace qolmar
