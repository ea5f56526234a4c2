/*
 * Takes the axis range from the two end points alone, which is enough because positions are evenly
 * spaced, and orders them so that either sign of step works.
 */
#include "figure/FigureTrace.h"

#include <algorithm>

namespace qolmar {

double FigureTrace::lowestPosition() const {
    if (samples.empty())
        return 0.0;
    return std::min(position(0), position(samples.size() - 1));
}

double FigureTrace::highestPosition() const {
    if (samples.empty())
        return 0.0;
    return std::max(position(0), position(samples.size() - 1));
}

}  // namespace qolmar
