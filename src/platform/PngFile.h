// Pictures of the screen as PNG files: for reviewing what the program drew, and as golden images
// that later runs are compared with.
#pragma once

#include <string>

#include "platform/Framebuffer.h"

namespace qolmar {

inline constexpr int kMaxPngScale = 8;

// Writes the screen as an indexed-colour PNG with the EGA palette, each pixel as a
// scale x scale square (scale 1..kMaxPngScale; others are refused). False when the file cannot
// be written.
bool writePng(const Framebuffer& screen, const std::string& path, int scale = 1);

// Reads a 640 x 350 PNG whose pixels are all opaque EGA palette colours into screen. False, and
// screen unchanged, for a file that cannot be read or decoded, another size, a pixel that is not
// fully opaque or a colour outside the palette.
bool readPng(const std::string& path, Framebuffer& screen);

}  // namespace qolmar
