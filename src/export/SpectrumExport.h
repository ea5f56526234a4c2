// The export of the loaded spectrum, or of the part the window shows, as the file set of an
// export standard: the one entry that both "qolmar-cli convert" and the viewer's Export
// command call. It forms the input and output names each format expects, turns the window into
// a range of stored values, and runs the Converter with the in-memory header laid over the
// input's parameters, so that size, frequencies and offset are those the user sees. CALM is
// written by the CALM writer (export/calm/CalmWriter.h) from the samples in memory instead.
//
// Names by format, as namePair forms them from a spectrum's file (an output's are those of
// export/OutputSet.h), from a host path divided into directory, name and extension (full host
// names, letter case kept; paths are limited to 255 characters and never cut):
//
//   formats                                parameter name             data name
//   1 CALM, 3 PCNMR, 4 DISNMR              the path                   empty (one file)
//   5 WINNMR, 8 WINNMR ASCII               directory + name           the same
//   6 UXNMR BINARY, 7 UXNMR ASCII          directory                  the same
//   TopSpin                                directory                  the same
//   JCAMP-DX                               the path                   empty (one file)
//
// Values per point, by ftDone and layout: 1, except 2 for a processed spectrum of layout 2
// (its real points stand for pairs of stored values).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/Converter.h"
#include "export/ExportStatus.h"
#include "export/ExportTarget.h"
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

// True when the export standard (or modern target) has a writer: every family but 0 "default"
// and 2 "XL100", and the modern targets.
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
// OUTPUT name as export/OutputSet.h reads it (a file, a WIN-NMR base, a folder made when
// missing). replaceExisting false refuses a set any of whose files exists; a directory, pipe,
// device or socket at a file's name is refused either way. nucleus, where given, is the
// observed nucleus the output names in place of the input's; complexPages writes a processed
// spectrum's imaginary part too where the standard holds it as a page of its own (JCAMP-DX).
ExportResult ExportSpectrum(Converter& converter, const Spectrum& spectrum, std::string_view target,
                            ExportTarget standard, bool replaceExisting,
                            std::string_view nucleus = {}, bool complexPages = false);

}  // namespace qolmar
