/*
 * Finds the filter's group delay in three steps: a stated positive delay wins, else the table is
 * searched by decimation factor and firmware, else the answer is 0.
 */
#include "processing/DigitalFilter.h"

#include <cmath>
#include <cstdint>

namespace qolmar {

namespace {

// A 0 entry gives the caller the same answer as a missing row, as firmware 13 does from factor 128
// up.
struct DelayRow {
    std::int32_t decim;
    double firmware10, firmware11, firmware12, firmware13;  // points; 0: not in the table
};

// Group delay by decimation factor and filter firmware (DSPFVS 10, 11, 12, 13).
constexpr DelayRow kDelays[] = {
    {2, 44.75, 46.0, 46.0, 2.75},
    {3, 33.5, 36.5, 36.5, 2.8333333333333333},
    {4, 66.625, 48.0, 48.0, 2.875},
    {6, 59.083333333333333, 50.166666666666667, 50.166666666666667, 2.9166666666666667},
    {8, 68.5625, 53.25, 53.25, 2.9375},
    {12, 60.375, 69.5, 69.5, 2.9583333333333333},
    {16, 69.53125, 72.25, 71.625, 2.96875},
    {24, 61.020833333333333, 70.166666666666667, 70.166666666666667, 2.9791666666666667},
    {32, 70.015625, 72.75, 72.125, 2.984375},
    {48, 61.34375, 70.5, 70.5, 2.9895833333333333},
    {64, 70.2578125, 73.0, 72.375, 2.9921875},
    {96, 61.505208333333333, 70.666666666666667, 70.666666666666667, 2.9947916666666667},
    {128, 70.37890625, 72.5, 72.5, 0.0},
    {192, 61.5859375, 71.333333333333333, 71.333333333333333, 0.0},
    {256, 70.439453125, 72.25, 72.5, 0.0},
    {384, 61.626302083333333, 71.666666666666667, 71.666666666666667, 0.0},
    {512, 70.4697265625, 72.125, 72.5, 0.0},
    {768, 61.646484375, 71.833333333333333, 71.833333333333333, 0.0},
    {1024, 70.48486328125, 72.0625, 72.5, 0.0},
    {1536, 61.656575520833333, 71.916666666666667, 71.916666666666667, 0.0},
    {2048, 70.492431640625, 72.03125, 72.5, 0.0},
};

// Both bounds are inclusive. Raising the last one needs a new column and a new case too, or the
// added version would get the firmware 13 delays.
constexpr double kFirstFirmware = 10.0;
constexpr double kLastFirmware = 13.0;

}  // namespace

// With no stated delay, factor 16 and firmware 12 give 71.625, and firmware 11 gives 72.25.
double groupDelayOf(std::optional<double> grpdly, std::optional<double> decim,
                    std::optional<double> dspfvs) {
    // A stated delay of 0 or less falls through to the table.
    if (grpdly && *grpdly > 0.0)
        return *grpdly;
    // The floor test turns away 12.5, which the cast below would cut to 12, and NaN, which passes
    // both range tests.
    if (!decim || !dspfvs || *dspfvs < kFirstFirmware || *dspfvs > kLastFirmware ||
        *dspfvs != std::floor(*dspfvs)) {
        return 0.0;
    }
    for (const DelayRow& row : kDelays) {
        // The match is exact, so a factor of 16.5 finds no row.
        if (static_cast<double>(row.decim) != *decim)
            continue;
        switch (static_cast<int>(*dspfvs)) {
            case 10:
                return row.firmware10;
            case 11:
                return row.firmware11;
            case 12:
                return row.firmware12;
            // After the checks above, 13 is the one value left for this branch.
            default:
                return row.firmware13;
        }
    }
    return 0.0;
}

}  // namespace qolmar
