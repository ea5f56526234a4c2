/*
 * Reads the format from a path's extension and gives the default size and the size limits that go
 * with it. The three size functions choose between millimetres and pixels through isVector, which
 * counts everything but PNG as vector. The limits are only reported here; comparing a size with
 * them is left to the caller.
 */
#include "figure/FigureFormat.h"

#include "common/TextCase.h"

namespace qolmar {

namespace {

constexpr FigureSize kColumnMm = {85.0, 60.0};  // one column of a journal page
constexpr FigureSize kScreenPx = {1200.0, 800.0};
constexpr double kMinMm = 20.0, kMaxMm = 1000.0;
constexpr double kMinPx = 100.0, kMaxPx = 10000.0;

}  // namespace

std::optional<FigureFormat> figureFormatOf(std::string_view path) {
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a directory: in "runs.v2/out" the dot is at 4 and
    // the slash at 7, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    const std::string extension = upper(path.substr(dot + 1));
    if (extension == "SVG")
        return FigureFormat::Svg;
    if (extension == "PDF")
        return FigureFormat::Pdf;
    if (extension == "PNG")
        return FigureFormat::Png;
    return std::nullopt;
}

bool isVector(FigureFormat format) {
    return format != FigureFormat::Png;
}

FigureSize defaultSize(FigureFormat format) {
    return isVector(format) ? kColumnMm : kScreenPx;
}

double minimumExtent(FigureFormat format) {
    return isVector(format) ? kMinMm : kMinPx;
}

double maximumExtent(FigureFormat format) {
    return isVector(format) ? kMaxMm : kMaxPx;
}

}  // namespace qolmar
