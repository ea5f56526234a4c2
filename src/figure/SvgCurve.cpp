#include "figure/SvgCurve.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qolmar {

namespace {

bool sameSlope(FixedPoint a, FixedPoint b, FixedPoint c) {
    const std::int64_t dx1 = b.x - a.x, dy1 = b.y - a.y;
    const std::int64_t dx2 = c.x - b.x, dy2 = c.y - b.y;
    return dy1 * dx2 == dy2 * dx1;
}

// The two segments point apart in x or in y (the test cairo makes before merging).
bool backwards(FixedPoint a, FixedPoint b, FixedPoint c) {
    const std::int32_t dx1 = b.x - a.x, dy1 = b.y - a.y;
    const std::int32_t dx2 = c.x - b.x, dy2 = c.y - b.y;
    return ((dx1 ^ dx2) | (dy1 ^ dy2)) < 0;
}

// The most characters a number takes: a sign, the whole part, a point and the decimals, or the
// form of a value below 0.1 (at most 18 decimals).
constexpr std::size_t kNumberRoom = 352;
// The most characters a fixed-point number takes: a sign, eight digits, a point and six
// decimals, or a value below 0.1 (at most 21 characters for 1/256).
constexpr std::size_t kFixedNumberRoom = 32;

// cairo's "%f" form of v at `at`, which has kNumberRoom characters of room; returns the end.
char* writeDecimal(char* at, double v) {
    if (v == 0.0)
        v = 0.0;  // no sign for a negative zero
    int decimals = 6;
    if (std::fabs(v) < 0.1) {
        // Below 0.1 six decimals would lose digits: as many more as there are zeros after the
        // point, up to 18 decimals in all.
        char probe[kNumberRoom];
        const char* end =
            std::to_chars(probe, probe + sizeof probe, v, std::chars_format::fixed, 18).ptr;
        const char* p = probe + (probe[0] == '-' ? 1 : 0);
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        if (p < end && *p == '.')
            ++p;
        int zeros = 0;
        while (p < end && *p == '0') {
            ++zeros;
            ++p;
        }
        decimals = zeros + 6 < 18 ? zeros + 6 : 18;
    }
    char* end = std::to_chars(at, at + kNumberRoom, v, std::chars_format::fixed, decimals).ptr;
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    return end;
}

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

// A fixed-point value as writeDecimal writes it, at `at` (which has kFixedNumberRoom characters
// of room); returns the end. The whole part and a table of the 256 fractions; the rare values
// below 0.1 go through writeDecimal.
char* writeNumber(char* at, std::int32_t fixed) {
    const std::int64_t magnitude = std::llabs(fixed);
    if (magnitude < 26 && magnitude != 0)  // 25/256 < 0.1 <= 26/256
        return writeDecimal(at, fixed / 256.0);
    if (fixed < 0)
        *at++ = '-';
    auto whole = static_cast<std::uint32_t>(magnitude >> 8);
    std::size_t digits = 1;
    for (std::uint32_t rest = whole / 10; rest > 0; rest /= 10)
        ++digits;
    at += digits;
    for (char* d = at; d > at - digits; whole /= 10)
        *--d = static_cast<char>('0' + whole % 10);
    const Fraction& fraction = fractions()[static_cast<std::size_t>(magnitude & 255)];
    std::memcpy(at, fraction.text, sizeof fraction.text);
    return at + fraction.length;
}

// The most characters one operation takes: its letter, a space and three points.
constexpr std::size_t kOperationRoom = 2 + 3 * 2 * (kFixedNumberRoom + 1);

// Path data written a few kilobytes at a time into out, instead of an append per operation.
class DataWriter {
  public:
    explicit DataWriter(std::string& out) : out_(out) {}
    ~DataWriter() { flush(); }
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;

    // An operator's letter and a space, then "x y " for each point.
    void operation(char op, const FixedPoint* points, std::size_t count) {
        if (static_cast<std::size_t>(text_ + sizeof text_ - at_) < kOperationRoom)
            flush();
        *at_++ = op;
        *at_++ = ' ';
        for (std::size_t k = 0; k < count; ++k) {
            at_ = writeNumber(at_, points[k].x);
            *at_++ = ' ';
            at_ = writeNumber(at_, points[k].y);
            *at_++ = ' ';
        }
    }
    void close() { operation('Z', nullptr, 0); }

  private:
    void flush() {
        out_.append(text_, at_);
        at_ = text_;
    }
    std::string& out_;
    char text_[4096];
    char* at_ = text_;
};

}  // namespace

std::int32_t fixedOf(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v * 256.0));
}

FixedPoint fixedPoint(PathPoint p) {
    return {fixedOf(p.x), fixedOf(p.y)};
}

void FixedPath::applyMove() {
    if (!needsMove_)
        return;
    needsMove_ = false;
    lastMove_ = current_;
    ops_.push_back(Op::Move);
    points_.push_back(current_);
}

void FixedPath::dropLine() {
    ops_.pop_back();
    points_.pop_back();
}

void FixedPath::moveTo(FixedPoint p) {
    needsMove_ = true;
    hasCurrent_ = true;
    current_ = p;
    lastMove_ = p;
}

void FixedPath::lineTo(FixedPoint p) {
    if (!hasCurrent_) {
        moveTo(p);
        return;
    }
    applyMove();
    // A line of no length is kept only as the first of its contour (a stroke draws it).
    if (lastOp() != Op::Move && p == current_)
        return;
    if (lastOp() == Op::Line) {
        const FixedPoint before = points_[points_.size() - 2];
        if (before == current_ ||
            (sameSlope(before, current_, p) && !backwards(before, current_, p)))
            dropLine();
    }
    current_ = p;
    ops_.push_back(Op::Line);
    points_.push_back(p);
}

void FixedPath::curveTo(FixedPoint first, FixedPoint second, FixedPoint end) {
    // A curve that goes nowhere is a line.
    if (current_ == end && first == end && second == end) {
        lineTo(end);
        return;
    }
    if (!hasCurrent_)
        moveTo(first);
    applyMove();
    if (lastOp() == Op::Line && points_[points_.size() - 2] == current_)
        dropLine();
    current_ = end;
    ops_.push_back(Op::Curve);
    points_.insert(points_.end(), {first, second, end});
}

void FixedPath::close() {
    if (!hasCurrent_)
        return;
    // The closing line settles the merges; a last line back to the start is then the close's.
    lineTo(lastMove_);
    if (lastOp() == Op::Line)
        dropLine();
    needsMove_ = true;
    ops_.push_back(Op::Close);
}

void FixedPath::append(const FixedPath& other, FixedPoint offset) {
    const auto moved = [offset](FixedPoint p) {
        return FixedPoint{p.x + offset.x, p.y + offset.y};
    };
    const FixedPoint* p = other.points_.data();
    for (const Op op : other.ops_) {
        switch (op) {
            case Op::Move:
                moveTo(moved(*p++));
                break;
            case Op::Line:
                lineTo(moved(*p++));
                break;
            case Op::Curve:
                curveTo(moved(p[0]), moved(p[1]), moved(p[2]));
                p += 3;
                break;
            case Op::Close:
                close();
                break;
        }
    }
    if (other.hasCurrent_)
        current_ = moved(other.current_);
    hasCurrent_ = other.hasCurrent_;
    needsMove_ = other.needsMove_;
}

void FixedPath::appendData(std::string& out) const {
    DataWriter data(out);
    const FixedPoint* p = points_.data();
    for (const Op op : ops_) {
        switch (op) {
            case Op::Move:
                data.operation('M', p++, 1);
                break;
            case Op::Line:
                data.operation('L', p++, 1);
                break;
            case Op::Curve:
                data.operation('C', p, 3);
                p += 3;
                break;
            case Op::Close:
                data.close();
                break;
        }
    }
    if (needsMove_ && hasCurrent_)
        data.operation('M', &current_, 1);
}

bool FixedPath::dataBox(FixedPoint& low, FixedPoint& high) const {
    std::vector<FixedPoint> all = points_;
    if (needsMove_ && hasCurrent_)
        all.push_back(current_);
    if (all.empty())
        return false;
    low = high = all.front();
    for (const FixedPoint& q : all) {
        low = {std::min(low.x, q.x), std::min(low.y, q.y)};
        high = {std::max(high.x, q.x), std::max(high.y, q.y)};
    }
    return true;
}

std::string svgPathData(const std::vector<PathPoint>& points) {
    if (points.empty())
        return {};
    FixedPath path;
    path.moveTo(fixedPoint(points.front()));
    for (std::size_t k = 1; k < points.size(); ++k)
        path.lineTo(fixedPoint(points[k]));
    std::string out;
    out.reserve(points.size() * 24);
    path.appendData(out);
    return out;
}

void appendSvgNumber(std::string& out, double v) {
    char text[kNumberRoom];
    out.append(text, writeDecimal(text, v));
}

}  // namespace qolmar
