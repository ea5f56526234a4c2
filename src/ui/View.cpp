/*
 * Finds a view's absolute place by adding up the offsets of its owners, and saves and restores the
 * pixels under it. The toolkit's save mode is read anew on each save and restore. Since the image
 * goes back at the view's current position, a moving view must be hidden before MoveTo.
 */
#include "ui/View.h"

#include "ui/Toolkit.h"

namespace qolmar {

View::View(Toolkit& toolkit, Bounds bounds, View* ownerView)
    : x(bounds.x), y(bounds.y), w(bounds.w), h(bounds.h), owner(ownerView), toolkit_(toolkit) {}

void View::Hide() {
    PointerHidden hidden(toolkit_.input());
    RestoreBackground();
}

int View::AbsoluteX() const {
    int ax = 0;
    for (const View* v = this; v != nullptr; v = v->owner)
        ax += v->x;
    return ax;
}

int View::AbsoluteY() const {
    int ay = 0;
    for (const View* v = this; v != nullptr; v = v->owner)
        ay += v->y;
    return ay;
}

bool View::Contains(int px, int py) const {
    const int ax = AbsoluteX(), ay = AbsoluteY();
    // The last column is ax + w - 1: a view at 10 with width 5 holds 10 to 14.
    return px >= ax && px <= ax + w - 1 && py >= ay && py <= ay + h - 1;
}

void View::SaveBackground() {
    const SaveMode mode = toolkit_.saveMode();
    if (mode == SaveMode::None)
        return;
    // The old image goes first, so a save that gives up below leaves none that Hide could wrongly
    // put back.
    Discard();
    // A view of no pixels covers nothing.
    if (w <= 0 || h <= 0)
        return;
    const int ax = AbsoluteX(), ay = AbsoluteY();
    const std::size_t size = Graphics::imageSize(ax, ay, ax + w - 1, ay + h - 1);
    if (size == 0 || toolkit_.heap().largestFreeBlock() < size)
        return;
    // Only Memory keeps the image; any other saving mode would release it at once.
    if (mode != SaveMode::Memory)
        return;
    PointerHidden hidden(toolkit_.input());
    HeapArray<std::uint8_t> block = HeapArray<std::uint8_t>::allocate(toolkit_.heap(), size, false);
    if (!block)
        return;
    // The block becomes the view's image only after a successful read; otherwise it is released on
    // return.
    if (toolkit_.graphics().getImage(ax, ay, ax + w - 1, ay + h - 1,
                                     std::span<std::uint8_t>(block.data(), block.size()))) {
        image_ = std::move(block);
    }
}

void View::RestoreBackground() {
    if (image_) {
        Graphics& g = toolkit_.graphics();
        g.putImage(AbsoluteX(), AbsoluteY(),
                   std::span<const std::uint8_t>(image_.data(), image_.size()), PutOp::Copy);
    }
    if (toolkit_.saveMode() == SaveMode::RestoreAndDiscard)
        Discard();
}

}  // namespace qolmar
