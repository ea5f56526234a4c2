// Formats 6 "UXNMR BINARY" and 7 "UXNMR ASCII": a directory holding "acqu" (or "acqus") and,
// for a processed spectrum, "proc" (or "procs"), as binary records (6) or JCAMP-DX text (7),
// with "fid" or the "1r"/"1i" pair. The name a run gives is the directory, ending in the
// separator.
//
// Input is read as the UXNMR reader reads it: the parameter files it takes
// (import/UxnmrFiles.h), the data values in the byte order and type their codes name
// (import/uxnmr/UxnmrLayout.h; 64-bit floats to the nearest single, saturating, non-finite
// values as 0; another code refuses the run), and the processed spectrum's axis frequency and
// width by the reader's key table (SF and SW_p of the processing file before SFO1 and SW_h).
//
// Output is signed 32-bit little-endian integers, scaled so that the maximum amplitude becomes
// about 2^30 (half the range, leaving room for values above the scale reference) and saturated
// at the 32-bit range. The parameter files carry no byte order or type keys, which the readers
// then take as little-endian 32-bit integers.
#pragma once

#include "export/uxnmr/UxnmrFamily.h"

namespace qolmar {

class UxnmrOperations : public UxnmrFamilyOperations {
  public:
    // format is FileFormat::UxnmrBinary or FileFormat::UxnmrAscii.
    explicit UxnmrOperations(FileFormat format);

    // Data files of 32-bit integers.
    bool StoresIntegers(const Converter& c) const override;
    void DecodeValues(Converter& c, const std::uint8_t* raw, double* values,
                      std::size_t& n) const override;
    void EncodeValues(Converter& c, const double* values, std::uint8_t* raw,
                      std::size_t& n) const override;

  protected:
    FileNames Names(std::string_view name) const override;
    ParamFiles InputParamFiles(std::string_view name, bool processed) const override;
    ParamFiles ParamFileCopies(std::string_view name) const override;
    std::size_t InputValueBytes(const Converter& c) const override;
    ReaderRoles InputRoles(bool processed) const override;
    void TakeSampleForm(Converter& c, const ParamFindings& found) const override;
    bool ReadsProcessingOfDecay() const override { return false; }
    bool WritesProcessingTextOfDecay() const override { return false; }
    double OutputAcquisitionMode() const override { return 0.0; }
};

}  // namespace qolmar
