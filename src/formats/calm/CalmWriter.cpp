#include "formats/calm/CalmWriter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/ByteOrder.h"
#include "formats/calm/CalmLayout.h"
#include "platform/HostFile.h"
#include "platform/ReplacementFile.h"
#include "platform/ReplacementSet.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {

constexpr double kTopMagnitude = 32767.0;
constexpr std::int16_t kClipLow = -32767;
constexpr std::int16_t kClipHigh = 32767;
// Samples shifted and encoded at a time within a block.
constexpr std::size_t kChunkValues = 256;

// The common shift of the values: the power of two that brings the largest magnitude m near
// the top of the 16-bit range; 0 for all-zero data.
std::int8_t commonShift(std::uint16_t m) {
    if (m == 0)
        return 0;
    return static_cast<std::int8_t>(
        std::trunc(std::log(static_cast<double>(m) / kTopMagnitude) / std::log(2.0) + 1.0));
}

// The in-memory header turned into the header of the values first, first + v, ... : size
// values, the frequencies those words have in the spectrum.
SpectrumHeader rangeHeader(const Spectrum& spectrum, std::int64_t first, std::int64_t last,
                           std::int32_t size) {
    const SpectrumHeader& in = spectrum.header;
    const auto frequency = [&](std::int64_t i) {
        return static_cast<float>(static_cast<std::int64_t>(in.size) - i - 1) *
                   static_cast<float>(in.hzPerPoint) +
               static_cast<float>(in.offsetHz);
    };
    SpectrumHeader h = in;
    h.size = size;
    h.widthHz = static_cast<double>(frequency(first) - frequency(last));
    h.offsetHz = static_cast<double>(frequency(last));
    // A single point has no spacing to divide by: it keeps the step of a shown point.
    h.hzPerPoint =
        size > 1 ? h.widthHz / (static_cast<double>(size) - 1.0) : spectrum.shownHzPerPoint;
    return h;
}

bool writeBytes(ReplacementFile& out, const void* bytes, std::size_t n) {
    return out.file().write(bytes, n);
}

}  // namespace

ExportStatus WriteCalmFile(const Spectrum& spectrum, std::string_view path, CalmRange range,
                           bool replaceExisting) {
    if (path.size() > kMaxPathLength)
        return ExportStatus::PathTooLong;
    const auto stored = static_cast<std::int64_t>(spectrum.storedSamples());
    std::int64_t first = 0;
    std::int64_t last = stored - 1;
    if (range == CalmRange::Shown) {
        first = std::max<std::int64_t>(spectrum.firstShown, 0);
        last = std::min<std::int64_t>(spectrum.lastShown, stored - 1);
    }
    const std::int64_t v = spectrum.wordsPerPoint();
    const std::int64_t size = first <= last ? (last - first + 1) / v : 0;
    if (size < 1 || size > INT32_MAX)
        return ExportStatus::InvalidRange;
    // Only a regular file is replaced, never a directory, a pipe or a device.
    if (!replaceable(path))
        return ExportStatus::OutputNotRegular;
    if (!replaceExisting && fileExists(path))
        return ExportStatus::OutputExists;

    const std::int8_t shift = commonShift(spectrum.maxAbsOf(range == CalmRange::Whole));
    const SpectrumHeader header = rangeHeader(spectrum, first, first + (size - 1) * v + (v - 1),
                                              static_cast<std::int32_t>(size));

    ReplacementFile out;
    if (!out.create(path))
        return ExportStatus::OutputNotCreatable;
    const auto headerBytes = header.bytes();
    const std::array<std::uint8_t, kCalmPaddingBytes> padding{};
    if (!writeBytes(out, headerBytes.data(), headerBytes.size()) ||
        !writeBytes(out, padding.data(), padding.size())) {
        return ExportStatus::OutputNotWritable;
    }

    // The values: the words first, first + v, ..., size of them, block by block.
    const std::int64_t end = first + size * v;  // one past the last word taken
    for (std::size_t b = 0; b < spectrum.blockCount && b < kMaxBlocks; ++b) {
        const DataBlock& block = spectrum.blocks[b];
        const auto blockStart = static_cast<std::int64_t>(b * kBlockSamples);
        const auto blockEnd = blockStart + static_cast<std::int64_t>(block.samples());
        std::int64_t from = std::max(first, blockStart);
        from += (v - (from - first) % v) % v;  // the next word of the range
        const std::int64_t to = std::min(end, blockEnd);
        if (from >= to)
            continue;
        const auto values = static_cast<std::size_t>((to - from + v - 1) / v);
        if (!spectrum.hasRoomFor(values * kCalmValueBytes))
            return ExportStatus::NoMemory;
        auto bytes =
            HeapArray<std::uint8_t>::allocate(spectrum.heap(), values * kCalmValueBytes, false);
        if (!bytes)
            return ExportStatus::NoMemory;
        std::array<std::int16_t, kChunkValues> chunk{};
        const std::int16_t* samples = block.data.data() + (from - blockStart);
        for (std::size_t done = 0; done < values; done += chunk.size()) {
            const std::size_t n = std::min(chunk.size(), values - done);
            for (std::size_t i = 0; i < n; ++i)
                chunk[i] = samples[static_cast<std::size_t>(v) * (done + i)];
            shiftAndClip(chunk.data(), chunk.data(), n, kClipLow, kClipHigh, shift);
            for (std::size_t i = 0; i < n; ++i)
                storeLe16(bytes.data() + kCalmValueBytes * (done + i),
                          static_cast<std::uint16_t>(chunk[i]));
        }
        if (!writeBytes(out, bytes.data(), bytes.size()))
            return ExportStatus::OutputNotWritable;
    }
    if (!out.finish())
        return ExportStatus::OutputNotWritable;
    // As every set is put in place: temporaries of killed runs beside it are removed then.
    switch (commitSet(splitPath(out.target()).dir, {&out}, replaceExisting)) {
        case SetCommit::Done:
            return ExportStatus::Success;
        case SetCommit::Exists:
            return ExportStatus::OutputExists;
        case SetCommit::Failed:
            break;
    }
    return ExportStatus::RenameFailed;
}

}  // namespace qolmar
