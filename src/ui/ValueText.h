// The text forms of stored values, as value fields show them and the entry dialogs read them
// back, and the two name tables (colours, export standards).
//
//   code                              text of format(value, W, D)
//   0..3  integers                    decimal, right-aligned in W - D characters (no padding
//                                     when W - D <= 0); code 1 unsigned, code 2 signed
//   4..6  single, 6-byte real, double fixed point with D decimals, right-aligned in W characters
//   7     string                      the string itself
//   8     colour index                its colour name
//   9     switch                      "On" when not 0, else "Off"
//   10..12                            empty
//   13    export standard             its export standard name
//
// A formatted value is at most 80 characters, a string included: for display. A caller that
// edits a string (a file name) starts from the string itself, which may be longer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "spectrum/FileFormat.h"
#include "ui/ValueRef.h"

namespace qolmar {

inline constexpr std::size_t kMaxValueText = 80;
inline constexpr int kColorCount = 16;
// The export standards: the codes 0 to 10.
inline constexpr int kExportStandardCount = kFileFormatCount;

// "Black" .. "White" for 0..15, the registry's names of the FileFormat codes 0..10. An
// index outside its table (a settings file can hold any byte) gives the index in decimal, so
// nothing is read outside the table.
std::string ColorName(int index);
std::string ExportStandardName(int index);

// The text form of the variable ref refers to; empty for a null reference.
std::string FormatValue(const ValueRef& ref, int width, int decimals);

// Reads text into the variable ref refers to and returns the error position: 0 on success,
// otherwise the 1-based position of the first character that is not part of a number (one past
// the end when the text ends early, as "" or "-" do). Leading blanks are allowed, nothing may
// follow the number.
//   codes 0..3  a decimal integer with an optional sign, within the signed 32-bit range; its
//               low 8, 16, 16 or 32 bits are stored
//   codes 4..6  a decimal number [digits][.digits][E[sign]digits] with at least one digit,
//               stored as single, 6-byte real or double; a number beyond the type's range fails
//               at its first character and stores nothing
//   code 7      the text, up to 255 characters
//   others      nothing is stored, the result is 0
// On a failure the variable is unchanged.
int ParseValue(std::string_view text, const ValueRef& ref);

}  // namespace qolmar
