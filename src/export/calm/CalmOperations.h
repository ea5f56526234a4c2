// The CALM format operations: one file of a 512-byte header and 16-bit little-endian data
// values. The header's first 38 bytes are the in-memory SpectrumHeader (its layout and the
// dictionary are in spectrum/SpectrumHeader.h and spectrum/ParamDef.h); the rest is zero.
//
//   offset  bytes       content
//        0  38          the parameter block: FT done, data type, size, spectrometer freq,
//                       width Hz, offset Hz, Hz per point
//       38  474         zero bytes
//      512  2 x size    data values, signed 16-bit integers
//
// These operations read a CALM file as a conversion's input and lay the in-memory header over
// the input's parameters; the driver never writes CALM (the CALM writer does), so EncodeParam
// and EncodeValues only complete the set. Every stored value becomes a pair (value, 0).
#pragma once

#include "export/FormatOperations.h"

namespace qolmar {

class CalmOperations final : public FormatOperations {
  public:
    static constexpr std::size_t kHeaderBytes = 512;

    FileFormat Format() const override { return FileFormat::Calm; }
    void DecodeValues(Converter& c, const std::uint8_t* raw, float* values,
                      std::size_t& n) const override;
    void EncodeValues(Converter& c, const float* values, std::uint8_t* raw,
                      std::size_t& n) const override;
    std::size_t PointSize() const override { return 2; }
    std::size_t HeaderSize() const override { return kHeaderBytes; }
    void DecodeParam(Converter& c, ByteView header, std::size_t row) const override;
    void EncodeParam(Converter& c, std::size_t row) const override;
    std::span<const ParamDef> SelectDictionary() const override;
    std::size_t BlockPoints(const Converter& c) const override;
    ExportStatus SeekData(Converter& c) const override;

    bool WritesOutput() const override { return false; }
    bool SizeCountsPairs(const Converter& c) const override;
    // The file holds real values only.
    bool HasImaginaryPart(const Converter&) const override { return false; }
};

}  // namespace qolmar
