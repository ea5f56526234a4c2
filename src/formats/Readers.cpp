/*
 * Passes a load to the read function in the registry entry of the format's family and returns its
 * status unchanged. When there is no such function the spectrum is not touched, and the report, if
 * wanted, tells whether the file itself was the obstacle.
 */
#include "formats/Readers.h"

#include <string>

#include "formats/FormatRegistry.h"
#include "platform/FileAccess.h"

namespace qolmar {

namespace {

// Why a file that no reader took cannot be read; nothing when it can be.
LoadProblem unreadable(std::string_view path) {
    LoadProblem p;
    const FileAccess access = fileAccess(path);
    if (access == FileAccess::Readable)
        return p;
    p.kind = access == FileAccess::Missing ? ProblemKind::FileMissing : ProblemKind::FileUnreadable;
    p.file = std::string(path);
    p.reason = fileAccessText(access);
    return p;
}

}  // namespace

ReadStatus readSpectrum(Spectrum& spectrum, std::string_view path, FileFormat format,
                        LoadReport* report) {
    if (const Family* family = familyOf(format); family != nullptr && family->read != nullptr)
        return family->read(spectrum, path, format, report);
    if (report != nullptr) {
        *report = LoadReport{};
        // The report is reset first, so nothing of an earlier load remains. For a readable file
        // the problem stays at its default, and NoFormat alone tells the caller what happened.
        report->problem = unreadable(path);
        report->dataFile = std::string(path);
    }
    return ReadStatus::NoFormat;
}

}  // namespace qolmar
