/*
 * Supplies the parts in which the WIN-NMR formats differ from the family base class: the two
 * sample converters, the width of an input value, the option values and the file names. The
 * constructor hands the converters over as function pointers, and the base class gets the names
 * through the overrides. The converters share one layout rule, the stride from step.
 */
#include "formats/uxnmr/WinnmrOperations.h"

#include "common/ByteOrder.h"
#include "convert/ConversionState.h"
#include "formats/uxnmr/UxnmrLayout.h"

namespace qolmar {

namespace {

// The acquisition mode a WIN-NMR output stores.
constexpr double kWinnmrAcquisitionMode = 194.0;

// The stride is 1 when processed is 0 and 2 when it is 1, so sample 3 of a processed spectrum sits
// at values[6] and the odd slots are left untouched.
std::size_t step(const ConversionState& c) {
    return c.processed + 1u;
}

void decodeValues(ConversionState& c, const std::uint8_t* raw, double* values, std::size_t& n) {
    const std::size_t s = step(c);
    for (std::size_t i = 0; i < n; ++i)
        values[i * s] = loadLeF32(raw + 4 * i);
}

// Must use the same stride as decodeValues. Narrowing to float rounds what 32 bits cannot hold
// exactly.
void encodeValues(ConversionState& c, const double* values, std::uint8_t* raw, std::size_t& n) {
    const std::size_t s = step(c);
    for (std::size_t i = 0; i < n; ++i)
        storeLeF32(raw + 4 * i, static_cast<float>(values[i * s]));
}

std::size_t inputValueBytes(const ConversionState&) {
    return kDataValueBytes;
}

}  // namespace

WinnmrOperations::WinnmrOperations(FileFormat format)
    : UxnmrFamilyOperations(
          {.format = format,
           .encoding = format == FileFormat::WinnmrAscii ? Encoding::Text : Encoding::Records,
           .decodeValues = decodeValues,
           .encodeValues = encodeValues,
           .inputValueBytes = inputValueBytes,
           .readsProcessingOfDecay = true,
           .writesProcessingTextOfDecay = true,
           .outputAcquisitionMode = kWinnmrAcquisitionMode}) {}

UxnmrFamilyOperations::FileNames WinnmrOperations::Names(std::string_view name) const {
    // The name is already the base: a second dot in it belongs to the name.
    const std::string base(name);
    const auto with = [&](std::string_view ext) { return base + std::string(ext); };
    return FileNames{with(kAcquisitionExtension), with(kProcessingExtension), with(kFidExtension),
                     with(kRealExtension), with(kImaginaryExtension)};
}

// The processed flag is ignored: a decay gets the same pair of names as a spectrum.
UxnmrFamilyOperations::ParamFiles WinnmrOperations::InputParamFiles(std::string_view name,
                                                                    bool) const {
    const FileNames names = Names(name);
    return ParamFiles{names.writtenAcquisition, names.writtenProcessing};
}

}  // namespace qolmar
