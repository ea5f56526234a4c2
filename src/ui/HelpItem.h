// The numbered text items of the help file "qolmar.hlp": every help page line and every message
// text of the program is one item. This unit packs and unpacks them and reads a whole file image;
// it draws nothing and touches no file.
//
// File layout (little-endian, offsets from the start of the file):
//
//   offset          size         content
//        0             2         N, the number of items
//        2     2 x (N + 1)       index: item k (1..N) occupies index[k - 1] up to, not including,
//                                index[k]
//   index[0] ..                  the items, one after another
//
// Items are reached by a seek on a 16-bit signed offset, so every item starts below 32768.
//
// Item record (6 + L bytes):
//
//   byte  bits  content
//   0..2     -  x = byte0 + 256 * (byte1 & 0Fh), y = (byte1 >> 4) + 16 * byte2 (two 12-bit numbers)
//   3     0..1  horizontal justification: 0 left, 1 centre, 2 right
//   3     2..3  vertical justification: 0 bottom, 1 centre, 2 top
//   3     4..7  colour, 16-colour palette index
//   4     0..2  font: 0 the 8 x 8 bitmap font, 2 the small stroked font
//   4     3..6  character size
//   4        7  direction: 0 horizontal, 1 vertical (reads upwards)
//   5        -  L, the text length
//   6 ..     -  the L text bytes
//
// x and y are pixels inside the panel the item is drawn in, before any scroll offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/ByteOrder.h"

namespace qolmar {

struct HelpItem {
    enum class HJustify : std::uint8_t { Left = 0, Centre = 1, Right = 2 };
    enum class VJustify : std::uint8_t { Bottom = 0, Centre = 1, Top = 2 };
    enum class Direction : std::uint8_t { Horizontal = 0, Vertical = 1 };

    static constexpr std::size_t kFixedBytes = 6;
    static constexpr std::uint16_t kMaxCoordinate = 4095;
    static constexpr std::uint8_t kMaxColor = 15;
    static constexpr std::uint8_t kMaxFont = 7;
    static constexpr std::uint8_t kMaxSize = 15;
    static constexpr std::size_t kMaxTextLength = 255;

    std::uint16_t x = 0;
    std::uint16_t y = 0;
    HJustify hJustify = HJustify::Left;
    VJustify vJustify = VJustify::Top;
    std::uint8_t color = 0;
    std::uint8_t font = 0;
    std::uint8_t size = 1;
    Direction direction = Direction::Horizontal;
    std::string text;

    // True when every field fits its bits in the record and the text is at most 255 bytes.
    bool fitsRecord() const;
    // 6 + the text length.
    std::size_t encodedSize() const { return kFixedBytes + text.size(); }

    friend bool operator==(const HelpItem&, const HelpItem&) = default;
};

// Appends the record of item to out. Returns false and appends nothing when the item does not
// fit a record.
bool encodeHelpItem(const HelpItem& item, std::vector<std::uint8_t>& out);

// Unpacks the record at the start of bytes. Nothing when fewer than 6 bytes are there, when the
// L text bytes are not all there, or when a justification field holds 3, which names no
// justification. Bytes after the record are ignored.
std::optional<HelpItem> decodeHelpItem(ByteView bytes);

// The item count and offset index at the start of a help file.
struct HelpIndex {
    std::uint16_t itemCount = 0;         // N, as the file announces it
    std::vector<std::uint16_t> offsets;  // the index entries present in the file, at most N + 1

    // Bytes taken by the count and the full index: 2 + 2 x (N + 1).
    std::size_t headerBytes() const { return 2 + 2 * (std::size_t{itemCount} + 1); }
    // True when all N + 1 entries were in the file.
    bool complete() const { return offsets.size() == std::size_t{itemCount} + 1; }
};

// Reads N and the index entries that the image holds. Nothing when not even the count is there.
std::optional<HelpIndex> readHelpIndex(ByteView image);

// The bytes of one item inside the file.
struct HelpItemSpan {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// Where item k (1..N) lies in a file of fileSize bytes, or nothing when the index gives it no
// sound place: k outside 1..N, an index entry missing, a start before the end of the index or at
// or beyond 32768, an end not above its start (the index does not ascend) or past the file's end.
std::optional<HelpItemSpan> helpItemSpan(const HelpIndex& index, std::uint16_t k,
                                         std::size_t fileSize);

// A whole help file read into memory: its index and every item, decoded.
struct HelpImage {
    HelpIndex index;
    // items[k - 1] is item k; nothing where the item has no sound place or its record does not
    // decode from the bytes of its place (a record longer than its place included).
    std::vector<std::optional<HelpItem>> items;

    // Item k, or null when k is outside 1..N or the item is unreadable.
    const HelpItem* item(std::size_t k) const;
    std::size_t unreadableCount() const;
};

// Reads a help file image. Nothing when the image is shorter than the item count; otherwise the
// index as far as it is there and N item slots, each one checked on its own, so one bad entry
// spoils only the items that use it.
std::optional<HelpImage> readHelpImage(ByteView image);

// Why a list of items makes no help file.
enum class HelpBuildError : std::uint8_t {
    None = 0,
    NoItems,       // a help file holds at least one item
    TooManyItems,  // more than 65535 items
    FieldRange,    // a field does not fit its bits, or the text is over 255 bytes
    StartTooFar,   // the item would start at or beyond offset 32768
};

struct HelpBuild {
    HelpBuildError error = HelpBuildError::None;
    std::size_t failedItem = 0;  // the item number (1-based) that failed, 0 when none
    std::vector<std::uint8_t> bytes;
};

// Lays items out as a help file; items[0] becomes item 1. On an error the bytes are empty.
HelpBuild buildHelpImage(std::span<const HelpItem> items);

}  // namespace qolmar
