// The CALM format operations, on the file of formats/calm/CalmLayout.h: a 512-byte header whose
// first 38 bytes are the in-memory SpectrumHeader (its dictionary is kHeaderDictionary,
// spectrum/ParamDef.h), then 16-bit values.
//
// These operations read a CALM file as a conversion's input and lay the in-memory header over
// the input's parameters; the driver never writes CALM (the CALM writer, calm/CalmWriter.h,
// does), so EncodeParam and EncodeValues only complete the set. A processed spectrum's stored
// values are its real parts: each becomes a pair (value, 0), and its size counts those pairs. A
// decay's words are its values as acquired and pass one to one.
#pragma once

#include "convert/HeaderFileOperations.h"

namespace qolmar {

class CalmOperations final : public HeaderFileOperations {
  public:
    CalmOperations();
    std::size_t BlockPoints(const ConversionState& c) const override;
    ExportStatus SeekData(ConversionState& c) const override;

    bool WritesOutput() const override { return false; }
    bool SizeCountsPairs(const ConversionState& c) const override;
    // The file holds real values only.
    bool HasImaginaryPart(const ConversionState&) const override { return false; }
};

}  // namespace qolmar
