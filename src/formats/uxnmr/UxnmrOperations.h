// Formats 6 "UXNMR BINARY" and 7 "UXNMR ASCII": a directory holding "acqu" (or "acqus") and,
// for a processed spectrum, "proc" (or "procs"), as binary records (6) or JCAMP-DX text (7),
// with "fid" or the "1r"/"1i" pair. The name a run gives is the directory, ending in the
// separator.
//
// Input is read as the UXNMR reader reads it: the parameter files it takes
// (formats/uxnmr/UxnmrFiles.h), the data values in the byte order and type their codes name
// (formats/uxnmr/UxnmrLayout.h; 64-bit floats to the nearest single, saturating, non-finite
// values as 0; another code refuses the run), and the processed spectrum's axis frequency and
// width by the reader's key table (SF and SW_p of the processing file before SFO1 and SW_h).
//
// Output is signed 32-bit little-endian integers, scaled so that the maximum amplitude becomes
// about 2^30 (half the range, leaving room for values above the scale reference) and saturated
// at the 32-bit range. The parameter files carry no byte order or type keys, which the readers
// then take as little-endian 32-bit integers.
#pragma once

#include "formats/uxnmr/UxnmrFamily.h"

namespace qolmar {

class UxnmrOperations : public UxnmrFamilyOperations {
  public:
    // format is FileFormat::UxnmrBinary or FileFormat::UxnmrAscii.
    explicit UxnmrOperations(FileFormat format);

  protected:
    // A target that writes this family's files under other names stores outputAcquisitionMode.
    UxnmrOperations(FileFormat format, double outputAcquisitionMode);
    FileNames Names(std::string_view name) const override;
    ParamFiles InputParamFiles(std::string_view name, bool processed) const override;
    ParamFiles ParamFileCopies(std::string_view name) const override;
    ReaderRoles InputRoles(bool processed) const override;
    void TakeSampleForm(ConversionState& c, const ParamFindings& found) const override;
};

}  // namespace qolmar
