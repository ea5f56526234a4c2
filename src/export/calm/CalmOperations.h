// The CALM format operations, on the file of import/calm/CalmLayout.h: a 512-byte header whose
// first 38 bytes are the in-memory SpectrumHeader (its dictionary is kHeaderDictionary,
// spectrum/ParamDef.h), then 16-bit values.
//
// These operations read a CALM file as a conversion's input and lay the in-memory header over
// the input's parameters; the driver never writes CALM (the CALM writer, calm/CalmWriter.h,
// does), so EncodeParam and EncodeValues only complete the set. A processed spectrum's stored
// values are its real parts: each becomes a pair (value, 0), and its size counts those pairs. A
// decay's words are its values as acquired and pass one to one.
#pragma once

#include "export/FormatOperations.h"

namespace qolmar {

class CalmOperations final : public FormatOperations {
  public:
    FileFormat Format() const override { return FileFormat::Calm; }
    // Its values are 16-bit integers.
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
    std::size_t BlockPoints(const Converter& c) const override;
    ExportStatus SeekData(Converter& c) const override;

    bool WritesOutput() const override { return false; }
    bool SizeCountsPairs(const Converter& c) const override;
    // The file holds real values only.
    bool HasImaginaryPart(const Converter&) const override { return false; }
};

}  // namespace qolmar
