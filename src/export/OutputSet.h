// What an OUTPUT name means for an export target, and the files of the set written there: the
// one rule the viewer's Export and "qolmar-cli convert" (single and batch) both follow.
//
//   target                         OUTPUT is           the set
//   CALM, PCNMR, DISNMR, JCAMP-DX  the file            that file
//   WINNMR, WINNMR ASCII           a base path         BASE.aqs, BASE.fqs, BASE.1r, BASE.1i (or
//                                                      BASE.fid); an OUTPUT ending in one of
//                                                      these extensions names its base
//   UXNMR BINARY, UXNMR ASCII      a directory         acqu, proc (acqus, procs where there),
//                                                      1r, 1i or fid in it; made when missing
//   TopSpin                        a directory         acqus, acqu, fid or pdata/1/procs, proc,
//                                                      1r, 1i; made when missing
//
// A spectrum's own name, from which the proposals and the batch names are made: a UXNMR data
// file takes the folders above it (DATASET-EXPNO-PROCNO for DATASET/EXPNO/pdata/PROCNO/1r,
// DATASET-EXPNO for DATASET/EXPNO/fid), any other file its name without the extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/ExportTarget.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

enum class OutputKind { File, Base, Folder };

OutputKind outputKind(ExportTarget target);

// The extension a file written for target carries by convention (".cal", ".pcn", ".dis",
// ".jdx"); empty for the sets that are no single file.
std::string_view conventionalExtension(ExportTarget target);

// The name the writer is given for OUTPUT: the file; the WIN-NMR base; the directory, ending in
// the separator.
std::string outputName(ExportTarget target, std::string_view output);

// Every file of the set written for OUTPUT, as the writer names them (a superset where the
// writer decides by what it reads). processed: a processed spectrum, not a decay.
std::vector<std::string> outputFiles(ExportTarget target, std::string_view output, bool processed);

// The spectrum's own name (see above) of its data file, read as format.
std::string spectrumName(std::string_view dataFile, FileFormat format);

// OUTPUT for a spectrum of that name written for target into dir (ending in the separator, or
// empty): dir + name + the conventional extension, the base, or the directory with its
// separator.
std::string proposedOutput(ExportTarget target, std::string_view dir, std::string_view name);

// The directory from which the files of OUTPUT's set are named in a message: the parent of a
// folder target, the directory of a file or a base.
std::string outputFolder(ExportTarget target, std::string_view output);

// files joined with ", ", each named from folder when it lies below it ("ux/1r, ux/1i").
std::string namesBelow(std::string_view folder, const std::vector<std::string>& files);

}  // namespace qolmar
