/*
 * Paints panels through interchangeable procedures. Draw hides the pointer, saves the background
 * and calls the panel's procedure, which works in absolute coordinates and sets the write mode,
 * line style and colours it needs. Each procedure leaves the graphics in copy mode.
 */
#include "ui/Panel.h"

#include "ui/Toolkit.h"

namespace qolmar {

namespace {

void patternBox(Panel& p, const FillPattern& pattern) {
    Graphics& g = p.toolkit().graphics();
    const int x = p.AbsoluteX(), y = p.AbsoluteY();
    g.setWriteMode(WriteMode::Copy);
    g.setFillPattern(pattern, p.fillColor);
    // Both corners are inclusive, hence the - 1: a panel at x 10 with w 5 covers columns 10 to 14.
    g.bar(x, y, x + p.w - 1, y + p.h - 1);
    g.setLineStyle(LineStyle::Solid, 0xFFFF, kNormalWidth);
    g.setColor(p.frameColor);
    g.rectangle(x, y, x + p.w - 1, y + p.h - 1);
}

}  // namespace

void SolidBox(Panel& panel) {
    patternBox(panel, kSolidPattern);
}

void CheckerBox(Panel& panel) {
    patternBox(panel, kCheckerPattern);
}

void BevelFace(Panel& panel) {
    Graphics& g = panel.toolkit().graphics();
    const int x = panel.AbsoluteX(), y = panel.AbsoluteY();
    const int w = panel.w, h = panel.h;
    g.setWriteMode(WriteMode::Copy);
    g.setLineStyle(LineStyle::Solid, 0xFFFF, kNormalWidth);
    g.setColor(panel.frameColor);
    g.rectangle(x, y, x + w - 1, y + h - 1);
    g.setColor(7);
    g.line(x + 1, y + h - 2, x + w - 2, y + h - 2);
    // The inner line starts one pixel further in than the outer one, which gives the bevel a
    // slanted corner.
    g.line(x + 2, y + h - 3, x + w - 2, y + h - 3);
    g.line(x + w - 2, y + 1, x + w - 2, y + h - 2);
    g.line(x + w - 3, y + 2, x + w - 3, y + h - 2);
    g.setFillPattern(kSolidPattern, panel.fillColor);
    // For w = 20 the frame is at offset 19 and the bevel at 17 and 18, so the face ends at 16.
    g.bar(x + 1, y + 1, x + w - 4, y + h - 4);
}

void XorFrame(Panel& panel) {
    // Shown again only if it was shown: a marker drawn before start-up shows the pointer must
    // not mark a pointer as shown that no region has drawn.
    PointerHidden hidden(panel.toolkit().input());
    Graphics& g = panel.toolkit().graphics();
    const int x = panel.AbsoluteX(), y = panel.AbsoluteY();
    g.setWriteMode(WriteMode::Xor);
    g.setLineStyle(LineStyle::Solid, 0xFFFF, kNormalWidth);
    g.setColor(panel.fillColor);
    g.rectangle(x, y, x + panel.w, y + panel.h);
    // Left in XOR mode, later drawing that does not set a mode itself would be combined with the
    // screen.
    g.setWriteMode(WriteMode::Copy);
}

Panel::Panel(Toolkit& toolkit, Bounds bounds, View* ownerView, Colors colors, PaintProc paintProc)
    : View(toolkit, bounds, ownerView),
      textColor(colors.text),
      fillColor(colors.fill),
      frameColor(colors.frame),
      paint(paintProc) {}

void Panel::Draw() {
    PointerHidden hidden(toolkit().input());
    // Saving comes after hiding and before painting, so that neither the pointer nor the panel
    // itself gets into the saved background.
    SaveBackground();
    if (paint != nullptr)
        paint(*this);
}

}  // namespace qolmar
