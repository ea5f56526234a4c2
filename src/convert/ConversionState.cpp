#include "convert/ConversionState.h"

#include <algorithm>
#include <cstring>

#include "common/Numeric.h"
#include "platform/HostDirectory.h"
#include "platform/ReplacementSet.h"

namespace qolmar {

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

std::int32_t evenBelow(std::int32_t v) {
    return v - v % 2;
}

}  // namespace

ExportStatus ConversionState::begin(std::uint8_t processedFlag, std::int32_t startValue,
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

void ConversionState::release() {
    closeInputs();
    closeOutputs();
    outputs_.clear();  // an output not committed removes its temporary
    values_.reset();
    raw_.reset();
    header_.reset();
    decodedInput.reset();
    decodedWords.reset();
    decodedImaginary = false;
    inputInMemory = false;
    heldPage.reset();
    params.clear();
    inputParameterName.clear();
    inputDataName.clear();
    outputParameterName.clear();
    outputDataName.clear();
}

ExportStatus ConversionState::outputFailed(ExportStatus status, std::string_view path) {
    failedOutput_ = std::string(path);
    failureReason_ = lastSystemError();
    return status;
}

void ConversionState::clearFailure() {
    failedOutput_.clear();
    failureReason_.clear();
    clearSystemError();
}

ExportStatus ConversionState::commitOutputs(std::vector<std::string>& written) {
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
    // that holds all of it: the shortest of its files' directories (an experiment folder, not
    // the folder of its processed data).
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
        written.push_back(o.finalName);
    return ExportStatus::Success;
}

ExportStatus ConversionState::allocateHeader(std::size_t bytes) {
    header_.reset();
    if (bytes == 0)
        return ExportStatus::Success;
    header_ = HeapArray<std::uint8_t>::allocate(*heap_, bytes);
    return header_ ? ExportStatus::Success : ExportStatus::NoMemory;
}

ExportStatus ConversionState::openInput(Slot slot, std::string_view path, ExportStatus failure) {
    HostFile& file = input(slot);
    file.close();
    if (path.size() > kMaxPathLength)
        return ExportStatus::PathTooLong;
    return file.open(path) ? ExportStatus::Success : failure;
}

void ConversionState::closeInputs() {
    firstInput_.close();
    secondInput_.close();
}

ExportStatus ConversionState::readInput(Slot slot, void* buffer, std::size_t n, std::size_t& got,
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

ExportStatus ConversionState::createOutput(Slot slot, std::string_view path) {
    if (path.size() > kMaxPathLength)
        return ExportStatus::PathTooLong;
    // The replacement resolves the name once (letter case, link) and refuses what is not a
    // regular file; only a refusal asks again why.
    Output& o = outputs_.emplace_back();
    o.finalName = std::string(path);
    if (!o.file.create(path)) {
        outputs_.pop_back();
        ExportStatus status = ExportStatus::OutputNotCreatable;
        {
            const PreservedSystemError reason;  // of the failed creation, across the checks
            if (!replaceable(path))
                status = ExportStatus::OutputNotRegular;
            else if (!replaceExisting_ && (fileExists(path) || directoryExists(path)))
                status = ExportStatus::OutputExists;
        }
        if (status == ExportStatus::OutputExists) {
            failedOutput_ = std::string(path);
            return status;
        }
        return outputFailed(status, path);
    }
    if (!replaceExisting_ && o.file.replacing()) {
        outputs_.pop_back();  // removes the temporary
        failedOutput_ = std::string(path);
        return ExportStatus::OutputExists;
    }
    (slot == Slot::First ? firstOutput_ : secondOutput_) = &o;
    return ExportStatus::Success;
}

ExportStatus ConversionState::createOutputFolder(std::string_view path) {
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

void ConversionState::closeOutputs() {
    firstOutput_ = nullptr;
    secondOutput_ = nullptr;
}

ExportStatus ConversionState::writeOutput(Slot slot, const void* bytes, std::size_t n) {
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

std::ptrdiff_t ConversionState::findKeyword(ByteView header, std::string_view keyword,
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

void ConversionState::zeroBeyondTimeDomain(std::size_t n) {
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

void ConversionState::countBlock(std::size_t n) {
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{count} - counter, 0);
    if (static_cast<std::int64_t>(n) >= left) {
        n = static_cast<std::size_t>(left);
        endFlag = true;
    }
    blockCount = n;
    counter += static_cast<std::int32_t>(n);
}

void ConversionState::readDecodedBlock() {
    const std::size_t held = decodedWords ? decodedWords.size() : decodedInput.size();
    const std::size_t at = static_cast<std::size_t>(start) + static_cast<std::size_t>(counter);
    const std::size_t n = at < held ? std::min(kBufferValues, held - at) : 0;
    if (n > 0 && decodedWords)
        std::copy_n(decodedWords.data() + at, n, values());
    else if (n > 0)
        std::copy_n(decodedInput.data() + at, n, values());
    std::fill(values() + n, values() + kBufferValues, 0.0);
    zeroBeyondTimeDomain(n);
    countBlock(n);
}

std::size_t ConversionState::countPadding(std::size_t maxValues) {
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{count} - counter, 0);
    const std::size_t n = std::min(maxValues, static_cast<std::size_t>(left));
    counter += static_cast<std::int32_t>(n);
    return n;
}

void ConversionState::settleCreatedFolders(bool runFailed) {
    // The temporaries are gone with the set: the folders made for it are empty again.
    if (runFailed) {
        for (auto f = createdFolders_.rbegin(); f != createdFolders_.rend(); ++f)
            removeEmptyDirectory(*f);
    }
    createdFolders_.clear();
}

void ConversionState::nameNucleus() {
    constexpr std::string_view kProton = "1H";
    if (!nucleus.empty())
        return;
    nucleus = kProton;
    nucleusAssumed = true;
}

}  // namespace qolmar
