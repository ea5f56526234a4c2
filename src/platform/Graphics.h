// The graphics library the toolkit, the shell and the plot draw with: the classic BGI operations
// on the 640 x 350 16-colour framebuffer, with their classic meaning.
//
// Coordinates. Every operation takes coordinates relative to the current viewport's top left
// corner (x to the right, y down). Rectangles are given by two inclusive corners, in any order.
// The screen is always the outer limit: nothing is ever written outside it, whatever the
// coordinates. With the viewport's clip flag set, drawing is also limited to the viewport;
// with it clear, drawing may leave the viewport (but not the screen).
//
// Colours are palette indices; only the low four bits of a colour are used. The background
// colour is 0.
//
// Which settings each operation uses:
//   line, rectangle   colour, write mode, line style and thickness
//   bar               fill style and fill colour (always copied; the write mode does not apply)
//   putPixel          its own colour argument (always copied)
//   outTextXY         colour, text style and justification (always copied)
//   clearViewport     background colour 0 (always copied)
//   putImage          its own put operator
//
// Before initGraph and after closeGraph nothing is drawn and images are neither read nor put;
// the settings can still be changed and read. Invalid settings leave the previous ones in place
// and are reported through graphResult, as the classic library does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Framebuffer.h"
#include "platform/LineWalk.h"

namespace qolmar {

// Results of graphResult (the classic library's codes).
enum class GraphStatus : int {
    Ok = 0,
    NoInitGraph = -1,   // a drawing call while the graphics mode is closed
    FontNotFound = -8,  // a text style asked for a font other than 0 and 2
    Error = -11,        // an invalid viewport, justification or line thickness
};

// line and rectangle either copy their colour onto the screen or XOR it with what is there
// (drawing the same XOR figure twice restores the screen).
enum class WriteMode : int { Copy = 0, Xor = 1 };

// Line patterns, 16 bits applied along the line from its first end, bit 15 for the first pixel:
// solid FFFFh, dotted CCCCh, centre FC78h, dashed F8F8h, user the pattern given with the style.
enum class LineStyle : int { Solid = 0, Dotted = 1, Center = 2, Dashed = 3, User = 4 };

inline constexpr int kNormalWidth = 1;
inline constexpr int kThickWidth = 3;

// Fill patterns of bar: 8 x 8 dots, aligned to the screen (row y of a bar uses pattern byte
// y mod 8 of the absolute screen row, bit 7 - (x mod 8) of the absolute column). A set bit paints
// the fill colour, a clear bit the background colour 0. Empty paints the background only, Solid
// the fill colour only, User the pattern given to setFillPattern.
enum class FillStyle : int {
    Empty = 0,
    Solid = 1,
    Line = 2,
    LightSlash = 3,
    Slash = 4,
    BackSlash = 5,
    LightBackSlash = 6,
    Hatch = 7,
    CrossHatch = 8,
    Interleave = 9,
    WideDot = 10,
    CloseDot = 11,
    User = 12,
};
using FillPattern = std::array<std::uint8_t, 8>;

// How putImage combines the image with the screen: copy, XOR, OR, AND, or copy the inverse.
enum class PutOp : int { Copy = 0, Xor = 1, Or = 2, And = 3, Not = 4 };

// Text style values (the classic library's numbers, as text styles and help items store them).
inline constexpr int kBitmapFont = 0;  // the 8 x 8 bitmap font
inline constexpr int kSmallFont = 2;   // the small stroked font
inline constexpr int kHorizontalDir = 0;
inline constexpr int kVerticalDir = 1;
inline constexpr int kLeftText = 0;  // horizontal justification
inline constexpr int kCenterText = 1;
inline constexpr int kRightText = 2;
inline constexpr int kBottomText = 0;  // vertical justification
inline constexpr int kTopText = 2;

struct TextSettings {
    int font = kBitmapFont;
    int direction = kHorizontalDir;
    int size = 1;
    int horizontal = kLeftText;
    int vertical = kTopText;
};

// Absolute screen coordinates of the viewport, corners inclusive.
struct ViewportSettings {
    int left = 0;
    int top = 0;
    int right = Framebuffer::kWidth - 1;
    int bottom = Framebuffer::kHeight - 1;
    bool clip = true;
};

class Graphics {
  public:
    explicit Graphics(Framebuffer& screen) : screen_(screen) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Opens the graphics mode: clears the screen to colour 0 and sets every setting to its
    // default: viewport the whole screen with clipping on, colour 15, copy mode, solid line of
    // thickness 1, solid fill in colour 15 (user pattern all set), font 0 horizontal size 1,
    // justification left and top. Always succeeds on the framebuffer.
    void initGraph();
    // Closes the graphics mode; the framebuffer keeps its pixels.
    void closeGraph() { open_ = false; }
    bool isOpen() const { return open_; }
    // The status of the last failed call since the previous graphResult, then Ok again.
    GraphStatus graphResult();

    static constexpr int getMaxX() { return Framebuffer::kWidth - 1; }
    static constexpr int getMaxY() { return Framebuffer::kHeight - 1; }
    static constexpr int getMaxColor() { return 15; }

    void setColor(int colour) { colour_ = static_cast<std::uint8_t>(colour & 0x0F); }
    int getColor() const { return colour_; }
    void setWriteMode(WriteMode mode) { writeMode_ = mode; }
    WriteMode getWriteMode() const { return writeMode_; }

    // thickness must be kNormalWidth or kThickWidth (otherwise Error and nothing changes); the
    // pattern is used with LineStyle::User only. A thick line is the line and its two neighbours
    // one pixel to either side across its major axis.
    void setLineStyle(LineStyle style, std::uint16_t pattern = 0xFFFF,
                      int thickness = kNormalWidth);
    void setFillStyle(FillStyle style, int colour);
    // Makes pattern the user pattern and selects FillStyle::User in colour.
    void setFillPattern(const FillPattern& pattern, int colour);

    // Sets the viewport to the absolute rectangle (left, top)-(right, bottom), corners inclusive.
    // A rectangle that is not on the screen or has right < left or bottom < top is refused
    // (Error, viewport unchanged). Returns whether it was taken.
    bool setViewport(int left, int top, int right, int bottom, bool clip);
    ViewportSettings getViewSettings() const { return viewport_; }
    // Paints the whole viewport in colour 0, whatever its clip flag.
    void clearViewport();
    // Paints the whole screen in colour 0; the viewport stays as it is.
    void clearDevice();

    // One pixel in the given colour; getPixel reads the screen (0 outside it) and ignores clipping.
    void putPixel(int x, int y, int colour);
    int getPixel(int x, int y) const;

    // The line from (x1, y1) to (x2, y2), both ends included (the rule of LineWalk.h).
    void line(int x1, int y1, int x2, int y2);
    // The frame of the rectangle with inclusive corners: its top and bottom rows and its left and
    // right columns. Each pixel of the frame is drawn exactly once, so an XOR frame drawn twice
    // leaves no trace; a rectangle of one row or column is that line. A thick frame also draws the
    // frames one pixel outside and one pixel inside.
    void rectangle(int left, int top, int right, int bottom);
    // Fills the rectangle with inclusive corners with the fill style; no frame is drawn.
    void bar(int left, int top, int right, int bottom);

    // font: kBitmapFont or kSmallFont; any other number selects font 0 and reports FontNotFound.
    // direction: kVerticalDir turns the text 90 degrees counter-clockwise, so it reads upwards;
    // anything else is horizontal. size: 1..15; size n draws each dot of font 0 as n x n pixels
    // and scales font 2 by n / 4. A size below 1 gives the font's natural size (1 for font 0, 4
    // for font 2), one above 15 gives 15.
    void setTextStyle(int font, int direction, int size);
    // horizontal: kLeftText, kCenterText, kRightText; vertical: kBottomText, kCenterText,
    // kTopText. Values outside 0..2 are refused (Error, justification unchanged).
    void setTextJustify(int horizontal, int vertical);
    TextSettings getTextSettings() const { return text_; }

    // Text metrics in the current text style. textWidth is the length of the text along its
    // reading direction, textHeight its extent across it, so for vertical text the width is the
    // screen height it covers.
    //   font 0: width 8 * size per character; height 8 * size.
    //   font 2: width scale(A - 1) + 1 for a text whose advances add up to A units (0 for no
    //           text; at size 4 that is A), height scale(6) + 1, where scale(u) is
    //           round(u * size / 4) with halves up: the capitals fill the height exactly;
    //           descenders hang up to scale(8) - scale(6) pixels below it (to the right of
    //           vertical text). The width includes the gap after the last character.
    int textWidth(std::string_view text) const;
    int textHeight() const;

    // Writes text at (x, y) in the current colour, style and justification. The text occupies a
    // block of textWidth x textHeight (turned for vertical text, so textHeight wide and textWidth
    // tall on the screen). With W and H the block's screen width and height, its top left corner
    // is at
    //   left = x, x - W / 2 or x - W   for left, centre or right justification,
    //   top  = y, y - H / 2 or y - H   for top, centre or bottom justification,
    // so right-justified text ends in column x - 1 and bottom-justified text in row y - 1 (integer
    // division). Vertical text starts at the block's bottom and runs upwards.
    // Clipping: a character of font 0 is drawn only when its whole cell lies inside the viewport
    // (with the clip flag set); font 2 is clipped pixel by pixel. Only the dots are painted; the
    // background of the text is left as it was.
    void outTextXY(int x, int y, std::string_view text);

    // Images of screen rectangles, in a format of this library:
    //   bytes 0..1  width w, unsigned 16-bit little-endian
    //   bytes 2..3  height h, unsigned 16-bit little-endian
    //   then h rows of w bytes, top row first, one palette index per pixel.
    // imageSize is the size of the memory block an image of the rectangle needs: 4 + w * h with
    // w = |right - left| + 1 and h = |bottom - top| + 1, or 0 when w or h exceeds 65535 (such an
    // image cannot be kept). It does not depend on where the rectangle lies.
    static std::size_t imageSize(int left, int top, int right, int bottom);
    // Copies the rectangle (viewport-relative, clip flag ignored) into block; pixels outside the
    // screen read as 0. False, block untouched, when the block is smaller than imageSize, the
    // size is 0, or the graphics mode is closed.
    bool getImage(int left, int top, int right, int bottom, std::span<std::uint8_t> block) const;
    // Puts an image with its top left corner at (left, top), combining it by op; clipped to the
    // viewport (clip flag set) and the screen pixel by pixel. False, nothing drawn, when block is
    // not a whole image (shorter than its header says) or the graphics mode is closed.
    bool putImage(int left, int top, std::span<const std::uint8_t> block, PutOp op = PutOp::Copy);

  private:
    PixelBox clipBox() const;
    // The corners of a rectangle given in viewport coordinates, on the screen and in order.
    PixelBox screenRect(int left, int top, int right, int bottom) const;
    bool drawing();
    std::uint16_t linePattern() const;
    void patternLine(int x1, int y1, int x2, int y2, const PixelBox& box);
    void frame(int left, int top, int right, int bottom, const PixelBox& box);
    void bitmapText(int left, int top, int along, std::string_view text);
    void strokeText(int left, int top, int along, std::string_view text);

    Framebuffer& screen_;
    bool open_ = false;
    GraphStatus status_ = GraphStatus::Ok;
    std::uint8_t colour_ = 15;
    WriteMode writeMode_ = WriteMode::Copy;
    LineStyle lineStyle_ = LineStyle::Solid;
    std::uint16_t userLinePattern_ = 0xFFFF;
    int thickness_ = kNormalWidth;
    FillStyle fillStyle_ = FillStyle::Solid;
    std::uint8_t fillColour_ = 15;
    FillPattern userFill_ = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    TextSettings text_;
    ViewportSettings viewport_;
};

}  // namespace qolmar
