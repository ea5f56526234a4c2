// The SVG the figure writes without cairo is the one cairo writes for the same drawing: strokes,
// clipped curves and the document around them byte for byte, the text set with cairo's advances
// and extents and outlined with the path cairo gives for its glyphs.
#include "figure/SvgCanvas.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "figure/CairoCanvas.h"
#include "figure/CairoLibrary.h"

namespace qolmar {
namespace {

constexpr double kWidth = 240.944882, kHeight = 170.07874;

// cairo hands the document over in pieces that are not null-terminated, so each one is appended by
// its length.
cairo_status_t appendText(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// cairo numbers its surfaces through the whole process; a figure's own is the first.
std::string firstSurface(const std::string& svg) {
    // "surface7" becomes "surface1", so the comparison does not depend on how many surfaces
    // earlier tests have made.
    return std::regex_replace(svg, std::regex("<g id=\"surface[0-9]+\">"), "<g id=\"surface1\">");
}

using Drawing = std::function<void(FigureCanvas&)>;

std::string drawnByCairo(const Drawing& draw) {
    std::string svg;
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(appendText, &svg, kWidth, kHeight);
    // Set explicitly instead of left to cairo's default, since the unit shows in the document text
    // that is compared.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
    cairo_t* cr = cairo_create(surface);
    {
        CairoCanvas canvas(cr, 1.0);
        draw(canvas);
    }
    // Finishing the surface writes the rest of the document into svg, so the string is complete
    // only after that call and must outlive the surface.
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return firstSurface(svg);
}

std::string drawnHere(const Drawing& draw) {
    SvgCanvas canvas(kWidth, kHeight);
    draw(canvas);
    // Asked before finish(), which gives no bytes for a failed canvas: a refusal is then reported
    // as such and not just as a text that differs.
    EXPECT_FALSE(canvas.failed());
    const std::vector<std::uint8_t> bytes = canvas.finish();
    return {bytes.begin(), bytes.end()};
}

// A noisy line across x from `left` to `right`, between the heights `top` and `bottom`.
std::vector<PathPoint> noise(double left, double right, double top, double bottom) {
    // 401 points at even steps, both ends included. The product of sine and cosine stays within -1
    // and 1, so the factor stays within 0 and 1 and no point leaves the band; at i = 0 it is 0.5,
    // so a band from 60 to 90 starts at 75.
    std::vector<PathPoint> points;
    for (int i = 0; i <= 400; ++i)
        points.push_back(
            {left + (right - left) * i / 400.0,
             top + (bottom - top) * (0.5 + 0.5 * std::sin(i * 0.7) * std::cos(i * 0.05))});
    return points;
}

class SvgCanvasTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no drawing is tried without
    // the libraries.
    void SetUp() override { ASSERT_TRUE(figureLibrariesOpen()); }
};

TEST_F(SvgCanvasTest, StrokesAndClippedCurvesAreWrittenAsCairoWritesThem) {
    // The plot's right edge is 231.785156 and its bottom 133.7. Being constexpr, the values can be
    // used in the lambdas below without a capture.
    constexpr double left = 9.160156, top = 27.6, width = 222.625, height = 106.1;
    const struct Case {
        const char* what;
        Drawing draw;
    } cases[] = {
        {"an axis of one stroke, a thick coloured line",
         [](FigureCanvas& c) {
             c.background({1, 1, 1});
             c.lineWidth(0.6);
             c.segment(left, 136.7, left + width, 136.7);
             // 222.625 / 3.711 is just under 60, so this adds 60 ticks, the last near x = 228.1.
             // They and the axis line are gathered into the single stroke() that follows.
             for (double x = left; x < left + width; x += 3.711)
                 c.segment(x, 136.7, x, 138.7);
             c.stroke();
             c.colour({0.0, 0.447, 0.698});
             c.lineWidth(1.2);
             c.line(8, 33.117, 20, 33.117);
         }},
        {"curves that reach the plot's edges, one clip each unless it is the same",
         [](FigureCanvas& c) {
             c.background({1, 1, 1});
             c.beginClip(left, top, width, height);
             c.lineWidth(0.6);
             // This curve and the next run 0.2 past both sides of the plot, from x = 8.96 to
             // 231.985, and the third ends exactly on the sides.
             c.curve(noise(left - 0.2, left + width + 0.2, 60.0, top + height));
             c.colour({0.835, 0.369, 0.0});
             c.curve(noise(left - 0.2, left + width + 0.2, 70.0, top + height));
             c.colour({0.941, 0.894, 0.259});
             c.curve(noise(left, left + width, top + 2.0, 50.0));
             c.endClip();
         }},
        {"a curve well inside the plot, not clipped",
         [](FigureCanvas& c) {
             c.background({1, 1, 1});
             c.beginClip(left, top, width, height);
             c.lineWidth(0.6);
             // Spans x from 29.16 to 109.16 and y within 60 to 90, far from the edges of the clip
             // set above.
             c.curve(noise(left + 20.0, left + 100.0, 60.0, 90.0));
             c.endClip();
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawnHere(c.draw), drawnByCairo(c.draw)) << c.what;
}

// The path cairo gives for the glyphs of s at (x, baseline), in the SVG's number form.
std::string cairoOutline(cairo_t* cr, double x, double baseline, const std::string& s) {
    // With a null array cairo allocates the glyphs itself, and they must be given back with
    // cairo_glyph_free.
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), x, baseline, s.data(),
                                     static_cast<int>(s.size()), &glyphs, &count, nullptr, nullptr,
                                     nullptr);
    cairo_new_path(cr);
    cairo_glyph_path(cr, glyphs, count);
    cairo_glyph_free(glyphs);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    std::string out;
    // header.length counts the header element too: a curve has length 4, the header and three
    // points, while a closing element has length 1 and so adds no numbers.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        // Indexed by cairo's path element type, whose values run from 0 for a move to 3 for a
        // close; the order here must match.
        const char* op[] = {"M ", "L ", "C ", "Z "};
        out += op[d->header.type];
        for (int k = 1; k < d->header.length; ++k) {
            appendSvgNumber(out, d[k].point.x);
            out += ' ';
            appendSvgNumber(out, d[k].point.y);
            out += ' ';
        }
    }
    cairo_path_destroy(path);
    return out;
}

TEST_F(SvgCanvasTest, TextIsSetAndOutlinedAsCairoSetsIt) {
    const struct Case {
        std::string text;
        double size;
        FigureWeight weight;
    } cases[] = {
        {"ethyl.clm", 8.5, FigureWeight::Bold},
        {"\u00b9H, 400.13 MHz; \u00b9\u00b3C, 100.61 MHz", 7.0, FigureWeight::Regular},
        {"\u03b4 / ppm", 7.5, FigureWeight::Regular},
        {"-12.5 0 7 t / s \u03bd / Hz", 7.0, FigureWeight::Regular},
        {"Gr\u00fc\u00dfe, \u00e9t\u00e9 & (x) [y] {z} Ω ∑ 中", 8.5, FigureWeight::Regular},
    };
    std::string surfaceBytes;
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(appendText, &surfaceBytes, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    CairoCanvas cairoSet(cr, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SvgCanvas here(kWidth, kHeight);
        here.font(c.size, c.weight);
        // Sets the font on cr as well, which cairoOutline reads below, so it has to come before
        // that call.
        cairoSet.font(c.size, c.weight);
        // Compared exactly, without a tolerance.
        EXPECT_EQ(here.width(c.text), cairoSet.width(c.text));
        EXPECT_EQ(here.ascent(), cairoSet.ascent());
        EXPECT_EQ(here.descent(), cairoSet.descent());
        here.text(12.25, 40.3, c.text);
        const std::vector<std::uint8_t> bytes = here.finish();
        const std::string svg(bytes.begin(), bytes.end());
        // The end of the style attribute and the start of the path data. Nothing but the text is
        // drawn on this canvas, so the first match is its outline.
        const std::string marker = "fill-opacity:1;\" d=\"";
        const auto at = svg.find(marker);
        ASSERT_NE(at, std::string::npos);
        const auto from = at + marker.size();
        EXPECT_EQ(svg.substr(from, svg.find('"', from) - from),
                  cairoOutline(cr, 12.25, 40.3, c.text));
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// What it cannot write as cairo would, the canvas refuses, and cairo draws the figure instead.
TEST_F(SvgCanvasTest, TextItCannotSetAsCairoWouldFailsTheCanvas) {
    // Three spaces have no outline to write, and the byte 0xFF never occurs in UTF-8. The canvas
    // does not replace that byte as shownText does; it fails, and finish() then returns nothing.
    for (const std::string& text : {std::string("   "), std::string("bad \xff byte")}) {
        SvgCanvas canvas(kWidth, kHeight);
        canvas.font(8.5, FigureWeight::Regular);
        canvas.text(10, 20, text);
        EXPECT_TRUE(canvas.failed()) << text;
        EXPECT_TRUE(canvas.finish().empty());
    }
}

}  // namespace
}  // namespace qolmar
