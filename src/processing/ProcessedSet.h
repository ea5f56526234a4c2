// A processed spectrum on disk in the layout processed data are kept in, so that every reader
// and the export take it as they take the spectrometer's own: a folder of its own with
//
//   acqus   the decay's acquisition parameters (a copy of its text file, or the few the
//           spectrum's header gives: SW_h, TD, SFO1, BF1, O1)
//   procs   the processing parameters: SI, SW_p, SF, OFFSET, NC_proc, the phase and window used,
//           the data form (little-endian 32-bit integers)
//   1r, 1i  the real and imaginary part, value = stored x 2^NC_proc
//
// NC_proc is chosen so that the largest magnitude of either part lies in [2^28, 2^29), as the
// spectrometer stores it: room above for sums, full resolution below. The same set is also formed
// in memory (ProcessedInput), as the converter's input, for a run that writes it elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "processing/ProcessingSettings.h"
#include "processing/Processor.h"

namespace qolmar {

// The set's parameter files and the scale of its stored values.
struct ProcessedContent {
    std::string acquisition;  // the acqus text
    std::string processing;   // the procs text
    double largest = 0.0;     // the largest magnitude of either part of the spectrum's points
    std::int32_t ncProc = 0;
    double scale = 1.0;  // stored value = nearest(value x scale)
};

// The content of spectrum's set; acquisitionText is the decay's acquisition file (empty: written
// from settings). Nothing, with the reason in error, when no family keeps processed spectra.
std::optional<ProcessedContent> processedContent(const ProcessedSpectrum& spectrum,
                                                 const ProcessingSettings& settings,
                                                 const std::string& acquisitionText,
                                                 std::string& error);

// The set in memory as the converter reads it in the layout of format: the two parameter texts
// one after the other, and the stored values (real and imaginary interleaved).
struct ProcessedInput {
    std::string parameters;
    MemoryInput input;  // its parameters view parameters once the run is about to be made

    FileFormat format = FileFormat::Default;
    std::int32_t count = 0;  // values
    double largest = 0.0;    // the largest stored magnitude
};

// Nothing, with the reason in error, when no family keeps processed spectra or the heap cannot
// hold the values.
std::optional<ProcessedInput> processedInput(const ProcessedSpectrum& spectrum,
                                             const ProcessingSettings& settings,
                                             const std::string& acquisitionText, HeapBudget& heap,
                                             std::string& error);

class ProcessedSet {
  public:
    ProcessedSet() = default;
    ProcessedSet(ProcessedSet&& other) noexcept { *this = std::move(other); }
    ProcessedSet& operator=(ProcessedSet&& other) noexcept;
    ProcessedSet(const ProcessedSet&) = delete;
    ProcessedSet& operator=(const ProcessedSet&) = delete;
    // Removes the files it wrote and its folder.
    ~ProcessedSet() { remove(); }

    // Writes spectrum into a new temporary folder; acquisitionText is the decay's acquisition
    // file (empty: written from settings). Nothing, with the reason in error, when the folder or
    // a file cannot be written.
    static std::optional<ProcessedSet> write(const ProcessedSpectrum& spectrum,
                                             const ProcessingSettings& settings,
                                             const std::string& acquisitionText,
                                             std::string& error);

    // The real part's file: what loading and export take.
    const std::string& realFile() const { return realFile_; }
    const std::string& directory() const { return directory_; }
    std::int32_t ncProc() const { return ncProc_; }
    void remove();

  private:
    std::string directory_;
    std::string realFile_;
    std::vector<std::string> files_;
    std::int32_t ncProc_ = 0;
};

// The exponent of 2 by which the stored integers of a spectrum whose largest magnitude is
// largest are scaled.
std::int32_t ncProcFor(double largest);

}  // namespace qolmar
