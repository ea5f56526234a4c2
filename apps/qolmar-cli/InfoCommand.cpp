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
#include "spectrum/DataScaling.h"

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

int magnitude(std::int16_t v) {
    return v < 0 ? -v : v;
}

// The first of the samples first .. last (one a point: every wordsPerPoint-th word) of the
// largest magnitude, or -1 when there are none. One word a point, the common case, is searched
// a block at a time: the block's largest magnitude, and where it lies only in a block that
// beats the blocks before.
std::int64_t firstTallest(const Spectrum& s, std::int64_t first, std::int64_t last) {
    std::int64_t peak = -1;
    int best = -1;
    const int step = s.wordsPerPoint();
    if (step != 1) {
        for (std::int64_t k = first; k <= last; k += step) {
            const int m = magnitude(s.sample(static_cast<std::size_t>(k)));
            if (m > best) {
                best = m;
                peak = k;
            }
        }
        return peak;
    }
    constexpr auto kBlock = static_cast<std::int64_t>(kBlockSamples);
    for (std::int64_t k = first; k <= last;) {
        const std::int64_t blockStart = k / kBlock * kBlock;
        const std::int64_t end = std::min(last + 1, blockStart + kBlock);
        const std::int16_t* data = s.blocks[static_cast<std::size_t>(k / kBlock)].data.data();
        const auto from = static_cast<std::size_t>(k - blockStart);
        const auto to = static_cast<std::size_t>(end - blockStart);
        const int m = maxAbs16(data + from, to - from);
        if (m > best) {
            best = m;
            // Where it lies: the first stretch that holds it, by the same vectorised search,
            // then the sample.
            constexpr std::size_t kStretch = 256;
            std::size_t i = from;
            while (to - i > kStretch && maxAbs16(data + i, kStretch) != m)
                i += kStretch;
            while (magnitude(data[i]) != m)
                ++i;
            peak = blockStart + static_cast<std::int64_t>(i);
        }
        k = end;
    }
    return peak;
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
    const std::int64_t last =
        std::min<std::int64_t>(s.lastShown, static_cast<std::int64_t>(s.storedSamples()) - 1);
    const std::int64_t peak = firstTallest(s, s.firstShown, last);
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
