// The DISNMR format operations: one file of the fixed 768-byte header of
// formats/disnmr/DisnmrLayout.h followed by the values as 24-bit big-endian integers. Each field
// is read and written where it stands in its stored form; a field without an entry stays zero
// when written, and a missing or short header reads as zeros (the defaults are not used). The
// values are scaled so that the largest amplitude becomes +-4194301 and saturate at the 24-bit
// range.
#pragma once

#include "convert/HeaderFileOperations.h"

namespace qolmar {

class DisnmrOperations final : public HeaderFileOperations {
  public:
    DisnmrOperations();

    // A reader takes the offset from the transmitter offset and the spectrum reference (O1 - SR
    // - width / 2), not from the "offset Hz" field: when the run has no spectrum reference (an
    // input without a transmitter offset, such as CALM), it is derived with O1 taken as the 0
    // the file will hold, so that the file keeps its offset.
    void AdjustForOutput(ConversionState& c) const override;
};

}  // namespace qolmar
