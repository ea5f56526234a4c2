// Small but real-looking spectra of every family for the loading sessions and their golden
// images: 2048 points with five Lorentzian lines (or a decaying FID), written with the test
// fixture writers into a directory. Each returns the name of the data file to load.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/FamilyFixtures.h"
#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar::test {

inline constexpr int kFamilyPoints = 2048;
inline constexpr double kFamilyWidthHz = 4000.0;
inline constexpr double kFamilyFreq = 400.0;
inline constexpr double kFamilyOffsetPpm = 10.0;

// Five lines of different heights, largest 1.0, on a flat baseline; or a FID of three decaying
// frequencies.
inline std::vector<double> familyShape(bool fid) {
    std::vector<double> y(kFamilyPoints);
    for (int i = 0; i < kFamilyPoints; ++i) {
        if (fid) {
            const double t = i / static_cast<double>(kFamilyPoints);
            y[static_cast<std::size_t>(i)] =
                std::exp(-6.0 * t) * (0.6 * std::cos(900.0 * t) + 0.4 * std::cos(2300.0 * t));
            continue;
        }
        double v = 0;
        const double lines[][3] = {
            {300, 0.35, 3}, {700, 1.0, 2}, {760, 0.6, 2}, {1300, 0.8, 4}, {1700, 0.2, 6}};
        for (const auto& l : lines) {
            const double d = (i - l[0]) / l[2];
            v += l[1] / (1.0 + d * d);
        }
        y[static_cast<std::size_t>(i)] = v;
    }
    return y;
}

template <typename T>
std::vector<T> scaled(const std::vector<double>& y, double scale) {
    std::vector<T> out(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        out[i] = static_cast<T>(std::lround(y[i] * scale));
    return out;
}

// Each value followed by a 0: the real and imaginary words of a processed spectrum.
inline std::vector<std::int32_t> pairs(const std::vector<std::int32_t>& real) {
    std::vector<std::int32_t> out;
    for (const std::int32_t v : real) {
        out.push_back(v);
        out.push_back(0);
    }
    return out;
}

inline std::vector<float> scaledFloats(const std::vector<double>& y, double scale) {
    std::vector<float> out(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        out[i] = static_cast<float>(y[i] * scale);
    return out;
}

inline const Params kFamilyAcq{.widthHz = kFamilyWidthHz, .td = kFamilyPoints, .freq = kFamilyFreq};
inline const Params kFamilyProc{.widthHz = kFamilyWidthHz,
                                .si = kFamilyPoints,
                                .freq = kFamilyFreq,
                                .offsetPpm = kFamilyOffsetPpm};

inline double familyStep() {
    return kFamilyWidthHz / (kFamilyPoints - 1);
}

struct FamilySpectrum {
    const char* name;  // of the golden image
    std::function<std::string(const TempDir&)> write;
};

inline std::vector<FamilySpectrum> familySpectra() {
    const double offsetHz = kFamilyOffsetPpm * kFamilyFreq - kFamilyWidthHz;
    return {
        {"loaded-calm",
         [=](const TempDir& d) {
             d.write("spec.clm", calmFile({.size = kFamilyPoints,
                                           .specFreq = kFamilyFreq,
                                           .widthHz = familyStep() * (kFamilyPoints - 1),
                                           .offsetHz = offsetHz,
                                           .hzPerPoint = familyStep()},
                                          scaled<std::int16_t>(familyShape(false), 20000)));
             return std::string("spec.clm");
         }},
        {"loaded-pcnmr",
         [](const TempDir& d) {
             // A processed spectrum keeps pairs of words; the first of each pair is shown.
             d.write("spec.pc",
                     pcnmrBytes({.keys = {pcnmrInt("SI L", 2 * kFamilyPoints), pcnmrInt("DSTL", 16),
                                          pcnmrFloat("SW R", kFamilyWidthHz),
                                          pcnmrFloat("SF R", kFamilyFreq)},
                                 .samples = pairs(scaled<std::int32_t>(familyShape(false), 3e7))}));
             return std::string("spec.pc");
         }},
        {"loaded-disnmr",
         [](const TempDir& d) {
             // A processed spectrum keeps pairs of words; the first of each pair is shown.
             d.write("spec.dis", disnmrFile({.size = 2 * kFamilyPoints,
                                             .td = 2 * kFamilyPoints,
                                             .widthHz = kFamilyWidthHz,
                                             .specFreq = kFamilyFreq},
                                            pairs(scaled<std::int32_t>(familyShape(false), 4e6))));
             return std::string("spec.dis");
         }},
        {"loaded-winnmr",
         [](const TempDir& d) {
             writeWinnmr(d, "spec.1r", scaledFloats(familyShape(false), 1e5), kFamilyAcq,
                         kFamilyProc, false);
             return std::string("spec.1r");
         }},
        {"loaded-winnmr-fid",
         [](const TempDir& d) {
             writeWinnmr(d, "spec.fid", scaledFloats(familyShape(true), 1e5), kFamilyAcq, {},
                         false);
             return std::string("spec.fid");
         }},
        {"loaded-winnmr-ascii",
         [](const TempDir& d) {
             writeWinnmr(d, "spec.1r", scaledFloats(familyShape(false), 1e5), kFamilyAcq,
                         kFamilyProc, true);
             return std::string("spec.1r");
         }},
        {"loaded-uxnmr-binary-fid",
         [](const TempDir& d) {
             d.write("acqus", paramRecords(kFamilyAcq));
             d.write("fid", int32Bytes(scaled<std::int32_t>(familyShape(true), 2e6)));
             return std::string("fid");
         }},
        {"loaded-uxnmr-ascii",
         [](const TempDir& d) {
             writeUxnmrText(d, scaled<std::int32_t>(familyShape(false), 2e7), kFamilyAcq,
                            kFamilyProc);
             return std::string("1r");
         }},
    };
}

}  // namespace qolmar::test
