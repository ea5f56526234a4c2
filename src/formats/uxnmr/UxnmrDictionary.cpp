/*
 * Holds the parameter keywords of the UXNMR files in one table and derives the binary and the text
 * dictionary from it at compile time. A row carries both forms side by side; binaryRows() copies
 * the binary columns of every row, textRows() the text columns of the rows that have a text
 * keyword. Row order is part of the data: the acquisition rows come first, the processing rows
 * after them, and the asserts check where the first part ends in each form. The two accessors hand
 * out views of the finished constant arrays, so nothing is built or allocated at run time.
 */
#include "formats/uxnmr/UxnmrDictionary.h"
#include "spectrum/ParamNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qolmar {

namespace {

using namespace std::string_view_literals;

// One row of both forms. The binary keyword is stored with the length the search compares:
// the name and zero bytes up to 8 ("SW" and "MC2" up to 6). The record kind is written into
// byte 14 of a record. An empty text description is the binary one; an empty text keyword
// means the row has no text line.
struct Row {
    // The rows are filled by position, so these fields must stay in the order of the columns in
    // kRows. A description need not be unique: param::kWidthHz stands in the SW_h row of the
    // acquisition part and again in the SW_p row of the processing part, so a search by
    // description alone can meet two rows.
    std::string_view description;
    // Given only in the two header rows: the binary form calls both "internal flag", while the
    // text form tells "acqus header" from "procs header".
    std::string_view textDescription;
    // The sv suffix of the literals keeps the zero bytes in the length: the DS key has 8
    // characters, whereas a view made from the plain literal would stop at the first zero and have
    // 2.
    std::string_view binaryKey;
    // Parameter keywords carry their "$" here; the header rows ("UUUU") and the end rows ("END")
    // have none.
    std::string_view textKey;
    ValueType type;
    // Stated for each row, since type does not determine it: Single goes with 3 in TE and with 1
    // in YMAX_p.
    std::uint16_t kind;
    // The defaults of the two forms differ in three rows, hence two columns: the headers have 20
    // and 56 in binary against 0 in text, and the last end row has 1 against 0.
    float binaryDefault;
    float textDefault;
};

// clang-format off
constexpr std::array<Row, kBinaryRows> kRows = {{
//   description, text description, binary keyword, text keyword, type, kind, defaults
    {"internal flag"sv, "acqus header"sv, "A000\0\0\0\0"sv, "UUUU"sv, ValueType::LongInt, 1, 20.0f, 0.0f},
    {param::kAcquisitionMode, {}, "AQ_mod\0\0"sv, "$AQ_mod"sv, ValueType::LongInt, 1, 194.0f, 194.0f},
    {"dummy scans"sv, {}, "DS\0\0\0\0\0\0"sv, "$DS"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"normalization const"sv, {}, "NC\0\0\0\0\0\0"sv, "$NC"sv, ValueType::LongInt, 1, 1.0f, 1.0f},
    {param::kNumberScans, {}, "NS\0\0\0\0\0\0"sv, "$NS"sv, ValueType::LongInt, 1, 1.0f, 1.0f},
    {param::kTransmitterOffset, {}, "O1\0\0\0\0\0\0"sv, "$O1"sv, ValueType::Double, 4, 0.0f, 0.0f},
    {"decoupler offset"sv, {}, "O2\0\0\0\0\0\0"sv, "$O2"sv, ValueType::Double, 4, 0.0f, 0.0f},
    {"pulse width"sv, {}, "PW\0\0\0\0\0\0"sv, "$PW"sv, ValueType::Single, 3, 1.0f, 1.0f},
    {"recycle delay"sv, {}, "RD\0\0\0\0\0\0"sv, "$RD"sv, ValueType::Single, 3, 1.0f, 1.0f},
    {"receiver gain"sv, {}, "RG\0\0\0\0\0\0"sv, "$RG"sv, ValueType::LongInt, 1, 1.0f, 1.0f},
    {"rotating rate"sv, {}, "RO\0\0\0\0\0\0"sv, "$RO"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {param::kSpecFreq, {}, "SFO1\0\0\0\0"sv, "$SFO1"sv, ValueType::Double, 4, 1.0f, 1.0f},
    {param::kWidthHz, {}, "SW_h\0\0\0\0"sv, "$SW_h"sv, ValueType::Double, 4, 1.0f, 1.0f},
    {param::kWidthPpm, {}, "SW\0\0\0\0"sv, "$SW"sv, ValueType::Double, 4, 1.0f, 1.0f},
    {"temperature"sv, {}, "TE\0\0\0\0\0\0"sv, "$TE"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {param::kTimeDomain, {}, "TD\0\0\0\0\0\0"sv, "$TD"sv, ValueType::LongInt, 1, 1.0f, 1.0f},
    {param::kMaximumAmplitude, {}, "YMAX_a\0\0"sv, "$YMAX_a"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {param::kMinimumAmplitude, {}, "YMIN_a\0\0"sv, "$YMIN_a"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"internal flag "sv, {}, "ZZ00\0\0\0\0"sv, {}, ValueType::Single, 3, 0.0f, 0.0f},
    {"internal flag"sv, {}, "ENDE\0\0\0\0"sv, "END"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"internal flag"sv, "procs header"sv, "A000\0\0\0\0"sv, "UUUU"sv, ValueType::LongInt, 1, 56.0f, 0.0f},
    {"ABSF1"sv, {}, "ABSF1\0\0\0"sv, "$ABSF1"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"ABSF2"sv, {}, "ABSF2\0\0\0"sv, "$ABSF2"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"ABSG"sv, {}, "ABSG\0\0\0\0"sv, "$ABSG"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"ABSL"sv, {}, "ABSL\0\0\0\0"sv, "$ABSL"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"ALPHA"sv, {}, "ALPHA\0\0\0"sv, "$ALPHA"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"ASSFAC"sv, {}, "ASSFAC\0\0"sv, "$ASSFAC"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"ASSFACI"sv, {}, "ASSFACI\0"sv, "$ASSFACI"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"ASSFACX"sv, {}, "ASSFACX\0"sv, "$ASSFACX"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"ASSWID"sv, {}, "ASSWID\0\0"sv, "$ASSWID"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"AZFE"sv, {}, "AZFE\0\0\0\0"sv, "$AZFE"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"AZFW"sv, {}, "AZFW\0\0\0\0"sv, "$AZFW"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"BC mode"sv, {}, "BC_mod\0\0"sv, "$BC_mod"sv, ValueType::LongInt, 1, 2.0f, 2.0f},
    {"DATMOD"sv, {}, "DATMOD\0\0"sv, "$DATMOD"sv, ValueType::LongInt, 1, 1.0f, 1.0f},
    {"DC"sv, {}, "DC\0\0\0\0\0\0"sv, "$DC"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"FCOR"sv, {}, "FCOR\0\0\0\0"sv, "$FCOR"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"FT mode"sv, {}, "FT_mod\0\0"sv, "$FT_mod"sv, ValueType::LongInt, 1, 7.0f, 7.0f},
    {"GAMMA"sv, {}, "GAMMA\0\0\0"sv, "$GAMMA"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"INTBC"sv, {}, "INTBC\0\0\0"sv, "$INTBC"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"GM broadening factor"sv, {}, "GB\0\0\0\0\0\0"sv, "$GB"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"INTSCL"sv, {}, "INTSCL\0\0"sv, "$INTSCL"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"ISEN"sv, {}, "ISEN\0\0\0\0"sv, "$ISEN"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"EM broadening factor"sv, {}, "LB\0\0\0\0\0\0"sv, "$LB"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"LEV0"sv, {}, "LEV0\0\0\0\0"sv, "$LEV0"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"MAXI"sv, {}, "MAXI\0\0\0\0"sv, "$MAXI"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"MC2"sv, {}, "MC2\0\0\0"sv, "$MC2"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"min intensity"sv, {}, "MI\0\0\0\0\0\0"sv, "$MI"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"NC_PROC"sv, {}, "NC_PROC\0"sv, "$NC_PROC"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"NLEV"sv, {}, "NLEV\0\0\0\0"sv, "$NLEV"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {param::kOffsetHz, {}, "OFFSET\0\0"sv, "$OFFSET"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"zero points number"sv, {}, "NZP\0\0\0\0\0"sv, "$NZP"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"peaking sensitivity"sv, {}, "PC\0\0\0\0\0\0"sv, "$PC"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"phase correction 0"sv, {}, "PHC0\0\0\0\0"sv, "$PHC0"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"phase correction 1"sv, {}, "PHC1\0\0\0\0"sv, "$PHC1"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {param::kSpecFreq, {}, "SF\0\0\0\0\0\0"sv, "$SFO1"sv, ValueType::Double, 4, 1.0f, 1.0f},
    {param::kSize, {}, "SI\0\0\0\0\0\0"sv, "$SI"sv, ValueType::LongInt, 1, 1.0f, 1.0f},
    {"SIGF1"sv, {}, "SIGF1\0\0\0"sv, "$SIGF1"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"SIGF2"sv, {}, "SIGF2\0\0\0"sv, "$SIGF2"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"SINO"sv, {}, "SINO\0\0\0\0"sv, "$SINO"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"STSI"sv, {}, "STSI\0\0\0\0"sv, "$STSI"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"STSR"sv, {}, "STSR\0\0\0\0"sv, "$STSR"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"SIMM"sv, {}, "SIMM\0\0\0\0"sv, "$SIMM"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"shift of sinebell"sv, {}, "SSB\0\0\0\0\0"sv, "$SSB"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {param::kWidthHz, {}, "SW_p\0\0\0\0"sv, "$SW_p"sv, ValueType::Double, 4, 1.0f, 1.0f},
    {"S_DEV"sv, {}, "S_DEV\0\0\0"sv, "$S_DEV"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"T1D"sv, {}, "T1D\0\0\0\0\0"sv, "$T1D"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"TDeff"sv, {}, "TDeff\0\0\0"sv, "$TDeff"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"TDoff"sv, {}, "TDoff\0\0\0"sv, "$TDoff"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {"left trap limit"sv, {}, "TM1\0\0\0\0\0"sv, "$TM1"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"right trap limit"sv, {}, "TM2\0\0\0\0\0"sv, "$TM2"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"TOPLEV"sv, {}, "TOPLEV\0\0"sv, "$TOPLEV"sv, ValueType::Single, 3, 0.0f, 0.0f},
    {"XDIM"sv, {}, "XDIM\0\0\0\0"sv, "$XDIM"sv, ValueType::LongInt, 1, 0.0f, 0.0f},
    {param::kMaximumPoint, {}, "YMAX_p\0\0"sv, "$YMAX_p"sv, ValueType::Single, 1, 0.0f, 0.0f},
    {param::kMinimumPoint, {}, "YMIN_p\0\0"sv, "$YMIN_p"sv, ValueType::Single, 1, 0.0f, 0.0f},
    {"internal flag "sv, {}, "ZZ00\0\0\0\0"sv, {}, ValueType::Single, 3, 0.0f, 0.0f},
    {"internal flag"sv, {}, "ENDE\0\0\0\0"sv, "END"sv, ValueType::LongInt, 1, 1.0f, 0.0f},
}};
// clang-format on

constexpr std::array<ParamDef, kBinaryRows> binaryRows() {
    std::array<ParamDef, kBinaryRows> out{};
    // One entry for each row at the same index, so a binary index is also an index into kRows.
    for (std::size_t i = 0; i < kBinaryRows; ++i) {
        const Row& r = kRows[i];
        out[i] = ParamDef{r.description, r.binaryKey, r.kind, r.type, r.binaryDefault};
    }
    return out;
}

// Packs the rows that have a text keyword without gaps, keeping their order. The first ZZ00 row is
// kRows[18] and is skipped, so the ENDE row at 19 becomes text entry 18; the second one at 74
// moves the last row from 75 to 73.
constexpr std::array<ParamDef, kTextRows> textRows() {
    std::array<ParamDef, kTextRows> out{};
    std::size_t n = 0;
    for (const Row& r : kRows) {
        if (r.textKey.empty())
            continue;
        // The text form falls back on the binary description, so a row states a second one only
        // where they differ.
        const std::string_view description =
            r.textDescription.empty() ? r.description : r.textDescription;
        // The record kind has no meaning in a text line and is set to 0. More keyed rows than
        // kTextRows would index past the array, which is an error in constant evaluation and stops
        // the build.
        out[n++] = ParamDef{description, r.textKey, 0, r.type, r.textDefault};
    }
    return out;
}

// Being constant-initialised, both arrays are ready before any constructor of a static object
// runs, so other files may use the dictionaries during their own start-up.
constexpr auto kBinaryDictionary = binaryRows();
constexpr auto kTextDictionary = textRows();

// Counts separately because textRows() cannot notice too few rows: the unused entries at the end
// would stay empty and still be part of the dictionary.
constexpr std::size_t textRowCount() {
    std::size_t n = 0;
    for (const Row& r : kRows)
        n += r.textKey.empty() ? 0 : 1;
    return n;
}
static_assert(textRowCount() == kTextRows);
// Pins the border between the two parts: with 19 acquisition rows, entry 18 has to be the first
// "END". A row added to the acquisition part needs kBinaryAcquisitionRows and, if it has a text
// keyword, kTextAcquisitionRows raised along with the totals.
static_assert(kTextDictionary[kTextAcquisitionRows - 1].key == "END");
// The comparison needs the sv suffix too: without it the right side would be the 4 characters
// "ENDE" and never equal the stored 8.
static_assert(kBinaryDictionary[kBinaryAcquisitionRows - 1].key == "ENDE\0\0\0\0"sv);

}  // namespace

// The span refers to an array that lives as long as the program, so callers may keep it.
std::span<const ParamDef> uxnmrBinaryDictionary() {
    return kBinaryDictionary;
}

// Positions here are not those of the binary dictionary from the first skipped row on, so an index
// taken from one must not be used in the other.
std::span<const ParamDef> uxnmrTextDictionary() {
    return kTextDictionary;
}

}  // namespace qolmar
