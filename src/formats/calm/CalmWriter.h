// The CALM writer: the loaded spectrum's 16-bit samples, the window shown or every sample, as a
// CALM file (formats/calm/CalmLayout.h). It writes from memory, not from the input file, so it
// serves every input family; "qolmar-cli convert --to calm" and the viewer's Export command both
// reach it through ExportSpectrum (formats/SpectrumExport.h).
//
// The file holds the real values of the range: every sample of a spectrum stored one word a
// point, every second word (from the range's first) of an interleaved one. They are shifted by
// one common power of two so that the largest magnitude m of the samples written lies near the
// top of the 16-bit range: s = trunc(ln(m / 32767) / ln 2 + 1), right by s when positive, left
// by -s when negative (m = 32767 is halved, 20000 stays, 5000 is doubled), and clipped to
// -32767 .. 32767. The header is the in-memory one with size, width, offset and step of the
// range: with f(i) = (size - i - 1) x hzPerPoint + offsetHz of the in-memory header in single
// precision, the width is f(first) - f(last), the offset f(last) and the step width / (size -
// 1), or for a single point the step of a shown point.
//
// The file is written through a ReplacementFile: an existing file keeps its contents until the
// new one is complete and takes its name, and a failure (a write, the memory for a block) leaves
// it as it was.
#pragma once

#include <cstdint>
#include <string_view>

#include "convert/ExportStatus.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

enum class CalmRange : std::uint8_t {
    Shown = 0,  // firstShown .. lastShown
    Whole = 1,  // every stored sample
};

// Writes the range of spectrum to path. replaceExisting false refuses an existing file
// (OutputExists); a directory of that name is OutputNotCreatable. A window that holds no whole
// point is InvalidRange; a block whose buffer the heap cannot spare with the reserve is NoMemory.
ExportStatus WriteCalmFile(const Spectrum& spectrum, std::string_view path, CalmRange range,
                           bool replaceExisting = true);

}  // namespace qolmar
