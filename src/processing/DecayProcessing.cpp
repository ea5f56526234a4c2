/*
 * Turns a loaded decay into a processed spectrum and hands it on, to a set on disk or to an export
 * from memory. transformLoadedDecay does the shared work: it gathers the stored parameter texts,
 * resolves the settings from them, reads the words from the decay's files and passes them to
 * processDecay. processLoadedDecay calls it and writes the result as a ProcessedSet, while
 * exportTransformedDecay takes a decay that is already transformed. A step that fails ends the
 * chain with an empty result or a failing status, and the reason is left in error.
 */
#include "processing/DecayProcessing.h"

#include <algorithm>
#include <vector>

#include "convert/Converter.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "platform/HostFile.h"
#include "processing/Processor.h"

namespace qolmar {

namespace {

// Decays of every family hold their words as complex pairs unless their acquisition mode says
// otherwise (the spectrum record keeps a decay one word a point, so its layout does not tell).
constexpr bool kPairsWithoutMode = true;

// Gives an empty string for an empty path, a file that does not open, one that is empty or above
// the size limit, and one that does not start with "##"; the caller cannot tell these cases apart.
std::string textOf(const std::string& path) {
    HostFile file;
    if (path.empty() || !file.open(path))
        return {};
    const std::int64_t size = file.size();
    // The sign is tested first, so the cast to unsigned sees a positive size.
    if (size <= 0 || static_cast<std::uint64_t>(size) > ParameterText::kMaxFileBytes)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const std::int64_t got = file.read(bytes.data(), bytes.size());
    if (got <= 0)
        return {};
    // A read may return fewer bytes than the size promised; without the cut the text would end in
    // the zero bytes it was filled with.
    bytes.resize(static_cast<std::size_t>(got));
    // Searching backwards from position 0 tests the start alone, not the whole text.
    return bytes.rfind("##", 0) == 0 ? bytes : std::string();
}

// The first wordCount words of the decay loaded as fid, whose set names gives, at the precision the
// converter reads its values with (the loaded record keeps 16-bit samples), from its files.
ExportStatus readDecayWords(const Spectrum& fid, const std::optional<NamePair>& names,
                            std::size_t wordCount, HeapBudget& heap, HeapArray<double>& words) {
    if (!names)
        return ExportStatus::NoOperations;
    ExportRequest request;
    request.inputParameterName = names->parameter;
    request.inputDataName = names->data;
    request.inputFormat = fid.sourceFormat;
    request.processed = 0;
    // The run counts values in pairs: an odd last word is read with a zero after it.
    request.count = static_cast<std::int32_t>(wordCount + wordCount % 2);
    Converter converter(heap, registeredFormats());
    return converter.ReadValues(request, words);
}

}  // namespace

StoredParameters storedParametersOf(const std::string& dataPath) {
    StoredParameters stored;
    const ParameterFiles files = decayParameterFilesOf(dataPath);
    stored.values.addText(textOf(files.processing));
    stored.acquisitionText = textOf(files.acquisition);
    // The acquisition text is added to the values and also kept unparsed, since the set on disk
    // and the export both take it as text.
    stored.values.addText(stored.acquisitionText);
    return stored;
}

std::optional<TransformedDecay> transformLoadedDecay(const Spectrum& fid,
                                                     const ProcessingChoices& choices,
                                                     HeapBudget& heap, std::string& error) {
    if (!fid.loaded) {
        error = "no spectrum is loaded";
        return std::nullopt;
    }
    if (fid.header.ftDone != 0) {
        error = "the spectrum is processed already; only a decay (fid) is transformed";
        return std::nullopt;
    }
    StoredParameters stored = storedParametersOf(fid.fileName);
    const std::size_t storedWords = fid.storedSamples();
    // Settings are resolved before the words are read, so choices that make no sense cost no
    // reading and no heap.
    auto settings =
        resolveSettings(stored.values, fid.header, static_cast<std::int64_t>(storedWords),
                        kPairsWithoutMode, choices, error);
    if (!settings)
        return std::nullopt;

    // names may be empty here: readDecayWords then answers NoOperations and the function returns,
    // which is why names-> needs no test further down.
    const auto names = namePair(fid.sourceFormat, fid.fileName);
    HeapArray<double> words;
    if (const ExportStatus status = readDecayWords(fid, names, storedWords, heap, words);
        status != ExportStatus::Success) {
        error = "the decay's values cannot be read: " + std::string(exportStatusText(status));
        return std::nullopt;
    }
    // storedWords goes along because the read may have asked for one value more: 7 stored words
    // are requested as 8.
    auto spectrum = processDecay(std::move(words), storedWords, *settings, heap, error);
    if (!spectrum)
        return std::nullopt;
    return TransformedDecay{std::move(*spectrum), *settings, std::move(stored.acquisitionText),
                            names->parameter};
}

std::optional<DecayProcessingResult> processLoadedDecay(const Spectrum& fid,
                                                        const ProcessingChoices& choices,
                                                        HeapBudget& heap, std::string& error) {
    auto decay = transformLoadedDecay(fid, choices, heap, error);
    if (!decay)
        return std::nullopt;
    auto set = ProcessedSet::write(decay->spectrum, decay->settings, decay->acquisitionText, error);
    if (!set)
        return std::nullopt;
    return DecayProcessingResult{std::move(*set), decay->settings, decay->spectrum.phase};
}

ExportResult exportTransformedDecay(const TransformedDecay& decay, std::string_view target,
                                    ExportTarget standard, bool replaceExisting, HeapBudget& heap,
                                    std::string& error) {
    auto in = processedInput(decay.spectrum, decay.settings, decay.acquisitionText, heap, error);
    // Whatever made processedInput fail, the status is NoMemory; error holds the reason.
    if (!in)
        return {ExportStatus::NoMemory, {}, {}, {}};
    // The view points into in->parameters, so that text must stay unchanged, and in alive, until
    // the export returns.
    in->input.parameters = ByteView(reinterpret_cast<const std::uint8_t*>(in->parameters.data()),
                                    in->parameters.size());
    Converter converter(heap, registeredFormats());
    return ExportFromMemory(converter, in->input, in->format, decay.name, in->count, in->largest,
                            target, standard, replaceExisting);
}

}  // namespace qolmar
