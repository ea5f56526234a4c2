// The user's configuration values that the settings own, with their built-in values: what the
// program uses until a settings file is read. The spectrum colour lives with the spectrum
// (Spectrum::spectrumColor), the sort order and the browsed directory with the directory list;
// everything else that reads a setting reads it here. The settings file (SettingsFile.h) reaches
// all of them through one value table.
#pragma once

#include <cstdint>

#include "spectrum/FileFormat.h"

namespace qolmar {

// The trace colour Spectrum::init starts with (Cyan).
inline constexpr std::uint8_t kDefaultSpectrumColor = 3;

// Axis labels in Hz or in ppm.
inline constexpr std::uint8_t kAxisHz = 0;
inline constexpr std::uint8_t kAxisPpm = 1;

// The colours are palette indexes; the delays are stepped in the System Configuration window
// from 0 to 500 ms, 10 ms at a time.
inline constexpr int kMaxColor = 15;
inline constexpr int kMaxDelayMs = 500;
inline constexpr int kDelayStepMs = 10;

struct Settings {
    std::uint8_t cursorColor = 5;    // the cursor lines (Magenta)
    std::uint8_t scaleColor = 2;     // the axis under the plot (Green)
    std::uint8_t markColor = 14;     // the mark of a two-click zoom (Yellow)
    std::uint16_t mouseDelay = 200;  // ms: the pause after a window closes, the repeat rate
    std::uint16_t beepDelay = 300;   // ms: the beep of a message
    std::uint8_t exportStandard = static_cast<std::uint8_t>(kDefaultExportStandard);
    std::uint16_t axisRow = 292;  // screen row of the axis line
    std::uint8_t axisUnit = kAxisPpm;
};

}  // namespace qolmar
