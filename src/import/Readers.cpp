/*
 * Passes a load request to the reader for the given format and returns that reader's status
 * unchanged. A format without a reader ends in NoFormat; the file's accessibility is then looked
 * up, so that a caller who passed a report can tell a missing or unreadable file from one that
 * merely has no reader.
 */
#include "import/Readers.h"

#include <string>

#include "import/calm/CalmReader.h"
#include "import/disnmr/DisnmrReader.h"
#include "import/jcamp/JcampReader.h"
#include "import/pcnmr/PcnmrReader.h"
#include "import/uxnmr/UxnmrReader.h"
#include "import/winnmr/WinnmrReader.h"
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
    switch (format) {
        case FileFormat::Calm:
            return readCalm(spectrum, path, report);
        case FileFormat::Pcnmr:
            return readPcnmr(spectrum, path, report);
        case FileFormat::Disnmr:
            return readDisnmr(spectrum, path, report);
        case FileFormat::Winnmr:
        case FileFormat::WinnmrAscii:
            return readWinnmr(spectrum, path, format, report);
        case FileFormat::UxnmrBinary:
        case FileFormat::UxnmrAscii:
            return readUxnmr(spectrum, path, format, report);
        case FileFormat::Jcamp:
            return readJcamp(spectrum, path, report);
        // These formats leave the switch and share the NoFormat path below, which does not touch
        // the spectrum.
        case FileFormat::Default:
        case FileFormat::Xl100:
        case FileFormat::Topspin:
            break;
    }
    // The report is optional. Resetting it first drops what an earlier load left there, and a
    // readable file leaves its problem at the default.
    if (report != nullptr) {
        *report = LoadReport{};
        report->problem = unreadable(path);
        report->dataFile = std::string(path);
    }
    return ReadStatus::NoFormat;
}

}  // namespace qolmar
