// What every fuzz target shares: a private temporary directory in which the input becomes a
// file set, and the contract every reader keeps, checked after each load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/HeapBudget.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar::fuzz {

// The directory of this process, created on first use and removed when the process exits.
const std::string& workDir();

// Writes the bytes to name inside workDir() (replacing an older file) and returns its path.
std::string writeFile(std::string_view name, const std::uint8_t* data, std::size_t size);
// Removes name from workDir() when it is there.
void removeFile(std::string_view name);

// Aborts, so the fuzzer reports a finding, when a load broke the readers' contract: a status
// outside 0..3; after a failure anything loaded, stored or still booked on the heap; after a
// success a block table beyond 128 blocks, an empty block, or booked memory that the blocks
// do not account for.
void checkLoad(const Spectrum& spectrum, ReadStatus status, const HeapBudget& heap);

// A spectrum set up as the program's start-up does.
void initSpectrum(Spectrum& spectrum);

}  // namespace qolmar::fuzz
