/*
 * Describes the four UXNMR and WIN-NMR formats to the rest of the program as Family records and
 * decides which of them a file belongs to. A sniff function checks the file's name, then looks for
 * the acquisition file that goes with it, and lets that file's first bytes choose between the text
 * and the binary format. One sniff therefore answers for both formats of a pair and is entered
 * only in the binary record. The two records of a pair share their reader and differ in the
 * operations object they point to.
 */
#include "formats/uxnmr/UxnmrEntries.h"

#include <array>
#include <string>
#include <vector>

#include "common/TextCase.h"
#include "formats/uxnmr/UxnmrFiles.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "formats/uxnmr/UxnmrOperations.h"
#include "formats/uxnmr/UxnmrReader.h"
#include "formats/uxnmr/WinnmrOperations.h"
#include "formats/uxnmr/WinnmrReader.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

// More than the title needs: a file shorter than 12 bytes fails the probe even if it begins with
// "##TITLE".
constexpr std::size_t kTitleProbeBytes = 12;
constexpr std::string_view kTitle = "##TITLE";

// The Family records below keep plain pointers to these four objects, which therefore have to live
// as long as the program.
const UxnmrOperations kUxnmrBinaryOperations(FileFormat::UxnmrBinary);
const UxnmrOperations kUxnmrAsciiOperations(FileFormat::UxnmrAscii);
const WinnmrOperations kWinnmrOperations(FileFormat::Winnmr);
const WinnmrOperations kWinnmrAsciiOperations(FileFormat::WinnmrAscii);

// Processed spectra are listed as "FT" ("NAME.FT" beside a base path); the readers turn the
// name back into the one on disk.
std::string shownName(std::string_view fileName) {
    const PathParts parts = splitPath(fileName);
    if (isRealName(fileName))
        return std::string(kShownRealName);
    // Only the extension is replaced here, so the set's own name stays visible; the directory part
    // is dropped.
    if (isRealExtension(parts.ext))
        return parts.name + std::string(kShownRealExtension);
    return std::string(fileName);
}

std::string acquisitionFileBeside(std::string_view base) {
    return std::string(base) + std::string(kAcquisitionExtension);
}

// An OUTPUT that ends in one of the set's extensions names its base.
std::string winnmrBaseOf(std::string_view output) {
    const PathParts parts = splitPath(output);
    // Only these extensions are cut off, in any letter case. Another one, as in "run.2", is taken
    // as part of the base name, and the output is returned whole.
    for (const std::string_view known : {kAcquisitionExtension, kProcessingExtension, kFidExtension,
                                         kRealExtension, kImaginaryExtension}) {
        if (equalsIgnoreCase(parts.ext, known))
            return parts.dir + parts.name;
    }
    return std::string(output);
}

// A text parameter file as the spectrometer writes it: the title, the format's version, the
// records, the end.
std::string parameterText(std::string_view title, std::string_view records) {
    // The end line follows the records directly, so records must bring its own final line end.
    return "##TITLE= " + std::string(title) + "\n##JCAMP-DX= 5.0\n" + std::string(records) +
           "##END=\n";
}

// A processed spectrum in the layout of an experiment's processed data, its acquisition file
// beside it.
const ProcessedSetLayout kProcessedSet{
    kAcquisitionFiles[0], kProcessingFiles[0], kRealFile,
    kImaginaryFile,       parameterText,       FileFormat::UxnmrAscii};

}  // namespace

bool startsWithTitle(std::string_view path) {
    HostFile file;
    std::array<char, kTitleProbeBytes> head{};
    if (!file.open(path))
        return false;
    // A short read counts as no title. Together with the failed open above, this makes an
    // acquisition file that cannot be probed lead to the binary format in both sniffs.
    if (file.read(head.data(), head.size()) != static_cast<std::int64_t>(head.size()))
        return false;
    return upper(std::string_view(head.data(), kTitle.size())) == kTitle;
}

FileFormat sniffWinnmr(const SniffInput& file) {
    const PathParts parts = splitPath(file.path);
    if (!isWinnmrDataExtension(parts.ext))
        return FileFormat::Default;
    // The acquisition file shares directory and stem with the data file: "d/a.1R" looks for "a"
    // with the acquisition extension in "d".
    const std::string aqs = acquisitionFileBeside(parts.dir + parts.name);
    if (!fileExists(aqs))
        return FileFormat::Default;
    return startsWithTitle(aqs) ? FileFormat::WinnmrAscii : FileFormat::Winnmr;
}

FileFormat sniffUxnmr(const SniffInput& file) {
    // A 1i counts only where the spectrometer puts it, in an experiment's pdata directory.
    const PathParts parts = splitPath(file.path);
    // Name and extension are joined again so that the whole file name is compared; testing the
    // stem alone would also accept "1r.txt".
    const std::string whole = parts.name + parts.ext;
    if (!isUxnmrDataName(whole))
        return FileFormat::Default;
    const AcquisitionFile acquisition = acquisitionFileOf(file.path);
    // An empty path means that no acquisition file was found. The second test concerns imaginary
    // parts only; a real part or a decay passes with any acquisition file found.
    if (acquisition.path.empty() || (isImaginaryName(whole) && !acquisition.fromExperiment))
        return FileFormat::Default;
    return startsWithTitle(acquisition.path) ? FileFormat::UxnmrAscii : FileFormat::UxnmrBinary;
}

// The extern declaration in the header gives this const object external linkage; without that
// include it would be private to this file. The designated initialisers have to follow the member
// order of Family.
const Family kUxnmrBinaryFamily{
    .code = FileFormat::UxnmrBinary,
    .name = "UXNMR BINARY",
    .tag = " UXNMR",
    .cliName = "uxnmr-binary",
    .setForm = SetForm::Folder,
    .sniff = sniffUxnmr,
    .read = readUxnmr,
    .operations = &kUxnmrBinaryOperations,
    .listName = shownName,
    .derivedName = experimentSetName,
    .dataFileOf = experimentDataFile,
    .decayFileOf = experimentDecayFile,
    .decayParameterFiles = decayParameterFiles,
    .partOfAnother = isImaginaryBesideReal,
    .multiDimensional = isMultiDimensionalExperiment,
    .processedSet = &kProcessedSet,
};

// Has no sniff of its own, since sniffUxnmr in the binary record returns this code as well.
const Family kUxnmrAsciiFamily{
    .code = FileFormat::UxnmrAscii,
    .name = "UXNMR ASCII",
    .tag = " UXNMR",
    .cliName = "uxnmr-ascii",
    .setForm = SetForm::Folder,
    .read = readUxnmr,
    .operations = &kUxnmrAsciiOperations,
    .listName = shownName,
    .derivedName = experimentSetName,
};

// A set here is a group of files sharing a base path, so baseOf reduces a given output name to
// that base.
const Family kWinnmrFamily{
    .code = FileFormat::Winnmr,
    .name = "WINNMR",
    .tag = " WINNMR",
    .cliName = "winnmr",
    .setForm = SetForm::Base,
    .sniff = sniffWinnmr,
    .read = readWinnmr,
    .operations = &kWinnmrOperations,
    .listName = shownName,
    .baseOf = winnmrBaseOf,
};

// Reached through sniffWinnmr of the record above; only the code, the names and the operations
// differ from it.
const Family kWinnmrAsciiFamily{
    .code = FileFormat::WinnmrAscii,
    .name = "WINNMR ASCII",
    .tag = " WINNMR",
    .cliName = "winnmr-ascii",
    .setForm = SetForm::Base,
    .read = readWinnmr,
    .operations = &kWinnmrAsciiOperations,
    .listName = shownName,
    .baseOf = winnmrBaseOf,
};

}  // namespace qolmar
