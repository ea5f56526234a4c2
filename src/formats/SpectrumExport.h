// The export of the loaded spectrum, or of the part the window shows, as the file set of an
// export standard: the one entry that both "qolmar-cli convert" and the viewer's Export
// command call. It forms the input and output names each format expects, turns the window into
// a range of stored values, and runs the Converter with the in-memory header laid over the
// input's parameters (in the form of the family whose header is its layout), so that size,
// frequencies and offset are those the user sees. A family with a writer from memory is
// written from the samples in memory instead.
//
// Names by the family's set form (formats/Family.h), as namePair forms them from a spectrum's
// file (an output's are those of formats/OutputSet.h), from a host path divided into directory,
// name and extension (full host names, letter case kept; paths are limited to 255 characters
// and never cut):
//
//   set form    parameter name             data name
//   File        the path                   empty (one file)
//   BasePath    directory + name           the same
//   Folder      directory                  the same
//
// Values per point, by ftDone and layout: 1, except 2 for a processed spectrum of layout 2
// (its real points stand for pairs of stored values).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Converter.h"
#include "convert/ExportStatus.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

struct NamePair {
    std::string parameter;
    std::string data;
};

// The names of target formed from path; nothing for a format without operations (0, 2).
std::optional<NamePair> namePair(ExportTarget target, std::string_view path);

// Stored values per shown point.
int valuesPerPoint(std::uint8_t ftDone, std::uint8_t layout);

// True when the export standard (or modern target) has a writer: a writer from memory, or
// operations that write.
bool canExport(ExportTarget standard);

struct ExportResult {
    ExportStatus status = ExportStatus::Success;
    std::vector<std::string> written;  // the final names, on success
    // On a failure of an output: the file (or folder) that failed, and the host's reason for it
    // ("No space left on device") where it gave one.
    std::string failedOutput;
    std::string reason;
    // On success: whether the output names a nucleus (1H) that neither the input nor the caller
    // named.
    bool nucleusAssumed = false;
};

// Writes the shown points firstShown .. lastShown of spectrum in the standard to target, an
// OUTPUT name as formats/OutputSet.h reads it (a file, a base path, a folder made when missing).
// replaceExisting false refuses a set any of whose files exists; a directory, pipe, device or
// socket at a file's name is refused either way. nucleus, where given, is the observed nucleus
// the output names in place of the input's; complexPages writes a processed spectrum's
// imaginary part too where the standard holds it as a page of its own.
ExportResult ExportSpectrum(Converter& converter, const Spectrum& spectrum, std::string_view target,
                            ExportTarget standard, bool replaceExisting,
                            std::string_view nucleus = {}, bool complexPages = false);

// True when ExportFromMemory writes the standard: it has operations that write (not a writer
// from loaded samples only).
bool exportsFromMemory(ExportTarget standard);

// Writes a processed spectrum held in memory, its parameters and values in the form inputFormat's
// reader gives them (count values, real and imaginary interleaved), in the standard to target,
// as ExportSpectrum writes a loaded one; maximumAmplitude is the scale reference of the integer
// output formats; inputName is the name the input is known by (what a title names). NoOperations
// for a standard written from loaded samples only.
ExportResult ExportFromMemory(Converter& converter, MemoryInput& input, FileFormat inputFormat,
                              std::string_view inputName, std::int32_t count,
                              double maximumAmplitude, std::string_view target,
                              ExportTarget standard, bool replaceExisting);

}  // namespace qolmar
