/*
 * Loads a data file of 32-bit floats whose parameter files share its directory and base name and
 * differ in extension. Acquisition parameters are read first, processing parameters only for a
 * processed spectrum, and samples only once the header has passed its check. Each step runs only
 * while the status is still Success.
 */
#include "import/winnmr/WinnmrReader.h"

#include <string>

#include "common/TextCase.h"
#include "import/Float32Data.h"
#include "import/ParamReaders.h"
#include "import/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {
constexpr std::size_t kTransferBytes = 32768;
}

ReadStatus readWinnmr(Spectrum& spectrum, std::string_view path, FileFormat variant) {
    PathParts parts = splitPath(path);
    // ".FT" in any letter case stands for the ".1R" file; the new extension serves both as the tag
    // for the parameter readers and in the path of the samples.
    if (upper(parts.ext) == ".FT")
        parts.ext = ".1R";
    spectrum.clearData();
    spectrum.blockCount = 0;

    ReadStatus status = ReadStatus::Success;
    if (!spectrum.hasRoomFor(kTransferBytes))
        status = ReadStatus::NoMemory;
    if (status == ReadStatus::Success) {
        const auto readParams =
            variant == FileFormat::WinnmrAscii ? readParamText : readParamRecords;
        const std::string base = parts.dir + parts.name;
        SpectrumHeader h = SpectrumHeader::zero();
        spectrum.acquiredPoints = 0;
        // The data file's extension tells a FID (".FID") from a processed spectrum.
        status = readParams(spectrum, base + std::string(kAcquisitionExtension), parts.ext, h);
        if (status == ReadStatus::Success && h.ftDone == 1) {
            status = readParams(spectrum, base + std::string(kProcessingExtension), parts.ext, h);
        }
        if (status == ReadStatus::Success && !headerPasses(h))
            status = ReadStatus::InvalidFile;
        if (status == ReadStatus::Success) {
            spectrum.header = h;
            status = readFloat32Data(spectrum, base + parts.ext);
            spectrum.sourceFormat = variant;
            spectrum.layout = 2;
            spectrum.fileName = std::string(path);
            spectrum.finishLoad(status);
        }
    }
    // A failure at any step, the sample read included, ends here, so no partly read data stays in
    // the spectrum.
    if (status != ReadStatus::Success) {
        spectrum.clearData();
        spectrum.blockCount = 0;
    }
    spectrum.loaded = status == ReadStatus::Success;
    return status;
}

}  // namespace qolmar
