// The SVG figure written here, the bytes cairo's SVG surface would write for the same drawing,
// without loading cairo (the twenty libraries it brings cost more than the rest of the figure):
// the text set from the DejaVu faces through FreeType and placed as cairo places it, each line of
// text written as the outlines of its glyphs, the text of one colour gathered into one filled path
// until the colour changes, strokes and curves as cairo's paths, and each curve clipped to the
// part of the plot it reaches, as cairo narrows a clip to what it draws.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "figure/FigureCanvas.h"

namespace qolmar {

// One canvas draws at a time: the FreeType faces are the process's, and a canvas sets their size
// as it needs it.
class SvgCanvas final : public FigureCanvas {
  public:
    // A figure widthPt x heightPt points.
    SvgCanvas(double widthPt, double heightPt);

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

    // True once the figure asked for something this canvas cannot write as cairo would (the
    // faces are not there, a text is not UTF-8 or shows nothing, a curve of one point, ...):
    // cairo is then to draw the figure.
    bool failed() const { return failed_; }
    // The document; empty when failed().
    std::vector<std::uint8_t> finish();

  private:
    struct Glyph {
        double advance = 0.0;  // points
        FixedPath outline;     // at the glyph's origin
    };
    struct Box {
        FixedPoint low, high;
        bool operator==(const Box&) const = default;
    };
    const Glyph* glyph(unsigned index);
    // The glyphs of s and their positions along the baseline from x, as cairo places them; false
    // when s is not UTF-8 or a glyph cannot be loaded.
    bool layOut(const std::string& s, double x, std::vector<const Glyph*>& glyphs,
                std::vector<double>& positions);
    void flushText();
    void appendStroke(const FixedPath& path);
    void clipTo(const Box* box);

    double width_, height_;
    FT_Face faces_[2] = {};
    FT_Face face_ = nullptr;
    FigureWeight weight_ = FigureWeight::Regular;
    double size_ = 10.0;
    double sizeSet_[2] = {0.0, 0.0};  // the size each face was last set to
    std::map<std::tuple<FigureWeight, double, unsigned>, Glyph> glyphs_;

    Rgb colour_{0, 0, 0};
    double lineWidth_ = 2.0;  // cairo's default
    bool roundJoins_ = false;
    std::string text_;  // the gathered text's path data
    FixedPath stroke_;
    bool strokeEmpty_ = true;

    // Between beginClip and endClip: the plot's rectangle and what is restored after.
    Box plot_;
    Rgb savedColour_{0, 0, 0};
    double savedLineWidth_ = 0.0;
    bool clipGroupOpen_ = false;
    Box clipGroup_;
    int nextClipId_ = 1;

    std::string defs_, body_;
    bool failed_ = false;
};

}  // namespace qolmar
