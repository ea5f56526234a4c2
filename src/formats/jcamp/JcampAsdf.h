// Decodes the data lines of an (X++(Y..Y)) table in the ASCII squeezed difference form (ASDF)
// and its plainer relatives, mixed freely on one line:
//
//   form  characters                     meaning
//   AFFN  blank or comma, then 12.5E+3   a value written out (an exponent only after E and a sign)
//   PAC   +12 -7                         a value whose sign separates it from the one before
//   SQZ   @ A..I a..i   (0, +1..+9, -1..-9)  the first digit and sign of a value
//   DIF   % J..R j..r   (0, +1..+9, -1..-9)  the first digit and sign of a difference to the
//                                        value before
//   DUP   S..Z s        (1..8, 9)        the first digit of a count: the token before, this
//                                        many times in all
//
// Each line starts with its abscissa. A line whose last value is a difference is followed by a
// line whose first value repeats that value as a check: it is compared, not stored again, and a
// mismatch is a warning that names the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/jcamp/JcampValues.h"

namespace qolmar {

// How a decoder reads a run of differences: Quick takes the whole numbers of fewer than 18
// digits in a loop of their own and leaves the rest to the general reading, which General uses
// for all of them (the tests compare the two).
enum class AsdfReading : std::uint8_t { Quick, General };

class AsdfDecoder {
  public:
    explicit AsdfDecoder(JcampValues& out, AsdfReading reading = AsdfReading::Quick)
        : out_(&out), reading_(reading) {}

    // Decodes one line (its comment removed), as JcampLines gives it: the byte after it must be
    // readable and no digit or point (its line end, the comment's '$', a NUL). False, with
    // error saying what is wrong, when it cannot be read or the values do not fit (the page's
    // limit or the heap budget).
    bool decodeLine(std::string_view line, std::int64_t number, std::string& error,
                    std::vector<std::string>& warnings);
    // The abscissa of the first data line, as written (before XFACTOR).
    std::optional<double> firstLineX() const { return firstLineX_; }
    // The lines whose check value differs; only the first is a warning of its own.
    std::int64_t mismatches() const { return mismatches_; }

  private:
    enum class Kind : std::uint8_t { None, Value, Difference };

    JcampValues* out_;
    AsdfReading reading_;
    std::optional<double> firstLineX_;
    double lastY_ = 0.0;
    double lastDifference_ = 0.0;
    Kind lastKind_ = Kind::None;
    std::int64_t mismatches_ = 0;
};

// Decodes the lines of an (XY..XY) table: pairs of AFFN values, X then Y, separated by blanks,
// commas or semicolons. Only the ordinates are stored; the first and last abscissa are kept.
class XyPointsDecoder {
  public:
    explicit XyPointsDecoder(JcampValues& out) : out_(&out) {}
    bool decodeLine(std::string_view line, std::string& error);
    // False when the table ended between an abscissa and its ordinate.
    bool complete() const { return !pendingX_; }
    std::optional<double> firstX() const { return firstX_; }
    std::optional<double> lastX() const { return lastX_; }

  private:
    JcampValues* out_;
    bool pendingX_ = false;
    std::optional<double> firstX_, lastX_;
};

}  // namespace qolmar
