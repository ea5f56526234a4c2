// What turning a decay into a spectrum needs to know, resolved from three sources in this
// order: the user's choices (command line, viewer), the acquisition and processing parameters
// stored with the decay, and the decay's own header (the only source of the legacy families).
//
//   value            parameters        default without them
//   acquisition      AQ_mod 0..3       complex pairs (the caller may say single channel)
//   group delay      GRPDLY, or DECIM and DSPFVS by table              0
//   window           WDW, LB, GB, SSB  none
//   size (points)    SI                the next power of two of the complex points
//   phase (degrees)  PHC0, PHC1        automatic
//   axis             SW_h, SFO1, O1, BF1, SR (or SF)   header width and frequency, O1 0, SR 0
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "processing/ParameterText.h"
#include "spectrum/SpectrumHeader.h"

namespace qolmar {

// How the words of the decay were acquired; the byte values are those of AQ_mod.
enum class AcquisitionMode : std::uint8_t {
    SingleChannel = 0,      // real words, one channel
    Simultaneous = 1,       // complex pairs, both channels sampled at once
    Sequential = 2,         // real words, the channels sampled in turn (Redfield)
    DigitalQuadrature = 3,  // complex pairs from the digital receiver
};

// The window function; the byte values are those of WDW.
enum class WindowKind : std::uint8_t {
    None = 0,
    Exponential = 1,  // exp(-pi LB t)
    Gaussian = 2,     // exp(-pi LB t) x exp(pi LB t^2 / (2 GB AQ)), GB in (0, 1)
    Sine = 3,         // sin((pi - phi) t / AQ + phi), phi = pi / SSB (0 for SSB < 2)
    SquaredSine = 4,  // the square of Sine
};

// The choices a user makes over the stored parameters; nothing keeps the stored value.
struct ProcessingChoices {
    std::optional<WindowKind> window;
    std::optional<double> lb, gb, ssb;  // Hz, fraction of the acquisition time, sine shift
    std::optional<std::int64_t> size;   // spectrum points, a power of two
    std::optional<double> phc0, phc1;   // degrees; both or neither
    bool autoPhase = false;             // phase automatically, whatever is stored
};

struct ProcessingSettings {
    AcquisitionMode mode = AcquisitionMode::DigitalQuadrature;
    double groupDelay = 0.0;  // complex points
    WindowKind window = WindowKind::None;
    double lb = 0.0, gb = 0.0, ssb = 0.0;
    std::int64_t size = 0;  // spectrum points (SI)
    bool autoPhase = true;
    double phc0 = 0.0, phc1 = 0.0;  // degrees
    double swh = 0.0;               // spectral width, Hz
    double sfo1 = 0.0;              // transmitter frequency, MHz
    double o1 = 0.0;                // transmitter offset from the base frequency, Hz
    double bf1 = 0.0;               // base frequency, MHz
    double sf = 0.0;                // axis frequency (BF1 + SR), MHz
    std::int64_t words = 0;         // decay words processed (TD, within the stored ones)
};

// The largest spectrum the processor makes: what the spectrum record can hold.
inline constexpr std::int64_t kMaxProcessedPoints = std::int64_t{1} << 20;

// Resolves the settings of a decay of storedWords words (pairs: whether they are complex pairs
// when AQ_mod does not say). Nothing, with the reason in error, for words or values that make no
// sense: too few or an odd number of words for pairs, a stored or chosen value that is not a finite
// number, a width or frequency that is not positive, a window parameter outside its range, a size
// that is not a power of two or beyond kMaxProcessedPoints.
std::optional<ProcessingSettings> resolveSettings(const ParameterText& params,
                                                  const SpectrumHeader& header,
                                                  std::int64_t storedWords, bool pairs,
                                                  const ProcessingChoices& choices,
                                                  std::string& error);

// The names the command line and the messages use: "none", "em", "gm", "sine", "qsine".
const char* windowName(WindowKind kind);
std::optional<WindowKind> windowFromName(const std::string& name);

}  // namespace qolmar
