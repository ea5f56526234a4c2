// The group delay of the digital filter of current spectrometers, in complex points: the
// number of points by which the decay starts late because the oversampling filter delays it.
// Newer acquisitions state it (GRPDLY); older ones give it through the decimation factor
// (DECIM) and the firmware version of the filter (DSPFVS 10 to 13), whose published table is
// kept here. Removing it is the processor's job (a shift of the decay by the whole points and a
// first-order phase for the fraction).
#pragma once

#include <optional>

namespace qolmar {

// GRPDLY when it is positive; else the table entry of DSPFVS and DECIM; else 0 (no filter, or
// a combination the table does not hold: the data are taken as they are).
double groupDelayOf(std::optional<double> grpdly, std::optional<double> decim,
                    std::optional<double> dspfvs);

}  // namespace qolmar
