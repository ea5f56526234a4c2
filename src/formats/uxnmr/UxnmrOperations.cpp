#include "formats/uxnmr/UxnmrOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "common/TextCase.h"
#include "convert/ConversionState.h"
#include "formats/uxnmr/ParamReaders.h"
#include "formats/uxnmr/UxnmrFiles.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {

std::size_t step(const ConversionState& c) {
    return c.processed + 1u;
}

// A 64-bit value as the value buffer holds it: itself, the largest finite single beyond the
// single range (the writers of 32-bit values scale singles), 0 for a value that is no number or
// infinite (as the reader stores it).
double valueOf(double v) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    if (!std::isfinite(v))
        return 0.0;
    return std::clamp(v, -kMax, kMax);
}

// name when it is the status name of its pair (acqus, procs), else empty.
std::string statusOnly(const std::string& name, std::string_view status) {
    const PathParts parts = splitPath(name);
    return !name.empty() && upper(parts.name + parts.ext) == upper(status) ? name : std::string();
}

void decodeValues(ConversionState& c, const std::uint8_t* raw, double* values, std::size_t& n) {
    const SampleForm form = c.inputSamples.value_or(SampleForm{});
    const std::size_t s = step(c);
    const bool big = form.order == ByteOrder::Big;
    if (form.type == SampleType::Float64) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* p = raw + kFloat64ValueBytes * i;
            values[i * s] = valueOf(big ? loadBeF64(p) : loadLeF64(p));
        }
    } else if (big) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto v = static_cast<std::int32_t>(loadBe32(raw + kDataValueBytes * i));
            values[i * s] = v;
        }
    } else {
        int32ToDouble(raw, values, n, s);
    }
}

void encodeValues(ConversionState& c, const double* values, std::uint8_t* raw, std::size_t& n) {
    // A value beyond twice the scale reference saturates instead of wrapping.
    singleToInt32(values, step(c), raw, n, int32OutputFactor(c.maximumAmplitude));
}

std::size_t inputValueBytes(const ConversionState& c) {
    return uxnmrValueBytes(c.inputSamples.value_or(SampleForm{}).type);
}

// Data files of 32-bit integers.
bool storesIntegers(const ConversionState& c) {
    return c.inputSamples && c.inputSamples->type == SampleType::Int32;
}

}  // namespace

UxnmrOperations::UxnmrOperations(FileFormat format) : UxnmrOperations(format, 0.0) {}

UxnmrOperations::UxnmrOperations(FileFormat format, double outputAcquisitionMode)
    : UxnmrFamilyOperations(
          {.format = format,
           .encoding = format == FileFormat::UxnmrAscii ? Encoding::Text : Encoding::Records,
           .decodeValues = decodeValues,
           .encodeValues = encodeValues,
           .inputValueBytes = inputValueBytes,
           .storesIntegers = storesIntegers,
           .outputAcquisitionMode = outputAcquisitionMode}) {}

UxnmrFamilyOperations::FileNames UxnmrOperations::Names(std::string_view name) const {
    const std::string d = splitPath(name).dir;
    const auto in = [&](std::string_view file) { return d + std::string(file); };
    return FileNames{in(kWrittenAcquisitionFile), in(kWrittenProcessingFile), in(kFidFile),
                     in(kRealFile), in(kImaginaryFile)};
}

UxnmrFamilyOperations::ParamFiles UxnmrOperations::InputParamFiles(std::string_view name,
                                                                   bool processed) const {
    const FileNames names = Names(name);
    const UxnmrParamFiles found = uxnmrParamFiles(processed ? names.real : names.fid);
    return ParamFiles{
        found.acquisition.path.empty() ? names.writtenAcquisition : found.acquisition.path,
        found.processing.empty() ? names.writtenProcessing : found.processing};
}

UxnmrFamilyOperations::ParamFiles UxnmrOperations::ParamFileCopies(std::string_view name) const {
    // What the readers take from the directory is the status file when it exists; the files
    // written beside data of their own make an experiment's files two levels up irrelevant.
    const std::string dir = splitPath(name).dir;
    return ParamFiles{statusOnly(acquisitionFile(dir), kAcquisitionFiles[0]),
                      statusOnly(processingFile(dir), kProcessingFiles[0])};
}

UxnmrFamilyOperations::ReaderRoles UxnmrOperations::InputRoles(bool processed) const {
    return {processed ? ParamRole::UxnmrSpectrumAcquisition : ParamRole::UxnmrFidAcquisition,
            ParamRole::UxnmrProcessing};
}

void UxnmrOperations::TakeSampleForm(ConversionState& c, const ParamFindings& found) const {
    c.inputSamples = sampleFormOf(found);
}

}  // namespace qolmar
