// The keyword header at the start of a PCNMR file: a run of 4-byte words, counted from 1, that
// holds pairs of a 4-character key (at odd positions) and its 4-byte little-endian value:
//
//   word  bytes  content
//      1  0..3   "KEYS"            (or "NMR", 0 with words 1 and 2 in the other order)
//      2  4..7   "NMR", 0
//    ...         key, value, key, value, ...  e.g. "DATK" 5, "SI L" 8192, "SW R" 5000.0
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

// Reads the header from the start of file (open for reading, positioned at 0) into header.
// NoMemory when the heap cannot spare the buffer and the reserve; InvalidFile for a wrong
// start, no usable "DATK" or a header of more than 9 units (the buffer is then released);
// IoError when the file is shorter than 256 bytes or than its header.
ReadStatus readKeywordHeader(HostFile& file, HeapBudget& heap, KeywordHeader& header);

// 4 x wordCount bytes.
std::size_t headerLength(const KeywordHeader& header);

// The value of the first pair whose key is key (4 bytes, compared byte for byte). Only pairs
// wholly inside the header, and inside its buffer, are examined.
std::optional<KeyValue> findKey(const KeywordHeader& header, std::string_view key);

}  // namespace qolmar
