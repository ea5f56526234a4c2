// The registry's entries of the UXNMR family and its WIN-NMR twins: formats 6 "UXNMR BINARY"
// and 7 "UXNMR ASCII" (a directory, or an experiment), 5 "WINNMR" and 8 "WINNMR ASCII" (files
// beside a base path). Each pair is told apart by its parameter files' first line.
#pragma once

#include <string_view>

#include "formats/Family.h"

namespace qolmar {

extern const Family kUxnmrBinaryFamily;
extern const Family kUxnmrAsciiFamily;
extern const Family kWinnmrFamily;
extern const Family kWinnmrAsciiFamily;

// Extension ".1R" or ".FID" and a file name + ".AQS" beside it: WINNMR ASCII when that file
// starts "##TITLE", else WINNMR.
FileFormat sniffWinnmr(const SniffInput& file);
// The whole name "1R" or "FID", or a "1I" in an experiment's pdata directory, with an
// acquisition file (formats/uxnmr/UxnmrFiles.h): UXNMR ASCII when that file starts "##TITLE",
// else UXNMR BINARY.
FileFormat sniffUxnmr(const SniffInput& file);

// True when the file at path can be read for 12 bytes and the first 7 are "##TITLE" in any
// letter case.
bool startsWithTitle(std::string_view path);

}  // namespace qolmar
