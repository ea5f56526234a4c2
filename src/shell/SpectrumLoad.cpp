/*
 * Loads a spectrum in a fixed order: interrupted replacements are settled, the path's kind is
 * checked, the reader runs, and only a successful read has its header clamped.
 */
#include "shell/SpectrumLoad.h"

#include "common/Numeric.h"
#include "import/Readers.h"
#include "platform/FileAccess.h"
#include "platform/ReplacementSet.h"
#include "shell/PlotView.h"

namespace qolmar {

void applyLoadingLimits(Spectrum& spectrum) {
    SpectrumHeader& h = spectrum.header;
    h.specFreq = clampTo(h.specFreq, kMinSpecFreq, kMaxSpecFreq);
    h.offsetHz = clampTo(h.offsetHz, kMinOffsetHz, kMaxOffsetHz);
    const double width = clampTo(h.widthHz, kMinWidthHz, kMaxWidthHz);
    // The points span size - 1 steps, so 1001 points clamped to 10000000 Hz get 10000 Hz each; a
    // size of 1 or less would divide by zero or give a negative step.
    if (width != h.widthHz && h.size > 1)
        spectrum.setHzPerPoint(width / (static_cast<double>(h.size) - 1.0));
    h.widthHz = width;
}

ReadStatus readWithinLimits(Spectrum& spectrum, std::string_view path, FileFormat format,
                            LoadReport* report) {
    // A set a killed run left half replaced is completed before any of it is read.
    settleReplacementsAround(path);
    const FileAccess access = fileAccess(path);
    // Other results, a missing file included, go on to the reader, whose status is returned.
    if (access == FileAccess::Directory || access == FileAccess::NotRegular) {
        // The reset keeps findings of an earlier load out of a reused report.
        if (report != nullptr) {
            *report = LoadReport{};
            report->dataFile = std::string(path);
            report->problem.kind = ProblemKind::FileUnreadable;
            report->problem.file = std::string(path);
            report->problem.reason = fileAccessText(access);
        }
        return ReadStatus::IoError;
    }
    const ReadStatus status = readSpectrum(spectrum, path, format, report);
    if (status == ReadStatus::Success)
        applyLoadingLimits(spectrum);
    return status;
}

}  // namespace qolmar
