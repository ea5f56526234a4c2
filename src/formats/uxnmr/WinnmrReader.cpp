/*
 * Loads a WIN-NMR data set in three stages: parameters into a local header, a check of that
 * header, then the samples. A status variable carries the first failure past the later stages to
 * load.finish, which is reached on every path.
 */
#include "formats/uxnmr/WinnmrReader.h"

#include <string>

#include "common/TextCase.h"
#include "formats/uxnmr/ParamReaders.h"
#include "formats/uxnmr/UxnmrFiles.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "load/FloatData.h"
#include "load/LoadFrame.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {
constexpr std::size_t kTransferBytes = 32768;
}

ReadStatus readWinnmr(Spectrum& spectrum, std::string_view path, FileFormat variant,
                      LoadReport* report) {
    LoadFrame load(spectrum, path, report);
    const PathParts parts = namedOnDisk(path, SetForm::Base);
    ReadStatus status = load.reserve(kTransferBytes);
    const bool text = variant == FileFormat::WinnmrAscii;
    const std::string base = parts.dir + parts.name;
    load.setDataFile(base + parts.ext);
    SpectrumHeader h = SpectrumHeader::zero();
    ParamFindings found;
    if (status == ReadStatus::Success) {
        // Cleared before the parameter pass, so a point count from an earlier spectrum cannot
        // carry over.
        spectrum.acquiredPoints = 0;
        // The data file's extension tells a FID (".FID") from a processed spectrum.
        for (const std::string_view ext : {kAcquisitionExtension, kProcessingExtension}) {
            const std::string paramPath = base + std::string(ext);
            status = readParamFile(spectrum, paramPath, text, ParamRole::WinnmrFile, parts.ext, h,
                                   found);
            if (status == ReadStatus::IoError)
                status = load.cannotRead(paramPath);
            // The order of the extensions matters: ftDone is looked at after the acquisition file,
            // and any value but 1 ends the loop before the processing file is tried.
            if (status != ReadStatus::Success || h.ftDone != 1)
                break;
        }
    }
    if (status == ReadStatus::Success)
        status = checkParamHeader(load, h, found);
    if (status == ReadStatus::Success) {
        // The spectrum receives the header after the check has passed; a refused one stays in the
        // local h.
        spectrum.header = h;
        load.report().samples = {ByteOrder::Little, SampleType::Float32};
        load.report().frequencySource = found.freq ? found.freq.key : "none";
        load.report().sizeSource = found.size.key;
        status = readFloat32Data(spectrum, base + parts.ext);
    }
    return load.finish(status, variant, OneWordPerPoint);
}

}  // namespace qolmar
