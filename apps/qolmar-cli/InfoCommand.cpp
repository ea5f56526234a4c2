#include "InfoCommand.h"

#include <cinttypes>
#include <cstdio>
#include <ostream>

#include "DetectCommand.h"
#include "import/Readers.h"
#include "import/UxnmrFiles.h"

namespace qolmar {

namespace {

std::string fixed6(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

}  // namespace

int writeInfo(std::ostream& out, std::ostream& err, const std::string& path, FileFormat format,
              ReadStatus status, const Spectrum& s, const LoadReport& report) {
    out << "file: " << path << '\n';
    out << "format: " << static_cast<int>(format) << ' ' << formatName(format) << '\n';
    out << "status: " << static_cast<int>(status) << '\n';
    if (status != ReadStatus::Success) {
        err << "qolmar-cli: ";
        // A file that cannot be read at all is not a question of its format: the problem,
        // which names the file, is the whole message.
        if (status != ReadStatus::NoFormat || !report.problem)
            err << path << ": " << statusText(status) << (report.problem ? ": " : "");
        err << describe(report.problem) << '\n';
        return 2;
    }
    const SpectrumHeader& h = s.header;
    out << "size: " << h.size << '\n';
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

    // The first sample of largest magnitude.
    std::int64_t peak = -1;
    int best = -1;
    const std::size_t stored = s.storedSamples();
    for (std::size_t k = 0; k < stored; ++k) {
        const int v = s.sample(k);
        const int m = v < 0 ? -v : v;
        if (m > best) {
            best = m;
            peak = static_cast<std::int64_t>(k);
        }
    }
    out << "peakIndex: " << peak << '\n';
    if (peak >= 0) {
        const double hz =
            (static_cast<double>(h.size) - static_cast<double>(peak) - 1) * h.hzPerPoint +
            h.offsetHz;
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
    if (report.problem.kind == ProblemKind::ShortData)
        out << "warning: " << describe(report.problem) << '\n';
    return 0;
}

int runInfo(std::ostream& out, std::ostream& err, const std::string& path, HeapBudget& heap) {
    Spectrum spectrum(heap);
    spectrum.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3);
    const std::string file = experimentDataFile(path);
    const FileFormat format = detectFile(file);
    LoadReport report;
    const ReadStatus status = readSpectrum(spectrum, file, format, &report);
    return writeInfo(out, err, file, format, status, spectrum, report);
}

}  // namespace qolmar
