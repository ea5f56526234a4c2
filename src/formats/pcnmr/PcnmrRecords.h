// The records of a PCNMR keyword header (formats/pcnmr/PcnmrLayout.h) as both the reader and
// the conversion take them: one search (a record's keyword compared at each record boundary, as
// the converter's keyword search finds it), one decode (the stored type of the record's row) and
// the rule between "OFFR" and "offset Hz".
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/ByteOrder.h"
#include "formats/pcnmr/PcnmrLayout.h"

namespace qolmar {

// The offset of the first record of header whose bytes begin with keyword; nothing when there is
// none.
std::optional<std::size_t> pcnmrRecordAt(ByteView header, std::string_view keyword);

// The value of the value record named description ("size"), decoded in the stored type of its
// row; nothing when the header holds no such record.
std::optional<double> pcnmrValue(ByteView header, std::string_view description);

// "offset Hz" (the frequency of the last value) from an "OFFR" and the point spacing, and back:
// "OFFR" lies kPcnmrOffsetSpacings spacings below it.
constexpr double pcnmrOffsetHz(double offr, double spacing) {
    return kPcnmrOffsetSpacings * spacing + offr;
}
constexpr double pcnmrOffr(double offsetHz, double spacing) {
    return offsetHz - kPcnmrOffsetSpacings * spacing;
}

}  // namespace qolmar
