/*
 * Adds an underlined letter and a pressed look to a captioned panel. PressFeedback copies the face
 * from the screen, puts it back shifted, clicks and pauses, then calls Draw to repair the frame
 * and restores the copied face on top.
 */
#include "ui/PushButton.h"

#include <string>
#include <utility>

#include "common/TextCase.h"
#include "ui/Toolkit.h"

namespace qolmar {

PushButton::PushButton(Toolkit& toolkit, Bounds bounds, View* ownerView, Colors colors,
                       PaintProc paintProc, Caption c, Keys keys, Action buttonAction,
                       bool withFeedback)
    : TextPanel(toolkit, bounds, ownerView, colors, paintProc, std::move(c)),
      underline(keys.underline),
      hotkey(static_cast<std::uint8_t>(upperChar(static_cast<char>(keys.hotkey)))),
      scanCode(keys.scanCode),
      action(std::move(buttonAction)),
      feedback(withFeedback) {}

void PushButton::Draw() {
    TextPanel::Draw();
    if (underline <= 0 || static_cast<std::size_t>(underline) > caption.size())
        return;
    PointerHidden hidden(toolkit().input());
    Graphics& g = toolkit().graphics();
    ApplyStyle(g, captionStyle, textColor);
    // The mark is as long as the caption so that justification places both alike: "Save" with
    // underline 3 gives two spaces, "_" and a space.
    std::string mark(caption.size(), ' ');
    mark[static_cast<std::size_t>(underline) - 1] = '_';
    g.outTextXY(AbsoluteX() + dx, AbsoluteY() + dy + 1, mark);
}

void PushButton::PressFeedback() {
    if (!feedback || !toolkit().pressFeedback)
        return;
    PointerHidden hidden(toolkit().input());
    Graphics& g = toolkit().graphics();
    const int ax = AbsoluteX(), ay = AbsoluteY();
    // For w = 40 columns 1 to 37 are copied and land on 3 to 39, so the shifted image still ends
    // inside the button.
    const int right = ax + w - 3, bottom = ay + h - 3;
    // The face as it is, put back 2 pixels right and down so it looks pressed.
    HeapArray<std::uint8_t> face;
    if (right >= ax + 1 && bottom >= ay + 1) {
        const std::size_t size = Graphics::imageSize(ax + 1, ay + 1, right, bottom);
        if (size != 0)
            face = HeapArray<std::uint8_t>::allocate(toolkit().heap(), size, false);
        if (face && !g.getImage(ax + 1, ay + 1, right, bottom,
                                std::span<std::uint8_t>(face.data(), face.size()))) {
            // An image that could not be read is dropped, and both putImage calls are then
            // skipped.
            face.reset();
        }
    }
    const std::span<const std::uint8_t> image(face.data(), face.size());
    if (face)
        g.putImage(ax + 3, ay + 3, image, PutOp::Copy);
    toolkit().Beep(kFeedbackBeepHz, kFeedbackBeepMs);
    // Without this the redraw could save the pressed button as the background under it.
    toolkit().SetSaveMode(SaveMode::None);
    toolkit().Delay(kFeedbackPauseMs);
    Draw();
    if (face)
        g.putImage(ax + 1, ay + 1, image, PutOp::Copy);
}

}  // namespace qolmar
