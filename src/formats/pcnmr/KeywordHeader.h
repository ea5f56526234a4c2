// The keyword header at the start of a PCNMR file (its layout is in formats/pcnmr/PcnmrLayout.h),
// read as a run of 4-byte words counted from 1: a key of four characters at each odd position,
// its 4-byte little-endian value after it. The header opens with "KEYSNMR", 0 (or "NMR", 0,
// "KEYS", words 1 and 2 in the other order).
//
// "DATK" gives the number of 512-byte units the header occupies; only the byte right after
// its four characters counts, and the first "DATK" anywhere in the first 250 bytes wins. The
// samples start at byte 512 x DATK. The header is held in a budgeted buffer of 4608 bytes
// (9 units), so a header may have at most 9 units.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/ByteOrder.h"
#include "platform/HeapBudget.h"
#include "platform/HostFile.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

struct KeywordHeader {
    static constexpr std::size_t kBufferBytes = 4608;

    HeapArray<std::uint8_t> buffer;
    std::int16_t wordCount = 0;
};

// The raw 4 bytes that follow a key; the caller knows whether they are an integer or a float.
struct KeyValue {
    std::array<std::uint8_t, 4> bytes{};

    std::int32_t asInt32() const;
    float asFloat32() const;
};

// True when the 8 bytes at p open a keyword header: "KEYSNMR", 0 or "NMR", 0, "KEYS".
bool isKeywordHeaderStart(const std::uint8_t* p);

// The bytes the header at the start of a file occupies by its "DATK" (512 x the byte after the
// first "DATK" of the first 250 bytes of start), where the samples begin; 0 when start opens no
// keyword header or holds no "DATK", or names 0 units.
std::size_t keywordHeaderBytes(ByteView start);

// Reads the header from the start of file (open for reading, positioned at 0) into header.
// NoMemory when the heap cannot spare the buffer and the reserve; InvalidFile for a wrong
// start, no usable "DATK" or a header of more than 9 units (the buffer is then released);
// IoError when the file is shorter than 256 bytes or than its header.
ReadStatus readKeywordHeader(HostFile& file, HeapBudget& heap, KeywordHeader& header);

// 4 x wordCount bytes.
std::size_t headerLength(const KeywordHeader& header);

// The header's records as a searchable view: its words inside the buffer, to the last whole
// record.
ByteView recordsOf(const KeywordHeader& header);

// The value of the first pair whose key is key (4 bytes, compared byte for byte). Only pairs
// wholly inside the header, and inside its buffer, are examined.
std::optional<KeyValue> findKey(const KeywordHeader& header, std::string_view key);

}  // namespace qolmar
