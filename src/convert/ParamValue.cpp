/*
 * Converts single parameter values between their stored bytes and a double. Both directions ask
 * storedWidth first and give up on a type without a stored form or on too few bytes, so the cases
 * after that check access the bytes without further tests. Integer forms are written through
 * rounded and then narrowed to their low bits, which means an out-of-range number is stored
 * altered, not refused.
 */
#include "convert/ParamValue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/NumberForms.h"
#include "common/Numeric.h"

namespace qolmar {

namespace {

// The rounded 32-bit integer of x, or the most negative one when it does not fit.
std::int32_t rounded(double x) {
    // For example, 3e9 gives -2147483648, whose low 16 bits, as the two-byte forms store them, are
    // 0.
    return nearestInt32(x).value_or(INT32_MIN);
}

// Copies N bytes unchecked: the caller must have made sure that out holds them.
template <std::size_t N>
void put(std::span<std::uint8_t> out, const std::array<std::uint8_t, N>& bytes) {
    std::memcpy(out.data(), bytes.data(), N);
}

}  // namespace

std::size_t storedWidth(ValueType type) {
    const ValueTypeForm form = valueTypeForm(type);
    // A type that is not a parameter form yields 0 whatever its byte count, and both conversions
    // take 0 as a refusal.
    return form.parameterForm ? form.bytes : 0;
}

std::optional<double> decodeStored(ValueType type, ByteView bytes) {
    const std::size_t width = storedWidth(type);
    if (width == 0 || !bytes.has(0, width))
        return std::nullopt;
    const std::uint8_t* p = bytes.data();
    switch (type) {
        case ValueType::Byte:
        case ValueType::Switch:
            return p[0];
        case ValueType::Word:
            // The cast restores the sign: bytes FF FF give -1 here but 65535 as an Integer.
            return static_cast<std::int16_t>(loadLe16(p));
        case ValueType::Integer:
            return loadLe16(p);
        case ValueType::LongInt:
            return static_cast<std::int32_t>(loadLe32(p));
        case ValueType::Single:
            return loadLeF32(p);
        case ValueType::Real48:
            return decodeReal48(p);
        case ValueType::Double:
            return loadLeF64(p);
        case ValueType::Int24:
            return decodeInt24(p);
        case ValueType::Float48:
            return decodeFloat48(p);
        case ValueType::DecimalExp24:
            return decodeDecimalExp24(p);
        default:
            return std::nullopt;
    }
}

bool encodeStored(ValueType type, double x, std::span<std::uint8_t> out) {
    const std::size_t width = storedWidth(type);
    if (width == 0 || out.size() < width)
        return false;
    std::uint8_t* p = out.data();
    switch (type) {
        case ValueType::Byte:
        case ValueType::Switch: {
            // The magnitude in 64 bits, so that the most negative integer has one.
            const std::int64_t r = rounded(x);
            // -300 becomes 300, of which the low 8 bits, 44, are stored.
            p[0] = static_cast<std::uint8_t>(r < 0 ? -r : r);
            return true;
        }
        case ValueType::Word:
        case ValueType::Integer:
            // One case serves both types since the low 16 bits are the same signed or unsigned;
            // they differ only on decoding. 70000 is stored as 4464.
            storeLe16(p, static_cast<std::uint16_t>(rounded(x)));
            return true;
        case ValueType::LongInt:
            storeLe32(p, static_cast<std::uint32_t>(rounded(x)));
            return true;
        case ValueType::Single:
            // Precision is lost here: 0.1 reads back as about 0.1000000015.
            storeLeF32(p, toFloat32(x));
            return true;
        case ValueType::Real48:
            put(out, encodeReal48(x));
            return true;
        case ValueType::Double:
            storeLeF64(p, x);
            return true;
        case ValueType::Int24:
            put(out, encodeInt24(x));
            return true;
        case ValueType::Float48:
            put(out, encodeFloat48(x));
            return true;
        case ValueType::DecimalExp24:
            put(out, encodeDecimalExp24(x));
            return true;
        default:
            return false;
    }
}

}  // namespace qolmar
