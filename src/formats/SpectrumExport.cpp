/*
 * Exports a spectrum along one of two paths. A family with writeLoaded gets the loaded samples
 * directly. For the others an ExportRequest is filled with the input's names, a range of stored
 * values and the in-memory header, and the Converter reads the source file again. ExportFromMemory
 * fills a similar request from a MemoryInput in place of a file. Both kinds of request end in
 * runExportTo, which settles the output names, makes a missing folder, runs the Converter and
 * collects its result.
 */
#include "formats/SpectrumExport.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "formats/FormatRegistry.h"
#include "formats/OutputSet.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

// Indexed by ftDone x 3 + layout.
constexpr std::array<int, 6> kValuesPerPoint = {1, 1, 1, 1, 1, 2};

// An empty name would mean "the parameter file": the current directory is "./".
std::string directoryOf(const PathParts& parts) {
    return parts.dir.empty() ? std::string(".") + kPathSeparator : parts.dir;
}

}  // namespace

std::optional<NamePair> namePair(ExportTarget target, std::string_view path) {
    const Family* family = familyOf(target);
    if (family == nullptr || family->operations == nullptr)
        return std::nullopt;
    const PathParts parts = splitPath(path);
    switch (family->setForm) {
        case SetForm::File:
            return NamePair{std::string(path), {}};
        case SetForm::Base:
            // The extension is dropped, so "d/scan.par" gives "d/scan" for both names, and the
            // family's operations find the files beside it.
            return NamePair{parts.dir + parts.name, parts.dir + parts.name};
        case SetForm::Folder:
            // The file's own name does not matter here: any file in the folder leads to the same
            // pair.
            return NamePair{directoryOf(parts), directoryOf(parts)};
    }
    return std::nullopt;
}

int valuesPerPoint(std::uint8_t ftDone, std::uint8_t layout) {
    const std::size_t row = ftDone != 0 ? 1 : 0;
    // Layouts above 2 share the last column, so the index stays within 0 to 5. A processed
    // spectrum of layout 2 gives 1 * 3 + 2 = 5, the one entry that is 2.
    const std::size_t column = layout < 3 ? layout : 2;
    return kValuesPerPoint[row * 3 + column];
}

bool exportsFromMemory(ExportTarget standard) {
    const Family* family = familyOf(standard);
    // A writer from loaded samples takes precedence over operations. CALM has both: canExport is
    // true for it, yet this is false, because a MemoryInput is no Spectrum that writeLoaded could
    // take.
    if (family != nullptr && family->writeLoaded != nullptr)
        return false;
    const FormatOperations* ops = formatOperations(standard);
    return ops != nullptr && ops->WritesOutput();
}

bool canExport(ExportTarget standard) {
    const Family* family = familyOf(standard);
    return (family != nullptr && family->writeLoaded != nullptr) || exportsFromMemory(standard);
}

namespace {

// The family whose header is the in-memory header's layout.
const Family* inMemoryHeaderFamily() {
    // The first family with the flag wins, so no more than one should set it.
    for (const Family* f : families()) {
        if (f->holdsInMemoryHeader)
            return f;
    }
    return nullptr;
}

// Completes request with the output names of target (a folder made when missing, removed again
// when the run fails) and runs it.
ExportResult runExportTo(Converter& converter, ExportRequest& request, std::string_view target,
                         ExportTarget standard, bool replaceExisting) {
    // The output's names as the viewer and the command line both read them (formats/OutputSet.h).
    const std::string name = outputName(standard, target);
    // Checked on the completed name, which may be longer than what the user typed, and before a
    // folder is made.
    if (name.size() > kMaxPathLength)
        return {ExportStatus::PathTooLong, {}, {}, {}};
    const OutputKind kind = outputKind(standard);
    bool createdFolder = false;
    if (kind == OutputKind::Folder) {
        // The name of a folder target ends in a separator; it is cut off so that a plain file of
        // that name is found and messages show the folder without it.
        const std::string folder = name.substr(0, name.size() - 1);
        if (fileExists(folder))
            return {ExportStatus::OutputNotFolder, {}, folder, {}};
        if (!directoryExists(folder)) {
            // Cleared so that a reason reported below comes from this attempt and not from an
            // earlier failure.
            clearSystemError();
            createdFolder = createDirectory(folder);
            // Another run may have made it meanwhile: that is no failure.
            if (!createdFolder && !directoryExists(folder))
                return {ExportStatus::OutputNotCreatable, {}, folder, lastSystemError()};
        }
    }
    request.outputParameterName = name;
    // An empty data name tells the Converter that the set is one file.
    request.outputDataName = kind == OutputKind::File ? std::string() : name;
    request.outputFormat = standard;
    request.replaceExisting = replaceExisting;
    const ExportStatus status = converter.RunExport(request);
    // createdFolder is false when the folder was there before or another run made it, and such a
    // folder is left in place.
    if (status != ExportStatus::Success && createdFolder)
        removeEmptyDirectory(name);
    if (status == ExportStatus::Success)
        return {status, converter.writtenFiles(), {}, {}, converter.state().nucleusAssumed};
    return {status, {}, converter.failedOutput(), converter.failureReason()};
}

}  // namespace

// The step is tested first, for both paths, and the negated comparison also turns away a step that
// is not a number. On the writeLoaded path converter, nucleus and complexPages are not used.
ExportResult ExportSpectrum(Converter& converter, const Spectrum& spectrum, std::string_view target,
                            ExportTarget standard, bool replaceExisting, std::string_view nucleus,
                            bool complexPages) {
    // Every reader refuses a header whose step is this fine (a width the loading limits raised
    // from a negative or zero one, over many points): such a set is not written.
    if (!(std::fabs(spectrum.header.hzPerPoint) > kMinHzPerPoint))
        return {ExportStatus::StepTooFine, {}, {}, {}};
    if (const Family* family = familyOf(standard);
        family != nullptr && family->writeLoaded != nullptr) {
        // From the samples in memory, whatever family they were read from.
        clearSystemError();
        const ExportStatus status = family->writeLoaded(spectrum, target, replaceExisting);
        ExportResult result{status, {}, {}, {}};
        if (status == ExportStatus::Success) {
            result.written.emplace_back(target);
        } else if (isOutputFailure(status)) {
            result.failedOutput = std::string(target);
            // For OutputExists the refusal came from replaceExisting and not from the host, so no
            // system error is quoted.
            result.reason = status == ExportStatus::OutputExists ? "" : lastSystemError();
        }
        return result;
    }
    // The input's names come from the format the spectrum was read as, not from the target, since
    // the Converter opens that file again.
    const auto input = namePair(spectrum.sourceFormat, spectrum.fileName);
    if (!input || !canExport(standard))
        return {ExportStatus::NoOperations, {}, {}, {}};
    const std::int64_t k = valuesPerPoint(spectrum.header.ftDone, spectrum.layout);
    // Points become stored values: points 100 to 199 with k = 2 give start 200 and count (199 -
    // 100 + 1) * 2 = 200. The 64-bit arithmetic keeps the products from overflowing before the
    // range check below.
    const std::int64_t start = std::int64_t{spectrum.firstShown} * k;
    const std::int64_t count = (std::int64_t{spectrum.lastShown} - spectrum.firstShown + 1) * k;
    if (start < 0 || count < 0 || start > INT32_MAX || count > INT32_MAX)
        return {ExportStatus::InvalidRange, {}, {}, {}};

    const auto header = spectrum.header.bytes();
    ExportRequest request;
    request.inputParameterName = input->parameter;
    request.inputDataName = input->data;
    request.inputFormat = spectrum.sourceFormat;
    request.start = static_cast<std::int32_t>(start);
    request.count = static_cast<std::int32_t>(count);
    request.maximumAmplitude = spectrum.scaleReference;
    request.processed = spectrum.header.ftDone != 0 ? 1 : 0;
    // The overlay is built from header's pointer and size, so header has to stay in scope until
    // runExportTo has returned.
    request.overlay = ByteView(header.data(), header.size());
    const Family* overlay = inMemoryHeaderFamily();
    // The overlay's bytes are read in the form of this family, which therefore has to match the
    // layout of SpectrumHeader.
    request.overlayFormat = overlay != nullptr ? overlay->code.format() : FileFormat::Default;
    request.nucleus = std::string(nucleus);
    request.complexPages = complexPages;
    return runExportTo(converter, request, target, standard, replaceExisting);
}

ExportResult ExportFromMemory(Converter& converter, MemoryInput& input, FileFormat inputFormat,
                              std::string_view inputName, std::int32_t count,
                              double maximumAmplitude, std::string_view target,
                              ExportTarget standard, bool replaceExisting) {
    // canExport would be too wide a test here, as it also accepts standards that are written from
    // a Spectrum only.
    if (formatOperations(inputFormat) == nullptr || !exportsFromMemory(standard))
        return {ExportStatus::NoOperations, {}, {}, {}};
    ExportRequest request;
    request.inputFormat = inputFormat;
    request.inputParameterName = inputName;
    request.count = count;
    request.maximumAmplitude = maximumAmplitude;
    // Values from memory are taken as a processed spectrum. No overlay is set, so the parameters
    // are those that input itself supplies.
    request.processed = 1;
    request.memoryInput = &input;
    return runExportTo(converter, request, target, standard, replaceExisting);
}

}  // namespace qolmar
