// Format codes, reader status codes and their texts. One byte names both the family a file was
// read from and the export standard a spectrum is written in.
#pragma once

#include <cstdint>
#include <optional>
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

// The first and the last code the settings file may hold as the export standard, and the one a
// fresh configuration writes in.
inline constexpr FileFormat kFirstExportStandard = FileFormat::Calm;
inline constexpr FileFormat kLastExportStandard = FileFormat::Jcamp;
inline constexpr FileFormat kDefaultExportStandard = FileFormat::Calm;

// What an export run writes: a family code (0 to 8) or one of the targets of today's software
// (9 and 10); the settings file stores any of them as the export standard:
//
//   code  target
//   0..8  the family of that FileFormat code (0 "default" and 2 "XL100" have no operations)
//      9  an experiment folder as current spectrometer software writes it
//     10  one NMR SPECTRUM file of the real part of a processed spectrum; the same code is the
//         family of such files read
//
// The same codes as FileFormat's Topspin and Jcamp: one code names a format for reading and
// writing.
enum class ModernTarget : std::uint8_t {
    Topspin = static_cast<std::uint8_t>(FileFormat::Topspin),
    Jcamp = static_cast<std::uint8_t>(FileFormat::Jcamp),
};
inline constexpr int kExportTargetCount = kFileFormatCount;

class ExportTarget {
  public:
    // Both convert implicitly: a family code is a target as it stands. A byte outside the
    // family table is no target (never a modern one).
    constexpr ExportTarget(FileFormat format)
        : code_(static_cast<std::uint8_t>(format) < kFileFormatCount
                    ? static_cast<std::uint8_t>(format)
                    : kNoTarget) {}
    constexpr ExportTarget(ModernTarget target) : code_(static_cast<std::uint8_t>(target)) {}

    // The index of the registry; outside it for a FileFormat byte outside the family table.
    constexpr std::uint8_t code() const { return code_; }
    // The FileFormat of the same code; Default for no target.
    constexpr FileFormat format() const {
        return code_ < kFileFormatCount ? static_cast<FileFormat>(code_) : FileFormat::Default;
    }
    // The family code, for a target that is one of the standards 0 to 8.
    constexpr std::optional<FileFormat> family() const {
        return code_ < kStandardFormatCount
                   ? std::optional<FileFormat>(static_cast<FileFormat>(code_))
                   : std::nullopt;
    }
    // The modern target, for a target that is one (codes 9 and 10, read as FileFormat too).
    constexpr std::optional<ModernTarget> modern() const {
        return code_ >= kStandardFormatCount && code_ < kExportTargetCount
                   ? std::optional<ModernTarget>(static_cast<ModernTarget>(code_))
                   : std::nullopt;
    }

    friend constexpr bool operator==(ExportTarget, ExportTarget) = default;

  private:
    static constexpr std::uint8_t kNoTarget = 0xFF;
    std::uint8_t code_;
};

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
