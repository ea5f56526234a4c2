/*
 * Loads a data file of 32-bit integers together with the parameter files in its directory. The
 * acquisition parameters come first, since they settle ftDone, and the processing parameters
 * follow only when it is 1. The header must pass its check before it reaches the spectrum and the
 * samples are read.
 */
#include "import/uxnmr/UxnmrReader.h"

#include <array>
#include <string>

#include "common/TextCase.h"
#include "import/Int32Data.h"
#include "import/ParamReaders.h"
#include "import/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 32768;

// dir + the first of the names that exists, otherwise dir + the last.
std::string preferred(const std::string& dir, const std::array<std::string_view, 2>& names) {
    const std::string a = dir + std::string(names[0]);
    return fileExists(a) ? a : dir + std::string(names[1]);
}

}  // namespace

ReadStatus readUxnmr(Spectrum& spectrum, std::string_view path, FileFormat variant) {
    PathParts parts = splitPath(path);
    if (upper(parts.name) == "FT")
        parts.name = "1R";
    spectrum.clearData();

    ReadStatus status = ReadStatus::Success;
    if (!spectrum.hasRoomFor(kTransferBytes))
        status = ReadStatus::NoMemory;
    if (status == ReadStatus::Success) {
        const bool text = variant == FileFormat::UxnmrAscii;
        const auto readParams = text ? readParamText : readParamRecords;
        // The parameter readers expect a tag with a leading dot: "fid" becomes ".fid", which makes
        // the header a FID and skips the processing file.
        const std::string dataTag = "." + parts.name;
        SpectrumHeader h = SpectrumHeader::zero();
        // A missing TD key leaves this count unchanged, so the value of an earlier load must go
        // first.
        spectrum.acquiredPoints = 0;
        status = readParams(spectrum, preferred(parts.dir, kAcquisitionFiles), dataTag, h);
        if (status == ReadStatus::Success && h.ftDone == 1) {
            // Fills the same header again: keys found here replace the acquisition values, and
            // absent ones keep them.
            status = readParams(spectrum, preferred(parts.dir, kProcessingFiles), dataTag, h);
        }
        if (status == ReadStatus::Success && !headerPasses(h))
            status = ReadStatus::InvalidFile;
        if (status == ReadStatus::Success) {
            spectrum.header = h;
            status = readInt32Data(spectrum, parts.dir + parts.name + parts.ext, 0);
            spectrum.sourceFormat = variant;
            spectrum.layout = 2;
            spectrum.finishLoad(status);
            spectrum.fileName = std::string(path);
        }
    }
    if (status != ReadStatus::Success)
        spectrum.clearData();
    spectrum.loaded = status == ReadStatus::Success;
    return status;
}

}  // namespace qolmar
