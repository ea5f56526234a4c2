// The path data of a figure's curve as cairo's SVG surface writes a stroked path drawn with an
// identity transformation, byte for byte: every point rounded to cairo's 1/256 fixed point, the
// line segments cairo merges (a repeated point, a segment that continues its predecessor's
// direction) merged, each number printed as cairo prints it. cairo prints every coordinate with
// printf, which made the thousands of points of a curve most of the cost of an SVG figure; the
// figure lets cairo write a three-point stand-in, finds it by this text, and puts the whole
// curve's in its place. The outlines of the figure's text and its axis are written by
// SvgPathWriter, in the same number form.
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

// Path data of any shape, as given (nothing merged): moves, lines, cubic curves and closes, each
// point rounded to cairo's fixed point and printed as cairo prints it ("M x y C x1 y1 x2 y2 x y
// Z").
class SvgPathWriter {
  public:
    void moveTo(PathPoint p);
    void lineTo(PathPoint p);
    void curveTo(PathPoint first, PathPoint second, PathPoint end);
    void close();
    // Data of another path, written after this one's.
    void append(const std::string& data);
    // The data written so far; the writer is empty afterwards.
    std::string take();

  private:
    std::string out_;
};

}  // namespace qolmar
