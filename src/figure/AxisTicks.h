// The ticks of a figure's horizontal axis: major ticks at round values (1, 2 or 5 times a power
// of ten) with a label each, as close together as the labels allow without touching, and minor
// ticks between them (five parts of a step of 1 or 5, four of a step of 2).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qolmar {

struct AxisTick {
    double value = 0.0;  // axis units
    std::string label;   // empty for a minor tick
};

struct TickPlan {
    double step = 0.0;  // between major ticks, axis units
    std::vector<AxisTick> major;
    std::vector<AxisTick> minor;
};

// The label of value on an axis whose major step is step: as many decimals as the step needs,
// a true minus sign (U+2212) for a negative value, never "-0".
std::string tickLabel(double value, double step);

// The ticks for the axis values from low to high (low < high), drawn over lengthPt points.
// labelWidth measures a label in points; neighbouring labels keep at least gapPt apart.
TickPlan planTicks(double low, double high, double lengthPt,
                   const std::function<double(const std::string&)>& labelWidth, double gapPt);

}  // namespace qolmar
