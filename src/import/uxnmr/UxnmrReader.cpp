#include "import/uxnmr/UxnmrReader.h"

#include <string>

#include "common/TextCase.h"
#include "import/Int32Data.h"
#include "import/ParamReaders.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 32768;

// dir + first when that file exists, otherwise dir + second.
std::string preferred(const std::string& dir, const char* first, const char* second) {
    const std::string a = dir + first;
    return fileExists(a) ? a : dir + second;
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
        const std::string dataTag = "." + parts.name;
        SpectrumHeader h = SpectrumHeader::zero();
        spectrum.acquiredPoints = 0;
        status = readParams(spectrum, preferred(parts.dir, "ACQU", "ACQUS"), dataTag, h);
        if (status == ReadStatus::Success && h.ftDone == 1) {
            status = readParams(spectrum, preferred(parts.dir, "PROC", "PROCS"), dataTag, h);
        }
        if (status == ReadStatus::Success && !headerPasses(h))
            status = ReadStatus::InvalidFile;
        if (status == ReadStatus::Success) {
            spectrum.header = h;
            status = readInt32Data(spectrum, parts.dir + parts.name + parts.ext, 0);
            spectrum.sourceFormat = variant;
            spectrum.layout = OneWordPerPoint;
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
