/*
 * Formats variables for display and parses typed text back into them, the type code choosing the
 * path in both directions. For numbers, a scanner first finds where the number ends without
 * storing anything; ParseValue then checks that the whole text was used and that the value is in
 * range, and writes the variable last, so a failing return leaves it as it was. Error positions
 * are made from the index where the scan or the range test stopped. Formatting limits the field
 * sizes before it fills its fixed buffers.
 */
#include "ui/ValueText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "common/NumberForms.h"
#include "common/Numeric.h"
#include "formats/FormatRegistry.h"

namespace qolmar {

namespace {

// Ordered by colour index. The list must have kColorCount entries: a shorter one would still
// compile and leave null pointers at the end, from which no string can be made.
constexpr std::array<const char*, kColorCount> kColorNames = {
    "Black",    "Blue",         "Green",    "Cyan",      "Red",        "Magenta",
    "Brown",    "LightGray",    "DarkGray", "LightBlue", "LightGreen", "LightCyan",
    "LightRed", "LightMagenta", "Yellow",   "White",
};

constexpr std::size_t kMaxStringLength = 255;
// Enough for any double in fixed point with the decimals below.
constexpr int kMaxDecimals = 40;

// Copies bytes, so T must have exactly the size of the variable the code stands for.
template <typename T>
T load(const ValueRef& ref) {
    T v;
    std::memcpy(&v, ref.value, sizeof v);
    return v;
}

template <typename T>
void store(const ValueRef& ref, T v) {
    std::memcpy(ref.value, &v, sizeof v);
}

std::string cut(std::string s) {
    if (s.size() > kMaxValueText)
        s.resize(kMaxValueText);
    return s;
}

std::string formatInteger(long long v, int width, int decimals) {
    // A width of 8 with 2 decimals leaves a field of 6, so 42 gets four blanks before it. A number
    // longer than the field is printed whole.
    const int field = std::max(width - decimals, 0);
    char buf[64];
    // The limit of 60 keeps the padded text and its terminator inside the 64 bytes.
    std::snprintf(buf, sizeof buf, "%*lld", std::min(field, 60), v);
    return buf;
}

std::string formatReal(double v, int width, int decimals) {
    // With 40 decimals the longest text is a sign, 309 digits, the point and the decimals, 351
    // characters, which fits buf with its terminator.
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    width = std::clamp(width, 0, static_cast<int>(kMaxValueText));
    // A double in fixed point has at most 309 digits before the point.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    return buf;
}

// Only the space counts as a blank; a tab stays in place and becomes the error position.
std::size_t skipBlanks(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    return i;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct Scan {
    std::size_t end = 0;  // one past the last character of the number
    bool ok = false;      // the number has the digits it needs
};

// An integer [sign]digits from position i; value is set when it fits 32 bits signed. overflowAt
// is the index of the digit that first left the range.
Scan scanInteger(std::string_view t, std::size_t i, std::int64_t& value, std::size_t& overflowAt) {
    Scan s;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    std::int64_t v = 0;
    overflowAt = std::string_view::npos;
    const std::size_t digits = i;
    for (; i < t.size() && isDigit(t[i]); ++i) {
        // Once out of range, v stops growing, so it cannot overflow 64 bits however long the text
        // is. The loop still walks the remaining digits to find the true end.
        if (overflowAt == std::string_view::npos) {
            v = v * 10 + (t[i] - '0');
            // v is still the magnitude here, and the negative side reaches one further:
            // "-2147483648" passes, while "2147483648" sets overflowAt to 9, the index of its last
            // digit.
            if (v > (negative ? 2147483648LL : 2147483647LL))
                overflowAt = i;
        }
    }
    s.end = i;
    // A lone "-" has no digits and ends at index 1, which ParseValue reports as position 2.
    s.ok = i > digits;
    value = negative ? -v : v;
    return s;
}

// A real [sign][digits][.digits][E[sign]digits] from position i with at least one mantissa
// digit; an exponent without digits is not part of the number.
Scan scanReal(std::string_view t, std::size_t i) {
    Scan s;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t mantissaDigits = 0;
    for (; i < t.size() && isDigit(t[i]); ++i)
        ++mantissaDigits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        for (; i < t.size() && isDigit(t[i]); ++i)
            ++mantissaDigits;
    }
    s.end = i;
    // Digits on either side of the point are enough: ".5" and "5." are numbers, "." is not.
    s.ok = mantissaDigits > 0;
    if (s.ok && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // j looks ahead, and s.end follows only when an exponent digit is found. "1.5E+" therefore
        // ends at index 3, and ParseValue reports position 4, the E.
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        const std::size_t expDigits = j;
        while (j < t.size() && isDigit(t[j]))
            ++j;
        if (j > expDigits)
            s.end = j;
    }
    return s;
}

// The largest magnitude of a 6-byte real: exponent byte 255, all 39 fraction bits set.
double largestReal48() {
    // The fraction bits under the leading 1 make 2 - 2^-39, just below 2; times 2^126 that is
    // about 1.7e38.
    return std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
}

// Turns an index into a 1-based position; the cap keeps the cast to int in range for very long
// texts.
int position(std::size_t index) {
    return static_cast<int>(std::min<std::size_t>(index, 100000)) + 1;
}

}  // namespace

std::string ColorName(int index) {
    if (index < 0 || index >= kColorCount)
        return std::to_string(index);
    return kColorNames[static_cast<std::size_t>(index)];
}

std::string ExportStandardName(int index) {
    if (index < 0 || index >= kExportStandardCount)
        return std::to_string(index);
    return std::string(formatName(static_cast<FileFormat>(index)));
}

std::string FormatValue(const ValueRef& ref, int width, int decimals) {
    if (ref.value == nullptr)
        return {};
    switch (ref.type) {
        case ValueType::Byte:
            return cut(formatInteger(load<std::uint8_t>(ref), width, decimals));
        case ValueType::Word:
            return cut(formatInteger(load<std::uint16_t>(ref), width, decimals));
        case ValueType::Integer:
            return cut(formatInteger(load<std::int16_t>(ref), width, decimals));
        case ValueType::LongInt:
            return cut(formatInteger(load<std::int32_t>(ref), width, decimals));
        case ValueType::Single:
            return cut(formatReal(load<float>(ref), width, decimals));
        case ValueType::Real48:
            return cut(formatReal(decodeReal48(static_cast<const std::uint8_t*>(ref.value)), width,
                                  decimals));
        case ValueType::Double:
            return cut(formatReal(load<double>(ref), width, decimals));
        case ValueType::String:
            return cut(*static_cast<const std::string*>(ref.value));
        case ValueType::Color:
            return ColorName(load<std::uint8_t>(ref));
        case ValueType::Switch:
            return load<std::uint8_t>(ref) != 0 ? "On" : "Off";
        case ValueType::ExportStandard:
            return ExportStandardName(load<std::uint8_t>(ref));
        // These have no text form and share the empty result below.
        case ValueType::Int24:
        case ValueType::Float48:
        case ValueType::DecimalExp24:
            break;
    }
    return {};
}

int ParseValue(std::string_view text, const ValueRef& ref) {
    if (ref.value == nullptr)
        return 0;
    const std::size_t start = skipBlanks(text);
    switch (ref.type) {
        case ValueType::Byte:
        case ValueType::Word:
        case ValueType::Integer:
        case ValueType::LongInt: {
            std::int64_t v = 0;
            std::size_t overflowAt = 0;
            const Scan s = scanInteger(text, start, v, overflowAt);
            // Form is judged before range: "99999999999x" fails at the x, position 12, not at the
            // digit that left the range.
            if (!s.ok || s.end != text.size())
                return position(s.end);
            if (overflowAt != std::string_view::npos)
                return position(overflowAt);
            // The 32-bit range is already assured, so only the narrower stores below drop bits:
            // "300" leaves 44 in a Byte and "-1" leaves 65535 in a Word.
            const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
            if (ref.type == ValueType::Byte) {
                store(ref, static_cast<std::uint8_t>(bits));
            } else if (ref.type == ValueType::LongInt) {
                store(ref, static_cast<std::int32_t>(v));
            } else {
                // An Integer is stored here as well, since its 16 bits are the same whether signed
                // or not.
                store(ref, static_cast<std::uint16_t>(bits));
            }
            return 0;
        }
        case ValueType::Single:
        case ValueType::Real48:
        case ValueType::Double: {
            const Scan s = scanReal(text, start);
            if (!s.ok || s.end != text.size())
                return position(s.end);
            // strtod needs a terminated string, which a string_view does not promise. The scan has
            // already ruled out forms such as "inf" or hexadecimal that strtod would accept.
            const std::string number(text.substr(start, s.end - start));
            const double v = std::strtod(number.c_str(), nullptr);
            // "1E999" is well formed but becomes infinity, so it is refused at the start of the
            // number.
            if (!std::isfinite(v))
                return position(start);
            if (ref.type == ValueType::Single) {
                if (!fitsFloat32(v))
                    return position(start);
                store(ref, static_cast<float>(v));
            } else if (ref.type == ValueType::Real48) {
                if (std::fabs(v) > largestReal48())
                    return position(start);
                const auto bytes = encodeReal48(v);
                std::memcpy(ref.value, bytes.data(), bytes.size());
            } else {
                store(ref, v);
            }
            return 0;
        }
        // Taken from the beginning of text and not from start, so leading blanks stay part of the
        // string.
        case ValueType::String:
            *static_cast<std::string*>(ref.value) = text.substr(0, kMaxStringLength);
            return 0;
        default:
            return 0;
    }
}

}  // namespace qolmar
