#include "figure/SvgCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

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

// The most characters writeNumber writes: a sign, ten digits of a whole part, a point and six
// decimals, or printf's form of a value below 0.1 (at most 21 decimals for 1/256).
constexpr std::size_t kNumberRoom = 32;

// The text of the fractional part k / 256 of a fixed-point value: the point and six decimals
// rounded half to even, trailing zeros dropped ("" for 0, ".5", ".003906").
struct Fraction {
    char text[8] = {};
    std::size_t length = 0;
};

const std::array<Fraction, 256>& fractions() {
    static const std::array<Fraction, 256> table = [] {
        std::array<Fraction, 256> t{};
        for (std::size_t k = 1; k < t.size(); ++k) {
            // k / 256 in millionths: k * 10^6 / 256 = k * 15625 / 4.
            const std::size_t quarters = k * 15625;
            std::size_t millionths = quarters / 4;
            const std::size_t quarter = quarters % 4;
            if (quarter == 3 || (quarter == 2 && millionths % 2 == 1))
                ++millionths;
            std::size_t length = 6;
            while (millionths % 10 == 0) {
                millionths /= 10;
                --length;
            }
            t[k].text[0] = '.';
            for (std::size_t d = length; d > 0; --d) {
                t[k].text[d] = static_cast<char>('0' + millionths % 10);
                millionths /= 10;
            }
            t[k].length = length + 1;
        }
        return t;
    }();
    return table;
}

// A fixed-point value as cairo's "%f" prints it, at `at` (which has kNumberRoom characters of
// room); returns the end. Six decimals rounded half to even, then the trailing zeros and a bare
// decimal point dropped. Below 0.1 cairo prints more digits; those rare values go through
// printf the way it does.
char* writeNumber(char* at, std::int32_t fixed) {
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
        std::size_t length = std::strlen(buffer);
        while (buffer[length - 1] == '0')
            --length;
        if (buffer[length - 1] == '.')
            --length;
        std::memcpy(at, buffer, std::min(length, kNumberRoom));
        return at + std::min(length, kNumberRoom);
    }
    if (fixed < 0)
        *at++ = '-';
    auto whole = static_cast<std::uint32_t>(magnitude >> 8);
    char digits[12];
    char* start = digits + sizeof digits;
    do {
        *--start = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    const auto wholeLength = static_cast<std::size_t>(digits + sizeof digits - start);
    std::memcpy(at, start, wholeLength);
    at += wholeLength;
    const Fraction& fraction = fractions()[static_cast<std::size_t>(magnitude & 255)];
    std::memcpy(at, fraction.text, sizeof fraction.text);
    return at + fraction.length;
}

// "x y " for p, then an operator's letter and a space before it when op is not 0.
void appendPoint(std::string& out, char op, Fixed p) {
    char text[2 + 2 * (kNumberRoom + 1)];
    char* at = text;
    if (op != 0) {
        *at++ = op;
        *at++ = ' ';
    }
    at = writeNumber(at, p.x);
    *at++ = ' ';
    at = writeNumber(at, p.y);
    *at++ = ' ';
    out.append(text, at);
}

void appendCoordinates(std::string& out, Fixed p) {
    appendPoint(out, 0, p);
}

Fixed fixedPoint(PathPoint p) {
    return {fixedOf(p.x), fixedOf(p.y)};
}

}  // namespace

std::string svgPathData(const std::vector<PathPoint>& points) {
    if (points.empty())
        return {};
    // The path as cairo keeps it: the move's point, then the line segments' ends.
    std::vector<Fixed> path;
    path.reserve(points.size());
    for (const PathPoint& point : points) {
        const Fixed q = fixedPoint(point);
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

void SvgPathWriter::moveTo(PathPoint p) {
    appendPoint(out_, 'M', fixedPoint(p));
}

void SvgPathWriter::lineTo(PathPoint p) {
    appendPoint(out_, 'L', fixedPoint(p));
}

void SvgPathWriter::curveTo(PathPoint first, PathPoint second, PathPoint end) {
    appendPoint(out_, 'C', fixedPoint(first));
    appendCoordinates(out_, fixedPoint(second));
    appendCoordinates(out_, fixedPoint(end));
}

void SvgPathWriter::close() {
    out_ += "Z ";
}

void SvgPathWriter::append(const std::string& data) {
    out_ += data;
}

std::string SvgPathWriter::take() {
    return std::exchange(out_, std::string());
}

}  // namespace qolmar
