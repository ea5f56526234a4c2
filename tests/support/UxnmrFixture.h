// Writers of tiny UXNMR-style file sets for tests: 32-bit data files, JCAMP-DX text parameter
// files and binary parameter records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace qolmar::test {

// Bytes of signed 32-bit little-endian samples.
std::vector<std::uint8_t> int32Bytes(const std::vector<std::int32_t>& values);

// The parameters a UXNMR or WIN-NMR parameter file may carry; absent ones are not written.
struct Params {
    std::optional<double> widthHz = {};    // SW_h
    std::optional<std::int32_t> td = {};   // TD
    std::optional<std::int32_t> si = {};   // SI
    std::optional<double> freq = {};       // SF (records) / SFO1 (text)
    std::optional<double> offsetPpm = {};  // OFFSET
};

// JCAMP-DX text with "##TITLE" first and the labelled records of params.
std::string jcampText(const Params& params);
// A sequence of 28-byte records: 8-byte key, value from byte 20.
std::vector<std::uint8_t> paramRecords(const Params& params);
// One 28-byte record with an 8-byte value.
std::vector<std::uint8_t> recordF64(const std::string& key, double value);
std::vector<std::uint8_t> recordI32(const std::string& key, std::int32_t value);

// A processed UXNMR text set: 1r with acqus and procs in dir. Returns the 1r path.
std::string writeUxnmrText(const TempDir& dir, const std::vector<std::int32_t>& samples,
                           const Params& acqus, const Params& procs);

}  // namespace qolmar::test
