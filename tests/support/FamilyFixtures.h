// Writers of tiny spectrum files of the CALM, DISNMR, PCNMR and WIN-NMR families for tests and
// for the fuzz seed corpus, built field by field from each family's layout (see the readers'
// header comments). Test-only: they write what a test asks for, valid or not.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar::test {

std::vector<std::uint8_t> int16Bytes(const std::vector<std::int16_t>& values);
std::vector<std::uint8_t> float32Bytes(const std::vector<float>& values);
// Big-endian 24-bit words (the low 24 bits of each value).
std::vector<std::uint8_t> int24Bytes(const std::vector<std::int32_t>& values);

// CALM: the 38-byte parameter block, zero bytes up to 512, then 16-bit samples.
struct CalmHeader {
    std::uint8_t ftDone = 1;
    std::uint8_t dataType = 1;
    std::int32_t size = 0;
    double specFreq = 400.0;
    double widthHz = 0.0;
    double offsetHz = 0.0;
    double hzPerPoint = 1.0;
};
std::vector<std::uint8_t> calmFile(const CalmHeader& header,
                                   const std::vector<std::int16_t>& samples);

// DISNMR: the 768-byte header (size at 14 and 120, TD 129, width 159, O1 171, frequency 231,
// data status 258, SR 477), then 24-bit samples.
struct DisnmrHeader {
    std::int32_t size = 0;
    std::int32_t td = 0;
    double widthHz = 0.0;
    double o1 = 0.0;
    double specFreq = 400.0;
    double sr = 0.0;
    std::int32_t dataStatus = 16;
};
std::vector<std::uint8_t> disnmrFile(const DisnmrHeader& header,
                                     const std::vector<std::int32_t>& samples);

// PCNMR: the directory records ("KEYSNMR", 0; "ACQK" 1; "PRCK" 3; "PLOK" 4; "DATK" datk;
// "ENDK") in the first 512 bytes, the keys from byte 512 (from 48 when the header is one unit)
// ending with "ENDK", zero bytes up to 512 x (low byte of datk), then 32-bit samples.
struct PcnmrKey {
    std::string key = {};  // 4 characters
    std::array<std::uint8_t, 4> value{};
};
PcnmrKey pcnmrInt(std::string key, std::int32_t value);
PcnmrKey pcnmrFloat(std::string key, float value);
struct PcnmrFile {
    std::vector<PcnmrKey> keys = {};
    std::vector<std::int32_t> samples = {};
    std::int32_t datk = 5;
    bool swappedStart = false;  // "NMR", 0, "KEYS" instead of "KEYSNMR", 0
};
std::vector<std::uint8_t> pcnmrBytes(const PcnmrFile& file);

// WIN-NMR: writes dataName (e.g. "exp.1r") with the floats, and beside it the base name +
// ".aqs" and, when given, + ".fqs", as JCAMP-DX text or binary records. Returns the data path.
std::string writeWinnmr(const TempDir& dir, std::string_view dataName,
                        const std::vector<float>& samples, const Params& aqs,
                        const std::optional<Params>& fqs, bool text);

}  // namespace qolmar::test
