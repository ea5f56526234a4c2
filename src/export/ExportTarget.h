// What an export run writes: one of the nine standard family codes (the byte the settings file
// stores as the export standard, spectrum/FileFormat.h) or one of the targets of today's software,
// which have no such code and never enter the settings file. The registry of format operations
// (export/FormatRegistry.h) is indexed by the target's code:
//
//   code  target
//   0..8  the family of that FileFormat code (0 "default" and 2 "XL100" have no operations)
//      9  TopSpin: an experiment folder as current spectrometer software writes it
//     10  JCAMP-DX: one NMR SPECTRUM file of the real part of a processed spectrum; the
//         same code is the family of JCAMP-DX files read
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "spectrum/FileFormat.h"

namespace qolmar {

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

// The name shown for a target: the family's name ("UXNMR ASCII"), "TopSpin", "JCAMP-DX".
std::string_view exportTargetName(ExportTarget target);

}  // namespace qolmar
