// Where the 640 x 350 screen appears in a window: as a 4:3 picture (the shape of the EGA
// monitor), as large as the window allows and centred, with black bars on the two sides that are
// left over. The picture's pixels are not square: each screen row is 480 / 350 times as tall as a
// screen column is wide. Points of the window map back to screen pixels for the mouse.
#pragma once

namespace qolmar {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct Letterbox {
    int x = 0;  // the picture's top left corner in the window, and its size, in window pixels
    int y = 0;
    int width = 0;
    int height = 0;

    // The picture in a window area of areaWidth x areaHeight pixels (at least 1 x 1).
    static Letterbox fit(int areaWidth, int areaHeight);

    // The screen pixel shown at window pixel (px, py): the one under the pixel's centre, as
    // nearest-neighbour scaling picks it. Points on the bars or outside the window give the
    // nearest screen pixel on the screen's edge.
    ScreenPoint toScreen(int px, int py) const;
    // The window pixel that shows the centre of screen pixel (x, y); toScreen gives (x, y) back
    // whenever the picture is at least as large as the screen.
    ScreenPoint toWindow(int x, int y) const;

    friend bool operator==(const Letterbox&, const Letterbox&) = default;
};

}  // namespace qolmar
