// Turns the words of a free induction decay into a processed spectrum, in the order the
// spectrometer software works:
//
//   1. the words become complex points by the acquisition mode: pairs (re, im) for the complex
//      modes; real words for one channel; real words of alternating channels for the sequential
//      mode, turned by a quarter turn each (i^k) so that the band lands in the middle of a
//      transform of twice the length;
//   2. the digital filter: the decay is moved left by the whole points of the group delay (the
//      points before it are dropped, zeros come in at the end: nothing wraps round) and the
//      fraction is taken out as a first-order phase after the transform;
//   3. the first point is halved (the transform counts it once where a continuous decay counts
//      it half);
//   4. the window, over the points that hold the decay;
//   5. zero filling (or truncation) to the size, twice the size for the real modes;
//   6. the forward transform, ordered from the highest frequency (index 0, the left edge) to
//      the lowest; the real modes keep the half that holds their band;
//   7. the phase (PHC0, PHC1, or automatic);
//   8. the axis: SF, SW_p = SW_h, OFFSET = (SFO1 / SF - 1) x 10^6 + SW_h / 2 / SF, the ppm of
//      the left edge, as the spectrometer puts it (one channel: SW_h in place of SW_h / 2, its
//      transmitter being the right edge).
#pragma once

#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/HeapBudget.h"
#include "processing/PhaseCorrection.h"
#include "processing/ProcessingSettings.h"

namespace qolmar {

struct ProcessedSpectrum {
    std::vector<SpectrumPoint> points;  // index 0 = the left edge (highest frequency)
    double sf = 0.0;                    // MHz
    double swp = 0.0;                   // Hz
    double offsetPpm = 0.0;             // ppm of point 0
    Phase phase;                        // applied (the automatic one, when asked)
};

// Processes the decay of the given words (settings.words of them are used). Nothing, with the
// reason in error, when the heap cannot hold the working arrays (8 bytes a point, twice) besides
// the memory reserve, or the transform cannot be set up.
std::optional<ProcessedSpectrum> processDecay(std::span<const float> words,
                                              const ProcessingSettings& settings, HeapBudget& heap,
                                              std::string& error);
std::optional<ProcessedSpectrum> processDecay(std::span<const double> words,
                                              const ProcessingSettings& settings, HeapBudget& heap,
                                              std::string& error);
// The same for the first count words of an array the processor takes over: it gives their memory
// back as soon as the decay's points are formed, before the transform's output is made.
std::optional<ProcessedSpectrum> processDecay(HeapArray<double> words, std::size_t count,
                                              const ProcessingSettings& settings, HeapBudget& heap,
                                              std::string& error);

}  // namespace qolmar
