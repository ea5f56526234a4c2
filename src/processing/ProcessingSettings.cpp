/*
 * Settles the values a decay is processed with, from the caller's choices, the stored parameters
 * and the spectrum's header. resolveSettings first reads and checks the numbers, then fixes the
 * mode and word count, on which the group delay test and the default size depend, and after them
 * window, size, phase and axis. A choice generally overrides a stored value, and a default or the
 * header fills what is left. The first value that cannot be used ends the work with a reason in
 * error and no settings.
 */
#include "processing/ProcessingSettings.h"

#include <cmath>

#include "processing/DigitalFilter.h"

namespace qolmar {

namespace {

constexpr double kHzPerMHz = 1e6;
constexpr int kWindowCount = 5;
// The index is the numeric value of WindowKind and also the stored WDW code, which is cast
// straight to it; the order here must follow both.
constexpr const char* kWindowNames[kWindowCount] = {"none", "em", "gm", "sine", "qsine"};

// Reads a stored number; false (with the reason) when the key is there but holds no finite
// number, so a NaN or an infinity in a parameter file is refused rather than taken as absent.
bool storedNumber(const ParameterText& params, const char* key, std::optional<double>& out,
                  std::string& error) {
    // An absent key leaves out empty and still succeeds, so the caller can fall back to a default.
    // A key that is present with empty text, or with a value such as 1e999 that overflows a
    // double, is refused.
    out = params.number(key);
    if (!out && params.has(key)) {
        error = std::string("the parameter ") + key + " is not a finite number";
        return false;
    }
    return true;
}

// An unset choice passes. A NaN has to be stopped here, because range tests further on, such as GB
// <= 0 or GB >= 1, are false for it and would let it through.
bool finiteChoice(const std::optional<double>& value, const char* what, std::string& error) {
    if (value && !std::isfinite(*value)) {
        error = std::string(what) + " is not a finite number";
        return false;
    }
    return true;
}

bool isPowerOfTwo(std::int64_t n) {
    // n & (n - 1) clears the lowest set bit, so only a power of two leaves zero: 16 & 15 = 0, but
    // 12 & 11 = 8.
    return n > 0 && (n & (n - 1)) == 0;
}

// Gives 1024 for 1000 and 1 for anything up to 1. n must not exceed 2^62, the largest power of two
// a signed 64-bit integer holds.
std::int64_t powerOfTwoAtLeast(std::int64_t n) {
    std::int64_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

}  // namespace

const char* windowName(WindowKind kind) {
    const auto i = static_cast<int>(kind);
    return i < kWindowCount ? kWindowNames[i] : "unknown";
}

// The match is exact, letter case included; an unknown name gives nothing rather than "none".
std::optional<WindowKind> windowFromName(const std::string& name) {
    for (int i = 0; i < kWindowCount; ++i) {
        if (name == kWindowNames[i])
            return static_cast<WindowKind>(i);
    }
    return std::nullopt;
}

std::optional<ProcessingSettings> resolveSettings(const ParameterText& params,
                                                  const SpectrumHeader& header,
                                                  std::int64_t storedWords, bool pairs,
                                                  const ProcessingChoices& choices,
                                                  std::string& error) {
    std::optional<double> aqMod, grpdly, decim, dspfvs, wdw, lb, gb, ssb, si, phc0, phc1, swh, sfo1,
        o1, bf1, sr, sf, td;
    const struct {
        const char* key;
        std::optional<double>* target;
    } keys[] = {{"AQ_mod", &aqMod}, {"GRPDLY", &grpdly}, {"DECIM", &decim}, {"DSPFVS", &dspfvs},
                {"WDW", &wdw},      {"LB", &lb},         {"GB", &gb},       {"SSB", &ssb},
                {"SI", &si},        {"PHC0", &phc0},     {"PHC1", &phc1},   {"SW_h", &swh},
                {"SFO1", &sfo1},    {"O1", &o1},         {"BF1", &bf1},     {"SR", &sr},
                {"SF", &sf},        {"TD", &td}};
    // One malformed number among these keys refuses the whole set, even where a choice would have
    // replaced it.
    for (const auto& k : keys) {
        if (!storedNumber(params, k.key, *k.target, error))
            return std::nullopt;
    }
    if (!finiteChoice(choices.lb, "--lb", error) || !finiteChoice(choices.gb, "--gb", error) ||
        !finiteChoice(choices.ssb, "--ssb", error) ||
        !finiteChoice(choices.phc0, "the phase", error) ||
        !finiteChoice(choices.phc1, "the phase", error)) {
        return std::nullopt;
    }

    ProcessingSettings s;
    // Whether the words come in pairs decides the mode only when AQ_mod is absent.
    s.mode = pairs ? AcquisitionMode::DigitalQuadrature : AcquisitionMode::SingleChannel;
    if (aqMod) {
        // The range and whole-number tests come before the cast to the enumeration, which would
        // otherwise truncate 1.5 to 1.
        if (*aqMod < 0 || *aqMod > 3 || *aqMod != std::floor(*aqMod)) {
            error = "the acquisition mode AQ_mod " + std::to_string(*aqMod) + " is not 0 to 3";
            return std::nullopt;
        }
        s.mode = static_cast<AcquisitionMode>(static_cast<int>(*aqMod));
    }
    const bool complexWords =
        s.mode == AcquisitionMode::Simultaneous || s.mode == AcquisitionMode::DigitalQuadrature;

    s.words = storedWords;
    // TD can only shorten the decay: with 4096 stored words, TD = 1000 keeps 1000, while 8192 or 0
    // leaves all 4096.
    if (td && *td >= 1 && *td < static_cast<double>(storedWords))
        s.words = static_cast<std::int64_t>(*td);
    if (s.words < 2) {
        error = "the decay holds " + std::to_string(s.words) + " words; it needs at least 2";
        return std::nullopt;
    }
    if (complexWords && s.words % 2 != 0) {
        error = "the decay holds an odd number of words (" + std::to_string(s.words) +
                ") for complex pairs";
        return std::nullopt;
    }

    s.groupDelay = groupDelayOf(grpdly, decim, dspfvs);
    // The real modes take two words in the time of one complex point.
    const std::int64_t points = complexWords ? s.words / 2 : s.words;
    // A group delay of 68 complex points thus spans 136 words in a real mode, compared there with
    // the count of single words.
    const double delayPoints = complexWords ? s.groupDelay : 2.0 * s.groupDelay;
    if (delayPoints >= static_cast<double>(points)) {
        error = "the group delay of the digital filter is longer than the decay";
        return std::nullopt;
    }

    // Window.
    s.window = WindowKind::None;
    if (wdw) {
        // A fractional or out-of-range code must not reach the cast, as it would name no window.
        if (*wdw >= 0 && *wdw < kWindowCount && *wdw == std::floor(*wdw))
            s.window = static_cast<WindowKind>(static_cast<int>(*wdw));
        // Windows of other codes (trapezoid, traficante, ...) are not made: none is applied.
    }
    if (choices.window)
        s.window = *choices.window;
    s.lb = choices.lb ? *choices.lb : lb.value_or(0.0);
    s.gb = choices.gb ? *choices.gb : gb.value_or(0.0);
    s.ssb = choices.ssb ? *choices.ssb : ssb.value_or(0.0);
    // The test follows the choices, so it judges the window and GB that will be used. GB falls
    // back to 0, so a Gaussian window with no GB from either source is refused here.
    if (s.window == WindowKind::Gaussian && (s.gb <= 0.0 || s.gb >= 1.0)) {
        error =
            "the Gaussian window needs GB between 0 and 1 (exclusive), not " + std::to_string(s.gb);
        return std::nullopt;
    }
    if ((s.window == WindowKind::Sine || s.window == WindowKind::SquaredSine) && s.ssb < 0.0) {
        error = "the sine window needs SSB of at least 0, not " + std::to_string(s.ssb);
        return std::nullopt;
    }

    // Size.
    if (choices.size) {
        // The test for 2 is needed as well, since 1 is a power of two.
        if (!isPowerOfTwo(*choices.size) || *choices.size < 2) {
            error = "the size " + std::to_string(*choices.size) + " is not a power of two";
            return std::nullopt;
        }
        s.size = *choices.size;
    } else if (si) {
        // A stored size, unlike a chosen one, need not be a power of two. Its upper bound is
        // tested on the double, before the cast to an integer that a huge value would not fit.
        if (*si < 2 || *si != std::floor(*si) || *si > static_cast<double>(kMaxProcessedPoints)) {
            error = "the stored size SI " + std::to_string(*si) + " cannot be made";
            return std::nullopt;
        }
        s.size = static_cast<std::int64_t>(*si);
    } else {
        // 3000 words in complex pairs are 1500 points and give a size of 2048; a single complex
        // point is raised to 2.
        s.size = powerOfTwoAtLeast(std::max<std::int64_t>(points, 2));
    }
    if (s.size > kMaxProcessedPoints) {
        error = "the size " + std::to_string(s.size) + " is beyond the largest spectrum (" +
                std::to_string(kMaxProcessedPoints) + " points)";
        return std::nullopt;
    }

    // Phase.
    if (choices.autoPhase) {
        // Automatic phasing outranks given angles, and chosen angles outrank stored ones. With
        // none of these, the initial values of ProcessingSettings stand.
        s.autoPhase = true;
    } else if (choices.phc0 || choices.phc1) {
        s.autoPhase = false;
        // The two sources are not mixed: when only one angle is chosen the other is 0, whatever
        // the parameters store.
        s.phc0 = choices.phc0.value_or(0.0);
        s.phc1 = choices.phc1.value_or(0.0);
    } else if (phc0 || phc1) {
        s.autoPhase = false;
        s.phc0 = phc0.value_or(0.0);
        s.phc1 = phc1.value_or(0.0);
    }

    // Axis.
    s.swh = swh ? *swh : header.widthHz;
    s.sfo1 = sfo1 ? *sfo1 : header.specFreq;
    s.o1 = o1.value_or(0.0);
    // Written as !(x > 0) so that a NaN fails too. The header's width has not been through the
    // finite checks above, which is why infinity is tested as well.
    if (!(s.swh > 0.0) || !std::isfinite(s.swh)) {
        error = "the spectral width is not a positive number";
        return std::nullopt;
    }
    if (!(s.sfo1 > 0.0) || !std::isfinite(s.sfo1)) {
        error = "the spectrometer frequency is not a positive number";
        return std::nullopt;
    }
    // SFO1 is in MHz and O1 in Hz: 500.0025 MHz with an O1 of 2500 Hz gives 500 MHz.
    s.bf1 = bf1 && *bf1 > 0.0 ? *bf1 : s.sfo1 - s.o1 / kHzPerMHz;
    // SR, an offset in Hz from BF1, takes precedence over a stored SF: BF1 = 500 and SR = 50 give
    // 500.00005 MHz.
    if (sr)
        s.sf = s.bf1 + *sr / kHzPerMHz;
    else
        s.sf = sf && *sf > 0.0 ? *sf : s.bf1;
    // A large negative SR or a large O1 can push the result to zero or below, even though SFO1 was
    // positive.
    if (!(s.sf > 0.0)) {
        error = "the axis frequency is not a positive number";
        return std::nullopt;
    }
    return s;
}

}  // namespace qolmar
