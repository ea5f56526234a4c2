/*
 * Draws the spectra a request names as one figure and writes it to the output path. runPlot
 * settles the options before it reads any input, then loads each input into a Spectrum of its own,
 * turns that into a FigureTrace and hands the collected traces to drawFigure. The bytes that come
 * back reach the disk through writeFigure. An input that fails is reported and skipped; anyFailed
 * carries it to the exit code, so a written figure can still end in 2. The parsing helpers return
 * nothing on bad text, and runPlot words the error.
 */
#include "PlotCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "InputLoad.h"
#include "convert/Converter.h"
#include "convert/ParamList.h"
#include "figure/Figure.h"
#include "figure/SpectrumTrace.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "platform/ReplacementFile.h"

namespace qolmar {

namespace {

constexpr int kSuccess = 0;
constexpr int kProgramFailure = 1;
constexpr int kUsageOrInputFailure = 2;
constexpr std::string_view kPrefix = "qolmar-cli plot: ";

// A finite number that fills text; nothing otherwise.
std::optional<double> numberOf(std::string_view text) {
    const std::string s(text);
    // strtod converts nothing in an empty text and leaves end at its start, which is also its end,
    // so the test below would let it pass as 0.
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be consumed, so "10ppm" is refused; isfinite turns away "nan", "inf" and
    // "1e999", which overflows to infinity.
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "A<sep>B" as two finite numbers.
std::optional<std::pair<double, double>> pairOf(std::string_view text, char separator) {
    // Splits at the first separator: "10:0" gives 10 and 0, while "1:2:3" leaves "2:3" as the
    // second number, which numberOf refuses, as it does an empty side.
    const auto at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto a = numberOf(text.substr(0, at));
    const auto b = numberOf(text.substr(at + 1));
    if (!a || !b)
        return std::nullopt;
    return std::pair{*a, *b};
}

// The name an input goes by in the title and the legend: its last path component.
std::string nameOf(std::string path) {
    // Without this "data/7/" would give an empty name; it becomes "data/7" and then "7".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The observed nucleus as the file's parameters name it; empty when they do not.
std::string nucleusOf(const InputLoad& load, HeapBudget& heap) {
    const auto names = namePair(load.format, load.file);
    if (!names)
        return {};
    // The list is there for the call to fill; what is used is the nucleus the converter keeps in
    // its state.
    Converter converter(heap, registeredFormats());
    ParamList parameters;
    converter.LoadParameterList(names->parameter, load.format, parameters);
    return converter.state().nucleus;
}

bool writeFigure(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    ReplacementFile out;
    // Each step runs only when the one before succeeded, so commit is not reached after a short
    // write.
    return out.create(path) && out.file().write(bytes.data(), bytes.size()) && out.finish() &&
           out.commit();
}

}  // namespace

int runPlot(std::ostream& err, const PlotRequest& request, HeapBudget& heap) {
    const auto usage = [&err](const std::string& text) {
        err << kPrefix << text << '\n';
        return kUsageOrInputFailure;
    };
    const std::optional<FigureFormat> format = figureFormatOf(request.output);
    if (!format)
        return usage(request.output + ": the output must end in .svg, .pdf or .png");
    // Overlay is the default arrangement, so --overlay has no effect beyond this check.
    if (request.overlay && request.stack)
        return usage("--overlay and --stack exclude each other");
    if (!request.ppm.empty() && !request.hz.empty())
        return usage("--ppm and --hz exclude each other");
    if (request.inputs.empty())
        return usage("no input to draw");

    FigureRequest figure;
    figure.format = *format;
    figure.arrangement = request.stack ? Arrangement::Stack : Arrangement::Overlay;
    const std::string& rangeText = request.hz.empty() ? request.ppm : request.hz;
    if (!rangeText.empty()) {
        const auto range = pairOf(rangeText, ':');
        if (!range || range->first == range->second)
            return usage((request.hz.empty() ? "--ppm " : "--hz ") + rangeText +
                         ": give HIGH:LOW, two different numbers");
        // The ends may come in either order: "0:10" and "10:0" both give a window from 10 down to
        // 0.
        figure.window = AxisWindow{std::max(range->first, range->second),
                                   std::min(range->first, range->second)};
    }
    if (!request.size.empty()) {
        const auto size = pairOf(request.size, 'x');
        // The limits depend on the format, which is why the output's extension is settled first.
        const double low = minimumExtent(*format), high = maximumExtent(*format);
        const auto fits = [&](double v) { return v >= low && v <= high; };
        if (!size || !fits(size->first) || !fits(size->second)) {
            char bounds[96];
            std::snprintf(bounds, sizeof bounds, "each of %.0f to %.0f %s", low, high,
                          isVector(*format) ? "millimetres" : "pixels");
            return usage("--size " + request.size + ": give WIDTHxHEIGHT, " + bounds);
        }
        figure.size = {size->first, size->second};
    }

    const AxisQuantity quantity = request.hz.empty() ? AxisQuantity::Ppm : AxisQuantity::Hz;
    std::vector<FigureTrace> traces;
    bool anyFailed = false;
    for (const std::string& input : request.inputs) {
        // The spectrum ends with this pass while its trace stays in traces until the drawing, so a
        // trace must not refer back to it.
        Spectrum spectrum(heap);
        const InputLoad load = loadInput(spectrum, input);
        if (load.status != ReadStatus::Success) {
            err << kPrefix << loadFailureText(load.file, load.status, load.report) << '\n';
            anyFailed = true;
            continue;
        }
        const bool decay = spectrum.header.ftDone == 0;
        if (decay && figure.window) {
            err << kPrefix << load.file
                << ": a free induction decay has no ppm or Hz axis; it is drawn over time "
                   "without --ppm and --hz\n";
            anyFailed = true;
            continue;
        }
        // The name comes from the input as typed, not from load.file: an experiment directory
        // "data/7" is called "7", not after the data file inside it.
        traces.push_back(traceOf(spectrum, quantity, nameOf(input), nucleusOf(load, heap)));
    }
    if (traces.empty()) {
        err << kPrefix << "nothing to draw; " << request.output << " is not written\n";
        return kUsageOrInputFailure;
    }

    // --no-title wins over --title. The count is of traces, not inputs: when one of two inputs
    // failed, the figure takes the name of the one left.
    if (!request.noTitle)
        figure.title = !request.title.empty() ? request.title
                       : traces.size() == 1   ? traces.front().name
                                              : std::string();
    const FigureResult result = drawFigure(traces, figure);
    switch (result.status) {
        case FigureStatus::Success:
            break;
        case FigureStatus::MixedAxes:
            return usage("a free induction decay and a spectrum cannot share one axis");
        case FigureStatus::NoCommonRange:
            return usage(figure.window ? "the range " + rangeText + " misses every input"
                                       : std::string("the inputs cover no common range; give "
                                                     "one with --ppm or --hz"));
        // A given size was checked above and traces is not empty here, so these count as failures
        // of the program, not of the request.
        case FigureStatus::BadSize:
        case FigureStatus::NoTraces:
        case FigureStatus::DrawingFailed:
            err << kPrefix << "the figure could not be drawn\n";
            return kProgramFailure;
    }
    if (!writeFigure(request.output, result.bytes)) {
        err << kPrefix << "cannot write " << request.output << '\n';
        return kProgramFailure;
    }
    return anyFailed ? kUsageOrInputFailure : kSuccess;
}

}  // namespace qolmar
