// "qolmar-cli plot": a figure of one or more spectra as SVG, PDF or PNG, for a paper or a
// notebook (figure/Figure.h draws it). Every input is loaded as info loads it; one that fails
// is named on stderr and the others are drawn. The figure is written through a ReplacementFile,
// so an existing file keeps its old contents until the new one is complete.
//
// Exit codes: 0 drawn; 2 a usage error, or an input that failed (the others are still drawn);
// 1 the figure could not be drawn or written.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/HeapBudget.h"

namespace qolmar {

struct PlotRequest {
    std::vector<std::string> inputs = {};
    std::string output = {};  // its extension names the format
    std::string ppm = {};     // "HIGH:LOW", empty for the range the inputs share
    std::string hz = {};      // "HIGH:LOW" in Hz; the axis is then in Hz
    std::string size = {};    // "WIDTHxHEIGHT", pixels for PNG, millimetres for SVG and PDF
    std::string title = {};   // empty: the input's name (one input) or none (several)
    bool noTitle = false;
    bool overlay = false;
    bool stack = false;
};

inline constexpr const char* kPlotHelp =
    "The format follows OUT's extension (.svg, .pdf, .png). --size is in millimetres for SVG and "
    "PDF (default 85x60, a journal column) and in pixels for PNG (default 1200x800). Without "
    "--ppm or --hz the axis spans the range every input covers. Several inputs are overlaid in "
    "distinct colours with a legend, or stacked with --stack. A free induction decay is drawn "
    "over its acquisition time in seconds.";

int runPlot(std::ostream& err, const PlotRequest& request, HeapBudget& heap);

}  // namespace qolmar
