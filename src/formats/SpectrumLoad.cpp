/*
 * Loads a spectrum in a fixed order: unfinished replacements around the path are settled, the kind
 * of path is checked, the family's reader runs, and the loading limits are applied to what it
 * read.
 */
#include "formats/SpectrumLoad.h"

#include "formats/Readers.h"
#include "platform/FileAccess.h"
#include "platform/ReplacementSet.h"
#include "spectrum/LoadingLimits.h"

namespace qolmar {

ReadStatus readWithinLimits(Spectrum& spectrum, std::string_view path, FileFormat format,
                            LoadReport* report) {
    // A set a killed run left half replaced is completed before any of it is read.
    settleReplacementsAround(path);
    const FileAccess access = fileAccess(path);
    // Stopped before a reader opens it, since opening a named pipe can wait without end. A missing
    // file passes on to readSpectrum.
    if (access == FileAccess::Directory || access == FileAccess::NotRegular) {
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
    // After a failure the spectrum may be only partly filled, so the limits are left out.
    if (status == ReadStatus::Success)
        applyLoadingLimits(spectrum);
    return status;
}

}  // namespace qolmar
