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
};
inline constexpr int kFileFormatCount = 9;

// The first and the last code the settings file may hold as the export standard, and the one a
// fresh configuration writes in.
inline constexpr FileFormat kFirstExportStandard = FileFormat::Calm;
inline constexpr FileFormat kLastExportStandard = FileFormat::WinnmrAscii;
inline constexpr FileFormat kDefaultExportStandard = FileFormat::Calm;

// The names, tags and everything else of the families are the registry's
// (formats/FormatRegistry.h).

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
