/*
 * Turns the codes and number texts of UXNMR parameter files into typed values and plain digits; an
 * unknown code gives nothing instead of a default, so the caller decides what it means.
 */
#include "formats/uxnmr/UxnmrLayout.h"

namespace qolmar {

std::optional<ByteOrder> byteOrderOfCode(std::int32_t code) {
    // The enum's underlying type is std::int32_t, so the cast is defined for any code; one without
    // a case, such as 2 here, falls through to nullopt.
    switch (static_cast<ByteOrderCode>(code)) {
        case ByteOrderCode::LittleEndian:
            return ByteOrder::Little;
        case ByteOrderCode::BigEndian:
            return ByteOrder::Big;
    }
    return std::nullopt;
}

std::optional<SampleType> sampleTypeOfCode(std::int32_t code) {
    switch (static_cast<SampleTypeCode>(code)) {
        case SampleTypeCode::Int32:
            return SampleType::Int32;
        case SampleTypeCode::Float64:
            return SampleType::Float64;
    }
    return std::nullopt;
}

std::size_t uxnmrValueBytes(SampleType type) {
    return type == SampleType::Float64 ? kFloat64ValueBytes : kDataValueBytes;
}

std::string jcampNumberText(ByteView text, std::size_t pos) {
    const std::size_t size = text.size();
    const auto at = [&](std::size_t i) { return static_cast<char>(text.data()[i]); };
    while (pos < size && (at(pos) == '=' || at(pos) == ' '))
        ++pos;
    std::string number;
    // From "= 500.13\r\n" this takes "500.13" and stops at the CR. The result can be empty.
    while (pos < size && number.size() < kJcampNumberChars) {
        const char c = at(pos);
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e'))
            break;
        number += c;
        ++pos;
    }
    return number;
}

}  // namespace qolmar
