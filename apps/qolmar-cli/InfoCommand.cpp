#include "InfoCommand.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "DetectCommand.h"
#include "ExitCode.h"
#include "InputLoad.h"
#include "formats/FormatRegistry.h"
#include "platform/DirectoryListing.h"

namespace qolmar {

namespace {

// Six decimals; "none" for a value that is not a finite number, so that no script reads "nan".
std::string fixed6(double v) {
    if (!std::isfinite(v))
        return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

}  // namespace

int writeInfo(std::ostream& out, std::ostream& err, const std::string& path, FileFormat format,
              ReadStatus status, const Spectrum& s, const LoadReport& report) {
    if (status != ReadStatus::Success) {
        // Nothing on standard output: a script reads no description of a file that did not load.
        err << "qolmar-cli: " << loadFailureText(path, status, report) << '\n';
        return kExitFailed;
    }
    out << "file: " << path << '\n';
    out << "format: " << static_cast<int>(format) << ' ' << formatName(format) << '\n';
    out << "status: " << static_cast<int>(status) << '\n';
    const SpectrumHeader& h = s.header;
    out << "size: " << h.size << '\n';
    // The size counts stored words; a layout of word pairs shows one point per pair.
    out << "points: " << h.size / s.wordsPerPoint() << '\n';
    out << "ftDone: " << static_cast<int>(h.ftDone) << '\n';
    out << "layout: " << static_cast<int>(s.layout) << '\n';
    out << "specFreq: " << fixed6(h.specFreq) << '\n';
    out << "widthHz: " << fixed6(h.widthHz) << '\n';
    out << "offsetHz: " << fixed6(h.offsetHz) << '\n';
    out << "hzPerPoint: " << fixed6(h.hzPerPoint) << '\n';
    out << "acquiredPoints: " << s.acquiredPoints << '\n';
    const auto w = s.windowInfo();
    out << "leftHz: " << fixed6(w->leftHz) << '\n';
    out << "rightHz: " << fixed6(w->rightHz) << '\n';
    out << "leftPpm: " << fixed6(w->leftPpm) << '\n';
    out << "rightPpm: " << fixed6(w->rightPpm) << '\n';
    out << "maxAbs: " << s.maxAbs << '\n';

    // The first sample of largest magnitude among those the viewer shows: the window over the
    // spectrum's size (for interleaved pairs the first word of each), as far as samples are
    // stored; a file may hold more samples than its parameters announce.
    std::int64_t peak = -1;
    int best = -1;
    const std::int64_t last =
        std::min<std::int64_t>(s.lastShown, static_cast<std::int64_t>(s.storedSamples()) - 1);
    for (std::int64_t k = s.firstShown; k <= last; k += s.wordsPerPoint()) {
        const int v = s.sample(static_cast<std::size_t>(k));
        const int m = v < 0 ? -v : v;
        if (m > best) {
            best = m;
            peak = k;
        }
    }
    // The index and position of the point: of word pairs, the points span the width of the
    // stored words in one step fewer than half as many, so the point's place is its share of
    // that span, not that of its first word.
    const std::int64_t points = h.size / s.wordsPerPoint();
    const std::int64_t point = peak >= 0 ? peak / s.wordsPerPoint() : peak;
    out << "peakIndex: " << point << '\n';
    if (peak >= 0) {
        const double span = (static_cast<double>(h.size) - 1) * h.hzPerPoint;
        const double share =
            points > 1 ? static_cast<double>(points - 1 - point) / static_cast<double>(points - 1)
                       : 1.0;
        const double hz = span * share + h.offsetHz;
        out << "peakPpm: " << fixed6(hz / h.specFreq) << '\n';
    } else {
        out << "peakPpm: none\n";
    }
    out << "scaleReference: " << fixed6(s.scaleReference) << '\n';
    out << "blocks: " << static_cast<int>(s.blockCount) << '\n';
    out << "byteOrder: " << byteOrderName(report.samples.order) << '\n';
    out << "sampleType: " << sampleTypeName(report.samples.type) << '\n';
    out << "referenceFreq: " << fixed6(h.specFreq) << " (" << report.frequencySource << ")\n";
    if (h.ftDone == 0) {
        // The viewer's time axis: one point every 1 / (2 x width) seconds.
        const double dwell = 1.0 / (2.0 * h.widthHz);
        out << "dwellUs: " << fixed6(dwell * 1e6) << '\n';
        out << "acquisitionTimeS: " << fixed6(dwell * h.size) << '\n';
    }
    if (report.problem.kind == ProblemKind::ShortData ||
        report.problem.kind == ProblemKind::LongData)
        out << "warning: " << describe(report.problem) << '\n';
    for (const std::string& note : report.warnings)
        out << "warning: " << note << '\n';
    return kExitSuccess;
}

int runInfo(std::ostream& out, std::ostream& err, const std::string& path, HeapBudget& heap) {
    Spectrum spectrum(heap);
    // info only reads: finding the data file, its family and its parameter files in any letter
    // case then lists each directory once instead of once for every name looked up.
    const ListingScope oneListing;
    const InputLoad load = loadInput(spectrum, path);
    return writeInfo(out, err, load.file, load.format, load.status, spectrum, load.report);
}

}  // namespace qolmar
