// The DISNMR format operations: one file of the fixed 768-byte header of
// import/disnmr/DisnmrLayout.h followed by the values as 24-bit big-endian integers. Each field
// is read and written where it stands in its stored form; a field without an entry stays zero
// when written, and a missing or short header reads as zeros (the defaults are not used). The
// values are scaled so that the largest amplitude becomes +-4194301 and saturate at the 24-bit
// range.
#pragma once

#include "export/FormatOperations.h"

namespace qolmar {

class DisnmrOperations final : public FormatOperations {
  public:
    FileFormat Format() const override { return FileFormat::Disnmr; }
    // Its values are 24-bit integers.
    bool StoresIntegers(const Converter&) const override { return true; }
    void DecodeValues(Converter& c, const std::uint8_t* raw, double* values,
                      std::size_t& n) const override;
    void EncodeValues(Converter& c, const double* values, std::uint8_t* raw,
                      std::size_t& n) const override;
    std::size_t PointSize() const override;
    std::size_t HeaderSize() const override;
    void DecodeParam(Converter& c, ByteView header, std::size_t row) const override;
    void EncodeParam(Converter& c, std::size_t row) const override;
    std::span<const ParamDef> SelectDictionary() const override;
    ExportStatus SeekData(Converter& c) const override;

    // A reader takes the offset from the transmitter offset and the spectrum reference (O1 - SR
    // - width / 2), not from the "offset Hz" field: when the run has no spectrum reference (an
    // input without a transmitter offset, such as CALM), it is derived with O1 taken as the 0
    // the file will hold, so that the file keeps its offset.
    void AdjustForOutput(Converter& c) const override;
};

}  // namespace qolmar
