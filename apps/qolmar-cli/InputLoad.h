// How the commands of qolmar-cli load the spectrum a command line names: as the viewer loads its
// one argument (an experiment directory stands for its processed spectrum or its fid), with the
// viewer's plot geometry and the loading limits of formats/SpectrumLoad.h. info describes what this
// loads, and convert exports it, so both see the spectrum the viewer would show.
#pragma once

#include <string>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

struct InputLoad {
    std::string file;  // the data file loaded (for a directory, the file it stands for)
    FileFormat format = FileFormat::Default;
    ReadStatus status = ReadStatus::NoFormat;
    LoadReport report;
};

InputLoad loadInput(Spectrum& spectrum, const std::string& path);

// One line (without the program's name) that says why file did not load: its status and, when
// the reader knows it, the file or parameter at fault. When file itself is missing or cannot be
// read, that is not a question of its status or format: the problem, which names the file, is the
// whole line.
std::string loadFailureText(const std::string& file, ReadStatus status, const LoadReport& report);

}  // namespace qolmar
