// The curve's path data is the text cairo's SVG surface writes for the same stroked path, so a
// figure whose curves are written by svgPathData is the one cairo would have written.
#include "figure/SvgCurve.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qolmar {
namespace {

cairo_status_t appendText(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The d attribute of the one path cairo writes when it strokes points.
std::string cairoPathData(const std::vector<PathPoint>& points) {
    std::string svg;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendText, &svg, 300, 200);
    cairo_t* cr = cairo_create(surface);
    cairo_move_to(cr, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    const std::string marker = "stroke-miterlimit:10;\" d=\"";
    const auto at = svg.find(marker);
    if (at == std::string::npos)
        return "(no path in: " + svg + ")";
    const auto from = at + marker.size();
    return svg.substr(from, svg.find('"', from) - from);
}

TEST(SvgCurve, WritesWhatCairoWritesForTheSamePath) {
    std::vector<PathPoint> noisy;
    for (int i = 0; i < 2000; ++i)
        noisy.push_back({10.0 + i * 0.11, 100.0 + 60.0 * std::sin(i * 0.37) * std::cos(i * 0.011)});
    std::vector<PathPoint> fractions;  // every 1/256 step, halves of it and ties between digits
    for (int k = 0; k < 600; ++k)
        fractions.push_back({20.0 + k / 512.0, (k % 2 == 0 ? 30.0 : 31.0) + k / 1024.0});
    const struct Case {
        const char* what;
        std::vector<PathPoint> points;
    } cases[] = {
        {"a noisy curve", noisy},
        {"fractions of every size", fractions},
        {"one segment", {{9.16, 133.7}, {231.79, 28.0}}},
        {"a run along one line, merged",
         {{10, 10}, {11, 11}, {12, 12}, {13, 13}, {13, 20}, {13, 25}, {14, 25}}},
        {"a line that turns back, kept", {{10, 10}, {20, 10}, {15, 10}, {30, 10}, {30, 40}}},
        {"repeated points", {{10, 10}, {10, 10}, {20, 20}, {20, 20}, {20, 20}, {25, 10}}},
        {"a first segment of no length", {{10, 10}, {10, 10}, {40, 12}}},
        {"values below 0.1, zero and negative",
         {{0.05, 0.003}, {0.0, 0.09}, {-0.02, 0.1}, {-12.3456, -0.0001}, {0.0976, 5.5}}},
        {"points between fixed-point steps", {{10.001, 10.0019}, {10.0021, 50.9999}, {11, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(svgPathData(c.points), cairoPathData(c.points)) << c.what;
}

TEST(SvgCurve, NoPointsNoPath) {
    EXPECT_EQ(svgPathData({}), "");
}

}  // namespace
}  // namespace qolmar
