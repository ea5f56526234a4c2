// The one list of the families (formats/Family.h), in the order detection tries them, and the
// questions the rest of the program asks of them by format code. A new family is a new folder
// under formats/ and one line in the list in FormatRegistry.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "convert/FormatOperations.h"
#include "formats/Family.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

// Every entry, the order detection tries them in.
std::span<const Family* const> families();

// The entry of code; null for a code no family has.
const Family* familyOf(ExportTarget code);

// The registry as the Converter's catalog of format operations.
const FormatCatalog& registeredFormats();

// The operations of target, or null for a code without them (0 "default", 2 "XL100", codes
// outside the table).
const FormatOperations* formatOperations(ExportTarget target);

// The name shown in the user interface, at most 12 characters; "default" for a code outside the
// table.
std::string_view formatName(FileFormat format);
// The name shown for a target: its entry's name; "default" for a code outside the table.
std::string_view exportTargetName(ExportTarget target);
// The file list's tag for a recognised file, at most 7 characters with leading blanks; empty for
// code 0 and codes outside the table.
std::string_view formatTag(FileFormat format);
// The name the file list shows for a file of format (the processed spectrum's "FT").
std::string listName(FileFormat format, std::string_view fileName);

// The decay a command-line argument stands for: for a data set that is a directory its decay;
// any other path as it stands.
std::string decayFileOf(std::string_view path);

// The parameter files the processing of the decay at dataPath takes its stored parameters from.
ParameterFiles decayParameterFilesOf(std::string_view dataPath);

// True when the data file at dataPath is a part of a spectrum that another file of its set
// stands for (an imaginary part beside its real part): no input of its own.
bool isPartOfAnotherFile(std::string_view dataPath);

// True when path names a data set of more than one dimension (or a file of one) of a family
// that has them: such data are not read. detected is the format of the file path stands for: a
// file that is a whole set by itself (a JCAMP-DX file, say) is no part of such a set, wherever
// it lies.
bool isMultiDimensional(std::string_view path, FileFormat detected);

// The layout a processed spectrum is kept in on disk (formats/Family.h); null when no family has
// one.
const ProcessedSetLayout* processedSetLayout();

// The help of convert's --nucleus and --complex, which name the targets they concern.
extern const char* const kNucleusOptionHelp;
extern const char* const kComplexOptionHelp;

// The target "qolmar-cli process" writes when none is named, and the lines of its --help that
// name its targets.
extern const std::string_view kDefaultProcessTarget;
extern const char* const kProcessTargetsHelp;

// The text of "qolmar-cli convert --help" that names the families and what OUTPUT is for each.
extern const char* const kConversionHelp;

// The data file a command-line argument stands for: for a data set that is a directory (an
// experiment directory) the file its family reads for it; any other path as it stands.
std::string dataFileOf(std::string_view path);

}  // namespace qolmar
