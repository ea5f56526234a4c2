// What an OUTPUT name means for an export target, and the files of the set written there: the
// one rule the viewer's Export and "qolmar-cli convert" (single and batch) both follow, by the
// target's set form (formats/Family.h):
//
//   set form  OUTPUT is     the set
//   File      the file      that file
//   Base      a base path   the files beside it the family names; an OUTPUT ending in one of
//                           the family's own extensions names its base
//   Folder    a directory   the files in it the family names; made when missing
//
// A spectrum's own name, from which the proposals and the batch names are made: the name its
// family derives for a data file (the experiment layout's folders above it), any other file its
// name without the extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/Family.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

using OutputKind = SetForm;

OutputKind outputKind(ExportTarget target);

// The extension a file written for target carries by convention; empty for the sets that are
// no single file.
std::string_view conventionalExtension(ExportTarget target);

// The name the writer is given for OUTPUT: the file; the base; the directory, ending in the
// separator.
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
