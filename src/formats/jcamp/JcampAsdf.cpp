#include "formats/jcamp/JcampAsdf.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace qolmar {

namespace {

// Digits of one number beyond this are refused: no value needs them.
constexpr std::size_t kMaxNumberChars = 64;

enum class CharClass : std::uint8_t { Other, Separator, Affn, Sqz, Dif, Dup };

struct CharInfo {
    CharClass kind = CharClass::Other;
    std::uint8_t digit = 0;  // the digit, for SQZ, DIF and DUP characters
    bool negative = false;   // the sign of an SQZ or DIF digit
};

constexpr std::array<CharInfo, 256> makeTable() {
    std::array<CharInfo, 256> t{};
    for (const char c : {' ', '\t', ',', ';'})
        t[static_cast<unsigned char>(c)] = {CharClass::Separator};
    for (const char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '+', '-'})
        t[static_cast<unsigned char>(c)] = {CharClass::Affn};
    t['@'] = {CharClass::Sqz};
    t['%'] = {CharClass::Dif};
    for (int i = 1; i <= 9; ++i) {
        const auto digit = static_cast<std::uint8_t>(i);
        t[static_cast<unsigned char>('A' + i - 1)] = {CharClass::Sqz, digit, false};
        t[static_cast<unsigned char>('a' + i - 1)] = {CharClass::Sqz, digit, true};
        t[static_cast<unsigned char>('J' + i - 1)] = {CharClass::Dif, digit, false};
        t[static_cast<unsigned char>('j' + i - 1)] = {CharClass::Dif, digit, true};
    }
    for (int i = 1; i <= 8; ++i)
        t[static_cast<unsigned char>('S' + i - 1)] = {CharClass::Dup, static_cast<std::uint8_t>(i)};
    t['s'] = {CharClass::Dup, 9};
    return t;
}
constexpr std::array<CharInfo, 256> kChars = makeTable();

const CharInfo& infoOf(char c) {
    return kChars[static_cast<unsigned char>(c)];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string at(std::int64_t number) {
    return "line " + std::to_string(number) + ": ";
}

std::string shown(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F)
        return std::string("'") + c + "'";
    constexpr std::string_view kHex = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

// Up to this many digits, a number without a decimal point is read as an integer: it fits 64
// bits with its sign, and its conversion to double rounds it as from_chars would, to the same
// value.
constexpr std::size_t kMaxIntegerDigits = 18;

// The value of the n decimal digits at p.
std::int64_t digitsValue(const char* p, std::size_t n) {
    std::int64_t v = 0;
    for (const char* end = p + n; p != end; ++p)
        v = v * 10 + (*p - '0');
    return v;
}

// The digits and decimal point at from as from_chars reads them, after the first digit lead
// and negated when negative; false when they are no number. Kept out of line: it is the rare
// path of the per-value parsers, which are inlined into the line's loop.
[[gnu::noinline]] bool writtenNumber(const char* from, const char* to, char lead, bool negative,
                                     double& v) {
    const auto n = static_cast<std::size_t>(to - from);
    if (n + 1 > kMaxNumberChars)
        return false;
    std::array<char, kMaxNumberChars + 1> text{};
    text[0] = lead;
    std::copy(from, to, text.data() + 1);
    const auto [stop, error] = std::from_chars(text.data(), text.data() + 1 + n, v);
    if (error != std::errc() || stop != text.data() + 1 + n || !std::isfinite(v))
        return false;
    if (negative)
        v = -v;
    return true;
}

// Reads the digits (and a decimal point) that follow a compressed first digit at p: the value of
// the digit of lead followed by them, with lead's sign. p ends after them. Whole numbers, the
// common case, take the first loop alone.
inline bool compressedNumber(const char*& p, const char* end, const CharInfo& lead, double& v) {
    const char* const from = p;
    // Held in locals: p and v are the caller's, and a char read may alias them. The sum may
    // wrap on a run of digits too long for it; such a run takes the slow path.
    const char* q = from;
    std::uint64_t whole = lead.digit;
    for (; q != end; ++q) {
        const unsigned digit = static_cast<unsigned char>(*q) - unsigned{'0'};
        if (digit > 9)
            break;
        whole = whole * 10 + digit;
    }
    if ((q == end || *q != '.') && q - from < static_cast<std::ptrdiff_t>(kMaxIntegerDigits)) {
        p = q;
        const auto magnitude = static_cast<double>(static_cast<std::int64_t>(whole));
        v = lead.negative ? -magnitude : magnitude;
        return true;
    }
    while (q != end && (isDigit(*q) || *q == '.'))
        ++q;
    p = q;
    // Through a copy of v, whose address would otherwise keep the caller's in memory.
    double written = 0.0;
    const bool ok =
        writtenNumber(from, q, static_cast<char>('0' + lead.digit), lead.negative, written);
    v = written;
    return ok;
}

// An AFFN or PAC value at p: sign, digits, point, digits, and an exponent written as E or e
// followed by a sign. p ends after it.
bool affnNumber(const char*& p, const char* end, double& v) {
    const char* from = p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const char* digits = p;
    // A whole number (every abscissa of most files) in one pass, up to the first byte that is
    // no digit without a look at the end: the byte after a line is none (JcampLines). One with
    // a point or an E, or too long for the sum, takes the pass below.
    {
        const char* q = p;
        std::uint64_t whole = 0;
        for (unsigned digit; (digit = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9; ++q)
            whole = whole * 10 + digit;
        if (q != digits && q - digits <= static_cast<std::ptrdiff_t>(kMaxIntegerDigits) &&
            (q == end || (*q != '.' && *q != 'E' && *q != 'e'))) {
            p = q;
            const auto magnitude = static_cast<double>(static_cast<std::int64_t>(whole));
            v = negative ? -magnitude : magnitude;
            return true;
        }
    }
    bool point = false;
    while (p != end && (isDigit(*p) || *p == '.')) {
        point = point || *p == '.';
        ++p;
    }
    if (p == digits)
        return false;
    bool exponent = false;
    if (end - p > 2 && (*p == 'E' || *p == 'e') && (p[1] == '+' || p[1] == '-') && isDigit(p[2])) {
        exponent = true;
        p += 2;
        while (p != end && isDigit(*p))
            ++p;
    }
    if (static_cast<std::size_t>(p - from) > kMaxNumberChars)
        return false;
    const auto n = static_cast<std::size_t>(p - digits);
    if (!point && !exponent && n <= kMaxIntegerDigits) {
        const std::int64_t whole = digitsValue(digits, n);
        v = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
        return true;
    }
    const auto [stop, error] = std::from_chars(digits, p, v);
    if (error != std::errc() || stop != p || !std::isfinite(v))
        return false;
    if (negative)
        v = -v;
    return true;
}

std::string shownValue(double v) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), v);
    return error == std::errc() ? std::string(text.data(), end) : std::string("?");
}

// The run of differences at p (a DIF character), as far as each is a whole number of fewer than
// kMaxIntegerDigits digits after its first and fits in [out, outEnd): each is added to lastY,
// which is then written at out. Returns where it stopped: after the run, or at the difference it
// could not take so (the general reading takes that one). The digits are read up to the first
// byte that is none, without a look at the end of the line: the byte after a line is its line
// end, a comment's '$' or a NUL (JcampLines), none of them a digit.
inline const char* differenceRun(const char* p, double& lastY, double& lastDifference, double*& out,
                                 double* outEnd) {
    double y = lastY;
    double d = lastDifference;
    double* o = out;
    const CharInfo* info = &infoOf(*p);
    while (o != outEnd) {
        const char* q = p + 1;
        std::uint64_t whole = info->digit;
        for (unsigned digit; (digit = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9; ++q)
            whole = whole * 10 + digit;
        if (*q == '.' || q - p > static_cast<std::ptrdiff_t>(kMaxIntegerDigits))
            break;
        // The sign without a branch: half the differences of a spectrum are negative, in no
        // order a prediction could follow. (Rounding to a double is the same for -n as for n.)
        const std::int64_t sign = -static_cast<std::int64_t>(info->negative);
        d = static_cast<double>((static_cast<std::int64_t>(whole) ^ sign) - sign);
        y += d;
        *o++ = y;
        p = q;
        info = &infoOf(*p);
        if (info->kind != CharClass::Dif)
            break;
    }
    lastY = y;
    lastDifference = d;
    out = o;
    return p;
}

// affnNumber through copies of p and v: the line's loop keeps its own in registers, since
// affnNumber, called out of line, takes their addresses.
inline bool affnValue(const char*& p, const char* end, double& v) {
    const char* q = p;
    double value = 0.0;
    const bool ok = affnNumber(q, end, value);
    p = q;
    v = value;
    return ok;
}

const char* skipSeparators(const char* p, const char* end) {
    while (p != end && infoOf(*p).kind == CharClass::Separator)
        ++p;
    return p;
}

std::string tooManyPoints() {
    return "more points than the memory or the limit of " +
           std::to_string(JcampValues::kMaxValues) + " points allow";
}

}  // namespace

bool AsdfDecoder::decodeLine(std::string_view line, std::int64_t number, std::string& error,
                             std::vector<std::string>& warnings) {
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const auto column = [begin](const char* p) { return std::to_string(p - begin + 1); };
    const char* p = skipSeparators(begin, end);
    if (p == end)
        return true;
    double x = 0.0;
    if (infoOf(*p).kind != CharClass::Affn || !affnValue(p, end, x)) {
        error = at(number) + "the line does not start with an abscissa";
        return false;
    }
    if (!firstLineX_)
        firstLineX_ = x;
    // The first value of the line checks the last of the line before when that one ended in a
    // difference.
    const bool checkPending = lastKind_ == Kind::Difference;
    bool firstOnLine = true;
    Kind kind = Kind::None;
    // The last Y and difference are kept in locals while the line is decoded.
    double lastY = lastY_;
    double lastDifference = lastDifference_;
    const auto keep = [&] {
        lastY_ = lastY;
        lastDifference_ = lastDifference;
    };
    for (;;) {
        p = skipSeparators(p, end);
        if (p == end)
            break;
        const char c = *p;
        const CharInfo& info = infoOf(c);
        double v = 0.0;
        switch (info.kind) {
            case CharClass::Affn:
            case CharClass::Sqz: {
                bool ok = false;
                if (info.kind == CharClass::Affn) {
                    ok = affnValue(p, end, v);
                } else {
                    ++p;
                    ok = compressedNumber(p, end, info, v);
                }
                if (!ok) {
                    keep();
                    error = at(number) + "the value at column " + column(p) + " is not a number";
                    return false;
                }
                if (firstOnLine && checkPending) {
                    if (v != lastY && mismatches_++ == 0) {
                        warnings.push_back(at(number) + "the Y check value " + shownValue(v) +
                                           " differs from the last Y of the line before, " +
                                           shownValue(lastY));
                    }
                } else if (!out_->add(v)) {
                    keep();
                    error = at(number) + tooManyPoints();
                    return false;
                }
                lastY = v;
                kind = Kind::Value;
                break;
            }
            case CharClass::Dif: {
                // A run of differences, the body of a DIF line, stays in this case: the quick
                // run takes what it can, the general reading one difference it left, and the
                // quick run goes on after it. Only the first can lack a value before it.
                const bool valueBefore = lastKind_ != Kind::None || kind != Kind::None;
                for (;;) {
                    while (valueBefore && reading_ == AsdfReading::Quick) {
                        const std::span<double> room = out_->room();
                        if (room.empty())
                            break;
                        double* written = room.data();
                        double* const roomEnd = room.data() + room.size();
                        p = differenceRun(p, lastY, lastDifference, written, roomEnd);
                        out_->added(static_cast<std::size_t>(written - room.data()));
                        if (written != room.data())
                            kind = Kind::Difference;
                        if (written != roomEnd || p == end || infoOf(*p).kind != CharClass::Dif)
                            break;
                    }
                    if (p == end || infoOf(*p).kind != CharClass::Dif)
                        break;
                    const CharInfo& difference = infoOf(*p);
                    ++p;
                    if (!compressedNumber(p, end, difference, v)) {
                        keep();
                        error = at(number) + "the difference at column " + column(p) +
                                " is not a number";
                        return false;
                    }
                    if (!valueBefore) {
                        keep();
                        error = at(number) + "a difference with no value before it";
                        return false;
                    }
                    lastY += v;
                    lastDifference = v;
                    if (!out_->add(lastY)) {
                        keep();
                        error = at(number) + tooManyPoints();
                        return false;
                    }
                    kind = Kind::Difference;
                    if (p == end || infoOf(*p).kind != CharClass::Dif)
                        break;
                }
                break;
            }
            case CharClass::Dup: {
                const char* from = p;
                std::uint64_t count = static_cast<std::uint64_t>(info.digit);
                ++p;
                while (p != end && isDigit(*p)) {
                    if (count < JcampValues::kMaxValues * 10)
                        count = count * 10 + static_cast<std::uint64_t>(*p - '0');
                    ++p;
                }
                if (kind == Kind::None) {
                    keep();
                    error = at(number) + "the repeat count at column " + column(from) +
                            " follows no value";
                    return false;
                }
                if (count - 1 > JcampValues::kMaxValues - out_->size()) {
                    keep();
                    error = at(number) + "the repeat count " +
                            std::string(from, static_cast<std::size_t>(p - from)) +
                            " goes beyond the limit of " + std::to_string(JcampValues::kMaxValues) +
                            " points";
                    return false;
                }
                for (std::uint64_t k = 1; k < count; ++k) {
                    if (kind == Kind::Difference)
                        lastY += lastDifference;
                    if (!out_->add(lastY)) {
                        keep();
                        error = at(number) + tooManyPoints();
                        return false;
                    }
                }
                break;
            }
            case CharClass::Separator:
            case CharClass::Other:
                keep();
                error = at(number) + "the character " + shown(c) + " at column " + column(p) +
                        " is not part of a value";
                return false;
        }
        firstOnLine = false;
        lastKind_ = kind;
    }
    keep();
    return true;
}

bool XyPointsDecoder::decodeLine(std::string_view line, std::string& error) {
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* p = begin;
    for (;;) {
        p = skipSeparators(p, end);
        if (p == end)
            return true;
        double v = 0.0;
        const char* from = p;
        if (infoOf(*p).kind != CharClass::Affn || !affnNumber(p, end, v)) {
            error = "the value at column " + std::to_string(from - begin + 1) + " is not a number";
            return false;
        }
        if (!pendingX_) {
            if (!firstX_)
                firstX_ = v;
            lastX_ = v;
            pendingX_ = true;
            continue;
        }
        pendingX_ = false;
        if (!out_->add(v)) {
            error = tooManyPoints();
            return false;
        }
    }
}

}  // namespace qolmar
