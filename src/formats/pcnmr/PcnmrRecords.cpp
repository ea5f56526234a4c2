/*
 * Looks up a value by its description in two steps: the dictionary row gives the keyword and
 * stored type, then the keyword search gives the record's offset in the header. A miss in either
 * step returns nothing.
 */
#include "formats/pcnmr/PcnmrRecords.h"

#include "convert/ConversionState.h"
#include "convert/ParamValue.h"

namespace qolmar {

namespace {

// The row of the value record named description; null when there is none.
const ParamDef* valueRow(std::string_view description) {
    for (const ParamDef& row : kPcnmrDictionary) {
        // The key length keeps out the "header" and "end block" rows, whose names repeat and whose
        // keys have 5 or 8 bytes.
        if (row.description == description && row.key.size() == kPcnmrKeywordBytes)
            return &row;
    }
    return nullptr;
}

}  // namespace

std::optional<std::size_t> pcnmrRecordAt(ByteView header, std::string_view keyword) {
    const std::ptrdiff_t at = ConversionState::findKeyword(header, keyword, kPcnmrRecordBytes);
    return at < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(at));
}

std::optional<double> pcnmrValue(ByteView header, std::string_view description) {
    const ParamDef* row = valueRow(description);
    if (row == nullptr)
        return std::nullopt;
    const auto at = pcnmrRecordAt(header, row->key);
    if (!at)
        return std::nullopt;
    return decodeStored(row->type, header.sub(*at + row->width, kPcnmrValueBytes));
}

}  // namespace qolmar
