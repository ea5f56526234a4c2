#include "figure/SvgCurve.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qolmar {

namespace {

struct Fixed {
    std::int32_t x = 0, y = 0;
    bool operator==(const Fixed&) const = default;
};

// cairo's 24.8 fixed point, rounded to nearest with ties to even as its conversion does.
std::int32_t fixedOf(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v * 256.0));
}

bool sameSlope(Fixed a, Fixed b, Fixed c) {
    const std::int64_t dx1 = b.x - a.x, dy1 = b.y - a.y;
    const std::int64_t dx2 = c.x - b.x, dy2 = c.y - b.y;
    return dy1 * dx2 == dy2 * dx1;
}

// The two segments point apart in x or in y (the test cairo makes before merging).
bool backwards(Fixed a, Fixed b, Fixed c) {
    const std::int32_t dx1 = b.x - a.x, dy1 = b.y - a.y;
    const std::int32_t dx2 = c.x - b.x, dy2 = c.y - b.y;
    return ((dx1 ^ dx2) | (dy1 ^ dy2)) < 0;
}

// A fixed-point value as cairo's "%f" prints it: six decimals rounded half to even, then the
// trailing zeros and a bare decimal point dropped. Below 0.1 cairo prints more digits; those
// rare values go through printf the way it does.
void appendNumber(std::string& out, std::int32_t fixed) {
    const std::int64_t magnitude = std::llabs(fixed);
    if (magnitude < 26 && magnitude != 0) {  // 25/256 < 0.1 <= 26/256
        const double d = fixed / 256.0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.18f", d);
        const char* p = buffer + (buffer[0] == '-' ? 1 : 0);
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.')
            ++p;
        int zeros = 0;
        while (*p++ == '0')
            ++zeros;
        if (zeros + 6 < 18)
            std::snprintf(buffer, sizeof buffer, "%.*f", zeros + 6, d);
        std::string text(buffer);
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
        out += text;
        return;
    }
    if (fixed < 0)
        out += '-';
    const std::int64_t whole = magnitude >> 8;
    // The fraction in millionths: (magnitude & 255) / 256 * 10^6 = f * 15625 / 4.
    const std::int64_t quarters = (magnitude & 255) * 15625;
    std::int64_t millionths = quarters / 4;
    const std::int64_t quarter = quarters % 4;
    if (quarter == 3 || (quarter == 2 && millionths % 2 == 1))
        ++millionths;
    char digits[24];
    char* start = digits + sizeof digits;
    std::int64_t rest = whole;
    do {
        *--start = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    out.append(start, digits + sizeof digits);
    if (millionths == 0)
        return;
    char fraction[8];
    for (int k = 5; k >= 0; --k) {
        fraction[k] = static_cast<char>('0' + millionths % 10);
        millionths /= 10;
    }
    int length = 6;
    while (fraction[length - 1] == '0')
        --length;
    out += '.';
    out.append(fraction, static_cast<std::size_t>(length));
}

void appendPoint(std::string& out, char op, Fixed p) {
    out += op;
    out += ' ';
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
    out += ' ';
}

}  // namespace

std::string svgPathData(const std::vector<PathPoint>& points) {
    if (points.empty())
        return {};
    // The path as cairo keeps it: the move's point, then the line segments' ends.
    std::vector<Fixed> path;
    path.reserve(points.size());
    for (const PathPoint& point : points) {
        const Fixed q{fixedOf(point.x), fixedOf(point.y)};
        if (path.size() > 1) {
            const Fixed current = path.back();
            if (q == current)
                continue;
            const Fixed before = path[path.size() - 2];
            if (before == current ||
                (sameSlope(before, current, q) && !backwards(before, current, q)))
                path.pop_back();
        }
        path.push_back(q);
    }
    std::string out;
    out.reserve(path.size() * 24);
    appendPoint(out, 'M', path.front());
    for (std::size_t k = 1; k < path.size(); ++k)
        appendPoint(out, 'L', path[k]);
    return out;
}

}  // namespace qolmar
