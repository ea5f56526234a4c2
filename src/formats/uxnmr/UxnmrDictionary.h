// The parameter dictionary of the UXNMR family, in its binary-record form (76 rows: 20 of the
// acquisition file, 56 of the processing file) and its text form (74 rows: 19 and 55; the two
// "ZZ00" rows have no line). WIN-NMR uses the same dictionaries. Each row names the ParamList
// entry (description), the keyword in the file, the stored ValueType, the record kind (the
// width field, binary only) and the default (the factor field) a file without the keyword
// gives. The table itself, both forms side by side, is in UxnmrDictionary.cpp.
#pragma once

#include <cstddef>
#include <span>

#include "spectrum/ParamDef.h"

namespace qolmar {

inline constexpr std::size_t kBinaryRows = 76;
inline constexpr std::size_t kBinaryAcquisitionRows = 20;
inline constexpr std::size_t kTextRows = 74;
inline constexpr std::size_t kTextAcquisitionRows = 19;

std::span<const ParamDef> uxnmrBinaryDictionary();
std::span<const ParamDef> uxnmrTextDictionary();

}  // namespace qolmar
