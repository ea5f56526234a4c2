// Path data as cairo's SVG surface writes it, byte for byte: every point in cairo's 24.8 fixed
// point, the segments cairo's path merges (a repeated point, a line that continues its
// predecessor's direction, a line that closes a contour) merged, and each number printed as cairo
// prints it. The SVG figure is written here instead of by cairo: cairo prints every coordinate
// with printf, and loading it and the twenty libraries it brings cost more than all the rest of
// an SVG figure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qolmar {

struct PathPoint {
    double x = 0.0, y = 0.0;
};

// A point in cairo's fixed point: 1/256 of a unit.
struct FixedPoint {
    std::int32_t x = 0, y = 0;
    bool operator==(const FixedPoint&) const = default;
};

// v in cairo's fixed point, rounded to nearest with ties to even as its conversion does.
std::int32_t fixedOf(double v);
FixedPoint fixedPoint(PathPoint p);

// A path as cairo keeps one (cairo_path_fixed_t) and the rules by which it adds to it: a move is
// only kept when something follows it, a line to the current point is dropped, a line that goes on
// in its predecessor's direction replaces it, closing drops a last line back to the start, and
// after a close the path moves to the contour's start.
class FixedPath {
  public:
    void moveTo(FixedPoint p);
    void lineTo(FixedPoint p);
    void curveTo(FixedPoint first, FixedPoint second, FixedPoint end);
    void close();
    bool hasCurrentPoint() const { return hasCurrent_; }
    FixedPoint currentPoint() const { return current_; }
    // Every operation of other, moved by offset, as cairo appends a glyph's path at its place.
    void append(const FixedPath& other, FixedPoint offset);
    // "M x y L x y C ... Z " with the trailing space: the path as cairo's SVG surface, and as
    // cairo_copy_path, gives it (a close followed by nothing still moves to the contour's start).
    void appendData(std::string& out) const;
    // The corners of the box around every point appendData writes; false for no point.
    bool dataBox(FixedPoint& low, FixedPoint& high) const;

  private:
    enum class Op : unsigned char { Move, Line, Curve, Close };
    void applyMove();
    void dropLine();
    Op lastOp() const { return ops_.back(); }

    std::vector<Op> ops_;
    std::vector<FixedPoint> points_;
    FixedPoint current_, lastMove_;
    bool hasCurrent_ = false;
    bool needsMove_ = true;
};

// The d attribute cairo writes for move_to(points[0]) and line_to(each further point) then
// stroke, with the trailing space. Empty for no points.
std::string svgPathData(const std::vector<PathPoint>& points);

// A number as cairo's SVG surface prints a double ("%f" with the trailing zeros and a bare point
// dropped; a value below 0.1 with six significant decimals).
void appendSvgNumber(std::string& out, double v);

}  // namespace qolmar
