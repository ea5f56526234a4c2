#include "processing/DecayProcessing.h"

#include <vector>

#include "formats/FormatRegistry.h"
#include "platform/HostFile.h"
#include "processing/Processor.h"

namespace qolmar {

namespace {

// Decays of every family hold their words as complex pairs unless their acquisition mode says
// otherwise (the spectrum record keeps a decay one word a point, so its layout does not tell).
constexpr bool kPairsWithoutMode = true;

std::string textOf(const std::string& path) {
    HostFile file;
    if (path.empty() || !file.open(path))
        return {};
    const std::int64_t size = file.size();
    if (size <= 0 || static_cast<std::uint64_t>(size) > ParameterText::kMaxFileBytes)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const std::int64_t got = file.read(bytes.data(), bytes.size());
    if (got <= 0)
        return {};
    bytes.resize(static_cast<std::size_t>(got));
    return bytes.rfind("##", 0) == 0 ? bytes : std::string();
}

}  // namespace

StoredParameters storedParametersOf(const std::string& dataPath) {
    StoredParameters stored;
    const ParameterFiles files = decayParameterFilesOf(dataPath);
    stored.values.addText(textOf(files.processing));
    stored.acquisitionText = textOf(files.acquisition);
    stored.values.addText(stored.acquisitionText);
    return stored;
}

std::optional<DecayProcessingResult> processLoadedDecay(const Spectrum& fid,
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
    const StoredParameters stored = storedParametersOf(fid.fileName);
    const std::size_t storedWords = fid.storedSamples();
    auto settings =
        resolveSettings(stored.values, fid.header, static_cast<std::int64_t>(storedWords),
                        kPairsWithoutMode, choices, error);
    if (!settings)
        return std::nullopt;

    auto spectrum = processDecay(
        storedWords, [&fid](std::size_t k) { return double(fid.sample(k)); }, *settings, heap,
        error);
    if (!spectrum)
        return std::nullopt;
    auto set = ProcessedSet::write(*spectrum, *settings, stored.acquisitionText, error);
    if (!set)
        return std::nullopt;
    return DecayProcessingResult{std::move(*set), *settings, spectrum->phase};
}

}  // namespace qolmar
