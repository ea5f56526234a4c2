#include "figure/ColumnDecimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/HotLoop.h"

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

// Samples are reduced a chunk at a time, the chunk's loop being vector minima and maxima; only
// the chunk that first reaches an extreme is then searched for it.
constexpr std::size_t kChunk = 32;

struct Range {
    std::int16_t low, high;
};

Range rangeOf(const std::int16_t* samples, std::size_t n) {
    Range r{samples[0], samples[0]};
    for (std::size_t j = 0; j < n; ++j) {
        const std::int16_t v = samples[j];
        r.low = v < r.low ? v : r.low;
        r.high = v > r.high ? v : r.high;
    }
    return r;
}

std::size_t firstOf(const std::int16_t* samples, std::int16_t value) {
    std::size_t j = 0;
    while (samples[j] != value)
        ++j;
    return j;
}

}  // namespace

QOLMAR_HOT_LOOP(Extremes, extremesOf, (const std::int16_t* samples, std::size_t n), (samples, n)) {
    Range best{samples[0], samples[0]};
    std::size_t lowChunk = 0, highChunk = 0;
    for (std::size_t c = 0; c < n; c += kChunk) {
        const Range r =
            n - c >= kChunk ? rangeOf(samples + c, kChunk) : rangeOf(samples + c, n - c);
        if (r.low < best.low) {
            best.low = r.low;
            lowChunk = c;
        }
        if (r.high > best.high) {
            best.high = r.high;
            highChunk = c;
        }
    }
    return {lowChunk + firstOf(samples + lowChunk, best.low),
            highChunk + firstOf(samples + highChunk, best.high)};
}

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
    // columnOf is monotonic in the index (the positions are), so each column's points are one
    // run. Its end is estimated from the position of the column's far edge, then moved to where
    // columnOf says the next column starts (a step at most, where rounding put it off).
    const bool rising = trace.step * perColumn > 0.0;
    const auto runEnd = [&](std::int64_t start, std::int64_t column) {
        std::int64_t end = range.last + 1;
        const std::int64_t lastColumn = rising ? static_cast<std::int64_t>(columns) : -1;
        if (column != lastColumn) {
            const double edge = static_cast<double>(rising ? column + 1 : column);
            const double at = (windowStart + edge / perColumn - trace.firstPosition) / trace.step;
            if (std::isfinite(at))
                end = std::clamp(static_cast<std::int64_t>(std::ceil(at)), start + 1, end);
        }
        while (end > start + 1 && columnOf(end - 1) != column)
            --end;
        while (end <= range.last && columnOf(end) == column)
            ++end;
        return end;
    };
    const std::int16_t* samples = trace.samples.data();
    std::int64_t i = range.first;
    while (i <= range.last) {
        const std::int64_t end = runEnd(i, columnOf(i));
        const Extremes e = extremesOf(samples + i, static_cast<std::size_t>(end - i));
        const std::int64_t lowest = i + static_cast<std::int64_t>(e.lowest);
        const std::int64_t highest = i + static_cast<std::int64_t>(e.highest);
        const auto add = [&](std::int64_t k) {
            const auto index = static_cast<std::size_t>(k);
            curve.push_back({trace.position(index), trace.value(index)});
        };
        add(std::min(lowest, highest));
        if (lowest != highest)
            add(std::max(lowest, highest));
        i = end;
    }
    return curve;
}

}  // namespace qolmar
