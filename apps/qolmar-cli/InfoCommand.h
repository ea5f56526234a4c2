// "qolmar-cli info": recognise one spectrum file's family, load it with that family's reader
// and describe it as "key: value" lines, for scripts and for a quick look without a display. The
// spectrum is described as the viewer loads and shows it: after the loading limits of
// formats/SpectrumLoad.h, with its largest peak over the samples the viewer shows. A value that is
// not a finite number is printed as "none".
#pragma once

#include <iosfwd>
#include <string>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// Writes the description of a load. After a failed load nothing is written on out, and the
// error on err names what is wrong when the report knows it. A load that succeeded
// with a data file shorter than its parameters announce ends with a "warning:" line. Returns
// the process exit code: 0 when the file loaded, 2 otherwise.
int writeInfo(std::ostream& out, std::ostream& err, const std::string& path, FileFormat format,
              ReadStatus status, const Spectrum& spectrum, const LoadReport& report = LoadReport{});

// Detects, loads and describes path: the whole command. An experiment directory stands for its
// processed spectrum or its fid (dataFileOf, formats/FormatRegistry.h). A file of no known family
// gives status 5.
int runInfo(std::ostream& out, std::ostream& err, const std::string& path, HeapBudget& heap);

}  // namespace qolmar
