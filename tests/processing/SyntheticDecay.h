// Synthetic decays of known lines for the processing tests: each line a damped complex
// exponential of given frequency (Hz from the transmitter), width (Hz at half height), phase
// (degrees) and amplitude, sampled as the acquisition mode stores it, optionally delayed by a
// digital filter's group delay (the words before it are zero).
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "processing/ProcessingSettings.h"

namespace qolmar::test {

struct Line {
    double hz = 0.0, widthHz = 2.0, phaseDegrees = 0.0, amplitude = 1e6;
};

inline std::complex<double> signalAt(const std::vector<Line>& lines, double t) {
    std::complex<double> s;
    for (const Line& l : lines) {
        const double decay = std::numbers::pi * l.widthHz;  // 1/s: FWHM = decay / pi
        s += l.amplitude * std::exp(-decay * t) *
             std::polar(1.0,
                        2 * std::numbers::pi * l.hz * t + l.phaseDegrees * std::numbers::pi / 180);
    }
    return s;
}

// points complex points (words: 2 x points for pairs, points for the real modes) over swh Hz.
inline std::vector<double> decayWords(const std::vector<Line>& lines, AcquisitionMode mode,
                                      double swh, std::size_t points, double groupDelay = 0.0) {
    std::vector<double> words;
    const bool pairs =
        mode == AcquisitionMode::DigitalQuadrature || mode == AcquisitionMode::Simultaneous;
    if (pairs) {
        for (std::size_t k = 0; k < points; ++k) {
            const double t = (static_cast<double>(k) - groupDelay) / swh;
            const auto s = t < 0 ? std::complex<double>() : signalAt(lines, t);
            words.push_back(s.real());
            words.push_back(s.imag());
        }
        return words;
    }
    // The real modes sample at twice the rate; the sequential mode turns the receiver a quarter
    // turn a word, one channel sees the band above the transmitter.
    static constexpr std::complex<double> kTurns[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (std::size_t k = 0; k < points; ++k) {
        const double t = (static_cast<double>(k) - 2 * groupDelay) / (2 * swh);
        const auto s = t < 0 ? std::complex<double>() : signalAt(lines, t);
        words.push_back(mode == AcquisitionMode::Sequential ? (s * kTurns[k % 4]).real()
                                                            : s.real());
    }
    return words;
}

}  // namespace qolmar::test
