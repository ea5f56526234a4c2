// The labels of a JCAMP-DX file. A labelled data record is "##NAME= value"; the value runs to
// the next label, "$$" starts a comment that runs to the end of the line, and names compare
// without spaces, dashes, slashes and underscores and in any letter case
// ("##.OBSERVE FREQUENCY" = "##.observefrequency"). The table lists the labels the reader uses;
// every other "##$" label is a parameter of the spectrometer's own, kept by its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qolmar {

enum class JcampLabel : std::uint8_t {
    Other,  // a label the reader does not use
    Title,
    JcampDx,
    DataType,
    DataClass,
    Blocks,
    ObserveFrequency,
    ObserveNucleus,
    XUnits,
    YUnits,
    FirstX,
    LastX,
    DeltaX,
    XFactor,
    YFactor,
    NPoints,
    FirstY,
    ShiftReference,
    NumDim,
    XyData,
    XyPoints,
    PeakTable,
    NTuples,
    VarName,
    Symbol,
    VarDim,
    Units,
    First,
    Last,
    Factor,
    Page,
    DataTable,
    EndNTuples,
    End,
    BrukerOffset,     // $OFFSET: ppm of the first point
    BrukerWidth,      // $SW_p: Hz the processed spectrum spans
    BrukerFrequency,  // $SF: MHz of the ppm scale
    BrukerScale,      // $NC_proc: the power of two of the stored intensities
};

// The name as labels compare: without blanks, '-', '/' and '_', in capitals ("$SWP").
std::string normalLabel(std::string_view name);
JcampLabel labelOf(std::string_view normalName);

// One labelled line split: the name between "##" and "=", and the value after the "=",
// without the blanks around it. False for a line that is not a label.
struct LabelLine {
    std::string_view name;
    std::string_view value;
};
bool splitLabel(std::string_view line, LabelLine& out);

// The line without a "$$" comment.
std::string_view withoutComment(std::string_view line);
std::string_view trimmed(std::string_view text);

// The number a value starts with (blanks before it allowed): "400.13", "-1.5E+3".
std::optional<double> leadingNumber(std::string_view value);
// The comma-separated fields of an NTUPLES record ("X, R, I"), each trimmed.
std::vector<std::string_view> fieldsOf(std::string_view value);

}  // namespace qolmar
