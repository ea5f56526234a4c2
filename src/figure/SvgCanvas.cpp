#include "figure/SvgCanvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <string_view>

#include "figure/CairoLibrary.h"
#include "figure/FigureText.h"

namespace qolmar {

namespace {

void putPart(std::string& out, std::string_view text);
void putPart(std::string& out, double v);
void putPart(std::string& out, Rgb c);

// Appends each part to out: text as it is, a number as cairo prints it, a colour as cairo's
// rgb() of percentages.
template <typename... Parts>
void put(std::string& out, const Parts&... parts) {
    (putPart(out, parts), ...);
}

void putPart(std::string& out, std::string_view text) {
    out += text;
}

void putPart(std::string& out, double v) {
    appendSvgNumber(out, v);
}

void putPart(std::string& out, Rgb c) {
    put(out, "rgb(", c.r * 100.0, "%,", c.g * 100.0, "%,", c.b * 100.0, "%)");
}

std::size_t indexOf(FigureWeight weight) {
    return weight == FigureWeight::Bold ? 1 : 0;
}

// FreeType's outline in cairo's path, as cairo's FreeType font takes it: 26.6 points to 24.8,
// each conic curve raised to a cubic one, every contour closed.
std::int32_t fixedOf26Dot6(FT_Pos v) {
    return static_cast<std::int32_t>(v * 4);
}

FixedPoint fixedOf26Dot6(const FT_Vector* v) {
    return {fixedOf26Dot6(v->x), fixedOf26Dot6(v->y)};
}

int outlineMove(const FT_Vector* to, void* path) {
    auto* p = static_cast<FixedPath*>(path);
    p->close();
    p->moveTo(fixedOf26Dot6(to));
    return 0;
}

int outlineLine(const FT_Vector* to, void* path) {
    static_cast<FixedPath*>(path)->lineTo(fixedOf26Dot6(to));
    return 0;
}

int outlineConic(const FT_Vector* control, const FT_Vector* to, void* path) {
    auto* p = static_cast<FixedPath*>(path);
    if (!p->hasCurrentPoint())
        return 1;
    const FixedPoint start = p->currentPoint();
    const FixedPoint c = fixedOf26Dot6(control);
    const FixedPoint end = fixedOf26Dot6(to);
    // Two thirds of the way to the control point from each end, truncated as cairo's are.
    const auto third = [](std::int32_t from, std::int32_t towards) {
        return static_cast<std::int32_t>(from + 2.0 / 3.0 * (towards - from));
    };
    p->curveTo({third(start.x, c.x), third(start.y, c.y)}, {third(end.x, c.x), third(end.y, c.y)},
               end);
    return 0;
}

int outlineCubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* path) {
    static_cast<FixedPath*>(path)->curveTo(fixedOf26Dot6(first), fixedOf26Dot6(second),
                                           fixedOf26Dot6(to));
    return 0;
}

// cairo's integer rectangle around a fixed-point box: x, y, right, bottom.
struct Rect {
    std::int32_t left, top, right, bottom;
};

std::int32_t floorOf(std::int32_t fixed) {
    return fixed >> 8;
}

std::int32_t ceilOf(std::int32_t fixed) {
    return -((-fixed) >> 8);
}

}  // namespace

SvgCanvas::SvgCanvas(double widthPt, double heightPt) : width_(widthPt), height_(heightPt) {
    faces_[0] = figureOutlineFace(FigureWeight::Regular);
    faces_[1] = figureOutlineFace(FigureWeight::Bold);
    // Characters are looked up in the Unicode map, the only one cairo's lookup would try first.
    for (FT_Face face : faces_)
        if (face == nullptr || face->charmap == nullptr ||
            face->charmap->encoding != FT_ENCODING_UNICODE || face->units_per_EM == 0)
            failed_ = true;
    face_ = faces_[0];
}

void SvgCanvas::background(Rgb colour) {
    colour_ = colour;  // the colour stays the source, as cairo's does
    put(body_, "<rect x=\"0\" y=\"0\" width=\"", width_, "\" height=\"", height_,
        "\" style=\"fill:", colour, ";fill-opacity:1;stroke:none;\"/>\n");
}

void SvgCanvas::font(double sizePt, FigureWeight weight) {
    weight_ = weight;
    face_ = faces_[indexOf(weight)];
    size_ = std::max(sizePt, 1.0);  // FreeType sets no size below one point; cairo neither
}

const SvgCanvas::Glyph* SvgCanvas::glyph(unsigned index) {
    const auto key = std::tuple{weight_, size_, index};
    if (const auto found = glyphs_.find(key); found != glyphs_.end())
        return &found->second;
    double& set = sizeSet_[indexOf(weight_)];
    if (set != size_) {
        const auto size = static_cast<FT_F26Dot6>(size_ * 64.0 + 0.5);
        if (FT_Set_Char_Size(face_, size, size, 0, 0) != 0)
            return nullptr;
        set = size_;
    }
    // Unhinted, as cairo loads a glyph for a vector surface.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return nullptr;
    Glyph g;
    // The unhinted advance in the face's units of the size, then back to points, as cairo scales
    // it both ways.
    g.advance =
        static_cast<double>(face_->glyph->linearHoriAdvance) / 65536.0 * (1.0 / size_) * size_;
    // The outline's y goes up; the figure's goes down.
    static const FT_Matrix kFlipY = {0x10000, 0, 0, -0x10000};
    FT_Outline_Transform(&face_->glyph->outline, &kFlipY);
    static const FT_Outline_Funcs kToPath = {outlineMove,  outlineLine, outlineConic,
                                             outlineCubic, 0,           0};
    if (FT_Outline_Decompose(&face_->glyph->outline, &kToPath, &g.outline) != 0)
        return nullptr;
    g.outline.close();
    return &glyphs_.emplace(key, std::move(g)).first->second;
}

bool SvgCanvas::layOut(const std::string& s, double x, std::vector<const Glyph*>& glyphs,
                       std::vector<double>& positions) {
    std::vector<char32_t> characters;
    if (failed_ || !decodeFigureText(s, characters))
        return false;
    for (const char32_t c : characters) {
        const Glyph* g = glyph(FT_Get_Char_Index(face_, c));
        if (g == nullptr)
            return false;
        glyphs.push_back(g);
        positions.push_back(x);
        x += g->advance;
    }
    return true;
}

double SvgCanvas::width(const std::string& text) {
    std::vector<const Glyph*> glyphs;
    std::vector<double> positions;
    if (!layOut(text, 0.0, glyphs, positions)) {
        failed_ = true;
        return 0.0;
    }
    return glyphs.empty() ? 0.0 : positions.back() + glyphs.back()->advance - positions.front();
}

double SvgCanvas::ascent() {
    return failed_ ? 0.0 : face_->ascender / static_cast<double>(face_->units_per_EM) * size_;
}

double SvgCanvas::descent() {
    return failed_ ? 0.0 : -face_->descender / static_cast<double>(face_->units_per_EM) * size_;
}

void SvgCanvas::text(double x, double baseline, const std::string& s) {
    std::vector<const Glyph*> glyphs;
    std::vector<double> positions;
    if (!layOut(s, x, glyphs, positions)) {
        failed_ = true;
        return;
    }
    // cairo leaves out the glyphs that lie more than ten font sizes beyond the figure.
    const double reach = 10.0 * size_;
    const auto within = [reach](double v, double extent) {
        return v >= -reach && v <= std::ceil(extent) + reach;
    };
    FixedPath path;
    for (std::size_t k = 0; k < glyphs.size(); ++k)
        if (within(positions[k], width_) && within(baseline, height_))
            path.append(glyphs[k]->outline, {fixedOf(positions[k]), fixedOf(baseline)});
    // A text that shows nothing has no outlines to write; cairo would write its glyphs instead.
    FixedPoint low, high;
    if (!path.dataBox(low, high) || high.x - low.x <= 2 || high.y - low.y <= 2) {
        failed_ = true;
        return;
    }
    path.appendData(text_);
}

void SvgCanvas::flushText() {
    if (text_.empty())
        return;
    put(body_, "<path style=\" stroke:none;fill-rule:nonzero;fill:", colour_,
        ";fill-opacity:1;\" d=\"", text_, "\"/>\n");
    text_.clear();
}

void SvgCanvas::colour(Rgb c) {
    flushText();
    colour_ = c;
}

void SvgCanvas::lineWidth(double widthPt) {
    lineWidth_ = widthPt;
}

void SvgCanvas::segment(double x1, double y1, double x2, double y2) {
    stroke_.moveTo(fixedPoint({x1, y1}));
    stroke_.lineTo(fixedPoint({x2, y2}));
    strokeEmpty_ = false;
}

void SvgCanvas::appendStroke(const FixedPath& path) {
    put(body_, "<path style=\"fill:none;stroke-width:", lineWidth_,
        ";stroke-linecap:butt;stroke-linejoin:", roundJoins_ ? "round" : "miter",
        ";stroke:", colour_, ";stroke-opacity:1;stroke-miterlimit:10;\" d=\"");
    path.appendData(body_);
    body_ += "\"/>\n";
}

void SvgCanvas::stroke() {
    if (!strokeEmpty_)
        appendStroke(stroke_);
    stroke_ = FixedPath();
    strokeEmpty_ = true;
}

void SvgCanvas::beginClip(double left, double top, double width, double height) {
    flushText();
    // As cairo_rectangle builds it: the corner, then the sides' lengths added in fixed point.
    const FixedPoint corner = fixedPoint({left, top});
    const FixedPoint far{corner.x + fixedOf(width), corner.y + fixedOf(height)};
    plot_ = {{std::min(corner.x, far.x), std::min(corner.y, far.y)},
             {std::max(corner.x, far.x), std::max(corner.y, far.y)}};
    savedColour_ = colour_;
    savedLineWidth_ = lineWidth_;
    roundJoins_ = true;
}

void SvgCanvas::endClip() {
    colour_ = savedColour_;
    lineWidth_ = savedLineWidth_;
    roundJoins_ = false;
}

void SvgCanvas::clipTo(const Box* box) {
    if (clipGroupOpen_ && box != nullptr && *box == clipGroup_)
        return;
    if (clipGroupOpen_)
        body_ += "</g>\n";
    clipGroupOpen_ = box != nullptr;
    if (box == nullptr)
        return;
    clipGroup_ = *box;
    FixedPath outline;
    outline.moveTo(box->low);
    outline.lineTo({box->high.x, box->low.y});
    outline.lineTo(box->high);
    outline.lineTo({box->low.x, box->high.y});
    outline.close();
    const std::string id = std::to_string(nextClipId_++);
    defs_ += "<clipPath id=\"clip" + id + "\">\n  <path d=\"";
    outline.appendData(defs_);
    defs_ += "\"/>\n</clipPath>\n";
    body_ += "<g clip-path=\"url(#clip" + id + ")\" clip-rule=\"nonzero\">\n";
}

void SvgCanvas::curve(const std::vector<PathPoint>& points) {
    if (points.size() < 2) {
        failed_ = true;  // cairo strokes a lone point as nothing at all
        return;
    }
    FixedPath path;
    FixedPoint low = fixedPoint(points.front()), high = low;
    path.moveTo(low);
    for (std::size_t k = 1; k < points.size(); ++k) {
        const FixedPoint q = fixedPoint(points[k]);
        low = {std::min(low.x, q.x), std::min(low.y, q.y)};
        high = {std::max(high.x, q.x), std::max(high.y, q.y)};
        path.lineTo(q);
    }
    // What cairo reckons the stroke covers: the points' box widened by half the line, in whole
    // units, within the figure and the plot.
    const std::int32_t reach = fixedOf(std::max(0.5 * lineWidth_, 2.0 / 256.0));
    const Rect figure{0, 0, static_cast<std::int32_t>(std::ceil(width_)),
                      static_cast<std::int32_t>(std::ceil(height_))};
    const Rect covered{floorOf(low.x - reach), floorOf(low.y - reach), ceilOf(high.x + reach),
                       ceilOf(high.y + reach)};
    const Rect plot{floorOf(plot_.low.x), floorOf(plot_.low.y), ceilOf(plot_.high.x),
                    ceilOf(plot_.high.y)};
    const Rect drawn{std::max({figure.left, covered.left, plot.left}),
                     std::max({figure.top, covered.top, plot.top}),
                     std::min({figure.right, covered.right, plot.right}),
                     std::min({figure.bottom, covered.bottom, plot.bottom})};
    if (drawn.right <= drawn.left || drawn.bottom <= drawn.top) {
        failed_ = true;  // cairo draws nothing of a curve wholly outside the plot
        return;
    }
    const Box drawnBox{{drawn.left * 256, drawn.top * 256},
                       {drawn.right * 256, drawn.bottom * 256}};
    const bool inside = drawnBox.low.x >= plot_.low.x && drawnBox.low.y >= plot_.low.y &&
                        drawnBox.high.x <= plot_.high.x && drawnBox.high.y <= plot_.high.y;
    // The clip cairo keeps is the plot narrowed to what the curve covers; none when the plot
    // holds all of that.
    const Box narrowed{
        {std::max(plot_.low.x, drawnBox.low.x), std::max(plot_.low.y, drawnBox.low.y)},
        {std::min(plot_.high.x, drawnBox.high.x), std::min(plot_.high.y, drawnBox.high.y)}};
    clipTo(inside ? nullptr : &narrowed);
    // Room for the curve at once: a point takes at most two numbers of 14 characters and "L ".
    body_.reserve(body_.size() + 512 + 32 * points.size());
    appendStroke(path);
}

std::vector<std::uint8_t> SvgCanvas::finish() {
    if (failed_)
        return {};
    flushText();
    clipTo(nullptr);
    std::string head;
    put(head,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"",
        width_, "pt\" height=\"", height_, "pt\" viewBox=\"0 0 ", width_, " ", height_,
        "\" version=\"1.1\">\n");
    if (!defs_.empty())
        head += "<defs>\n" + defs_ + "</defs>\n";
    head += "<g id=\"surface1\">\n";
    static constexpr std::string_view kTail = "</g>\n</svg>\n";
    std::vector<std::uint8_t> bytes;
    bytes.reserve(head.size() + body_.size() + kTail.size());
    for (const std::string_view part : {std::string_view(head), std::string_view(body_), kTail}) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(part.data());
        bytes.insert(bytes.end(), first, first + part.size());  // one copy of each part
    }
    return bytes;
}

}  // namespace qolmar
