// The file formats a figure is written in, chosen by the output's extension, and the units and
// bounds of their sizes: pixels for PNG, millimetres for the vector formats.
#pragma once

#include <optional>
#include <string_view>

namespace qolmar {

enum class FigureFormat : unsigned char { Svg, Pdf, Png };

// ".svg", ".pdf", ".png" in any letter case; nothing for another extension.
std::optional<FigureFormat> figureFormatOf(std::string_view path);

bool isVector(FigureFormat format);

struct FigureSize {
    double width = 0.0;  // pixels (PNG) or millimetres (SVG, PDF)
    double height = 0.0;
};

// A journal column for the vector formats, a screen for PNG.
FigureSize defaultSize(FigureFormat format);
// The smallest and largest width or height a figure may have, in the format's unit.
double minimumExtent(FigureFormat format);
double maximumExtent(FigureFormat format);

}  // namespace qolmar
