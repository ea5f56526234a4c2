// The readable source of the help file and its compiler. One item per line:
//
//   item  x  y  hjust  vjust  colour  font  size  direction  "text"
//
//   item       item number; items are listed 1, 2, 3, ... without gaps or repeats
//   x, y       0..4095, pixels inside the panel the item is drawn in
//   hjust      L left, C centre, R right
//   vjust      B bottom, C centre, T top
//   colour     0..15
//   font       0 (8 x 8 bitmap) or 2 (small stroked)
//   size       1..15
//   direction  H horizontal, V vertical
//   text       printable ASCII in double quotes, at most 255 characters; \" and \\ escape
//
// Blank lines and lines whose first non-blank character is '#' are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/HelpItem.h"

namespace qolmar {

struct HelpSourceItem {
    HelpItem item;
    std::size_t line = 0;  // 1-based line of the source
};

struct HelpSourceResult {
    std::vector<HelpSourceItem> items;  // item k at items[k - 1]; empty on an error
    std::vector<std::uint8_t> image;    // the compiled file; empty on an error
    std::size_t errorLine = 0;          // 0 when the error concerns the whole source
    std::string error;                  // empty on success

    bool ok() const { return error.empty(); }
};

// Parses the source and lays the items out as a help file. Stops at the first fault.
HelpSourceResult compileHelpSource(std::string_view source);

}  // namespace qolmar
