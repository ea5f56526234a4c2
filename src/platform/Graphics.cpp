// The BGI-like drawing operations over the framebuffer. Coordinates are widened to 64 bits when
// the viewport offset is added, and pulled in to the line walker's bound before they become
// screen coordinates again, so no argument can overflow or reach outside the screen.
#include "platform/Graphics.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/ByteOrder.h"
#include "platform/BitmapFont.h"
#include "platform/StrokeFont.h"

namespace qolmar {
namespace {

// bar indexes this table with the FillStyle value, so the order must follow the enumeration. Each
// entry holds eight rows, with bit 80h as the leftmost pixel.
constexpr std::array<FillPattern, 13> kFillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // Empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // Solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // Line
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LightSlash
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // Slash
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // BackSlash
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LightBackSlash
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // Hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // CrossHatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // Interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDot
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDot
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // User (replaced by the user pattern)
}};

// The image header stores each side in 16 bits, which makes this the largest side it can hold.
constexpr std::size_t kMaxImageSide = 65535;

// A viewport-relative coordinate as a screen coordinate within the line walker's bound.
int toScreen(int v, int offset) {
    // Added in 64 bits: INT_MAX plus a viewport offset of 100 would overflow an int before the
    // clamp could act.
    const std::int64_t s = std::int64_t{v} + offset;
    return static_cast<int>(
        std::clamp<std::int64_t>(s, -kLineCoordinateLimit, kLineCoordinateLimit));
}

// A computed screen coordinate within the line walker's bound.
int pullIn(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, -kLineCoordinateLimit, kLineCoordinateLimit));
}

// Brings a 64-bit text width back to int, stopping at the limits where a plain cast would change
// the value.
int saturate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Turns font units into pixels in quarters of size, so size 4 is one pixel per unit. Adding 2
// rounds to the nearest pixel for units of 0 or more: at size 1, 5 units give 7 / 4 = 1 and 6 give
// 8 / 4 = 2.
std::int64_t scaleUnits(std::int64_t units, int size) {
    return (units * size + 2) / 4;
}

// The sum stays in font units so that callers round once for the whole text, not once per
// character.
std::int64_t strokeAdvance(std::string_view text) {
    std::int64_t units = 0;
    // The cast to an unsigned byte keeps codes above 127 from becoming negative where char is
    // signed.
    for (const char c : text)
        units += StrokeFont::glyph(static_cast<std::uint8_t>(c)).advance;
    return units;
}

// Both rectangles include their edges, so sharing a single row or column counts as overlap.
bool overlaps(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
              const PixelBox& box) {
    return right >= box.left && left <= box.right && bottom >= box.top && top <= box.bottom;
}

// dst[i] = combine(dst[i], src[i]) & 0Fh for count bytes, eight at a time where it can: the
// screen only ever holds palette indices, whatever the image bytes are.
template <typename Combine>
void combineBytes(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, Combine combine) {
    constexpr std::uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0FULL;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // memcpy allows rows at any alignment. The operators work bit by bit, so neighbouring
        // bytes do not affect each other and the host's byte order does not matter.
        std::uint64_t d, v;
        std::memcpy(&d, dst + i, 8);
        std::memcpy(&v, src + i, 8);
        d = combine(d, v) & kLowNibbles;
        std::memcpy(dst + i, &d, 8);
    }
    // Takes the remainder: of 13 bytes, 8 go through the loop above and 5 through this one.
    for (; i < count; ++i) {
        dst[i] =
            static_cast<std::uint8_t>(combine(std::uint64_t{dst[i]}, std::uint64_t{src[i]}) & 0x0F);
    }
}

// Puts count image pixels onto a screen row with a put operator.
void combineRow(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, PutOp op) {
    using U = std::uint64_t;
    switch (op) {
        case PutOp::Xor:
            combineBytes(dst, src, count, [](U d, U v) { return d ^ v; });
            break;
        case PutOp::Or:
            combineBytes(dst, src, count, [](U d, U v) { return d | v; });
            break;
        case PutOp::And:
            combineBytes(dst, src, count, [](U d, U v) { return d & v; });
            break;
        case PutOp::Not:
            // The old pixel is ignored. An image byte of 3 is stored as 12 once the mask has cut
            // the complement to four bits.
            combineBytes(dst, src, count, [](U, U v) { return ~v; });
            break;
        // An operator value outside the enumeration acts as Copy.
        case PutOp::Copy:
        default:
            combineBytes(dst, src, count, [](U, U v) { return v; });
            break;
    }
}

}  // namespace

// Opens the drawing layer and puts its state back to the defaults, with a black screen. Calling it
// again discards earlier settings, a pending status and the picture.
void Graphics::initGraph() {
    open_ = true;
    status_ = GraphStatus::Ok;
    colour_ = 15;
    writeMode_ = WriteMode::Copy;
    lineStyle_ = LineStyle::Solid;
    userLinePattern_ = 0xFFFF;
    thickness_ = kNormalWidth;
    fillStyle_ = FillStyle::Solid;
    fillColour_ = 15;
    userFill_.fill(0xFF);
    text_ = TextSettings{};
    viewport_ = ViewportSettings{};
    screen_.fill(0);
}

// Reading the status also resets it, so a second call returns Ok unless something failed in
// between.
GraphStatus Graphics::graphResult() {
    const GraphStatus s = status_;
    status_ = GraphStatus::Ok;
    return s;
}

// The gate that drawing methods pass first. Before initGraph it records NoInitGraph, and the
// caller returns without touching the screen.
bool Graphics::drawing() {
    if (open_)
        return true;
    status_ = GraphStatus::NoInitGraph;
    return false;
}

// Adds the viewport origin and puts the corners in order. rectangle and bar rely on l <= r and t
// <= b, whichever corners they were given.
PixelBox Graphics::screenRect(int left, int top, int right, int bottom) const {
    int l = toScreen(left, viewport_.left), t = toScreen(top, viewport_.top);
    int r = toScreen(right, viewport_.left), b = toScreen(bottom, viewport_.top);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return {l, t, r, b};
}

// The edges are inclusive. With clipping off, drawing may leave the viewport but is still held to
// the screen.
PixelBox Graphics::clipBox() const {
    if (viewport_.clip)
        return {viewport_.left, viewport_.top, viewport_.right, viewport_.bottom};
    return {0, 0, getMaxX(), getMaxY()};
}

void Graphics::setLineStyle(LineStyle style, std::uint16_t pattern, int thickness) {
    const int code = static_cast<int>(style);
    // Checked before anything is stored, so a refused call leaves style, pattern and thickness as
    // they were.
    if ((thickness != kNormalWidth && thickness != kThickWidth) || code < 0 || code > 4) {
        status_ = GraphStatus::Error;
        return;
    }
    lineStyle_ = style;
    // Other styles ignore the pattern argument and keep the stored user pattern.
    if (style == LineStyle::User)
        userLinePattern_ = pattern;
    thickness_ = thickness;
}

std::uint16_t Graphics::linePattern() const {
    switch (lineStyle_) {
        case LineStyle::Dotted:
            return 0xCCCC;
        case LineStyle::Center:
            return 0xFC78;
        case LineStyle::Dashed:
            return 0xF8F8;
        case LineStyle::User:
            return userLinePattern_;
        case LineStyle::Solid:
            break;
    }
    // Solid sets all sixteen bits, so patternLine skips no pixel.
    return 0xFFFF;
}

void Graphics::setFillStyle(FillStyle style, int colour) {
    const int code = static_cast<int>(style);
    // bar uses the style as a table index, so this check keeps that index in range.
    if (code < 0 || code > static_cast<int>(FillStyle::User)) {
        status_ = GraphStatus::Error;
        return;
    }
    fillStyle_ = style;
    // bar stores this value in the pixels directly, without combinePixel, so it must be cut to a
    // palette index here.
    fillColour_ = static_cast<std::uint8_t>(colour & 0x0F);
}

// Besides storing the pattern this selects the User style, so the next bar uses it.
void Graphics::setFillPattern(const FillPattern& pattern, int colour) {
    userFill_ = pattern;
    fillStyle_ = FillStyle::User;
    fillColour_ = static_cast<std::uint8_t>(colour & 0x0F);
}

bool Graphics::setViewport(int left, int top, int right, int bottom, bool clip) {
    // The corners are absolute screen coordinates, not relative to the current viewport. Equal
    // edges are accepted and give a viewport one pixel wide or high; a refused call keeps the old
    // one.
    if (left < 0 || top < 0 || right > getMaxX() || bottom > getMaxY() || left > right ||
        top > bottom) {
        status_ = GraphStatus::Error;
        return false;
    }
    viewport_ = {left, top, right, bottom, clip};
    return true;
}

void Graphics::clearViewport() {
    if (!drawing())
        return;
    // Clears the viewport area whether or not clipping is on, and leaves the viewport settings
    // alone.
    for (int y = viewport_.top; y <= viewport_.bottom; ++y) {
        screen_.putRow(viewport_.left, y, viewport_.right - viewport_.left + 1, 0);
    }
}

void Graphics::clearDevice() {
    if (!drawing())
        return;
    screen_.fill(0);
}

// Replaces the pixel whatever the write mode is; that mode is applied in patternLine.
void Graphics::putPixel(int x, int y, int colour) {
    if (!drawing())
        return;
    const int sx = toScreen(x, viewport_.left), sy = toScreen(y, viewport_.top);
    if (clipBox().contains(sx, sy))
        screen_.putPixel(sx, sy, static_cast<std::uint8_t>(colour));
}

// Reads relative to the viewport but ignores its clipping. A point off the screen gives 0, and the
// call leaves the status alone even before initGraph.
int Graphics::getPixel(int x, int y) const {
    return screen_.pixel(toScreen(x, viewport_.left), toScreen(y, viewport_.top));
}

// Takes screen coordinates, already offset by the caller, and draws in the current colour, pattern
// and write mode within box.
void Graphics::patternLine(int x1, int y1, int x2, int y2, const PixelBox& box) {
    const std::uint16_t pattern = linePattern();
    const PixelOp op = writeMode_ == WriteMode::Xor ? PixelOp::Xor : PixelOp::Replace;
    walkLine(x1, y1, x2, y2, box, [&](int x, int y, int index) {
        // The pattern is read from its highest bit and repeats every 16 pixels: index 0 and index
        // 16 both test bit 15. With F8F8h, indices 0..4 are drawn and 5..7 left out.
        if ((pattern >> (15 - (index & 15))) & 1)
            screen_.putPixel(x, y, colour_, op);
    });
}

void Graphics::line(int x1, int y1, int x2, int y2) {
    if (!drawing())
        return;
    const PixelBox box = clipBox();
    const int ax = toScreen(x1, viewport_.left), ay = toScreen(y1, viewport_.top);
    const int bx = toScreen(x2, viewport_.left), by = toScreen(y2, viewport_.top);
    if (thickness_ != kThickWidth) {
        patternLine(ax, ay, bx, by, box);
        return;
    }
    // The two neighbours lie across the major axis, so the three lines share no pixel.
    const bool xMajor = std::abs(std::int64_t{bx} - ax) >= std::abs(std::int64_t{by} - ay);
    for (int d = -1; d <= 1; ++d) {
        // From (0,0) to (10,3) the x distance is larger, so the copies shift by -1, 0 and 1 in y.
        // Equal distances count as x-major.
        if (xMajor) {
            patternLine(ax, ay + d, bx, by + d, box);
        } else {
            patternLine(ax + d, ay, bx + d, by, box);
        }
    }
}

// Draws each pixel of the outline once, which matters under XOR, where a second write would erase
// it. The horizontal lines own the corners and the sides fill the rows between. Needs left <=
// right and top <= bottom.
void Graphics::frame(int left, int top, int right, int bottom, const PixelBox& box) {
    patternLine(left, top, right, top, box);
    // A frame one row high has the same top and bottom line, so it is drawn once.
    if (bottom != top)
        patternLine(left, bottom, right, bottom, box);
    // Sides need at least one row between the lines: top 0 and bottom 2 leave row 1, while bottom
    // 1 leaves none.
    if (bottom - top >= 2) {
        patternLine(left, top + 1, left, bottom - 1, box);
        if (right != left)
            patternLine(right, top + 1, right, bottom - 1, box);
    }
}

void Graphics::rectangle(int left, int top, int right, int bottom) {
    if (!drawing())
        return;
    auto [l, t, r, b] = screenRect(left, top, right, bottom);
    const PixelBox box = clipBox();
    if (thickness_ != kThickWidth) {
        frame(l, t, r, b, box);
        return;
    }
    // Three nested frames, one pixel apart: disjoint, so XOR still erases itself.
    frame(l - 1, t - 1, r + 1, b + 1, box);
    frame(l, t, r, b, box);
    // A small rectangle has no room for the inner frame: with l = 10 and r = 11 the test asks 11
    // <= 10 and fails, while r = 12 leaves column 11.
    if (l + 1 <= r - 1 && t + 1 <= b - 1)
        frame(l + 1, t + 1, r - 1, b - 1, box);
}

void Graphics::bar(int left, int top, int right, int bottom) {
    if (!drawing())
        return;
    auto [l, t, r, b] = screenRect(left, top, right, bottom);
    const PixelBox box = clipBox();
    // Cut to the clip box first, because the loop below writes pixels directly without a bounds
    // check of its own.
    l = std::max(l, box.left);
    t = std::max(t, box.top);
    r = std::min(r, box.right);
    b = std::min(b, box.bottom);
    const FillPattern& pattern = fillStyle_ == FillStyle::User
                                     ? userFill_
                                     : kFillPatterns[static_cast<std::size_t>(fillStyle_)];
    // Nothing is left when the bar lies wholly outside the clip box.
    if (l > r || t > b)
        return;
    const auto pixels = screen_.pixels();
    for (int y = t; y <= b; ++y) {
        // Row and column pick the pattern by screen position, not by the bar's corner, so the
        // patterns of adjoining bars meet without a seam. Column 13, for example, takes period[5].
        const std::uint8_t bits = pattern[static_cast<std::size_t>(y & 7)];
        // The row's eight-pixel period, then copied along the row.
        std::uint8_t period[8];
        // Clear bits become colour 0, so a bar covers what was beneath it. The write mode plays no
        // part.
        for (int i = 0; i < 8; ++i)
            period[i] = (bits & (0x80 >> i)) != 0 ? fillColour_ : 0;
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * Framebuffer::kWidth;
        for (int x = l; x <= r; ++x)
            row[x] = period[x & 7];
    }
}

void Graphics::setTextStyle(int font, int direction, int size) {
    if (font != kBitmapFont && font != kSmallFont) {
        // An unknown font is reported, yet the call goes on with the bitmap font and still applies
        // direction and size.
        status_ = GraphStatus::FontNotFound;
        font = kBitmapFont;
    }
    // A size below 1 asks for the font's default: the native size of the stroke font, or 1 for the
    // bitmap font.
    if (size < 1)
        size = font == kSmallFont ? StrokeFont::kNativeSize : 1;
    text_.font = font;
    // A direction other than vertical counts as horizontal.
    text_.direction = direction == kVerticalDir ? kVerticalDir : kHorizontalDir;
    text_.size = std::min(size, 15);
}

void Graphics::setTextJustify(int horizontal, int vertical) {
    // outTextXY uses these values as halves of the text block, so only 0, 1 and 2 are accepted. A
    // refused pair changes neither setting.
    if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) {
        status_ = GraphStatus::Error;
        return;
    }
    text_.horizontal = horizontal;
    text_.vertical = vertical;
}

int Graphics::textWidth(std::string_view text) const {
    if (text_.font == kSmallFont) {
        // Up to the last unit column rather than round(advances * size / 4): below size 4 the
        // rounding could otherwise put the last dot one pixel past the width.
        const std::int64_t units = strokeAdvance(text);
        // The last column is units - 1, and adding 1 turns its position into a width: 10 units at
        // size 2 give (18 + 2) / 4 + 1 = 6. Text without advance has no last column and returns 0.
        return units == 0 ? 0 : saturate(scaleUnits(units - 1, text_.size) + 1);
    }
    // Multiplied in 64 bits, then limited, since a long text could exceed an int.
    return saturate(std::int64_t{BitmapFont::kCellSize} * text_.size *
                    static_cast<std::int64_t>(text.size()));
}

int Graphics::textHeight() const {
    if (text_.font == kSmallFont) {
        // Counts the rows from the top down to and including the baseline. Descenders reach below
        // this height, and strokeText allows for them separately.
        return static_cast<int>(scaleUnits(StrokeFont::kBaseline, text_.size)) + 1;
    }
    return BitmapFont::kCellSize * text_.size;
}

void Graphics::outTextXY(int x, int y, std::string_view text) {
    if (!drawing() || text.empty())
        return;
    // Measured along the reading direction, so vertical text swaps width and height below.
    const std::int64_t along = textWidth(text);
    const std::int64_t across = textHeight();
    const bool vertical = text_.direction == kVerticalDir;
    const std::int64_t blockWidth = vertical ? across : along;
    const std::int64_t blockHeight = vertical ? along : across;
    // Horizontal justification moves the block left by halves of its width: for 48 pixels, 0 moves
    // it by 0, 1 by 24 and 2 by 48.
    const std::int64_t left = std::int64_t{x} + viewport_.left - blockWidth * text_.horizontal / 2;
    // The vertical setting counts the other way: 2 puts the top of the block at y, and 0 puts it a
    // full height above.
    const std::int64_t top =
        std::int64_t{y} + viewport_.top - blockHeight * (2 - text_.vertical) / 2;
    // Text that starts this far off the screen cannot reach it.
    constexpr std::int64_t kFar = kLineCoordinateLimit / 2;
    // This also makes the casts to int below lossless, since left and top now lie within kFar of
    // zero.
    if (left < -kFar || left > kFar || top < -kFar || top > kFar)
        return;
    if (text_.font == kSmallFont) {
        strokeText(static_cast<int>(left), static_cast<int>(top), static_cast<int>(along), text);
    } else {
        bitmapText(static_cast<int>(left), static_cast<int>(top), static_cast<int>(along), text);
    }
}

// left, top: the block's screen corner; along: the text width (the block's height when vertical).
void Graphics::bitmapText(int left, int top, int along, std::string_view text) {
    const int n = text_.size;
    const int cell = BitmapFont::kCellSize * n;
    const bool vertical = text_.direction == kVerticalDir;
    const PixelBox screenBox{0, 0, getMaxX(), getMaxY()};
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Widened because a long text can place a character beyond the range of an int.
        const std::int64_t offset = static_cast<std::int64_t>(cell) * static_cast<std::int64_t>(i);
        const std::int64_t cellLeft = vertical ? left : left + offset;
        // Vertical text reads upwards, so the first character gets the lowest cell: with top 100,
        // along 24 and cell 8, the cells start at rows 116, 108 and 100.
        const std::int64_t cellTop = vertical ? std::int64_t{top} + along - cell - offset : top;
        const std::int64_t cellRight = cellLeft + cell - 1, cellBottom = cellTop + cell - 1;
        // With clipping on, a character that does not fit wholly inside the viewport is left out,
        // not cut at the edge.
        if (viewport_.clip && !(cellLeft >= viewport_.left && cellRight <= viewport_.right &&
                                cellTop >= viewport_.top && cellBottom <= viewport_.bottom)) {
            continue;
        }
        // Tested on the 64-bit values, so the casts below see only cells that touch the screen.
        if (!overlaps(cellLeft, cellTop, cellRight, cellBottom, screenBox))
            continue;
        const int cx = static_cast<int>(cellLeft), cy = static_cast<int>(cellTop);
        const BitmapFont::Glyph& g = BitmapFont::glyph(static_cast<std::uint8_t>(text[i]));
        for (int gy = 0; gy < BitmapFont::kCellSize; ++gy) {
            const std::uint8_t bits = g[static_cast<std::size_t>(gy)];
            for (int gx = 0; gx < BitmapFont::kCellSize; ++gx) {
                if ((bits & (0x80 >> gx)) == 0)
                    continue;
                // Turned text: the glyph's top goes to the left, its left side to the bottom.
                const int dotLeft = vertical ? cx + n * gy : cx + n * gx;
                // At size 1 the glyph's top left dot (gx 0, gy 0) lands at cx, cy + 7, the bottom
                // left of the turned cell.
                const int dotTop = vertical ? cy + cell - n * (gx + 1) : cy + n * gy;
                // A dot becomes a block of n by n pixels. putRow drops what falls off the screen,
                // which happens when clipping is off and a cell hangs over the edge.
                for (int r = 0; r < n; ++r)
                    screen_.putRow(dotLeft, dotTop + r, n, colour_);
            }
        }
    }
}

void Graphics::strokeText(int left, int top, int along, std::string_view text) {
    const int size = text_.size;
    const bool vertical = text_.direction == kVerticalDir;
    const PixelBox box = clipBox();
    const std::int64_t depth = scaleUnits(StrokeFont::kDescender, size);
    // The pen position is kept in font units and scaled afresh for each point, so rounding errors
    // do not add up along the text.
    std::int64_t units = 0;
    for (const char c : text) {
        const StrokeFont::Glyph& g = StrokeFont::glyph(static_cast<std::uint8_t>(c));
        const std::int64_t start = scaleUnits(units, size);
        const std::int64_t end = scaleUnits(units + g.advance, size);
        // Skips characters that cannot touch the clip box. The extent goes down to the descender
        // depth, not just to the baseline, so tails near the edge are kept.
        const bool visible = vertical ? overlaps(left, top + along - 1 - end, left + depth,
                                                 top + along - 1 - start, box)
                                      : overlaps(left + start, top, left + end, top + depth, box);
        if (visible && !g.strokes.empty()) {
            // Maps a font point to the screen, with a along the text and b across it. Vertical
            // text starts at the bottom row and climbs: with top 100 and along 24, a = 0 is row
            // 123.
            const auto point = [&](int ux, int uy, int& sx, int& sy) {
                const std::int64_t a = scaleUnits(units + ux, size);
                const std::int64_t b = scaleUnits(uy, size);
                sx = pullIn(vertical ? left + b : left + a);
                sy = pullIn(vertical ? std::int64_t{top} + along - 1 - a : top + b);
            };
            StrokeFont::forEachSegment(g, [&](int ux0, int uy0, int ux1, int uy1) {
                int x0, y0, x1, y1;
                point(ux0, uy0, x0, y0);
                point(ux1, uy1, x1, y1);
                // Strokes are solid lines that replace pixels, whatever line style and write mode
                // are set. Clipping works by the pixel, so a character can be cut at the viewport
                // edge.
                walkLine(x0, y0, x1, y1, box,
                         [&](int x, int y, int) { screen_.putPixel(x, y, colour_); });
            });
        }
        // Added for skipped characters and blanks too, so that those after them keep their places.
        units += g.advance;
    }
}

// The size of an image block: 4 bytes of header and one byte per pixel. Corners are inclusive and
// may come in either order: (0,0) to (9,4) is 10 by 5 pixels, so 54 bytes. A result of 0 means a
// side is too long for the header, which getImage treats as a refusal.
std::size_t Graphics::imageSize(int left, int top, int right, int bottom) {
    const auto w = static_cast<std::size_t>(std::abs(std::int64_t{right} - left) + 1);
    const auto h = static_cast<std::size_t>(std::abs(std::int64_t{bottom} - top) + 1);
    if (w > kMaxImageSide || h > kMaxImageSide)
        return 0;
    return 4 + w * h;
}

// Copies a screen rectangle, relative to the viewport, into block in the layout putImage reads.
// The viewport's clipping is not applied. On false, block is untouched.
bool Graphics::getImage(int left, int top, int right, int bottom,
                        std::span<std::uint8_t> block) const {
    const std::size_t size = imageSize(left, top, right, bottom);
    if (!open_ || size == 0 || block.size() < size)
        return false;
    const std::int64_t l = std::min(left, right) + std::int64_t{viewport_.left};
    const std::int64_t t = std::min(top, bottom) + std::int64_t{viewport_.top};
    const auto w = static_cast<int>(std::abs(std::int64_t{right} - left) + 1);
    const auto h = static_cast<int>(std::abs(std::int64_t{bottom} - top) + 1);
    // Width comes first, then height, both little-endian, in the order putImage loads them.
    storeLe16(block.data(), static_cast<std::uint16_t>(w));
    storeLe16(block.data() + 2, static_cast<std::uint16_t>(h));
    // Row by row: the part on the screen is copied, the rest reads as 0.
    const std::int64_t firstX = std::clamp<std::int64_t>(l, 0, Framebuffer::kWidth);
    // One past the last visible column. A block 10 wide at l = -3 has firstX 0 and endX 7.
    const std::int64_t endX = std::clamp<std::int64_t>(l + w, 0, Framebuffer::kWidth);
    const auto pixels = screen_.pixels();
    std::uint8_t* out = block.data() + 4;
    for (int j = 0; j < h; ++j, out += w) {
        const std::int64_t y = t + j;
        // A block wholly beside the screen must stop here too: at l = -20 with width 10, the
        // margin computed below would be 20, more than the row holds.
        if (y < 0 || y >= Framebuffer::kHeight || firstX >= endX) {
            std::memset(out, 0, static_cast<std::size_t>(w));
            continue;
        }
        // The row splits into a left margin, the visible part and a right margin: l = -3 and w =
        // 10 give 3 zeros, 7 pixels and no right margin.
        const auto before = static_cast<std::size_t>(firstX - l);
        const auto count = static_cast<std::size_t>(endX - firstX);
        std::memset(out, 0, before);
        std::memcpy(out + before, pixels.data() + y * Framebuffer::kWidth + firstX, count);
        std::memset(out + before + count, 0, static_cast<std::size_t>(w) - before - count);
    }
    return true;
}

// Draws an image block with its top left corner at (left, top) of the viewport, cut to the clip
// box. Returns false before initGraph or for a malformed block, and does not set the status.
bool Graphics::putImage(int left, int top, std::span<const std::uint8_t> block, PutOp op) {
    if (!open_ || block.size() < 4)
        return false;
    const std::size_t w = loadLe16(block.data());
    const std::size_t h = loadLe16(block.data() + 2);
    // The subtraction cannot wrap, since at least 4 bytes were required above. A block longer than
    // its header calls for is accepted.
    if (w == 0 || h == 0 || block.size() - 4 < w * h)
        return false;
    const PixelBox box = clipBox();
    const std::int64_t l = std::int64_t{left} + viewport_.left;
    const std::int64_t t = std::int64_t{top} + viewport_.top;
    // Image rows and columns are cut before the loop: with t = -5 and a box starting at row 0,
    // drawing begins at image row 5.
    const std::int64_t firstRow = std::max<std::int64_t>(0, box.top - t);
    const std::int64_t lastRow =
        std::min<std::int64_t>(static_cast<std::int64_t>(h) - 1, box.bottom - t);
    const std::int64_t firstCol = std::max<std::int64_t>(0, box.left - l);
    const std::int64_t lastCol =
        std::min<std::int64_t>(static_cast<std::int64_t>(w) - 1, box.right - l);
    // An image wholly outside the clip box is no error.
    if (firstRow > lastRow || firstCol > lastCol)
        return true;
    const auto count = static_cast<std::size_t>(lastCol - firstCol + 1);
    const auto pixels = screen_.pixels();
    for (std::int64_t j = firstRow; j <= lastRow; ++j) {
        // Steps by the full image width w, although only count pixels of a row are drawn; stepping
        // by count would shear a cut image.
        const std::uint8_t* src =
            block.data() + 4 + static_cast<std::size_t>(j) * w + static_cast<std::size_t>(firstCol);
        // The cuts above keep this row and column inside the clip box, so combineRow needs no
        // bounds check.
        std::uint8_t* dst = pixels.data() + (t + j) * Framebuffer::kWidth + (l + firstCol);
        combineRow(dst, src, count, op);
    }
    return true;
}

}  // namespace qolmar
