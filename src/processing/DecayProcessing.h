// The entries the command line and the viewer call: a loaded free induction decay, with the
// parameter files stored beside it, becomes a processed spectrum, written by the export from
// memory (the command line) or kept as a set on disk (ProcessedSet) that loads as any processed
// spectrum does (the viewer). The decay's words are read from its files as the converter reads
// them, at full precision (the loaded record keeps 16-bit samples); its parameters are read from
// the acquisition file found for its data file and from the processing file of its first processing
// (pdata/1), where these are text files.
#pragma once

#include <optional>
#include <string>

#include "formats/SpectrumExport.h"
#include "platform/HeapBudget.h"
#include "processing/ParameterText.h"
#include "processing/ProcessedSet.h"
#include "processing/ProcessingSettings.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

struct StoredParameters {
    ParameterText values;         // processing file first, then acquisition file
    std::string acquisitionText;  // the acquisition file as it is, when it is text
};

// The parameters stored for the data file at dataPath; empty when it has none (the legacy
// families).
StoredParameters storedParametersOf(const std::string& dataPath);

// A decay transformed, in memory.
struct TransformedDecay {
    ProcessedSpectrum spectrum;
    ProcessingSettings settings;
    std::string acquisitionText;  // the decay's acquisition file, when it is text
    std::string name;             // the decay's set as an export names it (its parameter name)
};

// Transforms the decay held by fid (loaded from fid.fileName), its words read from its files at
// the converter's precision. Nothing, with the reason in error, for a spectrum that is no decay,
// settings that make no sense, words that cannot be read, or too little memory.
std::optional<TransformedDecay> transformLoadedDecay(const Spectrum& fid,
                                                     const ProcessingChoices& choices,
                                                     HeapBudget& heap, std::string& error);

struct DecayProcessingResult {
    ProcessedSet set;
    ProcessingSettings settings;
    Phase phase;  // the one applied
};

// Processes the decay held by fid into a set on disk (what the viewer loads). Nothing, with the
// reason in error, as transformLoadedDecay, or for a set that cannot be written.
std::optional<DecayProcessingResult> processLoadedDecay(const Spectrum& fid,
                                                        const ProcessingChoices& choices,
                                                        HeapBudget& heap, std::string& error);

// Writes the transformed decay in the standard to target, as an export writes a loaded spectrum
// (formats/SpectrumExport.h), from memory. NoMemory, with the reason in error, when the heap
// cannot hold its values.
ExportResult exportTransformedDecay(const TransformedDecay& decay, std::string_view target,
                                    ExportTarget standard, bool replaceExisting, HeapBudget& heap,
                                    std::string& error);

}  // namespace qolmar
