/*
 * Passes the figure's drawing calls to a cairo context, which holds all the state: colour, font,
 * line width, clip and the path being built. Font and colour must therefore be set before the
 * calls that use them. Segments only collect in the path until a stroke draws them.
 */
#include "figure/CairoCanvas.h"

#include "figure/CairoLibrary.h"

namespace qolmar {

// The context is borrowed and never destroyed here. The scale multiplies whatever transformation
// it already has.
CairoCanvas::CairoCanvas(cairo_t* cr, double scale) : cr_(cr) {
    cairo_scale(cr_, scale, scale);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void CairoCanvas::background(Rgb colour) {
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    cairo_paint(cr_);
}

void CairoCanvas::font(double sizePt, FigureWeight weight) {
    cairo_set_font_face(cr_, figureFace(weight));
    cairo_set_font_size(cr_, sizePt);
}

double CairoCanvas::width(const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
}

double CairoCanvas::ascent() {
    cairo_font_extents_t e;
    cairo_font_extents(cr_, &e);
    return e.ascent;
}

double CairoCanvas::descent() {
    cairo_font_extents_t e;
    cairo_font_extents(cr_, &e);
    return e.descent;
}

void CairoCanvas::text(double x, double baseline, const std::string& s) {
    cairo_move_to(cr_, x, baseline);
    cairo_show_text(cr_, s.c_str());
}

void CairoCanvas::colour(Rgb c) {
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
}

void CairoCanvas::lineWidth(double widthPt) {
    cairo_set_line_width(cr_, widthPt);
}

void CairoCanvas::segment(double x1, double y1, double x2, double y2) {
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
}

void CairoCanvas::stroke() {
    cairo_stroke(cr_);
}

// Stroke pending segments first: clipping consumes the current path. Colour, font, line width and
// join set after the save are undone by endClip, so the calls must pair up.
void CairoCanvas::beginClip(double left, double top, double width, double height) {
    cairo_save(cr_);
    cairo_rectangle(cr_, left, top, width, height);
    cairo_clip(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

void CairoCanvas::endClip() {
    cairo_restore(cr_);
}

// Needs at least one point. Drawing a single path lets the round joins apply at its corners.
void CairoCanvas::curve(const std::vector<PathPoint>& points) {
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_stroke(cr_);
}

}  // namespace qolmar
