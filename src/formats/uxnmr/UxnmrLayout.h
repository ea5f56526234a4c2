// The file layouts of the UXNMR family, shared by its readers (ParamReaders, UxnmrReader,
// WinnmrReader) and its writers (UxnmrFamily and the twins' operations, the TopSpin target).
// WIN-NMR uses the same parameter files and differs only in names and in the form of the data
// values.
//
// File names. UXNMR keeps a set in one directory, WIN-NMR beside a base path:
//
//   file                     UXNMR (dir +)        WIN-NMR (base +)   content
//   acquisition parameters   "acqus", "acqu"      ".aqs"             records or text
//   processing parameters    "procs", "proc"      ".fqs"             records or text
//   free induction decay     "fid"                ".fid"             all values in file order
//   real part, processed     "1r"                 ".1r"              one value per point
//   imaginary part           "1i"                 ".1i"              one value per point
//
// Of two parameter names the first, the status file (the parameters the data were acquired and
// processed with), is read when it exists, the second (the parameters being edited for the next
// run) only when it is alone (formats/uxnmr/UxnmrFiles.h); the program's own export writes the
// second. Data files have no header, no padding and no trailer. WIN-NMR values are 4-byte IEEE
// single floats, little-endian. UXNMR values are signed 32-bit integers or 8-byte IEEE double
// floats, either byte order, as the parameters of the data file's kind say (a fid the acquisition
// file's, 1r / 1i the processing file's; an absent key means the first code of each):
//
//   records / text               code  meaning
//   BYTORDA, BYTORDP / $BYTORD.  0     little-endian
//                                1     big-endian
//   DTYPA, DTYPP / $DTYP.        0     signed 32-bit integers
//                                2     64-bit floats
//
// The program's own export writes little-endian 32-bit integers and no code keys.
//
// Binary parameter record, 28 bytes, little-endian, records one after another without gaps:
//
//   offset  width  content
//        0      8  keyword, padded with zero bytes
//        8      1  value width in bytes: 4 (32-bit integer or float) or 8 (64-bit float)
//        9      3  zero
//       12      1  2 for the acquisition records and the first processing record, else 4
//       13      1  zero
//       14      1  kind of the record (1, 3 or 4)
//       15      5  zero
//       20      8  the value, followed by zero bytes up to 8
//
// Text parameter file: JCAMP-DX labelled records, one a line, each line ending in CR LF:
// "##" label "= " value. A value is read as the run of at most kJcampNumberChars characters
// out of "-.0123456789Ee" that follows the label after any blanks and "=" characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ByteOrder.h"
#include "common/TextCase.h"
#include "load/LoadReport.h"

namespace qolmar {

// In reading order: the status file first.
inline constexpr std::array<std::string_view, 2> kAcquisitionFiles = {"acqus", "acqu"};
inline constexpr std::array<std::string_view, 2> kProcessingFiles = {"procs", "proc"};
// The names the program's own export writes.
inline constexpr std::string_view kWrittenAcquisitionFile = kAcquisitionFiles[1];
inline constexpr std::string_view kWrittenProcessingFile = kProcessingFiles[1];
inline constexpr std::string_view kFidFile = "fid";
inline constexpr std::string_view kRealFile = "1r";
inline constexpr std::string_view kImaginaryFile = "1i";

inline constexpr std::string_view kAcquisitionExtension = ".aqs";
inline constexpr std::string_view kProcessingExtension = ".fqs";
inline constexpr std::string_view kFidExtension = ".fid";
inline constexpr std::string_view kRealExtension = ".1r";
inline constexpr std::string_view kImaginaryExtension = ".1i";

// The experiment's folder of processed data sets and the first of them, which the program's own
// experiment export writes and an experiment directory stands for.
inline constexpr std::string_view kProcessedFolder = "pdata";
inline constexpr std::string_view kFirstProcessing = "1";

// How the file list shows a processed spectrum's real part ("FT", "NAME.FT"); the readers turn
// the shown name back into the one on disk.
inline constexpr std::string_view kShownRealName = "FT";
inline constexpr std::string_view kShownRealExtension = ".FT";

// The names compared without regard to letter case, as the file names had none.
constexpr bool isFidName(std::string_view name) {
    return equalsIgnoreCase(name, kFidFile);
}
constexpr bool isRealName(std::string_view name) {
    return equalsIgnoreCase(name, kRealFile);
}
constexpr bool isImaginaryName(std::string_view name) {
    return equalsIgnoreCase(name, kImaginaryFile);
}
// A data file's whole name as the spectrometer writes it: "fid", "1r" or "1i".
constexpr bool isUxnmrDataName(std::string_view name) {
    return isFidName(name) || isRealName(name) || isImaginaryName(name);
}
constexpr bool isFidExtension(std::string_view ext) {
    return equalsIgnoreCase(ext, kFidExtension);
}
constexpr bool isRealExtension(std::string_view ext) {
    return equalsIgnoreCase(ext, kRealExtension);
}
// A WIN-NMR data file's extension: ".fid" or ".1r".
constexpr bool isWinnmrDataExtension(std::string_view ext) {
    return isFidExtension(ext) || isRealExtension(ext);
}
// A data file's kind as the parameter readers take it (".FID", ".1R"): only its first 4
// characters count, and a FID's in any letter case makes the header a FID's.
constexpr bool isFidTag(std::string_view tag) {
    return isFidExtension(tag.substr(0, kFidExtension.size()));
}

inline constexpr std::size_t kDataValueBytes = 4;
inline constexpr std::size_t kFloat64ValueBytes = 8;

// The byte order and sample type codes of a UXNMR data file.
enum class ByteOrderCode : std::int32_t { LittleEndian = 0, BigEndian = 1 };
enum class SampleTypeCode : std::int32_t { Int32 = 0, Float64 = 2 };
// The byte order or sample type a code names; nothing for a value that is no code.
std::optional<ByteOrder> byteOrderOfCode(std::int32_t code);
std::optional<SampleType> sampleTypeOfCode(std::int32_t code);
// Bytes of one value of a UXNMR data file of type (Int32 or Float64).
std::size_t uxnmrValueBytes(SampleType type);

inline constexpr std::size_t kRecordBytes = 28;
inline constexpr std::size_t kRecordKeyBytes = 8;
inline constexpr std::size_t kRecordWidthOffset = 8;
inline constexpr std::size_t kRecordGroupOffset = 12;
inline constexpr std::size_t kRecordKindOffset = 14;
inline constexpr std::size_t kRecordValueOffset = 20;
inline constexpr std::size_t kRecordValueBytes = 8;

inline constexpr std::size_t kJcampNumberChars = 20;
inline constexpr std::string_view kJcampLineEnd = "\r\n";

// The number text of a value that starts at pos of text: blanks and "=" skipped, then the
// characters "-.0123456789Ee", at most kJcampNumberChars of them.
std::string jcampNumberText(ByteView text, std::size_t pos);

}  // namespace qolmar
