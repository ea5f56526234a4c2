// Writers of tiny UXNMR-style file sets for tests: 32-bit data files, JCAMP-DX text parameter
// files and binary parameter records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace qolmar::test {

// Bytes of signed 32-bit samples, little-endian unless bigEndian.
std::vector<std::uint8_t> int32Bytes(const std::vector<std::int32_t>& values,
                                     bool bigEndian = false);
// Bytes of IEEE 64-bit floats, little-endian unless bigEndian.
std::vector<std::uint8_t> float64Bytes(const std::vector<double>& values, bool bigEndian = false);
// The values as a data file of either form stores them: 32-bit integers or 64-bit floats.
std::vector<std::uint8_t> sampleBytes(const std::vector<std::int32_t>& values, bool bigEndian,
                                      bool float64);

// The parameters a UXNMR or WIN-NMR parameter file may carry; absent ones are not written.
struct Params {
    std::optional<double> widthHz = {};    // SW_h
    std::optional<std::int32_t> td = {};   // TD
    std::optional<std::int32_t> si = {};   // SI
    std::optional<double> freq = {};       // SF (records) / SFO1 (text)
    std::optional<double> offsetPpm = {};  // OFFSET
    std::optional<double> sf = {};         // SF in both forms (records: in place of freq)
    std::optional<double> swP = {};        // SW_p
    std::optional<std::int32_t> bytorda = {}, bytordp = {};  // BYTORDA, BYTORDP
    std::optional<std::int32_t> dtypa = {}, dtypp = {};      // DTYPA, DTYPP
};

// JCAMP-DX text with "##TITLE" first and the labelled records of params.
std::string jcampText(const Params& params);
// A sequence of 28-byte records: 8-byte key, value from byte 20.
std::vector<std::uint8_t> paramRecords(const Params& params);
// jcampText or paramRecords, as bytes.
std::vector<std::uint8_t> paramFile(const Params& params, bool text);
// One 28-byte record with an 8-byte value.
std::vector<std::uint8_t> recordF64(const std::string& key, double value);
std::vector<std::uint8_t> recordI32(const std::string& key, std::int32_t value);

// A processed UXNMR text set: 1r with acqus and procs in dir. Returns the 1r path.
std::string writeUxnmrText(const TempDir& dir, const std::vector<std::int32_t>& samples,
                           const Params& acqus, const Params& procs);

// An experiment as the spectrometer keeps it: the acquisition file in dir, the processing file
// and the data file in dir/pdata/1, under the names given. Returns the data file's path.
struct ExperimentNames {
    std::string acquisition = "acqus";
    std::string processing = "procs";
    std::string data = "1r";
    bool text = true;  // JCAMP-DX text, else binary records
};
// The experiment lies in dir itself, or in its sub-directory experiment (ending in '/').
std::string writeUxnmrExperiment(const TempDir& dir, const std::vector<std::uint8_t>& data,
                                 const Params& acquisition, const Params& processing,
                                 const ExperimentNames& names = {},
                                 const std::string& experiment = {});

}  // namespace qolmar::test
