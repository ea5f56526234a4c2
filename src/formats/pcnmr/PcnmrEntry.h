// The PCNMR family's entry in the registry.
#pragma once

#include "formats/Family.h"

namespace qolmar {

extern const Family kPcnmrFamily;

// A file whose first 8 bytes open a keyword header: "KEYSNMR", 0 or "NMR", 0, "KEYS".
FileFormat sniffPcnmr(const SniffInput& file);

}  // namespace qolmar
