/*
 * Loads one data set in stages: it settles the path, reads the parameter files, checks the header
 * and the sample form, then reads the points as 64-bit floats or 32-bit integers. Parameters come
 * first because they give the byte order and sample type that the data reader needs. The stages
 * share a LoadFrame for problems and the report, while a local header and findings gather the
 * parameters. The first status other than Success skips the remaining stages and is handed to the
 * frame's finish.
 */
#include "formats/uxnmr/UxnmrReader.h"

#include <array>
#include <string>

#include "common/TextCase.h"
#include "formats/uxnmr/ParamReaders.h"
#include "formats/uxnmr/UxnmrFiles.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "load/FloatData.h"
#include "load/Int32Data.h"
#include "load/LoadFrame.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 32768;

// The sample form the parameters give, or status 3 with the parameter at fault noted.
ReadStatus checkSampleForm(LoadFrame& load, const ParamFindings& found, SampleForm& form) {
    // Byte order is tested first, so when both codes are bad only that one is reported.
    LoadProblem bad;
    bad.kind = ProblemKind::ParameterInvalid;
    if (!byteOrderOfCode(found.byteOrder)) {
        bad.parameter = found.byteOrderSource.key;
        bad.file = found.byteOrderSource.file;
        bad.value = std::to_string(found.byteOrder);
        bad.reason = "the byte order is 0 (little-endian) or 1 (big-endian)";
        return load.fail(ReadStatus::InvalidFile, bad);
    }
    if (!sampleTypeOfCode(found.sampleType)) {
        bad.parameter = found.sampleTypeSource.key;
        bad.file = found.sampleTypeSource.file;
        bad.value = std::to_string(found.sampleType);
        bad.reason = "the sample type is 0 (32-bit integer) or 2 (64-bit float)";
        return load.fail(ReadStatus::InvalidFile, bad);
    }
    // The dereference relies on both codes having passed the checks above.
    form = *sampleFormOf(found);
    return ReadStatus::Success;
}

ReadStatus noParameterFile(LoadFrame& load, const char* kind, const char* names,
                           std::string places) {
    LoadProblem p;
    p.kind = ProblemKind::NoParameterFile;
    p.parameter = kind;
    p.value = names;
    p.file = std::move(places);
    return load.fail(ReadStatus::IoError, std::move(p));
}

ReadStatus readParameters(LoadFrame& load, const std::string& dataPath, bool text,
                          const std::string& dataTag, SpectrumHeader& h, ParamFindings& found) {
    Spectrum& spectrum = load.spectrum();
    const PathParts parts = splitPath(dataPath);
    const UxnmrParamFiles files = uxnmrParamFiles(dataPath);
    // An acquisition file is required for every data set, whatever its tag.
    if (files.acquisition.path.empty()) {
        std::string places = parts.dir.empty() ? std::string(".") : parts.dir;
        // For a processed data name the message also names the folder two levels up: with dir
        // "x/pdata/1/" and "/" as separator it reads "x/pdata/1/ nor in x/pdata/1/../..".
        if (!files.processing.empty() && isProcessedDataName(parts.name + parts.ext))
            places += " nor in " + parts.dir + ".." + kPathSeparator + "..";
        return noParameterFile(load, "acquisition", "acqus nor acqu", places);
    }
    const bool fid = isFidTag(dataTag);
    const ParamRole acquisitionRole =
        fid ? ParamRole::UxnmrFidAcquisition : ParamRole::UxnmrSpectrumAcquisition;
    ReadStatus status =
        readParamFile(spectrum, files.acquisition.path, text, acquisitionRole, dataTag, h, found);
    if (status == ReadStatus::IoError)
        return load.cannotRead(files.acquisition.path);
    // This return also serves success: unless ftDone is 1 the processing file is neither needed
    // nor read.
    if (status != ReadStatus::Success || h.ftDone != 1)
        return status;
    if (files.processing.empty()) {
        return noParameterFile(load, "processing", "procs nor proc",
                               parts.dir.empty() ? std::string(".") : parts.dir);
    }
    status = readParamFile(spectrum, files.processing, text, ParamRole::UxnmrProcessing, dataTag, h,
                           found);
    // Only IoError is turned into a cannot-read problem naming the file; other statuses pass
    // through unchanged.
    return status == ReadStatus::IoError ? load.cannotRead(files.processing) : status;
}

}  // namespace

ReadStatus readUxnmr(Spectrum& spectrum, std::string_view path, FileFormat variant,
                     LoadReport* report) {
    LoadFrame load(spectrum, path, report);
    const PathParts parts = namedOnDisk(path, SetForm::Folder);
    const std::string dataPath = parts.dir + parts.name + parts.ext;
    load.setDataFile(dataPath);

    ReadStatus status = load.reserve(kTransferBytes);
    SpectrumHeader h = SpectrumHeader::zero();
    ParamFindings found;
    // Filled only when checkSampleForm succeeds, so read it only under a Success status.
    SampleForm form;
    if (status == ReadStatus::Success) {
        spectrum.acquiredPoints = 0;
        status = readParameters(load, dataPath, variant == FileFormat::UxnmrAscii, "." + parts.name,
                                h, found);
    }
    if (status == ReadStatus::Success)
        status = checkParamHeader(load, h, found);
    if (status == ReadStatus::Success)
        status = checkSampleForm(load, found, form);
    if (status == ReadStatus::Success) {
        // The header is assigned only after every parameter check has passed, but before the
        // points are read, so a failure in the data reader leaves the new header in place.
        spectrum.header = h;
        load.report().samples = form;
        load.report().frequencySource = found.freq ? found.freq.key : "none";
        load.report().sizeSource = found.size.key;
        status = form.type == SampleType::Float64
                     ? readFloat64Data(spectrum, dataPath, form.order)
                     : readInt32Data(spectrum, dataPath, 0, form.order);
    }
    // Reached on every path, including a failed reserve, so new stages should set status rather
    // than return early.
    return load.finish(status, variant, OneWordPerPoint);
}

}  // namespace qolmar
