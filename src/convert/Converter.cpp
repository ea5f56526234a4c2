/*
 * Drives one ConversionState through three kinds of run: an export from one format to another, a
 * read of values into an array, and the load of a parameter list. The runs share readParameters,
 * which decodes a header into the ParamList, and NormalizeParameters, which makes size, width,
 * offset and time domain agree with the range asked for. An export then encodes the list for the
 * output format, passes the values block by block through the state's buffers, and commits the
 * output set last. The format operations hold what is particular to a format, while the order of
 * the calls is kept here. The run methods work on the same state, so one run has to end before the
 * next begins.
 */
#include "convert/Converter.h"

#include <algorithm>
#include <cmath>

#include "common/Numeric.h"
#include "spectrum/ParamNames.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

constexpr ValueType kInt = ValueType::LongInt;

// The named bits of "data status", by bit number.
struct StatusBit {
    int bit;
    std::string_view name;
};
// Bit 0 has no name in this table; takeProcessedFlag sets it itself when it composes the status
// word.
constexpr StatusBit kStatusBits[] = {
    {1, "disk acquisition"},
    {2, "BC done"},
    {3, "EM done"},
    {4, param::kFtDone},
    {5, param::kQuadratureFlag},
    {6, "mixed real/image"},
    {7, "double precition"},
    {8, "data from AU"},
    {9, "FTQNMR data file"},
    {10, "PK done"},
    {11, "sim quad detection"},
};

}  // namespace

// Failures up to begin return at once. From there on a failure only skips the steps that follow,
// so the state is released and the created folders are settled on one common path.
ExportStatus Converter::RunExport(const ExportRequest& request) {
    written_.clear();
    state_.clearFailure();
    if (request.start < 0 || request.count < 0)
        return ExportStatus::InvalidRange;
    const FormatOperations* in = formats_->Operations(request.inputFormat);
    const FormatOperations* out = formats_->Operations(request.outputFormat);
    const FormatOperations* over = formats_->Operations(request.overlayFormat);
    // A null overlay is an error only when the request names a format: Default means that no
    // parameters are laid over the input's.
    if (in == nullptr || out == nullptr || !out->WritesOutput() ||
        (request.overlayFormat != FileFormat::Default && over == nullptr)) {
        return ExportStatus::NoOperations;
    }

    ConversionState& s = state_;
    ExportStatus status = s.begin(request.processed, request.start, request.count);
    if (status != ExportStatus::Success)
        return status;
    s.setReplaceExisting(request.replaceExisting);
    s.complexPages = request.complexPages;
    s.maximumAmplitude = toFloat32(request.maximumAmplitude);
    s.dictionary = in->SelectDictionary();
    s.inputParameterName = request.inputParameterName;
    s.inputDataName = request.inputDataName;
    s.outputParameterName = request.outputParameterName;
    s.outputDataName = request.outputDataName;

    status = readParameters(*in, request.memoryInput);
    if (status == ExportStatus::Success) {
        // Asked before the overlay, so that the answers rest on the parameters as the input gave
        // them, not as they were edited. An input in memory brings its own flag, as it has no data
        // file to ask about.
        s.inputHasImaginary = s.inputInMemory ? s.decodedImaginary : in->HasImaginaryPart(s);
        s.integerInput = in->StoresIntegers(s);
    }
    if (status == ExportStatus::Success && over != nullptr)
        status = overlay(*over, request.overlay);
    if (!request.nucleus.empty())
        s.nucleus = request.nucleus;
    if (status == ExportStatus::Success) {
        // The input format's operations are passed even after an overlay, since they tell whether
        // the size counts pairs.
        NormalizeParameters(*in);
        status = checkReadableBack(*out);
    }
    if (status == ExportStatus::Success)
        status = writeParameters(*out);
    if (status == ExportStatus::Success)
        status = transfer(*in, *out);
    if (status == ExportStatus::Success) {
        // Both sides are closed before the renames: a final name may be that of an input file, and
        // some hosts refuse to replace a file that is open.
        s.closeInputs();
        s.closeOutputs();
        status = s.commitOutputs(written_);
    }
    s.release();
    if (status != ExportStatus::Success)
        written_.clear();
    // Has to follow release: a created folder can be removed only once the temporaries in it are
    // gone.
    s.settleCreatedFolders(status != ExportStatus::Success);
    return status;
}

// Fills values with exactly count values from start on, or leaves it empty on failure. Unlike an
// export it needs a positive count, because the count sizes the array.
ExportStatus Converter::ReadValues(const ExportRequest& request, HeapArray<double>& values) {
    written_.clear();
    state_.clearFailure();
    values.reset();
    if (request.start < 0 || request.count <= 0)
        return ExportStatus::InvalidRange;
    const FormatOperations* in = formats_->Operations(request.inputFormat);
    if (in == nullptr)
        return ExportStatus::NoOperations;

    ConversionState& s = state_;
    ExportStatus status = s.begin(request.processed, request.start, request.count);
    if (status != ExportStatus::Success)
        return status;
    s.dictionary = in->SelectDictionary();
    s.inputParameterName = request.inputParameterName;
    s.inputDataName = request.inputDataName;
    status = readParameters(*in);
    if (status == ExportStatus::Success) {
        s.inputHasImaginary = in->HasImaginaryPart(s);
        NormalizeParameters(*in);
        // Every value is written below, the blocks' and the zeros after the input's end.
        values = HeapArray<double>::allocate(s.heap(), static_cast<std::size_t>(s.count), false);
        if (!values)
            status = ExportStatus::NoMemory;
    }
    if (status == ExportStatus::Success)
        status = in->SeekData(s);
    std::size_t filled = 0;
    // No writer pads the output here as in an export, so a block without values has to end the
    // loop; the counter would never reach count.
    while (status == ExportStatus::Success && !s.endFlag) {
        status = in->ReadBlock(s);
        if (status != ExportStatus::Success)
            break;
        // Keeps the copy inside the array. With a count of 10000 and a full first block of 32768 /
        // 4 = 8192 values, at most 1808 more are taken.
        const std::size_t n = std::min(s.blockCount, values.size() - filled);
        std::copy_n(s.values(), n, values.data() + filled);
        filled += n;
        // An input that delivers nothing more leaves the rest at 0.
        if (s.blockCount == 0 || s.counter >= s.count)
            s.endFlag = true;
    }
    s.closeInputs();
    s.release();
    if (status != ExportStatus::Success)
        values.reset();
    else
        std::fill(values.data() + filled, values.data() + values.size(), 0.0);
    return status;
}

// The target is filled even when a failure is returned, with the defaults if the file could not be
// read, so a caller has to look at the status to tell the two apart. The count of 0 given to begin
// stands for the whole input, which makes narrowToRange do nothing.
ExportStatus Converter::LoadParameterList(std::string_view fileName, FileFormat format,
                                          ParamList& target) {
    written_.clear();
    target.clear();
    const FormatOperations* ops = formats_->Operations(format);
    if (ops == nullptr)
        return ExportStatus::NoOperations;
    ConversionState& s = state_;
    ExportStatus status = s.begin(1, 0, 0);
    if (status != ExportStatus::Success)
        return status;
    s.dictionary = ops->SelectDictionary();
    s.inputParameterName = std::string(fileName);
    status = readParameters(*ops);
    if (status == ExportStatus::InputParametersUnreadable) {
        // A free induction decay has no processing parameter file: its acquisition parameters
        // are listed as a decay's rather than lost to the defaults. A file set without even
        // those fails again.
        s.params.clear();
        s.processed = 0;
        status = readParameters(*ops);
    }
    if (status != ExportStatus::Success && status != ExportStatus::NoMemory) {
        // What the parameter window shows for a file it cannot read: the dictionary's defaults
        // (zeros in the fixed layouts), from an empty header.
        if (s.allocateHeader(ops->HeaderSize()) == ExportStatus::Success) {
            s.headerBytes = 0;
            const ByteView empty(s.header().data(), 0);
            for (std::size_t r = 0; r < ops->DictionaryRows(); ++r)
                ops->DecodeParam(s, empty, r);
            s.releaseHeader();
        }
    }
    NormalizeParameters(*ops);
    // Has to follow NormalizeParameters, which has doubled a size that counts pairs: 1024 pairs
    // became 2048 values and are listed as 1024 again.
    countPoints(*ops);
    s.closeInputs();
    // Moved out before release, which drops the parameters. The fresh ParamList puts the
    // moved-from one back into a known state.
    target = std::move(s.params);
    s.params = ParamList();
    s.release();
    return status;
}

// Brings the header into the state's buffer, from memory or from the input's files, and decodes it
// row by row. AdjustForInput comes after the last row, so it can rely on the whole list. The data
// file is opened only after that, when the parameters are known.
ExportStatus Converter::readParameters(const FormatOperations& ops, MemoryInput* memory) {
    ConversionState& s = state_;
    ExportStatus status = ExportStatus::Success;
    if (memory != nullptr) {
        status = s.allocateHeader(memory->parameters.size());
        if (status == ExportStatus::Success) {
            std::copy_n(memory->parameters.data(), memory->parameters.size(), s.header().data());
            // Cut to the bytes given, so that the end of the acquisition part never lies outside
            // the header buffer.
            s.firstPartLength = std::min(memory->firstPartLength, memory->parameters.size());
            ops.SetHeaderBytes(s, memory->parameters.size());
            // Handed over by a move: the caller must not count on finding the values in its
            // MemoryInput afterwards.
            s.decodedWords = std::move(memory->values);
            s.decodedImaginary = memory->imaginary;
            s.inputInMemory = true;
        }
    } else {
        status = ops.ReadHeader(s);
    }
    if (status == ExportStatus::Success) {
        const std::span<std::uint8_t> header = s.header();
        // The view ends where the bytes read end, so the decoders do not take the buffer's zero
        // fill for header content.
        const ByteView bytes(header.data(), std::min(s.headerBytes, header.size()));
        for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
            ops.DecodeParam(s, bytes, r);
        ops.AdjustForInput(s, bytes);
    }
    s.releaseHeader();
    if (status == ExportStatus::Success && !s.inputInMemory)
        status = ops.OpenInputData(s, s.inputDataName);
    return status;
}

// Decodes over the list already read, without the AdjustForInput step that readParameters takes.
// The dictionary stays the overlay's until writeParameters selects the output's.
ExportStatus Converter::overlay(const FormatOperations& ops, ByteView header) {
    // The parameters as the user sees and edits them replace those read from the files.
    state_.dictionary = ops.SelectDictionary();
    for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
        ops.DecodeParam(state_, header, r);
    return ExportStatus::Success;
}

// Refuses a range whose data file would hold fewer values than the output format's minimum or more
// than kMaxSamples; both limits themselves pass. It runs before writeParameters, so a refused
// export has not yet started an output file.
ExportStatus Converter::checkReadableBack(const FormatOperations& ops) const {
    if (state_.count == 0)
        return ExportStatus::Success;  // no range: the input's size
    const std::int64_t values = ops.DataFileValues(state_);
    if (values < ops.MinimumDataFileValues())
        return ExportStatus::TooFewValues;
    if (values > static_cast<std::int64_t>(kMaxSamples))
        return ExportStatus::TooManyValues;
    return ExportStatus::Success;
}

// The list is adjusted before the first row is encoded, and the header is written while its buffer
// still exists. The data output is opened last, only when the header was written.
ExportStatus Converter::writeParameters(const FormatOperations& ops) {
    ConversionState& s = state_;
    s.dictionary = ops.SelectDictionary();
    ExportStatus status = s.allocateHeader(ops.HeaderSize());
    if (status != ExportStatus::Success)
        return status;
    ops.AdjustForOutput(s);
    s.headerPosition = 0;
    for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
        ops.EncodeParam(s, r);
    status = ops.WriteHeader(s);
    s.releaseHeader();
    if (status == ExportStatus::Success)
        status = ops.OpenOutputData(s, s.outputDataName);
    return status;
}

// Each pass reads one block and writes it at once, so the write sees the block count and the end
// flag that the read has just set.
ExportStatus Converter::transfer(const FormatOperations& in, const FormatOperations& out) {
    ConversionState& s = state_;
    ExportStatus status = ExportStatus::Success;
    if (s.inputInMemory)
        s.counter = 0;
    else
        status = in.SeekData(s);
    while (status == ExportStatus::Success && !s.endFlag) {
        if (s.inputInMemory)
            s.readDecodedBlock();
        else
            status = in.ReadBlock(s);
        if (status == ExportStatus::Success)
            status = out.WriteBlock(s);
        // Tested after the write because padding zeros are counted too (countPadding): a pass that
        // read nothing can still bring the counter to count.
        if (s.counter >= s.count)
            s.endFlag = true;
    }
    return status;
}

// The order matters: pairs become values before the step and the range are worked out, the ppm
// width and the reference need the narrowed width, and the time domain is fitted to the final
// size. Call it once for a list just read, as a second call would double a size of pairs again.
void Converter::NormalizeParameters(const FormatOperations& current) {
    takeProcessedFlag();
    countValuesOfPairs(current);
    deriveStep();
    narrowToRange(current);
    deriveWidthInPpm();
    deriveSpectrumReference();
    coverTimeDomain();
    limitTimeDomain();
    takeAmplitudes();
}

// Brings the status word and its named bits into agreement. A word that is present wins, and its
// bit 4 then replaces the flag just set from the request; without one, the word is composed from
// the names.
void Converter::takeProcessedFlag() {
    ParamList& p = state_.params;
    p.SetNumber(param::kFtDone, state_.processed, ValueType::Switch);
    if (const auto status = p.Number(param::kDataStatus, kInt)) {
        // Goes through the signed type because converting a negative double straight to an
        // unsigned integer is undefined; this way a word with its top bit set keeps its bits.
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(*status));
        for (const StatusBit& b : kStatusBits)
            p.SetNumber(b.name, (bits >> b.bit) & 1u, kInt);
    } else {
        // Starts with bit 0 set. If only bits 1 and 2 are named as set, the word becomes 1 + 2 + 4
        // = 7. The named values are shifted whole, so they have to be 0 or 1.
        std::uint32_t bits = 1;
        for (const StatusBit& b : kStatusBits) {
            if (const auto v = p.Number(b.name, kInt))
                bits |= static_cast<std::uint32_t>(static_cast<std::int32_t>(*v)) << b.bit;
        }
        p.SetNumber(param::kDataStatus, static_cast<std::int32_t>(bits), kInt);
    }
}

// Hertz divided by megahertz gives ppm: 5000 Hz at 500 MHz are 10 ppm. Without a frequency above 1
// in magnitude the ppm width stays as it was read.
void Converter::deriveWidthInPpm() {
    ParamList& p = state_.params;
    const auto freq = p.Number(param::kSpecFreq);
    if (const auto width = p.Number(param::kWidthHz); width && freq && std::fabs(*freq) > 1.0)
        p.SetNumber(param::kWidthPpm, *width / *freq);
}

void Converter::countValuesOfPairs(const FormatOperations& current) {
    ParamList& p = state_.params;
    if (current.SizeCountsPairs(state_)) {
        if (const auto size = p.Number(param::kSize, kInt))
            p.UpdateNumber(param::kSize, 2.0 * *size, kInt);
    }
}

// N points have N - 1 steps between them: 5000 Hz over 1001 points give 5 Hz a point.
void Converter::deriveStep() {
    ParamList& p = state_.params;
    // No step for a single point.
    if (const auto size = p.Number(param::kSize), width = p.Number(param::kWidthHz);
        size && width && *size - 1.0 != 0.0) {
        p.SetNumber(param::kHzPerPoint, *width / (*size - 1.0));
    }
}

void Converter::countPoints(const FormatOperations& current) {
    // The list counts values, two a point where the size counts pairs; the files count points.
    ParamList& p = state_.params;
    if (!current.SizeCountsPairs(state_))
        return;
    if (const auto size = p.Number(param::kSize, kInt)) {
        // Truncated because the size can be odd, for instance when taken from the time domain:
        // 2047 values are listed as 1023 points. The step depends on the size and is derived anew.
        p.UpdateNumber(param::kSize, std::trunc(*size / 2.0), kInt);
        deriveStep();
    }
}

void Converter::narrowToRange(const FormatOperations& current) {
    // The parameters of the range start .. start + count - 1. The width spans the steps between
    // the first and the last point: of S values that are pairs (complex points) there are
    // S / 2 - 1 point steps, S - 2 value steps, otherwise S - 1. h is the step of one value, so
    // that a range of count values spans count - 2 (or count - 1) of them and the whole spectrum
    // keeps its width and both its edges.
    const ConversionState& s = state_;
    if (s.count == 0)
        return;
    ParamList& p = state_.params;
    const double pairStep = current.SizeCountsPairs(s) ? 2.0 : 1.0;
    const double size = p.Number(param::kSize, kInt).value_or(0.0);
    const double w = p.Number(param::kWidthHz).value_or(0.0);
    double o = p.Number(param::kOffsetHz).value_or(0.0);
    // With too few values for a single step h is 0, which avoids the division by zero; the offset
    // then stays and the width becomes 0.
    const double h = size - pairStep > 0.0 ? w / (size - pairStep) : 0.0;
    // The offset belongs to the last point, so it moves by the values left out behind the range.
    // With size 1000, width 999 and offset 0, h is 1; start 200 and count 300 give offset 500 and
    // width 299.
    o = (size - s.start - s.count) * h + o;
    p.SetNumber(param::kSize, s.count, kInt);
    p.SetNumber(param::kOffsetHz, o);
    // A range shorter than one step, such as a single value of a pair, gets width 0 instead of a
    // negative one.
    p.SetNumber(param::kWidthHz, std::max(s.count - pairStep, 0.0) * h);
    state_.rangeIsPart = s.start > 0 || s.count < size;
}

// The negated distance from the transmitter offset to the middle of the range: offset 500,
// transmitter 2000 and width 4000 give -(-1500 + 2000) = -500. It uses the narrowed offset and
// width.
void Converter::deriveSpectrumReference() {
    ParamList& p = state_.params;
    if (const auto o = p.Number(param::kOffsetHz), o1 = p.Number(param::kTransmitterOffset),
        w = p.Number(param::kWidthHz);
        o && o1 && w) {
        p.SetNumber(param::kSpectrumReference, -((*o - *o1) + *w / 2.0));
    }
}

void Converter::coverTimeDomain() {
    // A size that does not cover the time domain just read takes it. In an export the range
    // step has just made the size the number of values exported, which stays.
    ParamList& p = state_.params;
    if (const auto t = p.Number(param::kTimeDomain)) {
        const auto s = p.Number(param::kSize);
        // With no range given, a size of 1024 and a time domain of 4096 make the size 4096.
        if (!s || *s <= 0.0 || (state_.count == 0 && *t > *s))
            p.SetNumber(param::kSize, *t);
    }
}

// Keeps the limit above 0 and at most the size, where there is a positive size. A time domain of
// 4096 with 1000 values exported becomes 1000; one of 600 stays, and a decay's values from 600 on
// read as 0.
void Converter::limitTimeDomain() {
    ParamList& p = state_.params;
    double& limit = state_.timeDomainLimit;
    if (const auto s = p.Number(param::kSize); s && *s > 0.0) {
        const auto t = p.Number(param::kTimeDomain);
        if (t)
            limit = *t;
        if (!t || limit <= 0.0 || limit > *s) {
            p.SetNumber(param::kTimeDomain, *s);
            limit = *s;
        }
    }
}

// The amplitudes come from the run's maximum, not from the values themselves, and replace those
// read from the input. The minimum is simply the maximum mirrored about 0.
void Converter::takeAmplitudes() {
    ParamList& p = state_.params;
    const double m = state_.maximumAmplitude;
    p.SetNumber(param::kMaximumPoint, m, ValueType::Single);
    p.SetNumber(param::kMaximumAmplitude, m, ValueType::Single);
    // 0 - m, not -m: all-zero data have a minimum of 0, not of -0 ("-0.0" in a text file).
    p.SetNumber(param::kMinimumPoint, 0.0 - m, ValueType::Single);
    p.SetNumber(param::kMinimumAmplitude, 0.0 - m, ValueType::Single);
}

}  // namespace qolmar
