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
#include <utility>

#include "figure/AxisTicks.h"
#include "figure/CairoCanvas.h"
#include "figure/CairoLibrary.h"
#include "figure/ColumnDecimation.h"
#include "figure/FigureText.h"
#include "figure/SvgCanvas.h"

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

Layout vectorLayout(FigureSize size) {
    return {size.width * kPointsPerMm, size.height * kPointsPerMm, 1.0, kVectorColumnsPerPoint};
}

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
    FigureDrawing(const std::vector<FigureTrace>& traces, const FigureRequest& request,
                  const Layout& layout, Window window)
        : traces_(traces), request_(request), layout_(layout), window_(window) {}

    PlotFrame draw(FigureCanvas& p) {
        p.background({1, 1, 1});
        place(p);
        drawHeader(p);
        drawAxis(p);
        drawCurves(p);
        return {place_.plotLeft * layout_.scale,
                place_.plotTop * layout_.scale,
                place_.plotRight * layout_.scale,
                place_.plotBottom * layout_.scale,
                window_.left,
                window_.right};
    }

  private:
    void place(FigureCanvas& p) {
        double y = kMarginPt;
        const double right = layout_.width - kMarginPt;
        caption_ = shownText(captionOf(traces_));
        title_ = shownText(request_.title);
        for (const FigureTrace& t : traces_)
            names_.push_back(shownText(t.name));
        p.font(kTitleFontPt, FigureWeight::Bold);
        const double titleWidth = p.width(title_);
        const double titleAscent = p.ascent(), titleDescent = p.descent();
        p.font(kCaptionFontPt, FigureWeight::Regular);
        const double captionWidth = p.width(caption_);
        if (!title_.empty()) {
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
            p.font(kLegendFontPt, FigureWeight::Regular);
            const double lineHeight = p.ascent() + p.descent();
            double x = kMarginPt;
            double baseline = y + p.ascent();
            for (const std::string& name : names_) {
                const double entry = kLegendSwatchPt + kLineGapPt + p.width(name);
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

        p.font(kAxisLabelFontPt, FigureWeight::Regular);
        place_.axisLabelBaseline = layout_.height - kMarginPt - p.descent();
        const double axisLabelTop = place_.axisLabelBaseline - p.ascent();
        p.font(kTickFontPt, FigureWeight::Regular);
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

    void planTicksFor(FigureCanvas& p) {
        p.font(kTickFontPt, FigureWeight::Regular);
        ticks_ = planTicks(
            window_.low(), window_.high(), place_.plotRight - place_.plotLeft,
            [&p](const std::string& label) { return p.width(label); }, kLabelGapPt);
    }

    double xOf(double value) const {
        return place_.plotLeft + (value - window_.left) / (window_.right - window_.left) *
                                     (place_.plotRight - place_.plotLeft);
    }

    void drawHeader(FigureCanvas& p) {
        p.colour({0, 0, 0});
        if (!title_.empty()) {
            p.font(kTitleFontPt, FigureWeight::Bold);
            p.text(kMarginPt, place_.titleBaseline, title_);
        }
        if (!caption_.empty()) {
            p.font(kCaptionFontPt, FigureWeight::Regular);
            p.text(layout_.width - kMarginPt - p.width(caption_), place_.captionBaseline, caption_);
        }
        if (traces_.size() > 1) {
            p.font(kLegendFontPt, FigureWeight::Regular);
            const double middle = (p.ascent() - p.descent()) / 2;
            p.lineWidth(2 * kCurveLinePt);
            for (std::size_t k = 0; k < traces_.size(); ++k) {
                const double x = place_.legendX[k], baseline = place_.legendBaselines[k];
                p.colour(traceColour(k));
                p.line(x, baseline - middle, x + kLegendSwatchPt, baseline - middle);
                p.colour({0, 0, 0});
                p.text(x + kLegendSwatchPt + kLineGapPt, baseline, names_[k]);
            }
        }
    }

    void drawAxis(FigureCanvas& p) {
        p.colour({0, 0, 0});
        p.lineWidth(kAxisLinePt);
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
        p.font(kTickFontPt, FigureWeight::Regular);
        for (const AxisTick& tick : ticks_.major)
            p.text(xOf(tick.value) - p.width(tick.label) / 2, place_.tickLabelBaseline, tick.label);
        p.font(kAxisLabelFontPt, FigureWeight::Regular);
        const std::string label = axisLabel(traces_.front().quantity);
        const double middle = (place_.plotLeft + place_.plotRight) / 2;
        p.text(middle - p.width(label) / 2, place_.axisLabelBaseline, label);
    }

    void drawCurves(FigureCanvas& p) {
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
            if (!curves[k].empty() && window_.low() <= t.lowestPosition() &&
                window_.high() >= t.highestPosition()) {
                // The window holds every point, and the curve keeps each column's extremes: its
                // own are the trace's.
                double highest = -std::numeric_limits<double>::infinity();
                lowest = -highest;
                for (const CurvePoint& c : curves[k]) {
                    lowest = std::min(lowest, c.value);
                    highest = std::max(highest, c.value);
                }
                range = highest - lowest;
            } else if (t.size() > 0) {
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

        p.beginClip(place_.plotLeft, place_.plotTop, plotWidth, height);
        p.lineWidth(kCurveLinePt);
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
            p.curve(path);
        }
        p.endClip();
    }

    const std::vector<FigureTrace>& traces_;
    const FigureRequest& request_;
    Layout layout_;
    Window window_;
    Placement place_;
    TickPlan ticks_;
    // The texts as they are drawn (figure/FigureText.h).
    std::string caption_, title_;
    std::vector<std::string> names_;
};

// Draws the figure with cairo into result's bytes and frame; false, the status DrawingFailed,
// when cairo fails.
bool renderWithCairo(const std::vector<FigureTrace>& traces, const FigureRequest& request,
                     FigureSize size, Window window, FigureResult& result) {
    result.status = FigureStatus::Success;
    result.bytes.clear();
    if (!figureLibrariesOpen()) {
        result.status = FigureStatus::DrawingFailed;
        return false;
    }
    Layout layout;
    cairo_surface_t* surface = nullptr;
    if (request.format == FigureFormat::Png) {
        const auto w = static_cast<int>(std::lround(size.width));
        const auto h = static_cast<int>(std::lround(size.height));
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        layout = {w / kPngPixelsPerPoint, h / kPngPixelsPerPoint, kPngPixelsPerPoint,
                  kPngPixelsPerPoint};
    } else {
        layout = vectorLayout(size);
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
                                               shownText(request.title).c_str());
        }
    }
    cairo_t* cr = cairo_create(surface);
    CairoCanvas canvas(cr, layout.scale);
    FigureDrawing drawing(traces, request, layout, window);
    result.frame = drawing.draw(canvas);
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
    return ok;
}

// Writes an SVG figure without cairo; false, result untouched, when SvgCanvas cannot.
bool renderSvg(const std::vector<FigureTrace>& traces, const FigureRequest& request,
               FigureSize size, Window window, FigureResult& result) {
    const Layout layout = vectorLayout(size);
    SvgCanvas canvas(layout.width, layout.height);
    if (canvas.failed())
        return false;
    FigureDrawing drawing(traces, request, layout, window);
    const PlotFrame frame = drawing.draw(canvas);
    if (canvas.failed())
        return false;
    result.status = FigureStatus::Success;
    result.bytes = canvas.finish();
    result.frame = frame;
    return true;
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

    // An SVG is written here, without cairo, unless it has text the figure's own writer cannot
    // set as cairo would; cairo draws that one, and every PDF and PNG.
    if (request.format != FigureFormat::Svg || !renderSvg(traces, request, size, *window, result))
        renderWithCairo(traces, request, size, *window, result);
    return result;
}

}  // namespace qolmar
