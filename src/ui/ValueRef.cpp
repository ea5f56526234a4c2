/*
 * Turns program variables, reached through a type code and an untyped address, into integers or
 * packed bytes and back. The code alone decides how the memory is read, so it must match the
 * variable behind the address. PackValues grows its buffer by PackedSize and then fills that room,
 * while UnpackValues has to be given the same codes in the same order, since the packed bytes
 * carry no codes of their own. Strings take their own path on both sides; the other types go
 * through packFixed and unpackFixed.
 */
#include "ui/ValueRef.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace qolmar {

namespace {

// The packed length is one byte, and this bound keeps the cast in PackValues from wrapping: a size
// of 256 would be written as length 0.
constexpr std::size_t kMaxStringLength = 255;

// Bytes of the fixed-size codes; 0 for the string.
std::size_t fixedSize(ValueType type) {
    return valueTypeForm(type).bytes;
}

// The variable's bytes in packed order. The fixed-size variables are stored little-endian (the
// byte arrays as they are), so on a little-endian host this is the memory image; elsewhere the
// numbers are turned round.
void packFixed(const ValueRef& ref, std::uint8_t* out, std::size_t size) {
    // Zeros hold the place, so the values after a null reference keep their offsets.
    if (ref.value == nullptr) {
        std::memset(out, 0, size);
        return;
    }
    switch (ref.type) {
        case ValueType::Word:
        case ValueType::Integer: {
            std::uint16_t v;
            // Copying the bit pattern serves the signed and the unsigned type alike: an Integer of
            // -2 is 0xFFFE and packs as FE FF.
            std::memcpy(&v, ref.value, 2);
            storeLe16(out, v);
            return;
        }
        case ValueType::LongInt:
        case ValueType::Single: {
            std::uint32_t v;
            std::memcpy(&v, ref.value, 4);
            storeLe32(out, v);
            return;
        }
        case ValueType::Double: {
            std::uint64_t v;
            std::memcpy(&v, ref.value, 8);
            storeLe64(out, v);
            return;
        }
        default:
            std::memcpy(out, ref.value, size);
            return;
    }
}

void unpackFixed(const std::uint8_t* in, const ValueRef& ref, std::size_t size) {
    // Nothing is stored, but the caller still steps over the bytes, which keeps the following
    // values in line.
    if (ref.value == nullptr)
        return;
    switch (ref.type) {
        case ValueType::Word:
        case ValueType::Integer: {
            const std::uint16_t v = loadLe16(in);
            std::memcpy(ref.value, &v, 2);
            return;
        }
        case ValueType::LongInt:
        case ValueType::Single: {
            const std::uint32_t v = loadLe32(in);
            std::memcpy(ref.value, &v, 4);
            return;
        }
        case ValueType::Double: {
            const std::uint64_t v = loadLe64(in);
            std::memcpy(ref.value, &v, 8);
            return;
        }
        default:
            std::memcpy(ref.value, in, size);
            return;
    }
}

// PackedSize and PackValues both take the length from here, so the room made and the bytes written
// agree.
std::size_t stringLength(const ValueRef& ref) {
    if (ref.value == nullptr)
        return 0;
    return std::min(static_cast<const std::string*>(ref.value)->size(), kMaxStringLength);
}

}  // namespace

// A null first gives n null references instead of offsets counted from null. With a stride of 4,
// entry 3 refers to the variable 12 bytes after first.
std::vector<ValueRef> ValueTable(void* first, ValueType type, std::size_t stride, std::size_t n) {
    std::vector<ValueRef> table(n);
    auto* p = static_cast<std::uint8_t*>(first);
    for (std::size_t i = 0; i < n; ++i)
        table[i] = {type, p == nullptr ? nullptr : p + i * stride};
    return table;
}

std::optional<std::int64_t> IntegerValue(const ValueRef& ref) {
    if (ref.value == nullptr)
        return std::nullopt;
    switch (ref.type) {
        case ValueType::Byte:
        case ValueType::Color:
        case ValueType::Switch:
        case ValueType::ExportStandard:
            return *static_cast<const std::uint8_t*>(ref.value);
        case ValueType::Word:
            return *static_cast<const std::uint16_t*>(ref.value);
        case ValueType::Integer:
            return *static_cast<const std::int16_t*>(ref.value);
        case ValueType::LongInt:
            return *static_cast<const std::int32_t*>(ref.value);
        case ValueType::String:
            // The whole length, not the packed one: a string of 300 characters gives 300 here but
            // packs with a length byte of 255.
            return static_cast<std::int64_t>(static_cast<const std::string*>(ref.value)->size());
        default:
            return std::nullopt;
    }
}

namespace {

template <typename T>
bool storeIfFits(void* variable, std::int64_t v) {
    // The test is made in 64 bits, before the narrowing cast: 40000 is refused for an Integer and
    // accepted for a Word.
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return false;
    *static_cast<T*>(variable) = static_cast<T>(v);
    return true;
}

}  // namespace

bool SetIntegerValue(const ValueRef& ref, std::int64_t v) {
    if (ref.value == nullptr)
        return false;
    switch (ref.type) {
        case ValueType::Byte:
        case ValueType::Color:
        case ValueType::Switch:
        case ValueType::ExportStandard:
            return storeIfFits<std::uint8_t>(ref.value, v);
        case ValueType::Word:
            return storeIfFits<std::uint16_t>(ref.value, v);
        case ValueType::Integer:
            return storeIfFits<std::int16_t>(ref.value, v);
        case ValueType::LongInt:
            return storeIfFits<std::int32_t>(ref.value, v);
        // A string ends up here too: IntegerValue reports its length, but the length cannot be
        // set.
        default:
            return false;
    }
}

std::size_t PackedSize(const ValueRef& ref) {
    if (ref.type == ValueType::String)
        return 1 + stringLength(ref);
    return fixedSize(ref.type);
}

std::vector<std::uint8_t> PackValues(std::span<const ValueRef> table) {
    std::vector<std::uint8_t> out;
    for (const ValueRef& ref : table) {
        // An offset rather than a pointer, because the resize may move the buffer.
        const std::size_t at = out.size();
        out.resize(at + PackedSize(ref));
        if (ref.type == ValueType::String) {
            const std::size_t n = stringLength(ref);
            out[at] = static_cast<std::uint8_t>(n);
            // A length above 0 also proves that the reference is not null, as stringLength gives 0
            // for null.
            if (n > 0)
                std::memcpy(out.data() + at + 1, static_cast<const std::string*>(ref.value)->data(),
                            n);
        } else {
            packFixed(ref, out.data() + at, fixedSize(ref.type));
        }
    }
    return out;
}

UnpackResult UnpackValues(ByteView buffer, std::span<const ValueRef> table) {
    UnpackResult r;
    for (const ValueRef& ref : table) {
        if (ref.type == ValueType::String) {
            const std::optional<std::uint8_t> n = buffer.u8(r.bytes);
            // Both tests come before the variable or r is touched. With a length byte of 5 and 3
            // characters left, the loop ends with r.bytes still at the length byte.
            if (!n || !buffer.has(r.bytes + 1, *n))
                break;
            if (ref.value != nullptr) {
                static_cast<std::string*>(ref.value)->assign(
                    reinterpret_cast<const char*>(buffer.data() + r.bytes + 1), *n);
            }
            r.bytes += 1 + std::size_t{*n};
        } else {
            const std::size_t size = fixedSize(ref.type);
            if (!buffer.has(r.bytes, size))
                break;
            unpackFixed(buffer.data() + r.bytes, ref, size);
            r.bytes += size;
        }
        ++r.values;
    }
    return r;
}

}  // namespace qolmar
