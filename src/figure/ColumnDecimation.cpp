#include "figure/ColumnDecimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qolmar {

namespace {

// The index range [first, last] of the points between the two positions, widened by one point
// on each side; empty (first > last) when the trace has no point there.
struct IndexRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
};

IndexRange pointsWithin(const FigureTrace& trace, double low, double high) {
    const auto n = static_cast<std::int64_t>(trace.size());
    if (n == 0 || trace.step == 0.0)
        return {};
    // Positions run monotonically with the index, so the window is one index interval.
    double a = (low - trace.firstPosition) / trace.step;
    double b = (high - trace.firstPosition) / trace.step;
    if (a > b)
        std::swap(a, b);
    if (b < -1.0 || a > static_cast<double>(n))
        return {};
    const auto first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(a)) - 1);
    const auto last = std::min<std::int64_t>(n - 1, static_cast<std::int64_t>(std::ceil(b)) + 1);
    return {first, last};
}

}  // namespace

std::vector<CurvePoint> decimateForColumns(const FigureTrace& trace, double windowStart,
                                           double windowEnd, std::size_t columns) {
    std::vector<CurvePoint> curve;
    const double span = windowEnd - windowStart;
    if (columns == 0 || span == 0.0)
        return curve;
    const IndexRange range =
        pointsWithin(trace, std::min(windowStart, windowEnd), std::max(windowStart, windowEnd));
    if (range.first > range.last)
        return curve;
    curve.reserve(std::min<std::size_t>(static_cast<std::size_t>(range.last - range.first + 1),
                                        2 * columns + 4));
    const double perColumn = static_cast<double>(columns) / span;
    const auto columnOf = [&](std::int64_t i) {
        // Points beyond the edges fall into columns -1 and columns, each a group of its own.
        const double c =
            std::floor((trace.position(static_cast<std::size_t>(i)) - windowStart) * perColumn);
        return static_cast<std::int64_t>(std::clamp(c, -1.0, static_cast<double>(columns)));
    };
    std::int64_t i = range.first;
    while (i <= range.last) {
        const std::int64_t column = columnOf(i);
        std::int64_t lowest = i;
        std::int64_t highest = i;
        std::int64_t j = i + 1;
        for (; j <= range.last && columnOf(j) == column; ++j) {
            const float v = trace.values[static_cast<std::size_t>(j)];
            if (v < trace.values[static_cast<std::size_t>(lowest)])
                lowest = j;
            if (v > trace.values[static_cast<std::size_t>(highest)])
                highest = j;
        }
        const auto add = [&](std::int64_t k) {
            const auto index = static_cast<std::size_t>(k);
            curve.push_back({trace.position(index), trace.values[index]});
        };
        add(std::min(lowest, highest));
        if (lowest != highest)
            add(std::max(lowest, highest));
        i = j;
    }
    return curve;
}

}  // namespace qolmar
