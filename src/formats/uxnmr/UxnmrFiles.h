// Where the files of a UXNMR data set lie. The spectrometer keeps an experiment as a directory:
//
//   <experiment>/acqus, acqu               acquisition parameters
//   <experiment>/fid                       the free induction decay
//   <experiment>/pdata/<n>/procs, proc     processing parameters
//   <experiment>/pdata/<n>/1r, 1i          the processed spectrum, real and imaginary part
//
// while the program's own export puts the data file and both parameter files side by side. Of
// each pair, the status file (acqus, procs: the parameters the data were acquired and processed
// with) is read when it exists; the other (acqu, proc: the parameters being edited for the next
// run) only when it is alone. Names are found through the letter-case rule of the file services.
// Detection, the readers and the converter all take the files from here.
#pragma once

#include <string>
#include <string_view>

#include "formats/Family.h"
#include "platform/HostFile.h"

namespace qolmar {

// dir + "ACQUS" when that file exists, else dir + "ACQU" when that exists, else empty; the name
// as it is spelled on disk. dir is empty (the current directory) or ends in a separator.
std::string acquisitionFile(std::string_view dir);
// The same for "PROCS" and "PROC".
std::string processingFile(std::string_view dir);

struct AcquisitionFile {
    std::string path;             // empty when there is none
    bool fromExperiment = false;  // the experiment's, two levels above the data file
};
// The acquisition file of the data file at dataPath (named as on disk: "fid", "1r", "1i"): the
// one beside it; for a processed spectrum in a directory that holds a processing file but no
// acquisition file, the one of the experiment two levels up.
AcquisitionFile acquisitionFileOf(std::string_view dataPath);

struct UxnmrParamFiles {
    AcquisitionFile acquisition;
    std::string processing;  // beside any data file but a fid; empty for a fid or when none exists
};
UxnmrParamFiles uxnmrParamFiles(std::string_view dataPath);

// True for the names of processed UXNMR data files, "1R" and "1I" in any letter case.
bool isProcessedDataName(std::string_view fileName);

// The data file path names when the file list shows it under another name: in an experiment
// (form Folder) a "1R" is shown as "FT", beside a base path (form BasePath) a "NAME.1R" as
// "NAME.FT". Any other name as it stands.
PathParts namedOnDisk(std::string_view path, SetForm form);

// The decay a command-line argument stands for: for an experiment directory its fid, any other
// path as it stands.
std::string experimentDecayFile(std::string_view path);

// The parameter files of the experiment of the decay at dataPath: its acquisition file and the
// processing file of the experiment's first processed set (pdata/1), empty where there is none.
ParameterFiles decayParameterFiles(std::string_view dataPath);

// The name a set written from dataFile into a directory takes: the folders above a data file
// joined with "-" (DATASET-EXPNO for a decay, DATASET-EXPNO-PROCNO for a processed spectrum in
// EXPNO/pdata/PROCNO, "spectrum" when there are none); empty for a file that is not named as a
// data file of the experiment layout.
std::string experimentSetName(std::string_view dataFile);
// True for the imaginary part of a processed spectrum whose real part lies beside it ("1i" next
// to "1r"): the two are one spectrum, read, converted and counted through the real part.
bool isImaginaryBesideReal(std::string_view dataPath);

// The data file a command-line argument stands for: for an experiment directory (one that holds
// an acquisition file) its processed spectrum pdata/1/1r when that exists, else its fid, or the
// 1r beside the parameters where there is no fid (a folder the UXNMR writers wrote); any other
// path as it stands.
std::string experimentDataFile(std::string_view path);

// True when path is a 2D experiment directory, a file in it or a file of its processed data
// (EXPNO/pdata/PROCNO): a second dimension's acquisition file or the serial file "ser" is there.
bool isMultiDimensionalExperiment(std::string_view path);

}  // namespace qolmar
