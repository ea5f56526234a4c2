// The experiment folder of today's spectrometer software, an export target without a family
// code (export/ExportTarget.h). The readers take it back through the experiment layout
// (import/UxnmrFiles.h) as UXNMR ASCII:
//
//   file, in the folder the run names   content
//   acqus, and acqu as its copy         acquisition parameters, JCAMP-DX text, LF line ends
//   fid                                 a free induction decay
//   pdata/1/procs, and proc as its copy processing parameters of a processed spectrum
//   pdata/1/1r                          its real part
//   pdata/1/1i                          its imaginary part, where the input has one
//
// The data files are signed 32-bit little-endian integers, which the parameters state
// ($BYTORDA, $BYTORDP 0; $DTYPA, $DTYPP 0): an input of integers as they are, with its scaling
// exponent $NC_proc (raw x 2^NC_proc is the absolute intensity), so a spectrometer's 1r, 1i and
// fid come out byte for byte; other values scaled by the power of two that brings the maximum
// amplitude between 2^29 and 2^30, which $NC_proc (of a decay $NC) states. The parameter text
// is the UXNMR family's (formats/uxnmr/UxnmrParamFiles.cpp) with the rows of
// TopspinOperations.cpp, today's title lines and LF line ends; where the input's parameter files
// are JCAMP-DX text (a spectrometer's acqus and procs) every record of them is kept in its
// order, replaced by the row's line only where the run changed the value (the sizes and axis of
// a window, the data form), and the rows they lack follow. The texts of the list that neither
// the input's files nor the rows hold (those of a JCAMP-DX input: "##$PROBHD= <...>") follow in
// acqus. The nucleus is never "off": where nothing names one it is 1H, and the run says so.
//
// Frequencies: the ParamList's "spectrometer freq" is the frequency of the axis: $SF of a
// processed spectrum, $SFO1 of a decay. $BF1 and $SFO1 are the input's where it states them;
// else the transmitter $SFO1 is $BF1 + $O1 (O1 in Hz), and the basic frequency $BF1 is taken as
// the axis frequency of a processed spectrum (no reference shift is known). $SW is the width
// in PPM of the transmitter frequency. $AQ_mod keeps an input's mode of today's codes (0 to 3) and
// is else 3, the digital quadrature detection whose complex pairs the values are.
//
// A folder that holds data the new set would not replace (a fid beside a processed spectrum
// being written, a processed spectrum beside a decay, a 1i beside a spectrum without an
// imaginary part) is refused: the new parameters would describe them wrongly.
#pragma once

#include "formats/uxnmr/UxnmrOperations.h"

namespace qolmar {

class TopspinOperations final : public UxnmrOperations {
  public:
    TopspinOperations();

    ExportStatus OpenOutputData(ConversionState& c, std::string_view name) const override;
    ExportStatus WriteHeader(ConversionState& c) const override;
    std::span<const ParamDef> SelectDictionary() const override;
    void AdjustForOutput(ConversionState& c) const override;
    // 32-bit integers as they are; other values scaled by the power of two "$NC_proc" (or "$NC"
    // of a decay) states.
    void EncodeValues(ConversionState& c, const double* values, std::uint8_t* raw,
                      std::size_t& n) const override;

  protected:
    FileNames Names(std::string_view name) const override;
    ParamFiles ParamFileCopies(std::string_view name) const override;
    TextForm Text() const override;
    // Every parameter of an input's text files, those the run changed replaced; the
    // acquisition file also takes the texts of the list that neither the input's files nor the
    // rows hold (those of a JCAMP-DX input).
    std::string KeptText(const ConversionState& c, std::string_view written, std::string_view input,
                         bool acquisition) const override;
};

}  // namespace qolmar
