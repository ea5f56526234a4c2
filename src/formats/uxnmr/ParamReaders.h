// The two parameter-file readers shared by the UXNMR and WIN-NMR families. Both fill a header
// under construction from one parameter file, looking up the same keys in the same order:
//
//   records  text      target
//   SW_h     $SW_h     widthHz (float64)
//   TD       $TD       acquiredPoints of the spectrum (int32); then size := acquiredPoints
//   SI       $SI       size (int32)
//   SF       $SFO1     specFreq (float64)
//   OFFSET   $OFFSET   ppm of word 0 (float32)
//
// A missing key leaves its target unchanged. Then hzPerPoint := widthHz / (size - 1) unless
// size is 1, and offsetHz := OFFSET x specFreq - widthHz (the frequency of the last word).
//
// The parameter files of a UXNMR set carry more, which the UXNMR reader takes by the role of
// the file:
//
//   role                          records   text       target
//   acquisition file of a fid     BYTORDA   $BYTORDA   byte order of the fid (int32)
//                                 DTYPA     $DTYPA     sample type of the fid (int32)
//   processing file               SW_p      $SW_p      widthHz, before SW_h: the processed width
//                                 SF        $SF        specFreq, before $SFO1: the axis frequency
//                                 BYTORDP   $BYTORDP   byte order of the 1r / 1i (int32)
//                                 DTYPP     $DTYPP     sample type of the 1r / 1i (int32)
//
// Binary files are sequences of 28-byte records, text files JCAMP-DX labelled records; both
// layouts are in formats/uxnmr/UxnmrLayout.h.
#pragma once

#include <string_view>

#include <cstdint>
#include <optional>
#include <string>

#include "common/ByteOrder.h"
#include "load/LoadFrame.h"
#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"
#include "spectrum/SpectrumHeader.h"

namespace qolmar {

// Which keys a parameter file is read with.
enum class ParamRole : std::uint8_t {
    WinnmrFile,                // a WIN-NMR .aqs or .fqs: the keys of the first table
    UxnmrFidAcquisition,       // the acquisition file of a fid: also the fid's byte order and type
    UxnmrSpectrumAcquisition,  // the acquisition file of a processed spectrum
    UxnmrProcessing,           // a processing file: also the keys of the processed data
};

// The key and file a value came from; empty when no file gave one.
struct ParamSource {
    std::string key;
    std::string file;
    explicit operator bool() const { return !key.empty(); }
};

// What the parameter files of one data file gave, gathered over the files read for it, for the
// checks that follow.
// A parameter value that is there but cannot be taken, and why.
struct MalformedValue {
    std::string text;
    std::string reason;
};

struct ParamFindings {
    ParamSource width, size, freq, offset;
    // The first size (TD, SI) that a file holds but that is no 32-bit whole number.
    ParamSource malformed;
    MalformedValue malformedValue;
    ParamSource byteOrderSource, sampleTypeSource;
    std::int32_t byteOrder = 0;
    std::int32_t sampleType = 0;
    // What a check names when no file gave the width or the size.
    ParamSource widthLookedFor, sizeLookedFor;
};

// Reads one parameter file, JCAMP-DX text or binary records, with the keys of role. dataTag
// names the data file's kind (".FID", ".1R"); only its first 4 characters count, and ".FID" in
// any letter case makes the header a FID (ftDone 0).
ReadStatus readParamFile(Spectrum& spectrum, std::string_view paramPath, bool text, ParamRole role,
                         std::string_view dataTag, SpectrumHeader& header, ParamFindings& found);

// readParamFile for the bytes of a parameter file already in memory, which file names in the
// findings; TD goes to acquiredPoints (the spectrum's, in readParamFile).
void readParamBytes(ByteView bytes, std::string_view file, bool text, ParamRole role,
                    std::string_view dataTag, std::int32_t& acquiredPoints, SpectrumHeader& header,
                    ParamFindings& found);

// How the data file stores its values by the byte order and sample type found (absent keys give
// the first code of each, formats/uxnmr/UxnmrLayout.h); nothing when either is no code.
std::optional<SampleForm> sampleFormOf(const ParamFindings& found);

// A WIN-NMR parameter file as binary records or as text.
ReadStatus readParamRecords(Spectrum& spectrum, std::string_view paramPath,
                            std::string_view dataTag, SpectrumHeader& header);
ReadStatus readParamText(Spectrum& spectrum, std::string_view paramPath, std::string_view dataTag,
                         SpectrumHeader& header);

// The header check of a header built from parameter files: Success, or status 3 with the
// parameter at fault noted in the load, missing (no file gave the width, or the size) or invalid.
ReadStatus checkParamHeader(LoadFrame& load, const SpectrumHeader& header,
                            const ParamFindings& found);

}  // namespace qolmar
