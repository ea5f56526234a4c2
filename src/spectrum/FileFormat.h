// Format codes, reader status codes and their texts. One byte names both the family a file was
// read from and the export standard a spectrum is written in.
#pragma once

#include <cstdint>
#include <string_view>

namespace qolmar {

enum class FileFormat : std::uint8_t {
    Default = 0,
    Calm = 1,
    Xl100 = 2,  // named, neither read nor written
    Pcnmr = 3,
    Disnmr = 4,
    Winnmr = 5,
    UxnmrBinary = 6,
    UxnmrAscii = 7,
    WinnmrAscii = 8,
    Topspin = 9,  // written only: an experiment folder as current spectrometer software writes it
    Jcamp = 10,   // a JCAMP-DX file: read, and written as one NMR SPECTRUM file
};
inline constexpr int kFileFormatCount = 11;
// The codes 0 to 8: the families (the export standards besides TopSpin 9 and JCAMP-DX 10) and the
// command line's one-digit codes.
inline constexpr int kStandardFormatCount = 9;

// The name shown in the user interface ("UXNMR ASCII"), at most 12 characters; "default" for
// a code outside the table.
std::string_view formatName(FileFormat format);
// The file list's tag for a recognised file (" UXNMR"), at most 7 characters with leading
// blanks; empty for code 0 and codes outside the table.
std::string_view formatTag(FileFormat format);

enum class ReadStatus : std::uint8_t {
    Success = 0,
    IoError = 1,      // the file cannot be opened or read
    NoMemory = 2,     // not enough memory
    InvalidFile = 3,  // not a valid file of this format
    NoFormat = 5,     // no format chosen: nothing recognised the file
};

// A short description of a status in words, for the command line.
std::string_view statusText(ReadStatus status);

}  // namespace qolmar
