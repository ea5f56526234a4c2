/*
 * Loads a keyword header into a budgeted buffer and looks keys up in it. readKeywordHeader reads a
 * first piece, takes the full length from its DATK byte, then reads the rest. findKey searches the
 * view that recordsOf cuts from the filled buffer and returns raw bytes, which KeyValue decodes as
 * little-endian.
 */
#include "formats/pcnmr/KeywordHeader.h"

#include <algorithm>
#include <cstring>

#include "common/ByteOrder.h"
#include "formats/pcnmr/PcnmrLayout.h"
#include "formats/pcnmr/PcnmrRecords.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

constexpr std::size_t kFirstRead = 256;
constexpr std::size_t kDatkSearchBytes = 250;
constexpr std::size_t kUnitBytes = 512;

}  // namespace

std::int32_t KeyValue::asInt32() const {
    return static_cast<std::int32_t>(loadLe32(bytes.data()));
}

float KeyValue::asFloat32() const {
    return loadLeF32(bytes.data());
}

bool isKeywordHeaderStart(const std::uint8_t* p) {
    return std::memcmp(p, "KEYSNMR\0", 8) == 0 || std::memcmp(p, "NMR\0KEYS", 8) == 0;
}

std::size_t keywordHeaderBytes(ByteView start) {
    if (start.size() < 8 || !isKeywordHeaderStart(start.data()))
        return 0;
    // The last start tried is 246, so the unit byte lies at 250 at most, inside the 256 bytes
    // readKeywordHeader passes. The first match decides even when its byte is 0.
    for (std::size_t at = 0; at + 4 <= kDatkSearchBytes; ++at) {
        if (start.matches(at, "DATK")) {
            const auto units = start.u8(at + 4);
            return units ? *units * kUnitBytes : 0;
        }
    }
    return 0;
}

ReadStatus readKeywordHeader(HostFile& file, HeapBudget& heap, KeywordHeader& header) {
    header.buffer.reset();
    header.wordCount = 0;
    const std::size_t free = heap.largestFreeBlock();
    // The sizes are unsigned: the first test keeps the subtraction from wrapping when less than
    // the reserve is free.
    if (free < kMemoryReserve || free - kMemoryReserve < KeywordHeader::kBufferBytes) {
        return ReadStatus::NoMemory;
    }
    auto buffer = HeapArray<std::uint8_t>::allocate(heap, KeywordHeader::kBufferBytes);
    if (!buffer)
        return ReadStatus::NoMemory;
    if (file.read(buffer.data(), kFirstRead) != static_cast<std::int64_t>(kFirstRead)) {
        return ReadStatus::IoError;
    }

    const std::size_t bytes = keywordHeaderBytes(ByteView(buffer.data(), kFirstRead));
    const std::size_t words = bytes / 4;
    if (bytes == 0 || bytes > KeywordHeader::kBufferBytes)
        return ReadStatus::InvalidFile;
    // At least one unit was named, so this cannot wrap: 2 units give 1024 bytes, 256 words and a
    // rest of 768.
    const std::size_t rest = 4 * words - kFirstRead;
    if (file.read(buffer.data() + kFirstRead, rest) != static_cast<std::int64_t>(rest)) {
        return ReadStatus::IoError;
    }
    // Moved in only now, so after a failure header stays empty and findKey finds nothing.
    header.buffer = std::move(buffer);
    header.wordCount = static_cast<std::int16_t>(words);
    return ReadStatus::Success;
}

std::size_t headerLength(const KeywordHeader& header) {
    return header.wordCount > 0 ? 4 * static_cast<std::size_t>(header.wordCount) : 0;
}

ByteView recordsOf(const KeywordHeader& header) {
    if (!header.buffer)
        return {};
    const std::size_t bytes = std::min(headerLength(header), header.buffer.size());
    // The integer division drops a partial record at the end.
    return ByteView(header.buffer.data(), bytes / kPcnmrRecordBytes * kPcnmrRecordBytes);
}

std::optional<KeyValue> findKey(const KeywordHeader& header, std::string_view key) {
    if (key.size() != kPcnmrKeywordBytes || !header.buffer)
        return std::nullopt;
    const ByteView records = recordsOf(header);
    const auto at = pcnmrRecordAt(records, key);
    if (!at)
        return std::nullopt;
    KeyValue value;
    std::memcpy(value.bytes.data(), records.data() + *at + kPcnmrKeywordBytes, kPcnmrValueBytes);
    return value;
}

}  // namespace qolmar
