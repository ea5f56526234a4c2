// The data files of the UXNMR family: a free induction decay in one file, a processed spectrum
// as its real and imaginary parts in two; no header, 4 bytes a value (8 in an input of 64-bit
// floats). A missing imaginary part (archives often drop it) reads as zeros; a short file leaves
// zero values after its end, so an export always holds count values.
#include "formats/uxnmr/UxnmrFamily.h"

#include <algorithm>
#include <cstring>

#include "convert/ConversionState.h"
#include "formats/uxnmr/UxnmrLayout.h"

namespace qolmar {

namespace {

using Slot = ConversionState::Slot;

}  // namespace

std::size_t UxnmrFamilyOperations::BlockPoints(const ConversionState& c) const {
    return ConversionState::kBufferValues / (c.processed + 1u);
}

ExportStatus UxnmrFamilyOperations::OpenInputData(ConversionState& c, std::string_view name) const {
    c.closeInputs();
    if (name.empty())
        return ExportStatus::Success;
    // Values of a form the parameters name but nobody can read are refused, not read as noise.
    if (!c.inputSamples)
        return ExportStatus::UnknownDataForm;
    const FileNames names = Names(name);
    if (c.processed != 1)
        return c.openInput(Slot::First, names.fid, ExportStatus::InputDataUnreadable);
    const ExportStatus status =
        c.openInput(Slot::First, names.real, ExportStatus::InputDataUnreadable);
    if (status != ExportStatus::Success)
        return status;
    // Without an imaginary part the imaginary values are zero.
    c.openInput(Slot::Second, names.imaginary, ExportStatus::InputDataUnreadable);
    return ExportStatus::Success;
}

ExportStatus UxnmrFamilyOperations::OpenOutputData(ConversionState& c,
                                                   std::string_view name) const {
    c.closeOutputs();
    if (name.empty())
        return ExportStatus::Success;
    const FileNames names = Names(name);
    if (c.processed != 1)
        return c.createOutput(Slot::First, names.fid);
    const ExportStatus status = c.createOutput(Slot::First, names.real);
    return status != ExportStatus::Success ? status : c.createOutput(Slot::Second, names.imaginary);
}

std::vector<std::string> UxnmrFamilyOperations::OutputFiles(std::string_view name,
                                                            bool processed) const {
    const FileNames names = Names(name);
    const ParamFiles copies = ParamFileCopies(name);
    std::vector<std::string> files{names.writtenAcquisition};
    if (!copies.acquisition.empty())
        files.push_back(copies.acquisition);
    files.push_back(names.writtenProcessing);
    if (processed && !copies.processing.empty())
        files.push_back(copies.processing);
    if (processed) {
        files.push_back(names.real);
        files.push_back(names.imaginary);
    } else {
        files.push_back(names.fid);
    }
    return files;
}

bool UxnmrFamilyOperations::HasImaginaryPart(const ConversionState& c) const {
    return c.processed == 1 && c.input(Slot::Second).isOpen();
}

std::int64_t UxnmrFamilyOperations::DataFileValues(const ConversionState& c) const {
    return c.processed == 1 ? c.count / 2 : c.count;
}

ExportStatus UxnmrFamilyOperations::SeekData(ConversionState& c) const {
    std::int64_t b = std::int64_t{c.start} * static_cast<std::int64_t>(twin_.inputValueBytes(c));
    if (c.processed == 1)
        b /= 2;  // start counts interleaved values, each file holds one of a pair
    c.input(Slot::First).seek(b);
    if (c.processed == 1)
        c.input(Slot::Second).seek(b);
    c.counter = 0;
    return ExportStatus::Success;
}

ExportStatus UxnmrFamilyOperations::ReadBlock(ConversionState& c) const {
    const std::size_t valueBytes = twin_.inputValueBytes(c);
    const std::size_t points = std::min(BlockPoints(c), ConversionState::kBufferBytes / valueBytes);
    const std::size_t bytes = points * valueBytes;
    std::size_t got = 0;
    ExportStatus status =
        c.readInput(Slot::First, c.raw(), bytes, got, ExportStatus::InputDataUnreadable);
    if (status != ExportStatus::Success)
        return status;
    std::size_t n = got / valueBytes;
    if (c.processed != 1) {
        // Only the n values read are counted and written.
        DecodeValues(c, c.raw(), c.values(), n);
        c.zeroBeyondTimeDomain(n);
        c.countBlock(n);
        return ExportStatus::Success;
    }
    // A processed block is always a full one: the points after the end of a short file are
    // zero, in both parts.
    if (n < points)
        std::fill_n(c.values(), ConversionState::kBufferValues, 0.0);
    DecodeValues(c, c.raw(), c.values(), n);
    status = c.readInput(Slot::Second, c.raw(), bytes, got, ExportStatus::InputDataUnreadable);
    if (status != ExportStatus::Success)
        return status;
    std::memset(c.raw() + got, 0, bytes - got);
    std::size_t imaginary = points;
    DecodeValues(c, c.raw(), c.values() + 1, imaginary);
    c.countBlock(2 * points);
    return ExportStatus::Success;
}

ExportStatus UxnmrFamilyOperations::WriteBlock(ConversionState& c) const {
    std::size_t n = c.blockCount;
    if (c.processed == 1)
        n /= 2;  // points
    EncodeValues(c, c.values(), c.raw(), n);
    if (n == 0) {
        // The input delivered nothing more: zero values up to count, split between the files as
        // the values are, so that 1r and 1i both hold as many points as the parameters say.
        const std::size_t values = c.countPadding(BlockPoints(c) * (c.processed + 1u));
        const std::size_t bytes = (c.processed == 1 ? values / 2 : values) * kDataValueBytes;
        std::memset(c.raw(), 0, bytes);
        ExportStatus status = c.writeOutput(Slot::First, c.raw(), bytes);
        if (status == ExportStatus::Success && c.processed == 1 && c.hasOutput(Slot::Second))
            status = c.writeOutput(Slot::Second, c.raw(), bytes);
        return status;
    }
    ExportStatus status = c.writeOutput(Slot::First, c.raw(), n * kDataValueBytes);
    // A set without an imaginary part (TopSpin's, of an input without one) writes no 1i.
    if (status == ExportStatus::Success && c.processed == 1 && c.hasOutput(Slot::Second)) {
        EncodeValues(c, c.values() + 1, c.raw(), n);
        status = c.writeOutput(Slot::Second, c.raw(), n * kDataValueBytes);
    }
    return status;
}

UxnmrFamilyOperations::ParamFiles UxnmrFamilyOperations::ParamFileCopies(std::string_view) const {
    return {};
}

}  // namespace qolmar
