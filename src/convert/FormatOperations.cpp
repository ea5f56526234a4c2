/*
 * Supplies the default steps of a file format and the helpers for parameters at fixed offsets.
 * Values come from the first input as raw bytes, are decoded into doubles, and on the way out are
 * encoded into the raw buffer again and written to the first output. Header and data steps use the
 * same First slots, and buffers and counts live in the conversion state, so a step builds on those
 * run before it.
 */
#include "convert/FormatOperations.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "convert/ConversionState.h"
#include "convert/ParamValue.h"

namespace qolmar {

ExportStatus FormatOperations::OpenInputData(ConversionState& c, std::string_view name) const {
    // With no data name the First slot is left alone, so the file ReadHeader opened there can go
    // on to deliver the values.
    if (name.empty())
        return ExportStatus::Success;
    return c.openInput(ConversionState::Slot::First, name, ExportStatus::InputDataUnreadable);
}

ExportStatus FormatOperations::OpenOutputData(ConversionState& c, std::string_view name) const {
    // Creating nothing here lets the values follow the header in the file WriteHeader created in
    // this slot.
    if (name.empty())
        return ExportStatus::Success;
    return c.createOutput(ConversionState::Slot::First, name);
}

ExportStatus FormatOperations::ReadBlock(ConversionState& c) const {
    const std::size_t points = std::min(BlockPoints(c), ConversionState::kBufferValues);
    const std::size_t bytes = std::min(points * PointSize(), ConversionState::kBufferBytes);
    // Both buffers are cleared over the block first, so that a short read leaves zeros and not
    // values of the block before.
    std::memset(c.raw(), 0, bytes);
    std::fill_n(c.values(), points, 0.0);
    std::size_t got = 0;
    const ExportStatus status = c.readInput(ConversionState::Slot::First, c.raw(), bytes, got,
                                            ExportStatus::InputDataUnreadable);
    if (status != ExportStatus::Success)
        return status;
    // Only whole values count: 10 bytes of a format with 4-byte values give n = 2, and the last 2
    // bytes are dropped.
    std::size_t n = got / PointSize();
    // The decoder may change n, so the time domain cut and the block count must come after it.
    DecodeValues(c, c.raw(), c.values(), n);
    c.zeroBeyondTimeDomain(n);
    c.countBlock(n);
    return ExportStatus::Success;
}

ExportStatus FormatOperations::WriteBlock(ConversionState& c) const {
    // A copy, so an encoder that changes n does not alter the state's blockCount. The encoder also
    // runs for an empty block and must accept n = 0.
    std::size_t n = c.blockCount;
    EncodeValues(c, c.values(), c.raw(), n);
    if (n == 0) {
        // The input delivered nothing more: zero values up to count.
        n = c.countPadding(std::min(BlockPoints(c), ConversionState::kBufferBytes / PointSize()));
        std::memset(c.raw(), 0, n * PointSize());
    }
    return c.writeOutput(ConversionState::Slot::First, c.raw(), n * PointSize());
}

ExportStatus FormatOperations::ReadHeader(ConversionState& c) const {
    ExportStatus status = c.openInput(ConversionState::Slot::First, c.inputParameterName,
                                      ExportStatus::InputParametersUnreadable);
    if (status == ExportStatus::Success)
        status = c.allocateHeader(HeaderSize());
    std::size_t got = 0;
    if (status == ExportStatus::Success) {
        status = c.readInput(ConversionState::Slot::First, c.header().data(), c.header().size(),
                             got, ExportStatus::InputParametersUnreadable);
    }
    // Runs on failure too: if the open or the allocation failed, got is still 0, and no length
    // from an earlier header stays behind.
    SetHeaderBytes(c, got);
    return status;
}

ExportStatus FormatOperations::WriteHeader(ConversionState& c) const {
    const ExportStatus status = c.createOutput(ConversionState::Slot::First, c.outputParameterName);
    if (status != ExportStatus::Success)
        return status;
    // The smaller size keeps the write inside the buffer when it holds fewer bytes than
    // HeaderSize.
    const std::size_t n = std::min(HeaderSize(), c.header().size());
    return c.writeOutput(ConversionState::Slot::First, c.header().data(), n);
}

void FormatOperations::DecodeValues(ConversionState&, const std::uint8_t*, double*,
                                    std::size_t&) const {}

void FormatOperations::EncodeValues(ConversionState&, const double*, std::uint8_t*,
                                    std::size_t&) const {}

void FormatOperations::DecodeParam(ConversionState&, ByteView, std::size_t) const {}

void FormatOperations::EncodeParam(ConversionState&, std::size_t) const {}

std::size_t FormatOperations::BlockPoints(const ConversionState&) const {
    return ConversionState::kBufferValues;
}

ExportStatus FormatOperations::SeekData(ConversionState& c) const {
    c.counter = 0;
    return ExportStatus::Success;
}

std::vector<std::string> FormatOperations::OutputFiles(std::string_view name, bool) const {
    return {std::string(name)};
}

void FormatOperations::SetHeaderBytes(ConversionState& c, std::size_t n) const {
    c.headerBytes = n;
}

bool FormatOperations::SizeCountsPairs(const ConversionState&) const {
    return false;
}

bool FormatOperations::HasImaginaryPart(const ConversionState& c) const {
    return c.processed == 1;
}

void FormatOperations::AdjustForInput(ConversionState&, ByteView) const {}

void FormatOperations::AdjustForOutput(ConversionState&) const {}

std::int64_t FormatOperations::DataFileValues(const ConversionState& c) const {
    return c.count;
}

void decodeFixedParam(ConversionState& c, ByteView header, const ParamDef& row,
                      std::size_t offset) {
    const std::size_t width = storedWidth(row.type);
    // Starts as zeros, which stand in for bytes the header lacks: a 4-byte field at offset 510 of
    // a 512-byte header gets 2 bytes copied and 2 zeros. The entry is set even when the field lies
    // wholly outside.
    std::array<std::uint8_t, kMaxStoredBytes> field{};
    if (offset < header.size())
        std::memcpy(field.data(), header.data() + offset, std::min(width, header.size() - offset));
    c.params.Set(ByteView(field.data(), field.size()), row.description, row.type);
}

void encodeFixedParam(ConversionState& c, std::span<std::uint8_t> header, const ParamDef& row,
                      std::size_t offset) {
    const std::size_t width = storedWidth(row.type);
    // Unlike decoding, a field that does not fit whole is not written at all. Testing offset first
    // keeps the unsigned subtraction from wrapping; with 512 bytes, a 4-byte field fits at 508 but
    // not at 510.
    if (offset > header.size() || width > header.size() - offset)
        return;
    c.params.Get(row.description, row.type, header.subspan(offset, width));
}

ExportStatus seekSingleFile(ConversionState& c, std::int64_t offset) {
    c.input(ConversionState::Slot::First).seek(offset);
    c.counter = 0;
    return ExportStatus::Success;
}

}  // namespace qolmar
