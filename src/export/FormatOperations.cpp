/*
 * Supplies the default steps of a conversion for formats that keep a header and a data stream in
 * the Converter's first slot. ReadHeader and WriteHeader move the header buffer; ReadBlock and
 * WriteBlock pass values through the raw and value buffers, with DecodeValues and EncodeValues as
 * the format's hooks. The run state they change lives in the Converter, so the operations stay
 * const. The free functions at the end serve parameters stored at fixed offsets.
 */
#include "export/FormatOperations.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "export/Converter.h"
#include "export/ParamValue.h"

namespace qolmar {

// An empty name keeps the slot on the parameter file, so the data are read from the file
// ReadHeader opened.
ExportStatus FormatOperations::OpenInputData(Converter& c, std::string_view name) const {
    if (name.empty())
        return ExportStatus::Success;
    return c.openInput(Converter::Slot::First, name, ExportStatus::InputDataUnreadable);
}

// An empty name leaves WriteHeader's file in the slot, and the blocks are appended behind the
// header.
ExportStatus FormatOperations::OpenOutputData(Converter& c, std::string_view name) const {
    if (name.empty())
        return ExportStatus::Success;
    return c.createOutput(Converter::Slot::First, name);
}

ExportStatus FormatOperations::ReadBlock(Converter& c) const {
    // Both buffers set a limit: 8192 values of 4 bytes fill the 32768 raw bytes exactly, while
    // 8-byte values are cut to 4096 a block.
    const std::size_t points = std::min(BlockPoints(c), Converter::kBufferValues);
    const std::size_t bytes = std::min(points * PointSize(), Converter::kBufferBytes);
    std::memset(c.raw(), 0, bytes);
    std::fill_n(c.values(), points, 0.0);
    std::size_t got = 0;
    const ExportStatus status =
        c.readInput(Converter::Slot::First, c.raw(), bytes, got, ExportStatus::InputDataUnreadable);
    if (status != ExportStatus::Success)
        return status;
    // The division drops an incomplete last value: 1002 bytes of 4-byte values give 250.
    // DecodeValues may change n, so zeroing and counting follow it, and countBlock comes last
    // because it advances the counter.
    std::size_t n = got / PointSize();
    DecodeValues(c, c.raw(), c.values(), n);
    c.zeroBeyondTimeDomain(n);
    c.countBlock(n);
    return ExportStatus::Success;
}

ExportStatus FormatOperations::WriteBlock(Converter& c) const {
    std::size_t n = c.blockCount;
    EncodeValues(c, c.values(), c.raw(), n);
    if (n == 0) {
        // The input delivered nothing more: zero values up to count.
        n = c.countPadding(std::min(BlockPoints(c), Converter::kBufferBytes / PointSize()));
        std::memset(c.raw(), 0, n * PointSize());
    }
    return c.writeOutput(Converter::Slot::First, c.raw(), n * PointSize());
}

ExportStatus FormatOperations::ReadHeader(Converter& c) const {
    ExportStatus status = c.openInput(Converter::Slot::First, c.inputParameterName,
                                      ExportStatus::InputParametersUnreadable);
    if (status == ExportStatus::Success)
        status = c.allocateHeader(HeaderSize());
    std::size_t got = 0;
    if (status == ExportStatus::Success) {
        status = c.readInput(Converter::Slot::First, c.header().data(), c.header().size(), got,
                             ExportStatus::InputParametersUnreadable);
    }
    // Runs after a failure too, recording 0 bytes; after a short read the rest of the zero-filled
    // buffer stays 0.
    SetHeaderBytes(c, got);
    return status;
}

ExportStatus FormatOperations::WriteHeader(Converter& c) const {
    const ExportStatus status = c.createOutput(Converter::Slot::First, c.outputParameterName);
    if (status != ExportStatus::Success)
        return status;
    const std::size_t n = std::min(HeaderSize(), c.header().size());
    return c.writeOutput(Converter::Slot::First, c.header().data(), n);
}

void FormatOperations::DecodeValues(Converter&, const std::uint8_t*, double*, std::size_t&) const {}

void FormatOperations::EncodeValues(Converter&, const double*, std::uint8_t*, std::size_t&) const {}

void FormatOperations::DecodeParam(Converter&, ByteView, std::size_t) const {}

void FormatOperations::EncodeParam(Converter&, std::size_t) const {}

std::size_t FormatOperations::BlockPoints(const Converter&) const {
    return Converter::kBufferValues;
}

ExportStatus FormatOperations::SeekData(Converter& c) const {
    c.counter = 0;
    return ExportStatus::Success;
}

std::vector<std::string> FormatOperations::OutputFiles(std::string_view name, bool) const {
    return {std::string(name)};
}

void FormatOperations::SetHeaderBytes(Converter& c, std::size_t n) const {
    c.headerBytes = n;
}

bool FormatOperations::SizeCountsPairs(const Converter&) const {
    return false;
}

bool FormatOperations::HasImaginaryPart(const Converter& c) const {
    return c.processed == 1;
}

void FormatOperations::AdjustForInput(Converter&, ByteView) const {}

void FormatOperations::AdjustForOutput(Converter&) const {}

std::int64_t FormatOperations::DataFileValues(const Converter& c) const {
    return c.count;
}

void decodeFixedParam(Converter& c, ByteView header, const ParamDef& row, std::size_t offset) {
    const std::size_t width = storedWidth(row.type);
    std::array<std::uint8_t, kMaxStoredBytes> field{};
    // A field cut by the end of the header is completed with zeros: at offset 510 of 512, a 4-byte
    // field gets 2 bytes and 2 zeros.
    if (offset < header.size())
        std::memcpy(field.data(), header.data() + offset, std::min(width, header.size() - offset));
    c.params.Set(ByteView(field.data(), field.size()), row.description, row.type);
}

void encodeFixedParam(Converter& c, std::span<std::uint8_t> header, const ParamDef& row,
                      std::size_t offset) {
    const std::size_t width = storedWidth(row.type);
    // A field that does not fit whole is left out. Testing offset first keeps the unsigned
    // subtraction from wrapping round.
    if (offset > header.size() || width > header.size() - offset)
        return;
    c.params.Get(row.description, row.type, header.subspan(offset, width));
}

ExportStatus seekSingleFile(Converter& c, std::int64_t offset) {
    c.input(Converter::Slot::First).seek(offset);
    c.counter = 0;
    return ExportStatus::Success;
}

}  // namespace qolmar
