// The JCAMP-DX format for the converter. As an input, the file is decoded whole when its
// parameters are read (formats/jcamp/JcampFile.h): its values pass at the precision of the
// transfer, its axis and frequency become the parameters, and so does every "##$" parameter
// whose value is a number or a text ("<zg30>", "no"), under its own name, the texts
// first (convert/ParamList.h: OwnParameters); an array's values are not kept. As an output, a
// JCAMP-DX 5.01 NMR SPECTRUM file of the real part of a processed spectrum, or NTUPLES of a real
// and an imaginary page (below). One file of labelled records, lines ending in LF:
//
//   label                  value
//   ##TITLE=               the input's name (control characters as blanks)
//   ##JCAMP-DX=            5.01
//   ##DATA TYPE=           NMR SPECTRUM
//   ##.OBSERVE FREQUENCY=  "spectrometer freq", MHz
//   ##.OBSERVE NUCLEUS=    "^" and the nucleus ("^1H"); 1H where nothing names one
//   ##XUNITS=              HZ
//   ##YUNITS=              ARBITRARY UNITS
//   ##FIRSTX=              Hz of the first point: "offset Hz" + "width Hz"
//   ##LASTX=               Hz of the last point: "offset Hz"
//   ##XFACTOR=             1
//   ##YFACTOR=             the value of one integer step
//   ##NPOINTS=             the points written, count / 2
//   ##$...                 every "##$" record of the input's parameter files (a spectrometer's
//                          acqus, then procs), the texts of the list they lack (a JCAMP-DX
//                          input's, "##$PULPROG= <zg30>"), and "##$NC_proc" where none is
//   ##FIRSTY=              the first Y times YFACTOR
//   ##XYDATA=(X++(Y..Y))   the Y values as integers, DIFDUP-compressed
//   ##END=
//
// An input of 32-bit integers is written as it is (YFACTOR 1) with its NC_proc; other values are
// scaled so that the maximum amplitude becomes 2^30, so Y x YFACTOR gives them back within one
// YFACTOR (saturated at the 32-bit range), and NC_proc is 0. Each
// data line, at most 80 characters, starts with the abscissa of its first point (Hz, 6 decimals)
// and that point's Y in SQZ form, follows with the differences to the previous Y in DIF form
// (repeated ones shortened by DUP counts) and ends with its last Y in SQZ form again, so that no
// line needs the Y check of the next one and a line can end wherever a block of the transfer ends.
//
// The labels up to NPOINTS are the header; FIRSTY and XYDATA are written with the first block,
// when the first value is known, and END after the last, so the spectrum is never held whole.
//
// A decay, and a processed spectrum whose imaginary part the run asks for, are written as the
// spectrometers export them: DATA CLASS NTUPLES, NTUPLES "NMR FID" (or "NMR SPECTRUM") with
// VAR_NAME TIME (FREQUENCY), FID/REAL, FID/IMAG, PAGE NUMBER; VAR_DIM, UNITS (SECONDS or HZ),
// FIRST, LAST and FACTOR (of a decay the dwell time 1 / width, the abscissa of its lines being
// the point index; YFACTOR for both pages), then "##PAGE= N=1" with a (X++(R..R)) table and
// "##PAGE= N=2" with a (X++(I..I)) table, and "##END NTUPLES=". The second page follows the
// whole first, so its integers are held until the last block.
#pragma once

#include "convert/FormatOperations.h"

namespace qolmar {

class JcampOperations final : public FormatOperations {
  public:
    FileFormat Format() const override { return FileFormat::Jcamp; }
    ExportStatus ReadHeader(ConversionState& c) const override;
    ExportStatus ReadBlock(ConversionState& c) const override;
    bool SizeCountsPairs(const ConversionState& c) const override;
    bool HasImaginaryPart(const ConversionState& c) const override;
    // Whether every value the file holds is an integer of the 32-bit range.
    bool StoresIntegers(const ConversionState& c) const override;
    ExportStatus WriteBlock(ConversionState& c) const override;
    ExportStatus WriteHeader(ConversionState& c) const override;
    // Text: there is no stored value of a fixed size.
    std::size_t PointSize() const override { return 0; }
    std::size_t HeaderSize() const override;
    // The one row writes every header label.
    void EncodeParam(ConversionState& c, std::size_t row) const override;
    std::span<const ParamDef> SelectDictionary() const override;
};

}  // namespace qolmar
