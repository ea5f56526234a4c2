// One family of spectrum files as the rest of the program asks about it: its names, how it is
// recognised and read, the operations the Converter runs on it, and how its file sets are named.
// Each family folder defines its entries (formats/<family>/<Family>Family.cpp) and the registry
// (formats/FormatRegistry.h) lists them once; nothing outside the family folders names a family.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ByteOrder.h"
#include "convert/ExportStatus.h"
#include "convert/FormatOperations.h"
#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// What detection knows of a file: its path, its size as the directory listing reported it, and
// its first kSniffBytes bytes.
struct SniffInput {
    static constexpr std::size_t kSniffBytes = 128;

    std::string_view path = {};
    std::int64_t fileSize = 0;
    ByteView head = {};
};

// How one name stands for a family's file set (the Export dialog's name, the command line's
// OUTPUT, the names a Converter run is given).
enum class SetForm : std::uint8_t {
    File,    // one file: the parameter name is the path, the data share it
    Base,    // files beside a base path: directory + name, the extension dropped
    Folder,  // a directory: the directory, ending in the separator
};

// A reader of a family with one format code, as an entry's read.
template <ReadStatus (*Read)(Spectrum&, std::string_view, LoadReport*)>
ReadStatus readOfOneFormat(Spectrum& spectrum, std::string_view path, FileFormat,
                           LoadReport* report) {
    return Read(spectrum, path, report);
}

// The parameter files a decay's processing takes its stored parameters from; empty names where
// there are none.
struct ParameterFiles {
    std::string acquisition;
    std::string processing;
};

// How a processed spectrum is kept on disk so that the readers and the export take it as a
// spectrometer's own: the names of its files in one folder, and the parameter text a file of
// title and records ("##$SI= 32768\n" lines) becomes.
struct ProcessedSetLayout {
    std::string_view acquisitionFile = {};
    std::string_view processingFile = {};
    std::string_view realFile = {};
    std::string_view imaginaryFile = {};
    std::string (*parameterText)(std::string_view title, std::string_view records) = nullptr;
    FileFormat format = FileFormat::Default;  // what the readers take such a set for
};

struct Family {
    ExportTarget code = FileFormat::Default;
    std::string_view name = {};     // shown in the user interface, at most 12 characters
    std::string_view tag = {};      // the file list's tag, at most 7 characters with leading blanks
    std::string_view cliName = {};  // what "convert --to" takes, in any letter case
    SetForm setForm = SetForm::File;

    // The format of the file when it is of this family (or of its twin), else Default. Null for
    // an entry whose twin's sniff answers for it, and for the targets that are never read.
    FileFormat (*sniff)(const SniffInput& file) = nullptr;
    // For a family recognised by its name and text whatever the file's size: true when the file
    // at path is of it. Tried before any sniff, before the head is read.
    bool (*sniffPath)(std::string_view path) = nullptr;
    // The family's reader; format is the entry's code. Null: never read.
    ReadStatus (*read)(Spectrum& spectrum, std::string_view path, FileFormat format,
                       LoadReport* report) = nullptr;
    // The operations the Converter reads (and, unless a writer of its own writes the family,
    // writes) the family's file sets with. Null: neither read nor written by the Converter.
    const FormatOperations* operations = nullptr;
    // A writer that writes the loaded spectrum's samples from memory instead of a Converter run
    // (null: the operations write).
    ExportStatus (*writeLoaded)(const Spectrum& spectrum, std::string_view path,
                                bool replaceExisting) = nullptr;
    // True for the one family whose header is the in-memory SpectrumHeader's layout: an export
    // lays the header the user sees over the input's parameters in this family's form.
    bool holdsInMemoryHeader = false;

    // The name the file list shows for fileName (the processed spectrum's "FT"); null: as on
    // disk. The reader turns the shown name back into the one on disk.
    std::string (*listName)(std::string_view fileName) = nullptr;
    // For the Base form: the base an OUTPUT names (the name without one of the set's own
    // extensions); null: OUTPUT itself.
    std::string (*baseOf)(std::string_view output) = nullptr;
    // The extension a file of the File form carries by convention (".jdx"), which a name the
    // program proposes takes.
    std::string_view fileExtension = {};
    // The name a data file of this family gives the set written from it into a directory (for
    // the experiment layout the folders above it); null: its name without the extension.
    std::string (*derivedName)(std::string_view dataFile) = nullptr;
    // The data file a path stands for when it names a data set of this family rather than a
    // file (an experiment directory); null, or the path itself: none.
    std::string (*dataFileOf)(std::string_view path) = nullptr;
    // The same for the decay a data set stands for; null, or the path itself: none.
    std::string (*decayFileOf)(std::string_view path) = nullptr;
    // The parameter files the processing of the decay at dataPath takes its stored parameters
    // from (those of the experiment it belongs to); null: none.
    ParameterFiles (*decayParameterFiles)(std::string_view dataPath) = nullptr;
    // True for a data file that is a part of a spectrum read through another file of the set (an
    // imaginary part beside its real part), so that it is no input of its own; null: none is.
    bool (*partOfAnother)(std::string_view dataPath) = nullptr;
    // True when path names a data set of more than one dimension, or a file of one, which the
    // program does not read; null: the family has none.
    bool (*multiDimensional)(std::string_view path) = nullptr;
    // The layout a processed spectrum is written in by the processing; null: none.
    const ProcessedSetLayout* processedSet = nullptr;
};

}  // namespace qolmar
