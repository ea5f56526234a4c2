// The PCNMR format operations: one file of the keyword header of formats/pcnmr/PcnmrLayout.h
// followed by the values. The header is written record by record in the dictionary's order,
// each block of records closed by "ENDK" and the next begun at the next 512 bytes; it is read
// by searching each record's keyword wherever it stands, a record not found giving its default.
// "OFFR" lies three point spacings below "offset Hz". The values are scaled so that the largest
// amplitude becomes +-4194301 and saturate at the 32-bit range.
#pragma once

#include "convert/HeaderFileOperations.h"

namespace qolmar {

class PcnmrOperations final : public HeaderFileOperations {
  public:
    PcnmrOperations();
    void DecodeParam(ConversionState& c, ByteView header, std::size_t row) const override;
    void EncodeParam(ConversionState& c, std::size_t row) const override;
    std::size_t RecordSize() const override;
    // The values start where the file's "DATK" says, as the reader takes them (2560 in the
    // files this program writes; a file without a usable "DATK" is taken as written so).
    ExportStatus SeekData(ConversionState& c) const override;
    // The records are searched only up to where the header's "DATK" ends it, so the values of
    // a shorter header are never taken for records.
    void SetHeaderBytes(ConversionState& c, std::size_t n) const override;
};

}  // namespace qolmar
