// The PCNMR file, as formats/pcnmr/ writes it and as formats/pcnmr/ and the converter read it: a
// keyword header of five 512-byte blocks, then the values.
//
//   offset  bytes  content
//        0    512  block 0: the directory records
//      512    512  block 1: the acquisition records
//     1024    512  block 2: the processing records
//     1536    512  block 3: the plot records
//     2048    512  block 4: no records
//     2560  4 x n  the values, signed 32-bit little-endian integers
//
// Every header byte that no record fills is zero. A record is 8 bytes: a keyword of four
// characters, the fourth naming the kind of the value ("L" 32-bit integer, "R" 32-bit float,
// "I" integer, "B" a byte in the first of the four value bytes), then the value, little-endian.
// The directory records are their whole keyword instead: "KEYSNMR", 0 (the identification),
// "ACQK", "PRCK", "PLOK" and "DATK" each followed by a 32-bit block number, and "ENDK" with four
// zero bytes, which also ends each block of records. Readers find a record by its keyword
// wherever it stands; "DATK" says in how many 512-byte units the values start
// (formats/pcnmr/KeywordHeader.h).
//
// kPcnmrDictionary is the header record by record, in file order. Its columns: the ParamList
// name, the keyword (with the bytes compared when searching: 8 for the identification and the
// end records, 5 for the block numbers, 4 for a value record), the value's offset in its record
// (the width field, always 4), the stored type of the value and the default a file without the
// record gives (the factor field). Record r of a block lies 8 r bytes after the block's start.
//
//   block  records                                                    "ENDK" at
//       0  KEYSNMR ACQK 1, PRCK 3, PLOK 4, DATK 5                            40
//       1  26 acquisition records from "SI L" to "FM L"                     720
//       2  7 processing records from "PC R" to "T2PL"                      1080
//       3  "OFFR", "SR R", "HZPR"                                          1560
//
// The directory names blocks 3 and 4 for the processing and plot records, which stand in
// blocks 2 and 3; other software may expect the numbers as they are, so they stay. "OFFR" holds
// the frequency three point spacings below the program's "offset Hz" (the last value's).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "spectrum/ParamDef.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

inline constexpr std::size_t kPcnmrBlockBytes = 512;
inline constexpr std::size_t kPcnmrHeaderBytes = 5 * kPcnmrBlockBytes;
inline constexpr std::size_t kPcnmrRecordBytes = 8;
inline constexpr std::size_t kPcnmrValueBytes = 4;
inline constexpr std::size_t kPcnmrKeywordBytes = 4;  // the keyword of a value record
// "OFFR" lies this many point spacings below "offset Hz".
inline constexpr double kPcnmrOffsetSpacings = 3.0;

inline constexpr std::string_view kPcnmrEndRow = "end block";
inline constexpr std::string_view kPcnmrOffsetRow = param::kOffsetHz;

// The identification and the end record, whose keywords hold zero bytes.
inline constexpr std::string_view kPcnmrIdentification{"KEYSNMR\0", 8};
inline constexpr std::string_view kPcnmrEnd{"ENDK\0\0\0\0", 8};

// clang-format off
inline constexpr std::array<ParamDef, 45> kPcnmrDictionary = {{
    {"header", kPcnmrIdentification, 4, ValueType::LongInt, 0.0f},
    {"header", "ACQK\x01", 4, ValueType::LongInt, 1.0f},
    {"header", "PRCK\x03", 4, ValueType::LongInt, 3.0f},
    {"header", "PLOK\x04", 4, ValueType::LongInt, 4.0f},
    {"header", "DATK\x05", 4, ValueType::LongInt, 5.0f},
    {"end block", kPcnmrEnd, 4, ValueType::LongInt, 0.0f},
    {param::kSize, "SI L", 4, ValueType::LongInt, 1.0f},
    {"normalization const", "NC L", 4, ValueType::LongInt, 1.0f},
    {"sweeps done", "SWPL", 4, ValueType::LongInt, 1.0f},
    {param::kTimeDomain, "TD L", 4, ValueType::LongInt, 1.0f},
    {"dwell time", "DW L", 4, ValueType::LongInt, 1.0f},
    {"acquisition time", "AQ L", 4, ValueType::LongInt, 0.0f},
    {"dummy scans", "DS L", 4, ValueType::LongInt, 1.0f},
    {param::kWidthHz, "SW R", 4, ValueType::Single, 1.0f},
    {param::kAcquisitionMode, "AQMI", 4, ValueType::LongInt, 194.0f},
    {param::kTransmitterOffset, "O1 R", 4, ValueType::Single, 1.0f},
    {"decoupler offset", "O2 R", 4, ValueType::Single, 1.0f},
    {"phase correction 0", "PH0L", 4, ValueType::LongInt, 0.0f},
    {"phase correction 1", "PH1L", 4, ValueType::LongInt, 0.0f},
    {"recycle delay", "RD R", 4, ValueType::Single, 1.0f},
    {"pulse width", "PW R", 4, ValueType::Single, 1.0f},
    {"pre-aquisition delay", "DE R", 4, ValueType::Single, 0.0f},
    {param::kNumberScans, "NS L", 4, ValueType::LongInt, 1.0f},
    {param::kSpecFreq, "SF R", 4, ValueType::Single, 1.0f},
    {param::kQuadratureFlag, "QF B", 4, ValueType::Switch, 1.0f},
    {"temperature", "TE I", 4, ValueType::LongInt, 1.0f},
    {param::kDataStatus, "DSTL", 4, ValueType::LongInt, 1.0f},
    {"receiver gain", "RG L", 4, ValueType::LongInt, 1.0f},
    {"rotating rate", "RO I", 4, ValueType::LongInt, 1.0f},
    {"decoupler power", "DP L", 4, ValueType::LongInt, 1.0f},
    {"decoupler mode", "DCPL", 4, ValueType::LongInt, 0.0f},
    {"frequency mode", "FM L", 4, ValueType::LongInt, 0.0f},
    {"end block", kPcnmrEnd, 4, ValueType::LongInt, 0.0f},
    {"peaking sensitivity", "PC R", 4, ValueType::Single, 0.0f},
    {"min intensity", "MI L", 4, ValueType::LongInt, 0.0f},
    {"EM broadening factor", "LB R", 4, ValueType::Single, 0.0f},
    {"GM broadening factor", "GB R", 4, ValueType::Single, 0.0f},
    {"zero points number", "ZPNL", 4, ValueType::LongInt, 0.0f},
    {"left trap limit", "T1PL", 4, ValueType::LongInt, 0.0f},
    {"right trap limit", "T2PL", 4, ValueType::LongInt, 0.0f},
    {"end block", kPcnmrEnd, 4, ValueType::LongInt, 0.0f},
    {param::kOffsetHz, "OFFR", 4, ValueType::Single, 1.0f},
    {param::kSpectrumReference, "SR R", 4, ValueType::Single, 1.0f},
    {param::kHzPerPoint, "HZPR", 4, ValueType::Single, 1.0f},
    {"end block", kPcnmrEnd, 4, ValueType::LongInt, 0.0f},
}};
// clang-format on

// The keyword of the value record named description ("SI L" for "size"); empty when there is
// none.
constexpr std::string_view pcnmrKeyword(std::string_view description) {
    for (const ParamDef& row : kPcnmrDictionary) {
        if (row.description == description && row.key.size() == kPcnmrKeywordBytes)
            return row.key;
    }
    return {};
}

}  // namespace qolmar
