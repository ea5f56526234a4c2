/*
 * Turns JCAMP-DX data lines into ordinates, one line per call, and appends them to the store
 * behind out_. A table classes each character, and the class of a token's first character picks
 * the plain or the compressed number parser. AsdfDecoder carries the last ordinate, difference and
 * token kind from line to line, and XyPointsDecoder an abscissa still waiting for its ordinate, so
 * lines must arrive in file order. On failure a message is left in error, and values already
 * stored stay there.
 */
#include "import/jcamp/JcampAsdf.h"

#include <array>
#include <charconv>
#include <cmath>

namespace qolmar {

namespace {

// Digits of one number beyond this are refused: no value needs them.
constexpr std::size_t kMaxNumberChars = 64;

// The role of a character that opens a token: Affn starts a plain number, Sqz a compressed value,
// Dif a difference from the value before, Dup a repeat count. Other is refused.
enum class CharClass : std::uint8_t { Other, Separator, Affn, Sqz, Dif, Dup };

struct CharInfo {
    CharClass kind = CharClass::Other;
    std::int8_t digit = 0;  // the digit with its sign, for SQZ, DIF and DUP characters
};

// Digits follow the letters in order: 'C' gives +3, 'k' gives -2 and 'Z' gives 8. '@' and '%'
// carry a leading 0, and 's' continues the repeat counts with 9. Characters not set here stay
// Other.
constexpr std::array<CharInfo, 256> makeTable() {
    std::array<CharInfo, 256> t{};
    for (const char c : {' ', '\t', ',', ';'})
        t[static_cast<unsigned char>(c)] = {CharClass::Separator, 0};
    for (const char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '+', '-'})
        t[static_cast<unsigned char>(c)] = {CharClass::Affn, 0};
    t['@'] = {CharClass::Sqz, 0};
    t['%'] = {CharClass::Dif, 0};
    for (int i = 1; i <= 9; ++i) {
        t[static_cast<unsigned char>('A' + i - 1)] = {CharClass::Sqz, static_cast<std::int8_t>(i)};
        t[static_cast<unsigned char>('a' + i - 1)] = {CharClass::Sqz, static_cast<std::int8_t>(-i)};
        t[static_cast<unsigned char>('J' + i - 1)] = {CharClass::Dif, static_cast<std::int8_t>(i)};
        t[static_cast<unsigned char>('j' + i - 1)] = {CharClass::Dif, static_cast<std::int8_t>(-i)};
    }
    for (int i = 1; i <= 8; ++i)
        t[static_cast<unsigned char>('S' + i - 1)] = {CharClass::Dup, static_cast<std::int8_t>(i)};
    t['s'] = {CharClass::Dup, 9};
    return t;
}
constexpr std::array<CharInfo, 256> kChars = makeTable();

const CharInfo& infoOf(char c) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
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

// Reads the digits (and a decimal point) that follow a compressed first digit at line[i]:
// the value of lead followed by them. i ends after them.
bool compressedNumber(std::string_view line, std::size_t& i, int lead, double& v) {
    const std::size_t from = i;
    // The digits build a magnitude and the sign of lead is applied last: 'b' (-2) followed by 35
    // gives 235, then -235.
    std::uint64_t whole = static_cast<std::uint64_t>(lead < 0 ? -lead : lead);
    bool plain = true;
    while (i < line.size() && (isDigit(line[i]) || line[i] == '.')) {
        // The lead and 18 more digits stay below 10^19, which fits in 64 bits. A longer number, or
        // one with a point, is converted from its text below, but the loop still runs on to find
        // its end.
        if (line[i] == '.' || i - from >= 18)
            plain = false;
        else if (plain)
            whole = whole * 10 + static_cast<std::uint64_t>(line[i] - '0');
        ++i;
    }
    if (plain) {
        v = lead < 0 ? -static_cast<double>(whole) : static_cast<double>(whole);
        return true;
    }
    if (i - from + 1 > kMaxNumberChars)
        return false;
    // Puts the lead's digit back in front of the text, so that "A.5" is converted as 1.5.
    std::array<char, kMaxNumberChars + 1> text{};
    text[0] = static_cast<char>('0' + (lead < 0 ? -lead : lead));
    line.copy(text.data() + 1, i - from, from);
    const auto [end, error] = std::from_chars(text.data(), text.data() + 1 + (i - from), v);
    if (error != std::errc() || end != text.data() + 1 + (i - from) || !std::isfinite(v))
        return false;
    if (lead < 0)
        v = -v;
    return true;
}

// An AFFN or PAC value at line[i]: sign, digits, point, digits, and an exponent written as E or
// e followed by a sign. i ends after it.
bool affnNumber(std::string_view line, std::size_t& i, double& v) {
    const std::size_t from = i;
    bool negative = false;
    // std::from_chars accepts no plus sign, so the sign is taken off here and applied at the end.
    if (line[i] == '+' || line[i] == '-') {
        negative = line[i] == '-';
        ++i;
    }
    const std::size_t digits = i;
    while (i < line.size() && (isDigit(line[i]) || line[i] == '.'))
        ++i;
    if (i == digits)
        return false;
    // E and e are also compressed first digits (5 and -5), so an exponent needs both a sign and a
    // digit: 12E+5 is 1200000, while 12E5 is 12 followed by the value 55.
    if (i + 2 < line.size() && (line[i] == 'E' || line[i] == 'e') &&
        (line[i + 1] == '+' || line[i + 1] == '-') && isDigit(line[i + 2])) {
        i += 2;
        while (i < line.size() && isDigit(line[i]))
            ++i;
    }
    if (i - from > kMaxNumberChars)
        return false;
    // The conversion must use up the whole text, which refuses a run such as 1.2.3.
    const auto [end, error] = std::from_chars(line.data() + digits, line.data() + i, v);
    if (error != std::errc() || end != line.data() + i || !std::isfinite(v))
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

void skipSeparators(std::string_view line, std::size_t& i) {
    while (i < line.size() && infoOf(line[i]).kind == CharClass::Separator)
        ++i;
}

}  // namespace

bool AsdfDecoder::emit(double y, std::string& error) {
    if (out_->add(y))
        return true;
    error = "more points than the memory or the limit of " +
            std::to_string(JcampValues::kMaxValues) + " points allow";
    return false;
}

bool AsdfDecoder::decodeLine(std::string_view line, std::int64_t number, std::string& error,
                             std::vector<std::string>& warnings) {
    std::size_t i = 0;
    skipSeparators(line, i);
    if (i == line.size())
        return true;
    double x = 0.0;
    if (infoOf(line[i]).kind != CharClass::Affn || !affnNumber(line, i, x)) {
        error = at(number) + "the line does not start with an abscissa";
        return false;
    }
    if (!firstLineX_)
        firstLineX_ = x;
    // The first value of the line checks the last of the line before when that one ended in a
    // difference.
    bool checkPending = lastKind_ == Kind::Difference;
    bool firstOnLine = true;
    // kind belongs to this line, lastKind_ to all lines so far. A repeat count therefore needs a
    // value on its own line, while a difference may go on from an earlier one.
    Kind kind = Kind::None;
    while (true) {
        skipSeparators(line, i);
        if (i >= line.size())
            break;
        const char c = line[i];
        const CharInfo& info = infoOf(c);
        double v = 0.0;
        switch (info.kind) {
            case CharClass::Affn:
            case CharClass::Sqz: {
                bool ok = false;
                if (info.kind == CharClass::Affn) {
                    ok = affnNumber(line, i, v);
                } else {
                    ++i;
                    ok = compressedNumber(line, i, info.digit, v);
                }
                if (!ok) {
                    error = at(number) + "the value at column " + std::to_string(i + 1) +
                            " is not a number";
                    return false;
                }
                // A check value repeats an ordinate already stored, so it is compared and not
                // stored again: "0A0J2" stores 10 and 22, and a following "2B2" only confirms the
                // 22. After a mismatch the check value becomes the base for what follows; only the
                // first mismatch adds a warning.
                if (firstOnLine && checkPending) {
                    if (v != lastY_ && mismatches_++ == 0) {
                        warnings.push_back(at(number) + "the Y check value " + shownValue(v) +
                                           " differs from the last Y of the line before, " +
                                           shownValue(lastY_));
                    }
                    lastY_ = v;
                } else {
                    if (!emit(v, error))
                        return (error = at(number) + error, false);
                    lastY_ = v;
                }
                // After a line with just a check value the last kind is Value, so the next line's
                // first value is stored as a new point.
                kind = Kind::Value;
                break;
            }
            case CharClass::Dif:
                ++i;
                if (!compressedNumber(line, i, info.digit, v)) {
                    error = at(number) + "the difference at column " + std::to_string(i + 1) +
                            " is not a number";
                    return false;
                }
                if (lastKind_ == Kind::None && kind == Kind::None) {
                    error = at(number) + "a difference with no value before it";
                    return false;
                }
                lastY_ += v;
                lastDifference_ = v;
                if (!emit(lastY_, error))
                    return (error = at(number) + error, false);
                kind = Kind::Difference;
                break;
            case CharClass::Dup: {
                const std::size_t from = i;
                // The count includes the value already there. T is 2, so "A0T" gives 10 twice;
                // after a difference the step is applied again, and "A0J2T" gives 10, 22, 34.
                std::uint64_t count = static_cast<std::uint64_t>(info.digit);
                ++i;
                while (i < line.size() && isDigit(line[i])) {
                    // Once the count reaches ten times the limit, further digits are passed over
                    // so that a long run cannot overflow it; the test below refuses it anyway.
                    if (count < JcampValues::kMaxValues * 10)
                        count = count * 10 + static_cast<std::uint64_t>(line[i] - '0');
                    ++i;
                }
                if (kind == Kind::None) {
                    error = at(number) + "the repeat count at column " + std::to_string(from + 1) +
                            " follows no value";
                    return false;
                }
                // Each repeat character carries at least 1, so count - 1 cannot wrap. Testing
                // ahead of the loop refuses the whole repeat before part of it is stored.
                if (count - 1 > JcampValues::kMaxValues - out_->size()) {
                    error = at(number) + "the repeat count " +
                            std::string(line.substr(from, i - from)) +
                            " goes beyond the limit of " + std::to_string(JcampValues::kMaxValues) +
                            " points";
                    return false;
                }
                for (std::uint64_t k = 1; k < count; ++k) {
                    if (kind == Kind::Difference)
                        lastY_ += lastDifference_;
                    if (!emit(lastY_, error))
                        return (error = at(number) + error, false);
                }
                break;
            }
            // Separators were skipped before the switch, so what arrives here is a character of
            // class Other.
            case CharClass::Separator:
            case CharClass::Other:
                error = at(number) + "the character " + shown(c) + " at column " +
                        std::to_string(i + 1) + " is not part of a value";
                return false;
        }
        firstOnLine = false;
        lastKind_ = kind;
    }
    return true;
}

// Values alternate between abscissa and ordinate, and pendingX_ outlives the call, so a pair may
// be split over two lines. Ordinates go to the store; of the abscissas only the first and the last
// are kept.
bool XyPointsDecoder::decodeLine(std::string_view line, std::string& error) {
    std::size_t i = 0;
    for (;;) {
        skipSeparators(line, i);
        if (i >= line.size())
            return true;
        double v = 0.0;
        const std::size_t from = i;
        if (infoOf(line[i]).kind != CharClass::Affn || !affnNumber(line, i, v)) {
            error = "the value at column " + std::to_string(from + 1) + " is not a number";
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
            error = "more points than the memory or the limit of " +
                    std::to_string(JcampValues::kMaxValues) + " points allow";
            return false;
        }
    }
}

}  // namespace qolmar
