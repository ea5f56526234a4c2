#include "figure/Figure.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

#include "figure/AxisTicks.h"
#include "figure/CairoLibrary.h"
#include "figure/ColumnDecimation.h"
#include "figure/FigureFonts.h"
#include "figure/SvgCurve.h"

namespace qolmar {

namespace {

// Everything below is laid out in points (1/72 inch). A PNG is drawn at two pixels per point,
// so its text reads at screen size; the vector formats are drawn in points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPngPixelsPerPoint = 2.0;
constexpr double kVectorColumnsPerPoint = 300.0 / 72.0;  // 300 dots per inch

constexpr double kTitleFontPt = 8.5;
constexpr double kCaptionFontPt = 7.0;
constexpr double kLegendFontPt = 7.0;
constexpr double kTickFontPt = 7.0;
constexpr double kAxisLabelFontPt = 7.5;

constexpr double kMarginPt = 8.0;
constexpr double kLineGapPt = 3.0;
constexpr double kMajorTickPt = 3.5;
constexpr double kMinorTickPt = 2.0;
constexpr double kTickLabelGapPt = 2.0;
constexpr double kLabelGapPt = 8.0;  // least room between neighbouring tick labels
constexpr double kCurveLinePt = 0.6;
constexpr double kAxisLinePt = 0.6;
constexpr double kLegendSwatchPt = 12.0;
constexpr double kLegendEntryGapPt = 10.0;
constexpr double kHeadroom = 0.05;  // of the intensity range, above the highest point
constexpr double kStackGap = 0.05;  // of the tallest trace, between stacked traces

struct Rgb {
    double r, g, b;
};
// Black, then the colour-blind-safe palette of Okabe and Ito.
constexpr std::array<Rgb, 8> kTraceColours = {{{0.0, 0.0, 0.0},
                                               {0.0, 0.447, 0.698},
                                               {0.835, 0.369, 0.0},
                                               {0.0, 0.620, 0.451},
                                               {0.800, 0.475, 0.655},
                                               {0.902, 0.624, 0.0},
                                               {0.337, 0.706, 0.914},
                                               {0.941, 0.894, 0.259}}};

Rgb traceColour(std::size_t k) {
    return kTraceColours[k % kTraceColours.size()];
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

// "13C" as it is printed: the mass number in superscript digits.
std::string nucleusText(const std::string& nucleus) {
    static constexpr std::array<const char*, 10> kSuperscript = {
        "\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    std::string text;
    std::size_t i = 0;
    for (; i < nucleus.size() && nucleus[i] >= '0' && nucleus[i] <= '9'; ++i)
        text += kSuperscript[static_cast<std::size_t>(nucleus[i] - '0')];
    return text + nucleus.substr(i);
}

// "¹H, 400.13 MHz" for each distinct nucleus and frequency, in the order of the traces.
std::string captionOf(const std::vector<FigureTrace>& traces) {
    std::vector<std::string> parts;
    for (const FigureTrace& t : traces) {
        std::string part = nucleusText(t.nucleus);
        if (t.observeMHz > 0.0 && std::isfinite(t.observeMHz)) {
            char mhz[64];
            std::snprintf(mhz, sizeof mhz, "%.2f MHz", t.observeMHz);
            part += (part.empty() ? "" : ", ") + std::string(mhz);
        }
        if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end())
            parts.push_back(part);
    }
    std::string caption;
    for (const std::string& p : parts)
        caption += (caption.empty() ? "" : "; ") + p;
    return caption;
}

const char* axisLabel(AxisQuantity quantity) {
    switch (quantity) {
        case AxisQuantity::Ppm:
            return "\u03b4 / ppm";
        case AxisQuantity::Hz:
            return "\u03bd / Hz";
        case AxisQuantity::Seconds:
            return "t / s";
    }
    return "";
}

// A shape cairo writes as a stand-in of three points, and the path data that takes the stand-in's
// place in an SVG: a whole curve, or the outlines of a line of text. cairo prints every
// coordinate with printf, the costliest part of a small figure; the stand-ins spare it that.
struct StandIn {
    std::string standInData;  // the d attribute cairo writes for the stand-in
    std::string data;         // the one that replaces it
};

// The corners of the box around points.
struct Box {
    PathPoint low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    PathPoint high{-std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()};
    void add(PathPoint p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // Wider and taller than one step of cairo's fixed point, so three corners stay three points.
    bool hasArea() const {
        constexpr double kFixedStep = 1.0 / 256.0;
        return high.x - low.x > 2 * kFixedStep && high.y - low.y > 2 * kFixedStep;
    }
};

// A path written by the figure itself: its SVG data and the box around its points.
struct OwnPath {
    SvgPathWriter data;
    Box box;
    PathPoint first;
    bool empty = true;

    void add(PathPoint p) {
        if (empty)
            first = p;
        empty = false;
        box.add(p);
    }
};

class Painter {
  public:
    // With standIns, text and strokes go to cairo as stand-ins whose replacements are collected
    // there, in the order drawn. Text of one colour is gathered into one filled path until the
    // colour changes or flush() is called, strokes until stroke().
    Painter(cairo_t* cr, std::vector<StandIn>* standIns) : cr_(cr), standIns_(standIns) {}

    void font(double sizePt, bool bold = false) {
        cairo_set_font_face(cr_, figureFace(bold ? FigureWeight::Bold : FigureWeight::Regular));
        cairo_set_font_size(cr_, sizePt);
    }
    double width(const std::string& text) {
        cairo_text_extents_t e;
        cairo_text_extents(cr_, text.c_str(), &e);
        return e.x_advance;
    }
    double ascent() {
        cairo_font_extents_t e;
        cairo_font_extents(cr_, &e);
        return e.ascent;
    }
    double descent() {
        cairo_font_extents_t e;
        cairo_font_extents(cr_, &e);
        return e.descent;
    }
    void text(double x, double baseline, const std::string& s) {
        if (standIns_ != nullptr && addOutlines(x, baseline, s))
            return;
        cairo_move_to(cr_, x, baseline);
        cairo_show_text(cr_, s.c_str());
    }
    void colour(Rgb c) {
        flush();
        cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    }
    // Adds a segment to the path that the next stroke draws.
    void segment(double x1, double y1, double x2, double y2) {
        if (standIns_ == nullptr) {
            cairo_move_to(cr_, x1, y1);
            cairo_line_to(cr_, x2, y2);
            return;
        }
        stroke_.add({x1, y1});
        stroke_.add({x2, y2});
        stroke_.data.moveTo({x1, y1});
        stroke_.data.lineTo({x2, y2});
    }
    void stroke() {
        if (standIns_ == nullptr || stroke_.empty) {
            cairo_stroke(cr_);
            return;
        }
        // A stand-in from the first point through two opposite corners of the box, as for a
        // curve.
        strokeStandIn({stroke_.first, stroke_.box.low, stroke_.box.high}, stroke_.data.take());
        stroke_ = OwnPath();
    }
    void line(double x1, double y1, double x2, double y2) {
        segment(x1, y1, x2, y2);
        stroke();
    }
    // Adds the points, joined by lines, to the path (at least one point).
    void polyline(const std::vector<PathPoint>& points) {
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr_, points[i].x, points[i].y);
    }
    // Strokes points through a stand-in whose place data is to take.
    void strokeStandIn(const std::vector<PathPoint>& standIn, std::string data) {
        polyline(standIn);
        cairo_stroke(cr_);
        standIns_->push_back({svgPathData(standIn), std::move(data)});
    }
    // Fills the text gathered so far, in the current colour.
    void flush() {
        if (text_.empty)
            return;
        const Box& box = text_.box;
        const std::vector<PathPoint> standIn = {
            {box.low.x, box.high.y}, {box.high.x, box.high.y}, {box.high.x, box.low.y}};
        polyline(standIn);
        cairo_fill(cr_);
        standIns_->push_back({svgPathData(standIn), text_.data.take()});
        text_ = OwnPath();
    }
    cairo_t* context() { return cr_; }
    std::vector<StandIn>* standIns() { return standIns_; }

  private:
    // The outlines of the text's glyphs where cairo_show_text puts them (cairo places the glyphs
    // and gives their outlines), added to the text to fill. False, with nothing added, when
    // cairo cannot give them or they have no area to stand in for.
    bool addOutlines(double x, double baseline, const std::string& s) {
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), x, baseline, s.data(),
                                             static_cast<int>(s.size()), &glyphs, &count, nullptr,
                                             nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
            return false;
        cairo_new_path(cr_);
        cairo_glyph_path(cr_, glyphs, count);
        cairo_glyph_free(glyphs);
        cairo_path_t* path = cairo_copy_path(cr_);
        cairo_new_path(cr_);
        bool ok = path->status == CAIRO_STATUS_SUCCESS;
        OwnPath outline;
        for (int i = 0; ok && i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            const auto point = [&outline, d](int k) {
                const PathPoint p{d[k].point.x, d[k].point.y};
                outline.add(p);
                return p;
            };
            switch (d->header.type) {
                case CAIRO_PATH_MOVE_TO:
                    outline.data.moveTo(point(1));
                    break;
                case CAIRO_PATH_LINE_TO:
                    outline.data.lineTo(point(1));
                    break;
                case CAIRO_PATH_CURVE_TO:
                    outline.data.curveTo(point(1), point(2), point(3));
                    break;
                case CAIRO_PATH_CLOSE_PATH:
                    outline.data.close();
                    break;
            }
        }
        cairo_path_destroy(path);
        if (!ok || !outline.box.hasArea())
            return false;
        text_.data.append(outline.data.take());
        text_.add(outline.box.low);
        text_.add(outline.box.high);
        return true;
    }

    cairo_t* cr_;
    std::vector<StandIn>* standIns_;
    OwnPath text_;    // gathered text, filled by flush()
    OwnPath stroke_;  // gathered segments, drawn by stroke()
};

struct Window {
    double left = 0.0, right = 0.0;  // axis values at the plot's left and right edges
    double low() const { return std::min(left, right); }
    double high() const { return std::max(left, right); }
};

std::optional<Window> windowFor(const std::vector<FigureTrace>& traces,
                                const std::optional<AxisWindow>& asked) {
    const bool reversed = traces.front().quantity != AxisQuantity::Seconds;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    double anyLow = std::numeric_limits<double>::infinity();
    double anyHigh = -std::numeric_limits<double>::infinity();
    for (const FigureTrace& t : traces) {
        low = std::max(low, t.lowestPosition());
        high = std::min(high, t.highestPosition());
        anyLow = std::min(anyLow, t.lowestPosition());
        anyHigh = std::max(anyHigh, t.highestPosition());
    }
    if (asked) {
        low = std::min(asked->left, asked->right);
        high = std::max(asked->left, asked->right);
        // A window beside every trace would be an empty picture.
        if (high <= anyLow || low >= anyHigh)
            return std::nullopt;
    }
    if (!(high > low) || !std::isfinite(high - low))
        return std::nullopt;
    return reversed ? Window{high, low} : Window{low, high};
}

struct Layout {
    double width = 0.0, height = 0.0;  // points
    double scale = 1.0;                // device units per point
    double columnsPerPoint = 1.0;
};

// The parts of the figure from top to bottom, once the fonts are known.
struct Placement {
    double titleBaseline = 0.0;
    double captionBaseline = 0.0;
    std::vector<double> legendBaselines;  // one per legend entry
    std::vector<double> legendX;
    double plotLeft = 0.0, plotRight = 0.0, plotTop = 0.0, plotBottom = 0.0;
    double axisY = 0.0;
    double tickLabelBaseline = 0.0;
    double axisLabelBaseline = 0.0;
};

class FigureDrawing {
  public:
    // With standIns, each curve of two points or more and each line of text goes to cairo as a
    // stand-in of three points, and standIns() keeps what the caller is to put in their place.
    FigureDrawing(const std::vector<FigureTrace>& traces, const FigureRequest& request,
                  const Layout& layout, Window window, bool standIns)
        : traces_(traces),
          request_(request),
          layout_(layout),
          window_(window),
          useStandIns_(standIns) {}

    // In the order drawn, which is the order of the SVG.
    const std::vector<StandIn>& standIns() const { return standIns_; }

    PlotFrame draw(cairo_t* cr) {
        Painter p(cr, useStandIns_ ? &standIns_ : nullptr);
        cairo_scale(cr, layout_.scale, layout_.scale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        place(p);
        drawHeader(p);
        drawAxis(p);
        p.flush();  // the text lies outside the plot's clip
        drawCurves(p);
        return {place_.plotLeft * layout_.scale,
                place_.plotTop * layout_.scale,
                place_.plotRight * layout_.scale,
                place_.plotBottom * layout_.scale,
                window_.left,
                window_.right};
    }

  private:
    void place(Painter& p) {
        double y = kMarginPt;
        const double right = layout_.width - kMarginPt;
        caption_ = captionOf(traces_);
        p.font(kTitleFontPt, true);
        const double titleWidth = p.width(request_.title);
        const double titleAscent = p.ascent(), titleDescent = p.descent();
        p.font(kCaptionFontPt);
        const double captionWidth = p.width(caption_);
        if (!request_.title.empty()) {
            place_.titleBaseline = y + titleAscent;
            place_.captionBaseline = place_.titleBaseline;
            y += titleAscent + titleDescent;
            // A caption that does not fit beside the title goes below it.
            if (!caption_.empty() &&
                kMarginPt + titleWidth + kLegendEntryGapPt + captionWidth > right) {
                place_.captionBaseline = y + p.ascent();
                y += p.ascent() + p.descent();
            }
            y += kLineGapPt;
        } else if (!caption_.empty()) {
            place_.captionBaseline = y + p.ascent();
            y += p.ascent() + p.descent() + kLineGapPt;
        }
        if (traces_.size() > 1) {
            p.font(kLegendFontPt);
            const double lineHeight = p.ascent() + p.descent();
            double x = kMarginPt;
            double baseline = y + p.ascent();
            for (const FigureTrace& t : traces_) {
                const double entry = kLegendSwatchPt + kLineGapPt + p.width(t.name);
                if (x > kMarginPt && x + entry > right) {
                    x = kMarginPt;
                    baseline += lineHeight;
                }
                place_.legendX.push_back(x);
                place_.legendBaselines.push_back(baseline);
                x += entry + kLegendEntryGapPt;
            }
            y = baseline + p.descent() + kLineGapPt;
        }
        place_.plotTop = y + kLineGapPt;

        p.font(kAxisLabelFontPt);
        place_.axisLabelBaseline = layout_.height - kMarginPt - p.descent();
        const double axisLabelTop = place_.axisLabelBaseline - p.ascent();
        p.font(kTickFontPt);
        place_.tickLabelBaseline = axisLabelTop - kLineGapPt - p.descent();
        place_.axisY = place_.tickLabelBaseline - p.ascent() - kTickLabelGapPt - kMajorTickPt;
        place_.plotBottom = place_.axisY - kLineGapPt;

        // The edge labels are centred on their ticks: the margins grow to hold them.
        place_.plotLeft = kMarginPt;
        place_.plotRight = right;
        planTicksFor(p);
        for (const AxisTick& tick : ticks_.major) {
            const double x = xOf(tick.value);
            const double half = p.width(tick.label) / 2;
            if (x - half < kMarginPt / 2 || x + half > layout_.width - kMarginPt / 2) {
                const double edge = half + kMarginPt / 2;
                place_.plotLeft = std::max(place_.plotLeft, edge);
                place_.plotRight = std::min(place_.plotRight, layout_.width - edge);
            }
        }
        planTicksFor(p);
    }

    void planTicksFor(Painter& p) {
        p.font(kTickFontPt);
        ticks_ = planTicks(
            window_.low(), window_.high(), place_.plotRight - place_.plotLeft,
            [&p](const std::string& label) { return p.width(label); }, kLabelGapPt);
    }

    double xOf(double value) const {
        return place_.plotLeft + (value - window_.left) / (window_.right - window_.left) *
                                     (place_.plotRight - place_.plotLeft);
    }

    void drawHeader(Painter& p) {
        p.colour({0, 0, 0});
        if (!request_.title.empty()) {
            p.font(kTitleFontPt, true);
            p.text(kMarginPt, place_.titleBaseline, request_.title);
        }
        if (!caption_.empty()) {
            p.font(kCaptionFontPt);
            p.text(layout_.width - kMarginPt - p.width(caption_), place_.captionBaseline, caption_);
        }
        if (traces_.size() > 1) {
            p.font(kLegendFontPt);
            const double middle = (p.ascent() - p.descent()) / 2;
            cairo_set_line_width(p.context(), 2 * kCurveLinePt);
            for (std::size_t k = 0; k < traces_.size(); ++k) {
                const double x = place_.legendX[k], baseline = place_.legendBaselines[k];
                p.colour(traceColour(k));
                p.line(x, baseline - middle, x + kLegendSwatchPt, baseline - middle);
                p.colour({0, 0, 0});
                p.text(x + kLegendSwatchPt + kLineGapPt, baseline, traces_[k].name);
            }
        }
    }

    void drawAxis(Painter& p) {
        p.colour({0, 0, 0});
        cairo_set_line_width(p.context(), kAxisLinePt);
        // The axis line and all its ticks are one stroke, which a vector file keeps as one path.
        p.segment(place_.plotLeft, place_.axisY, place_.plotRight, place_.axisY);
        for (const AxisTick& tick : ticks_.minor) {
            const double x = xOf(tick.value);
            p.segment(x, place_.axisY, x, place_.axisY + kMinorTickPt);
        }
        for (const AxisTick& tick : ticks_.major) {
            const double x = xOf(tick.value);
            p.segment(x, place_.axisY, x, place_.axisY + kMajorTickPt);
        }
        p.stroke();
        p.font(kTickFontPt);
        for (const AxisTick& tick : ticks_.major)
            p.text(xOf(tick.value) - p.width(tick.label) / 2, place_.tickLabelBaseline, tick.label);
        p.font(kAxisLabelFontPt);
        const std::string label = axisLabel(traces_.front().quantity);
        const double middle = (place_.plotLeft + place_.plotRight) / 2;
        p.text(middle - p.width(label) / 2, place_.axisLabelBaseline, label);
    }

    void drawCurves(Painter& p) {
        const double plotWidth = place_.plotRight - place_.plotLeft;
        const auto columns =
            static_cast<std::size_t>(std::max(1.0, std::ceil(plotWidth * layout_.columnsPerPoint)));
        std::vector<std::vector<CurvePoint>> curves;
        std::vector<double> lows, highs;
        for (const FigureTrace& t : traces_) {
            curves.push_back(decimateForColumns(t, window_.left, window_.right, columns));
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            for (const CurvePoint& c : curves.back()) {
                if (c.position < window_.low() || c.position > window_.high())
                    continue;
                low = std::min(low, c.value);
                high = std::max(high, c.value);
            }
            if (low > high)
                low = high = 0.0;
            lows.push_back(low);
            highs.push_back(high);
        }
        // Each trace is scaled by its own range over all its points (lowest 0, highest 1): the
        // files' own units are as arbitrary as their receiver gain and processing scale, and on
        // one scale a weaker file would vanish. The window then shows the part of those scaled
        // curves it holds, so a zoom keeps the traces' proportions. Overlaid traces share the
        // window's range; stacked ones rise, each by the largest part a trace has in it.
        std::vector<double> gain(traces_.size(), 0.0), lift(traces_.size(), 0.0);
        double bottom = std::numeric_limits<double>::infinity();
        double top = -bottom;
        double tallest = 0.0;
        for (std::size_t k = 0; k < traces_.size(); ++k) {
            const FigureTrace& t = traces_[k];
            double lowest = 0.0, range = 0.0;
            if (t.size() > 0) {
                const Extremes e = extremesOf(t.samples.data(), t.size());
                lowest = std::min(t.value(e.lowest), t.value(e.highest));
                range = std::max(t.value(e.lowest), t.value(e.highest)) - lowest;
            }
            gain[k] = range > 0.0 ? 1.0 / range : 0.0;
            lift[k] = range > 0.0 ? -lowest * gain[k] : 0.0;
            lows[k] = lows[k] * gain[k] + lift[k];
            highs[k] = highs[k] * gain[k] + lift[k];
            tallest = std::max(tallest, highs[k] - lows[k]);
        }
        for (std::size_t k = 0; k < traces_.size(); ++k) {
            if (request_.arrangement == Arrangement::Stack) {
                const double level = static_cast<double>(k) * tallest * (1.0 + kStackGap);
                lift[k] += level - lows[k];
                highs[k] += level - lows[k];
                lows[k] = level;
            }
            bottom = std::min(bottom, lows[k]);
            top = std::max(top, highs[k]);
        }
        double span = top - bottom;
        if (!(span > 0.0)) {
            // Flat curves lie in the middle of the plot.
            span = 1.0;
            bottom -= 0.5;
        }
        span *= 1.0 + kHeadroom;
        const double height = place_.plotBottom - place_.plotTop;

        cairo_t* cr = p.context();
        cairo_save(cr);
        cairo_rectangle(cr, place_.plotLeft, place_.plotTop, plotWidth, height);
        cairo_clip(cr);
        cairo_set_line_width(cr, kCurveLinePt);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (std::size_t k = 0; k < curves.size(); ++k) {
            if (curves[k].empty())
                continue;
            p.colour(traceColour(k));
            std::vector<PathPoint> path;
            path.reserve(curves[k].size());
            for (const CurvePoint& c : curves[k])
                path.push_back(
                    {xOf(c.position),
                     place_.plotBottom - (c.value * gain[k] + lift[k] - bottom) / span * height});
            if (p.standIns() != nullptr && path.size() >= 2) {
                // cairo narrows the clip to the extents of what it strokes, so the stand-in spans
                // the curve's bounding box: the first point, then two opposite corners.
                Box box;
                for (const PathPoint& q : path)
                    box.add(q);
                p.strokeStandIn({path.front(), box.low, box.high}, svgPathData(path));
            } else {
                p.polyline(path);
                cairo_stroke(cr);
            }
        }
        cairo_restore(cr);
    }

    const std::vector<FigureTrace>& traces_;
    const FigureRequest& request_;
    Layout layout_;
    Window window_;
    Placement place_;
    TickPlan ticks_;
    std::string caption_;
    bool useStandIns_ = false;
    std::vector<StandIn> standIns_;
};

// Puts each stand-in's replacement where cairo wrote the stand-in; false, the bytes as they were,
// when a stand-in is not found (a cairo that writes paths otherwise).
bool replaceStandIns(std::vector<std::uint8_t>& bytes, const std::vector<StandIn>& standIns) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t replacements = 0;
    for (const StandIn& standIn : standIns)
        replacements += standIn.data.size();
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() + replacements);
    const auto append = [&out](std::string_view part) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(part.data());
        out.insert(out.end(), first, first + part.size());
    };
    // The drawing follows the definitions (of clip paths, and of glyphs were there any).
    const std::size_t defsEnd = text.find("</defs>");
    std::size_t from = defsEnd == std::string_view::npos ? 0 : defsEnd;
    append(text.substr(0, from));
    for (const StandIn& standIn : standIns) {
        const std::string quoted = "d=\"" + standIn.standInData + '"';
        const std::size_t at = text.find(quoted, from);
        if (at == std::string_view::npos)
            return false;
        append(text.substr(from, at - from));
        append("d=\"");
        append(standIn.data);
        append("\"");
        from = at + quoted.size();
    }
    append(text.substr(from));
    bytes = std::move(out);
    return true;
}

// Draws the figure into result's bytes and frame; false when cairo fails (the status is then
// DrawingFailed) or a stand-in curve could not be replaced.
bool renderFigure(const std::vector<FigureTrace>& traces, const FigureRequest& request,
                  FigureSize size, Window window, bool standIns, FigureResult& result) {
    result.status = FigureStatus::Success;
    result.bytes.clear();
    Layout layout;
    cairo_surface_t* surface = nullptr;
    if (request.format == FigureFormat::Png) {
        const auto w = static_cast<int>(std::lround(size.width));
        const auto h = static_cast<int>(std::lround(size.height));
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        layout = {w / kPngPixelsPerPoint, h / kPngPixelsPerPoint, kPngPixelsPerPoint,
                  kPngPixelsPerPoint};
    } else {
        layout = {size.width * kPointsPerMm, size.height * kPointsPerMm, 1.0,
                  kVectorColumnsPerPoint};
        if (request.format == FigureFormat::Svg) {
            surface = cairo_svg_surface_create_for_stream(appendBytes, &result.bytes, layout.width,
                                                          layout.height);
            cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
        } else {
            surface = cairo_pdf_surface_create_for_stream(appendBytes, &result.bytes, layout.width,
                                                          layout.height);
            cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "qolmar-cli");
            if (!request.title.empty())
                cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                               request.title.c_str());
        }
    }
    cairo_t* cr = cairo_create(surface);
    FigureDrawing drawing(traces, request, layout, window, standIns);
    result.frame = drawing.draw(cr);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (ok && request.format == FigureFormat::Png)
        ok = cairo_surface_write_to_png_stream(surface, appendBytes, &result.bytes) ==
             CAIRO_STATUS_SUCCESS;
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) {
        result.status = FigureStatus::DrawingFailed;
        result.bytes.clear();
    }
    return ok && (!standIns || replaceStandIns(result.bytes, drawing.standIns()));
}

}  // namespace

FigureResult drawFigure(const std::vector<FigureTrace>& traces, const FigureRequest& request) {
    FigureResult result;
    if (traces.empty()) {
        result.status = FigureStatus::NoTraces;
        return result;
    }
    for (const FigureTrace& t : traces) {
        if (t.quantity != traces.front().quantity) {
            result.status = FigureStatus::MixedAxes;
            return result;
        }
    }
    FigureSize size = request.size;
    if (size.width == 0.0 && size.height == 0.0)
        size = defaultSize(request.format);
    const auto within = [&](double v) {
        return v >= minimumExtent(request.format) && v <= maximumExtent(request.format);
    };
    if (!within(size.width) || !within(size.height)) {
        result.status = FigureStatus::BadSize;
        return result;
    }
    const std::optional<Window> window = windowFor(traces, request.window);
    if (!window) {
        result.status = FigureStatus::NoCommonRange;
        return result;
    }

    if (!figureLibrariesOpen()) {
        result.status = FigureStatus::DrawingFailed;
        return result;
    }

    // An SVG is drawn with stand-ins for its curves and its text, whose paths are then written
    // here; should that fail, it is drawn again with everything through cairo.
    const bool standIns = request.format == FigureFormat::Svg;
    if (!renderFigure(traces, request, size, *window, standIns, result) && standIns)
        renderFigure(traces, request, size, *window, false, result);
    return result;
}

}  // namespace qolmar
