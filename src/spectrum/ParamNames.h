// The names of the parameters that code asks a ParamList for, or derives: each spelled once
// here. The dictionaries of the families name the rest in their tables.
#pragma once

#include <string_view>

namespace qolmar::param {

inline constexpr std::string_view kFtDone = "FT done";
inline constexpr std::string_view kDataType = "data type";
inline constexpr std::string_view kSize = "size";
inline constexpr std::string_view kSpecFreq = "spectrometer freq";
inline constexpr std::string_view kWidthHz = "width Hz";
inline constexpr std::string_view kWidthPpm = "width PPM";
inline constexpr std::string_view kOffsetHz = "offset Hz";
inline constexpr std::string_view kHzPerPoint = "Hz per point";
inline constexpr std::string_view kTransmitterOffset = "transmitter offset";
inline constexpr std::string_view kSpectrumReference = "spectrum reference";
inline constexpr std::string_view kTimeDomain = "time domain";
inline constexpr std::string_view kDataStatus = "data status";
inline constexpr std::string_view kAcquisitionMode = "acquisition mode";
inline constexpr std::string_view kQuadratureFlag = "quadrature flag";
inline constexpr std::string_view kNumberScans = "number scans";
inline constexpr std::string_view kPulseWidth = "pulse width";
inline constexpr std::string_view kRecycleDelay = "recycle delay";
inline constexpr std::string_view kMaximumPoint = "maximum point";
inline constexpr std::string_view kMaximumAmplitude = "maximum amplitude";
inline constexpr std::string_view kMinimumPoint = "minimum point";
inline constexpr std::string_view kMinimumAmplitude = "minimum amplitude";

}  // namespace qolmar::param
