// The CALM family's entry in the registry: its names, its detection, its reader, its operations
// (a conversion's input and the layout of the in-memory header) and its writer from memory.
#pragma once

#include "formats/Family.h"

namespace qolmar {

extern const Family kCalmFamily;

// The CALM reader's header check on the first 38 bytes: dataType 1, finite width and step,
// |hzPerPoint| > 0.0001, nearest(widthHz / hzPerPoint) is size - 1 or size.
FileFormat sniffCalm(const SniffInput& file);

}  // namespace qolmar
