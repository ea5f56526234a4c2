// The DISNMR family's entry in the registry.
#pragma once

#include "formats/Family.h"

namespace qolmar {

extern const Family kDisnmrFamily;

// A file of 768 + 3 x v bytes for the positive 24-bit big-endian v at byte 120 (the size).
FileFormat sniffDisnmr(const SniffInput& file);

}  // namespace qolmar
