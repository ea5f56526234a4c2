// The path data of a figure's curve as cairo's SVG surface writes a stroked path drawn with an
// identity transformation, byte for byte: every point rounded to cairo's 1/256 fixed point, the
// line segments cairo merges (a repeated point, a segment that continues its predecessor's
// direction) merged, each number printed as cairo prints it. cairo prints every coordinate with
// printf, which made the thousands of points of a curve most of the cost of an SVG figure; the
// figure lets cairo write a two-point stand-in and puts this text in its place.
#pragma once

#include <string>
#include <vector>

namespace qolmar {

struct PathPoint {
    double x = 0.0, y = 0.0;
};

// "M x0 y0 L x1 y1 ... " (with the trailing space): the value of the d attribute cairo writes for
// move_to(points[0]) and line_to(each further point) then stroke. Empty for no points.
std::string svgPathData(const std::vector<PathPoint>& points);

}  // namespace qolmar
