// The figure drawn with cairo, on any of its surfaces.
#pragma once

#include <cairo.h>

#include "figure/FigureCanvas.h"

namespace qolmar {

class CairoCanvas final : public FigureCanvas {
  public:
    // Draws in points on cr, scale device units to the point.
    CairoCanvas(cairo_t* cr, double scale);

    void background(Rgb colour) override;
    void font(double sizePt, FigureWeight weight) override;
    double width(const std::string& text) override;
    double ascent() override;
    double descent() override;
    void text(double x, double baseline, const std::string& s) override;
    void colour(Rgb c) override;
    void lineWidth(double widthPt) override;
    void segment(double x1, double y1, double x2, double y2) override;
    void stroke() override;
    void beginClip(double left, double top, double width, double height) override;
    void endClip() override;
    void curve(const std::vector<PathPoint>& points) override;

  private:
    cairo_t* cr_;
};

}  // namespace qolmar
