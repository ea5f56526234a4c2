// The one entry the command line and the viewer call: a loaded free induction decay, with the
// parameter files stored beside it, becomes a processed spectrum set on disk (ProcessedSet)
// that loads and exports as any processed spectrum does. The decay's words are the samples the
// spectrum holds; its parameters are read from the acquisition file found for its data file and
// from the processing file of its first processing (pdata/1), where these are text files.
#pragma once

#include <optional>
#include <string>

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

struct DecayProcessingResult {
    ProcessedSet set;
    ProcessingSettings settings;
    Phase phase;  // the one applied
};

// Processes the decay held by fid (loaded from fid.fileName). Nothing, with the reason in error,
// for a spectrum that is no decay, settings that make no sense, too little memory, or a set that
// cannot be written.
std::optional<DecayProcessingResult> processLoadedDecay(const Spectrum& fid,
                                                        const ProcessingChoices& choices,
                                                        HeapBudget& heap, std::string& error);

}  // namespace qolmar
