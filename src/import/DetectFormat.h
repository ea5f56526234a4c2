// Recognises the family of a spectrum file from its first 128 bytes, its size, its name and
// the parameter files beside it. Tests, in this order; the first that holds decides:
//
//   0  JCAMP-DX      the name ends ".jdx", ".dx" or ".jcamp" and the text starts as a JCAMP-DX
//                    file: its first label ##TITLE=, a ##JCAMP-DX= label (import/jcamp)
//   1  PCNMR         the first 8 bytes are "KEYSNMR", 0 or "NMR", 0, "KEYS"
//   2  DISNMR        768 + 3 x v = fileSize for the positive 24-bit big-endian v at byte 120
//   3  WINNMR ASCII  extension ".1R" or ".FID", and name + ".AQS" exists and starts "##TITLE"
//   4  WINNMR        extension ".1R" or ".FID", and name + ".AQS" exists
//   5  CALM          the first 38 bytes as a SpectrumHeader: dataType 1, |hzPerPoint| > 0.0001,
//                    nearest(widthHz / hzPerPoint) is size - 1 or size
//   6  UXNMR ASCII   the whole name is "1R" or "FID", it has an acquisition file, and that
//                    file starts "##TITLE"
//   7  UXNMR BINARY  the whole name is "1R" or "FID", and it has an acquisition file
//
// The acquisition file is the one the UXNMR reader reads (import/UxnmrFiles.h): "ACQUS" or,
// alone, "ACQU" beside the data file; for a "1R" or "1I" in an experiment's pdata directory
// (a processing file beside it, no acquisition file) the experiment's, two levels up.
//
// A JCAMP-DX file is recognised from its first 4 KiB whatever its size; every other test needs
// 128 bytes. Names compare without regard to letter case ("##title" counts as a title too), and
// companion files are found through the letter-case rule of the host file services. Detection reads
// at most 128 bytes of the file and 12 of one companion, changes nothing and reports no error.
#pragma once

#include <cstdint>
#include <string_view>

#include "spectrum/FileFormat.h"

namespace qolmar {

// fileSize is the file's size as the directory listing reported it. Returns Default (0) for a
// file shorter than 128 bytes, one that cannot be read, or one that matches nothing; never
// Xl100.
FileFormat detectFormat(std::string_view path, std::int64_t fileSize);

// True when the file at path can be read for 12 bytes and the first 7 are "##TITLE" in any
// letter case.
bool startsWithTitle(std::string_view path);

}  // namespace qolmar
