// Formats 6 "UXNMR BINARY" and 7 "UXNMR ASCII": a directory holding "acqu" (or "acqus") and,
// for a processed spectrum, "proc" (or "procs"), as binary records (6) or JCAMP-DX text (7),
// with "fid" or the "1r"/"1i" pair of signed 32-bit integers. The name a run gives is the
// directory, ending in the separator. The integers are scaled so that the maximum amplitude
// becomes about 2^30 (half the range, leaving room for values above the scale reference) and
// saturate at the 32-bit range.
#pragma once

#include "export/uxnmr/UxnmrFamily.h"

namespace qolmar {

class UxnmrOperations final : public UxnmrFamilyOperations {
  public:
    // format is FileFormat::UxnmrBinary or FileFormat::UxnmrAscii.
    explicit UxnmrOperations(FileFormat format);

    void DecodeValues(Converter& c, const std::uint8_t* raw, float* values,
                      std::size_t& n) const override;
    void EncodeValues(Converter& c, const float* values, std::uint8_t* raw,
                      std::size_t& n) const override;

  protected:
    FileNames Names(std::string_view name) const override;
    bool ReadsProcessingOfDecay() const override { return false; }
    bool WritesProcessingTextOfDecay() const override { return false; }
    double OutputAcquisitionMode() const override { return 0.0; }
};

}  // namespace qolmar
