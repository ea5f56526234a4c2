// Where the screen appears in a window of any size, and how window points map back to screen
// pixels for the mouse.
#include "platform/Letterbox.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/Framebuffer.h"

namespace qolmar {

void PrintTo(const ScreenPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
void PrintTo(const Letterbox& b, std::ostream* os) {
    *os << b.width << " x " << b.height << " at (" << b.x << ", " << b.y << ")";
}

namespace {

TEST(Letterbox, TheLargestCentred4To3Picture) {
    struct Case {
        int width, height;
        Letterbox box;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1000, 500, {166, 0, 667, 500}},  // bars left and right
        {640, 700, {0, 110, 640, 480}},   // bars above and below
        {641, 480, {0, 0, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1, 1, {0, 0, 1, 1}},
        {0, -5, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Letterbox::fit(c.width, c.height), c.box) << c.width << " x " << c.height;
}

TEST(Letterbox, WindowPixelsMapBackToTheScreenPixelsTheyShow) {
    // Whenever the picture is at least screen-sized, every screen pixel's window pixel maps back
    // to it, so the pointer can reach every pixel and a warp lands where it was sent.
    for (const Letterbox box : {Letterbox::fit(640, 480), Letterbox::fit(1000, 500),
                                Letterbox::fit(1920, 1080), Letterbox{3, 7, 640, 350}}) {
        int misses = 0;
        for (int y = 0; y < Framebuffer::kHeight; ++y) {
            for (int x = 0; x < Framebuffer::kWidth; ++x) {
                const ScreenPoint w = box.toWindow(x, y);
                misses += box.toScreen(w.x, w.y) == ScreenPoint{x, y} ? 0 : 1;
            }
        }
        EXPECT_EQ(misses, 0) << box.width << " x " << box.height;
    }

    // The bars and points outside the window give the nearest edge pixel.
    const Letterbox box = Letterbox::fit(1000, 500);
    struct Case {
        int px, py;
        ScreenPoint screen;
    };
    const Case cases[] = {
        {166, 0, {0, 0}},       {832, 499, {639, 349}}, {0, 250, {0, 175}},
        {999, 250, {639, 175}}, {-40, -40, {0, 0}},     {5000, 5000, {639, 349}},
        {499, 250, {320, 175}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.toScreen(c.px, c.py), c.screen) << c.px << ", " << c.py;
}

}  // namespace
}  // namespace qolmar
