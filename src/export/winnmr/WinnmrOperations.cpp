/*
 * Moves WIN-NMR data between 32-bit little-endian floats in the file and the converter's array,
 * and forms the set's file names by adding extensions to a base. The values are not scaled in
 * either direction, so the maximum amplitude plays no part. Decoding and encoding use the same
 * stride through the array, and the two must stay matched.
 */
#include "export/winnmr/WinnmrOperations.h"

#include "common/ByteOrder.h"
#include "export/Converter.h"
#include "import/uxnmr/UxnmrLayout.h"

namespace qolmar {

namespace {

// The distance between two values of one data file in the array: 1 for a decay, 2 for a processed
// spectrum, whose real and imaginary values alternate.
std::size_t step(const Converter& c) {
    return c.processed + 1u;
}

}  // namespace

WinnmrOperations::WinnmrOperations(FileFormat format)
    : UxnmrFamilyOperations(
          format, format == FileFormat::WinnmrAscii ? Encoding::Text : Encoding::Records) {}

UxnmrFamilyOperations::FileNames WinnmrOperations::Names(std::string_view name) const {
    // The name is already the base: a second dot in it belongs to the name.
    const std::string base(name);
    const auto with = [&](std::string_view ext) { return base + std::string(ext); };
    return FileNames{with(kAcquisitionExtension), with(kProcessingExtension), with(kFidExtension),
                     with(kRealExtension), with(kImaginaryExtension)};
}

UxnmrFamilyOperations::ParamFiles WinnmrOperations::InputParamFiles(std::string_view name,
                                                                    bool) const {
    const FileNames names = Names(name);
    return ParamFiles{names.writtenAcquisition, names.writtenProcessing};
}

UxnmrFamilyOperations::ParamFiles WinnmrOperations::ParamFileCopies(std::string_view) const {
    return {};
}

// DecodeValues advances 4 bytes per value, so this size has to agree with it.
std::size_t WinnmrOperations::InputValueBytes(const Converter&) const {
    return kDataValueBytes;
}

// n stays the count of stored values. With a stride of 2, three values go to slots 0, 2 and 4, and
// the slots between are left untouched.
void WinnmrOperations::DecodeValues(Converter& c, const std::uint8_t* raw, double* values,
                                    std::size_t& n) const {
    const std::size_t s = step(c);
    for (std::size_t i = 0; i < n; ++i)
        values[i * s] = loadLeF32(raw + 4 * i);
}

void WinnmrOperations::EncodeValues(Converter& c, const double* values, std::uint8_t* raw,
                                    std::size_t& n) const {
    const std::size_t s = step(c);
    for (std::size_t i = 0; i < n; ++i)
        storeLeF32(raw + 4 * i, static_cast<float>(values[i * s]));
}

}  // namespace qolmar
