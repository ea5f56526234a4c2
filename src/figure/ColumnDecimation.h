// The reduction of a trace to what an output of a given width can show: the points within an
// axis window are grouped by the output column they fall in, and each column keeps its lowest
// and its highest point, in the order they come. Every peak and every dip reaches the picture,
// however many points a column holds, and the curve costs at most two points per column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "figure/FigureTrace.h"

namespace qolmar {

struct CurvePoint {
    double position = 0.0;  // axis units
    double value = 0.0;     // the trace's intensity units
};

// The offsets of the first lowest and the first highest of n >= 1 samples.
struct Extremes {
    std::size_t lowest = 0, highest = 0;
};
Extremes extremesOf(const std::int16_t* samples, std::size_t n);

// The points of trace to draw between the axis positions windowStart (the left edge of the
// output) and windowEnd (the right edge), over columns output columns. One point on either side
// of the window is kept, so that the line runs on to the edges; where a column holds at most
// two points they are kept as they are.
std::vector<CurvePoint> decimateForColumns(const FigureTrace& trace, double windowStart,
                                           double windowEnd, std::size_t columns);

}  // namespace qolmar
