#include "export/Converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Numeric.h"
#include "export/FormatRegistry.h"
#include "platform/HostDirectory.h"
#include "spectrum/Spectrum.h"
#include "platform/ReplacementSet.h"

namespace qolmar {

namespace {

// The named bits of "data status", by bit number.
struct StatusBit {
    int bit;
    std::string_view name;
};
constexpr StatusBit kStatusBits[] = {
    {1, "disk acquisition"},
    {2, "BC done"},
    {3, "EM done"},
    {4, "FT done"},
    {5, "quadrature flag"},
    {6, "mixed real/image"},
    {7, "double precition"},
    {8, "data from AU"},
    {9, "FTQNMR data file"},
    {10, "PK done"},
    {11, "sim quad detection"},
};

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

std::int32_t evenBelow(std::int32_t v) {
    return v - v % 2;
}

}  // namespace

ExportStatus Converter::prepare(std::uint8_t processedFlag, std::int32_t startValue,
                                std::int32_t countValue) {
    release();
    values_ = HeapArray<double>::allocate(*heap_, kBufferValues);
    raw_ = HeapArray<std::uint8_t>::allocate(*heap_, kBufferBytes);
    if (!values_ || !raw_) {
        release();
        return ExportStatus::NoMemory;
    }
    params = ParamList();
    processed = processedFlag != 0 ? 1 : 0;
    start = evenBelow(startValue);
    count = evenBelow(countValue);
    counter = 0;
    endFlag = false;
    blockCount = 0;
    headerPosition = 0;
    headerBytes = 0;
    firstPartLength = 0;
    inputSamples = SampleForm{};
    inputHasImaginary = false;
    rangeIsPart = false;
    inputParameterFiles.clear();
    nucleus.clear();
    nucleusAssumed = false;
    integerInput = false;
    complexPages = false;
    inputAcquisitionText.clear();
    inputProcessingText.clear();
    createdFolders_.clear();
    // Nothing of a previous run carries over, the time-domain limit included.
    timeDomainLimit = 0.0;
    maximumAmplitude = 0.0f;
    dictionary = {};
    replaceExisting_ = true;
    return ExportStatus::Success;
}

void Converter::release() {
    closeInputs();
    closeOutputs();
    outputs_.clear();  // an output not committed removes its temporary
    values_.reset();
    raw_.reset();
    header_.reset();
    decodedInput.reset();
    decodedImaginary = false;
    heldPage.reset();
    params.clear();
    inputParameterName.clear();
    inputDataName.clear();
    outputParameterName.clear();
    outputDataName.clear();
}

ExportStatus Converter::outputFailed(ExportStatus status, std::string_view path) {
    failedOutput_ = std::string(path);
    failureReason_ = lastSystemError();
    return status;
}

ExportStatus Converter::RunExport(const ExportRequest& request) {
    written_.clear();
    failedOutput_.clear();
    failureReason_.clear();
    clearSystemError();
    if (request.start < 0 || request.count < 0)
        return ExportStatus::InvalidRange;
    const FormatOperations* in = formatOperations(request.inputFormat);
    const FormatOperations* out = formatOperations(request.outputFormat);
    const FormatOperations* over = formatOperations(request.overlayFormat);
    if (in == nullptr || out == nullptr || !out->WritesOutput() ||
        (request.overlayFormat != FileFormat::Default && over == nullptr)) {
        return ExportStatus::NoOperations;
    }

    ExportStatus status = prepare(request.processed, request.start, request.count);
    if (status != ExportStatus::Success)
        return status;
    replaceExisting_ = request.replaceExisting;
    complexPages = request.complexPages;
    maximumAmplitude = toFloat32(request.maximumAmplitude);
    dictionary = in->SelectDictionary();
    inputParameterName = request.inputParameterName;
    inputDataName = request.inputDataName;
    outputParameterName = request.outputParameterName;
    outputDataName = request.outputDataName;

    status = readParameters(*in);
    if (status == ExportStatus::Success) {
        inputHasImaginary = in->HasImaginaryPart(*this);
        integerInput = in->StoresIntegers(*this);
    }
    if (status == ExportStatus::Success && over != nullptr)
        status = overlay(*over, request.overlay);
    if (!request.nucleus.empty())
        nucleus = request.nucleus;
    if (status == ExportStatus::Success) {
        NormalizeParameters(*in);
        status = checkReadableBack(*out);
    }
    if (status == ExportStatus::Success)
        status = writeParameters(*out);
    if (status == ExportStatus::Success)
        status = transfer(*in, *out);
    if (status == ExportStatus::Success)
        status = finish();
    release();
    if (status != ExportStatus::Success) {
        written_.clear();
        // The temporaries are gone with the set: the folders made for it are empty again.
        for (auto f = createdFolders_.rbegin(); f != createdFolders_.rend(); ++f)
            removeEmptyDirectory(*f);
    }
    createdFolders_.clear();
    return status;
}

ExportStatus Converter::LoadParameterList(std::string_view fileName, FileFormat format,
                                          ParamList& target) {
    written_.clear();
    target.clear();
    const FormatOperations* ops = formatOperations(format);
    if (ops == nullptr)
        return ExportStatus::NoOperations;
    ExportStatus status = prepare(1, 0, 0);
    if (status != ExportStatus::Success)
        return status;
    dictionary = ops->SelectDictionary();
    inputParameterName = std::string(fileName);
    status = readParameters(*ops);
    if (status == ExportStatus::InputParametersUnreadable) {
        // A free induction decay has no processing parameter file: its acquisition parameters
        // are listed as a decay's rather than lost to the defaults. A file set without even
        // those fails again.
        params.clear();
        processed = 0;
        status = readParameters(*ops);
    }
    if (status != ExportStatus::Success && status != ExportStatus::NoMemory) {
        // What the parameter window shows for a file it cannot read: the dictionary's defaults
        // (zeros in the fixed layouts), from an empty header.
        if (allocateHeader(ops->HeaderSize()) == ExportStatus::Success) {
            headerBytes = 0;
            const ByteView empty(header_.data(), 0);
            for (std::size_t r = 0; r < ops->DictionaryRows(); ++r)
                ops->DecodeParam(*this, empty, r);
            releaseHeader();
        }
    }
    NormalizeParameters(*ops);
    closeInputs();
    target = std::move(params);
    params = ParamList();
    release();
    return status;
}

ExportStatus Converter::readParameters(const FormatOperations& ops) {
    ExportStatus status = ops.ReadHeader(*this);
    if (status == ExportStatus::Success) {
        const ByteView bytes(header_.data(), std::min(headerBytes, header_.size()));
        for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
            ops.DecodeParam(*this, bytes, r);
        ops.AdjustForInput(*this, bytes);
    }
    releaseHeader();
    if (status == ExportStatus::Success)
        status = ops.OpenInputData(*this, inputDataName);
    return status;
}

ExportStatus Converter::overlay(const FormatOperations& ops, ByteView header) {
    // The parameters as the user sees and edits them replace those read from the files.
    dictionary = ops.SelectDictionary();
    for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
        ops.DecodeParam(*this, header, r);
    return ExportStatus::Success;
}

ExportStatus Converter::checkReadableBack(const FormatOperations& ops) const {
    if (count == 0)
        return ExportStatus::Success;  // no range: the input's size
    const std::int64_t values = ops.DataFileValues(*this);
    if (values < ops.MinimumDataFileValues())
        return ExportStatus::TooFewValues;
    if (values > static_cast<std::int64_t>(kMaxSamples))
        return ExportStatus::TooManyValues;
    return ExportStatus::Success;
}

ExportStatus Converter::writeParameters(const FormatOperations& ops) {
    dictionary = ops.SelectDictionary();
    ExportStatus status = allocateHeader(ops.HeaderSize());
    if (status != ExportStatus::Success)
        return status;
    ops.AdjustForOutput(*this);
    headerPosition = 0;
    for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
        ops.EncodeParam(*this, r);
    status = ops.WriteHeader(*this);
    releaseHeader();
    if (status == ExportStatus::Success)
        status = ops.OpenOutputData(*this, outputDataName);
    return status;
}

ExportStatus Converter::transfer(const FormatOperations& in, const FormatOperations& out) {
    ExportStatus status = in.SeekData(*this);
    while (status == ExportStatus::Success && !endFlag) {
        status = in.ReadBlock(*this);
        if (status == ExportStatus::Success)
            status = out.WriteBlock(*this);
        if (counter >= count)
            endFlag = true;
    }
    return status;
}

ExportStatus Converter::finish() {
    closeInputs();
    closeOutputs();
    // Every file of the set complete and on disk before the first takes its final name.
    for (Output& o : outputs_) {
        if (!o.file.startFlush())
            return outputFailed(ExportStatus::OutputNotWritable, o.finalName);
    }
    for (Output& o : outputs_) {
        if (!o.file.finish())
            return outputFailed(ExportStatus::OutputNotWritable, o.finalName);
    }
    // The set is put in place as a whole (platform/ReplacementSet.h), recorded in the directory
    // that holds all of it: the shortest of its files' directories (a TopSpin folder, not its
    // pdata/1).
    std::vector<ReplacementFile*> files;
    std::string root;
    for (Output& o : outputs_) {
        files.push_back(&o.file);
        // The names the set was given: a file reached through a link may lie elsewhere.
        const std::string dir = splitPath(o.finalName).dir;
        if (root.empty() || dir.size() < root.size())
            root = dir;
    }
    switch (commitSet(root, files, replaceExisting_)) {
        case SetCommit::Done:
            break;
        case SetCommit::Exists:
            return outputFailed(ExportStatus::OutputExists, root);
        case SetCommit::Failed:
            return outputFailed(ExportStatus::RenameFailed, root);
    }
    for (const Output& o : outputs_)
        written_.push_back(o.finalName);
    return ExportStatus::Success;
}

ExportStatus Converter::allocateHeader(std::size_t bytes) {
    header_.reset();
    if (bytes == 0)
        return ExportStatus::Success;
    header_ = HeapArray<std::uint8_t>::allocate(*heap_, bytes);
    return header_ ? ExportStatus::Success : ExportStatus::NoMemory;
}

ExportStatus Converter::openInput(Slot slot, std::string_view path, ExportStatus failure) {
    HostFile& file = input(slot);
    file.close();
    if (path.size() > kMaxPathLength)
        return ExportStatus::PathTooLong;
    return file.open(path) ? ExportStatus::Success : failure;
}

void Converter::closeInputs() {
    firstInput_.close();
    secondInput_.close();
}

ExportStatus Converter::readInput(Slot slot, void* buffer, std::size_t n, std::size_t& got,
                                  ExportStatus failure) {
    got = 0;
    HostFile& file = input(slot);
    if (!file.isOpen() || n == 0)
        return ExportStatus::Success;
    const std::int64_t r = file.read(buffer, n);
    if (r < 0)
        return failure;
    got = static_cast<std::size_t>(r);
    return ExportStatus::Success;
}

ExportStatus Converter::createOutput(Slot slot, std::string_view path) {
    if (path.size() > kMaxPathLength)
        return ExportStatus::PathTooLong;
    if (!replaceable(path))
        return outputFailed(ExportStatus::OutputNotRegular, path);
    if (!replaceExisting_ && (fileExists(path) || directoryExists(path))) {
        failedOutput_ = std::string(path);
        return ExportStatus::OutputExists;
    }
    Output& o = outputs_.emplace_back();
    o.finalName = std::string(path);
    if (!o.file.create(path)) {
        outputs_.pop_back();
        return outputFailed(ExportStatus::OutputNotCreatable, path);
    }
    (slot == Slot::First ? firstOutput_ : secondOutput_) = &o;
    return ExportStatus::Success;
}

ExportStatus Converter::createOutputFolder(std::string_view path) {
    if (path.size() > kMaxPathLength)
        return ExportStatus::PathTooLong;
    if (directoryExists(path))
        return ExportStatus::Success;
    if (fileExists(path))
        return outputFailed(ExportStatus::OutputNotFolder, path);
    if (createDirectory(path)) {
        createdFolders_.emplace_back(path);
        return ExportStatus::Success;
    }
    // Another run may have made it just now: that is no failure.
    return directoryExists(path) ? ExportStatus::Success
                                 : outputFailed(ExportStatus::OutputNotCreatable, path);
}

void Converter::closeOutputs() {
    firstOutput_ = nullptr;
    secondOutput_ = nullptr;
}

ExportStatus Converter::writeOutput(Slot slot, const void* bytes, std::size_t n) {
    Output* o = slotOutput(slot);
    if (o == nullptr)
        return ExportStatus::OutputNotWritable;
    if (n == 0)
        return ExportStatus::Success;
    if (!o->file.file().write(bytes, n))
        return outputFailed(ExportStatus::OutputNotWritable, o->finalName);
    // The disk writes a large file while the run goes on, so that the final flush is short.
    o->unflushed += n;
    if (o->unflushed >= kFlushBytes) {
        o->unflushed = 0;
        if (!o->file.startFlush())
            return outputFailed(ExportStatus::OutputNotWritable, o->finalName);
    }
    return ExportStatus::Success;
}

std::ptrdiff_t Converter::findKeyword(ByteView header, std::string_view keyword,
                                      std::size_t recordSize) {
    if (keyword.empty())
        return -1;
    const std::size_t step = std::max<std::size_t>(recordSize, 1);
    const std::size_t size = header.size();
    std::size_t at = 0;
    while (size > 8 && at < size - 8) {
        if (header.matches(at, keyword))
            return static_cast<std::ptrdiff_t>(at);
        at += step;
    }
    // The offset the loop reached is tried once more.
    return header.matches(at, keyword) ? static_cast<std::ptrdiff_t>(at) : -1;
}

void Converter::zeroBeyondTimeDomain(std::size_t n) {
    if (processed != 0 || n == 0)
        return;
    const double reached = static_cast<double>(counter) + static_cast<double>(n);
    if (!(reached > timeDomainLimit))
        return;
    // The limit may lie before this block (the counter already past it): then all of it.
    const double from = nearest(timeDomainLimit - static_cast<double>(counter));
    const std::size_t first =
        from <= 0.0 ? 0 : std::min(n, static_cast<std::size_t>(std::min(from, 1e18)));
    std::fill(values() + first, values() + n, 0.0);
}

void Converter::countBlock(std::size_t n) {
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{count} - counter, 0);
    if (static_cast<std::int64_t>(n) >= left) {
        n = static_cast<std::size_t>(left);
        endFlag = true;
    }
    blockCount = n;
    counter += static_cast<std::int32_t>(n);
}

std::size_t Converter::countPadding(std::size_t maxValues) {
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{count} - counter, 0);
    const std::size_t n = std::min(maxValues, static_cast<std::size_t>(left));
    counter += static_cast<std::int32_t>(n);
    return n;
}

void Converter::nameNucleus() {
    constexpr std::string_view kProton = "1H";
    if (!nucleus.empty())
        return;
    nucleus = kProton;
    nucleusAssumed = true;
}

void Converter::NormalizeParameters(const FormatOperations& current) {
    constexpr ValueType kInt = ValueType::LongInt;
    ParamList& p = params;

    // 1, 2: the processed flag, then the status bits, either way.
    p.SetNumber("FT done", processed, ValueType::Switch);
    if (const auto status = p.Number("data status", kInt)) {
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(*status));
        for (const StatusBit& b : kStatusBits)
            p.SetNumber(b.name, (bits >> b.bit) & 1u, kInt);
    } else {
        std::uint32_t bits = 1;
        for (const StatusBit& b : kStatusBits) {
            if (const auto v = p.Number(b.name, kInt))
                bits |= static_cast<std::uint32_t>(static_cast<std::int32_t>(*v)) << b.bit;
        }
        p.SetNumber("data status", static_cast<std::int32_t>(bits), kInt);
    }

    // 4: a size that counts complex points becomes the number of values.
    if (current.SizeCountsPairs(*this)) {
        if (const auto size = p.Number("size", kInt))
            p.UpdateNumber("size", 2.0 * *size, kInt);
    }

    // 5: no step for a single point.
    if (const auto size = p.Number("size"), width = p.Number("width Hz");
        size && width && *size - 1.0 != 0.0) {
        p.SetNumber("Hz per point", *width / (*size - 1.0));
    }

    // 6: the parameters of the range start .. start + count - 1. The width spans the steps
    // between the first and the last point: of S values that are pairs (complex points) there
    // are S / 2 - 1 point steps, S - 2 value steps, otherwise S - 1. h is the step of one value,
    // so that a range of count values spans count - 2 (or count - 1) of them and the whole
    // spectrum keeps its width and both its edges.
    if (count != 0) {
        const double pairStep = current.SizeCountsPairs(*this) ? 2.0 : 1.0;
        const double s = p.Number("size", kInt).value_or(0.0);
        const double w = p.Number("width Hz").value_or(0.0);
        double o = p.Number("offset Hz").value_or(0.0);
        const double h = s - pairStep > 0.0 ? w / (s - pairStep) : 0.0;
        o = (s - start - count) * h + o;
        p.SetNumber("size", count, kInt);
        p.SetNumber("offset Hz", o);
        p.SetNumber("width Hz", std::max(count - pairStep, 0.0) * h);
        rangeIsPart = start > 0 || count < s;
    }

    // 3, after the range: the width in PPM is that of the values written.
    const auto freq = p.Number("spectrometer freq");
    if (const auto width = p.Number("width Hz"); width && freq && std::fabs(*freq) > 1.0)
        p.SetNumber("width PPM", *width / *freq);

    // 7
    if (const auto o = p.Number("offset Hz"), o1 = p.Number("transmitter offset"),
        w = p.Number("width Hz");
        o && o1 && w) {
        p.SetNumber("spectrum reference", -((*o - *o1) + *w / 2.0));
    }

    // 8: a size that does not cover the time domain just read takes it. In an export the range
    // step has just made the size the number of values exported, which stays.
    if (const auto t = p.Number("time domain")) {
        const auto s = p.Number("size");
        if (!s || *s <= 0.0 || (count == 0 && *t > *s))
            p.SetNumber("size", *t);
    }

    // 9: the time domain never exceeds the size.
    if (const auto s = p.Number("size"); s && *s > 0.0) {
        const auto t = p.Number("time domain");
        if (t)
            timeDomainLimit = *t;
        if (!t || timeDomainLimit <= 0.0 || timeDomainLimit > *s) {
            p.SetNumber("time domain", *s);
            timeDomainLimit = *s;
        }
    }

    // 10
    const double m = maximumAmplitude;
    p.SetNumber("maximum point", m, ValueType::Single);
    p.SetNumber("maximum amplitude", m, ValueType::Single);
    // 0 - m, not -m: all-zero data have a minimum of 0, not of -0 ("-0.0" in a text file).
    p.SetNumber("minimum point", 0.0 - m, ValueType::Single);
    p.SetNumber("minimum amplitude", 0.0 - m, ValueType::Single);
}

}  // namespace qolmar
