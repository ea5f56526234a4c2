// A figure of one or more traces for a paper or a notebook, drawn into memory as SVG, PDF or PNG
// bytes (the PDF and the PNG by cairo, the SVG by figure/SvgCanvas.h as cairo would write it):
// the curves over a reversed ppm or Hz axis (a time axis for a decay) with round major ticks,
// minor ticks and the axis label, a header with the title on the left and the nucleus and
// observe frequency on the right, and for several traces a legend line below it.
// Every trace is scaled to its own range within the window (the files' intensity units are as
// arbitrary as their receiver gain); overlaid traces share that range, stacked ones rise by one
// range each. Every curve is reduced to the lowest and highest point per output column
// (figure/ColumnDecimation.h): a pixel column for PNG, 1/300 inch for the vector formats, where
// the curve's line (0.6 point) is two and a half columns wide, so no finer detail could show.
//
// Writing the bytes to a file is the caller's business: nothing here touches the file system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "figure/FigureFormat.h"
#include "figure/FigureTrace.h"

namespace qolmar {

enum class Arrangement : unsigned char { Overlay, Stack };

// The axis window as the user names it: the left end first (the higher value on a reversed
// axis).
struct AxisWindow {
    double left = 0.0;
    double right = 0.0;
};

struct FigureRequest {
    FigureFormat format = FigureFormat::Svg;
    FigureSize size;    // zero: the format's default size
    std::string title;  // empty: no title line
    Arrangement arrangement = Arrangement::Overlay;
    std::optional<AxisWindow> window;  // nothing: the range every trace covers
};

enum class FigureStatus : unsigned char {
    Success,
    NoTraces,       // nothing to draw
    MixedAxes,      // the traces do not share one axis quantity (a decay with a spectrum)
    NoCommonRange,  // the traces cover no range together, or the window misses them
    BadSize,        // width or height outside the format's bounds
    DrawingFailed,  // cairo could not draw or encode the figure
};

// Where the plot area lies in the output, in the output's device units (pixels for PNG, points
// for the vector formats), and which axis values its left and right edges stand for.
struct PlotFrame {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    double leftValue = 0.0, rightValue = 0.0;
};

struct FigureResult {
    FigureStatus status = FigureStatus::Success;
    std::vector<std::uint8_t> bytes;
    PlotFrame frame;
};

FigureResult drawFigure(const std::vector<FigureTrace>& traces, const FigureRequest& request);

}  // namespace qolmar
