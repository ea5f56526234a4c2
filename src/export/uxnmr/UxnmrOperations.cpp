#include "export/uxnmr/UxnmrOperations.h"

#include <cstdint>

#include "export/Converter.h"
#include "import/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {

// Twice the maximum amplitude maps onto the largest 32-bit integer.
constexpr double kFullScale = 2147483647.0;

std::size_t step(const Converter& c) {
    return c.processed + 1u;
}

}  // namespace

UxnmrOperations::UxnmrOperations(FileFormat format)
    : UxnmrFamilyOperations(
          format, format == FileFormat::UxnmrAscii ? Encoding::Text : Encoding::Records) {}

UxnmrFamilyOperations::FileNames UxnmrOperations::Names(std::string_view name) const {
    const std::string d = splitPath(name).dir;
    const auto in = [&](std::string_view file) { return d + std::string(file); };
    return FileNames{{in(kAcquisitionFiles[0]), in(kAcquisitionFiles[1])},
                     {in(kProcessingFiles[0]), in(kProcessingFiles[1])},
                     in(kWrittenAcquisitionFile),
                     in(kWrittenProcessingFile),
                     in(kFidFile),
                     in(kRealFile),
                     in(kImaginaryFile)};
}

void UxnmrOperations::DecodeValues(Converter& c, const std::uint8_t* raw, float* values,
                                   std::size_t& n) const {
    int32ToFloat(raw, values, n, step(c));
}

void UxnmrOperations::EncodeValues(Converter& c, const float* values, std::uint8_t* raw,
                                   std::size_t& n) const {
    // All-zero data (maximum amplitude 0) are written as they are. A value beyond twice the
    // scale reference saturates instead of wrapping.
    const double m = c.maximumAmplitude;
    const double factor = m != 0.0 ? kFullScale / (2.0 * m) : 1.0;
    floatToInt32(values, step(c), raw, n, factor);
}

}  // namespace qolmar
