// A reader of JCAMP-DX spectrum files for tests, written from the standard and independent of
// the writer: the labels, and the ordinates of an (X++(Y..Y)) table in AFFN or in the
// compressed forms (SQZ, DIF, DUP, with the Y check of a line that follows one ending in DIF).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qolmar::test {

struct JcampData {
    std::vector<std::string> labels;            // in file order, as written ("##FIRSTX")
    std::map<std::string, std::string> values;  // label -> value text, blanks trimmed
    std::vector<std::int64_t> y;                // the ordinates as integers
    std::vector<double> lineX;                  // the abscissa each data line starts with
    std::vector<std::size_t> lineStart;         // the index in y of each line's first ordinate
    std::size_t longestLine = 0;
    bool carriageReturns = false;  // a CR anywhere
    std::string error;             // empty when the file parsed

    std::optional<double> number(const std::string& label) const;
};

JcampData parseJcamp(const std::string& text);

}  // namespace qolmar::test
