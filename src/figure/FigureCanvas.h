// What a figure is drawn on: text, stroked lines and clipped curves in points, y downwards. Two
// canvases draw it: cairo's (PDF, PNG, and SVG where the figure's own writer cannot set the text)
// and SvgCanvas, which writes the SVG that cairo would write without loading cairo.
#pragma once

#include <string>
#include <vector>

#include "figure/FigureFonts.h"
#include "figure/SvgCurve.h"

namespace qolmar {

struct Rgb {
    double r, g, b;
};

class FigureCanvas {
  public:
    virtual ~FigureCanvas() = default;

    // Paints the whole figure, and makes colour the current one; the first thing drawn.
    virtual void background(Rgb colour) = 0;
    virtual void font(double sizePt, FigureWeight weight) = 0;
    // The advance of text in the current font.
    virtual double width(const std::string& text) = 0;
    virtual double ascent() = 0;
    virtual double descent() = 0;
    virtual void text(double x, double baseline, const std::string& s) = 0;
    virtual void colour(Rgb c) = 0;
    virtual void lineWidth(double widthPt) = 0;
    // Adds a segment to the path that the next stroke draws (butt caps, mitred joins).
    virtual void segment(double x1, double y1, double x2, double y2) = 0;
    virtual void stroke() = 0;
    // Curves drawn between these two are clipped to the rectangle and have round joins.
    virtual void beginClip(double left, double top, double width, double height) = 0;
    virtual void endClip() = 0;
    // Strokes the points joined by lines (at least one point).
    virtual void curve(const std::vector<PathPoint>& points) = 0;

    void line(double x1, double y1, double x2, double y2) {
        segment(x1, y1, x2, y2);
        stroke();
    }
};

}  // namespace qolmar
