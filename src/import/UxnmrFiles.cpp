#include "import/UxnmrFiles.h"

#include <array>
#include <string>
#include <vector>

#include "common/TextCase.h"
#include "import/uxnmr/UxnmrLayout.h"
#include "platform/FileAccess.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

// dir + status when that file exists, else dir + edited when that exists, else empty; spelled
// as on disk.
std::string statusFirst(std::string_view dir, const std::array<std::string_view, 2>& names) {
    for (const std::string_view name : names) {
        const std::string path = std::string(dir) + std::string(name);
        // Whatever stands under the name counts: a named pipe or a directory there is then
        // "cannot be read" by name, not passed over for the other file or for none.
        if (fileAccess(path) != FileAccess::Missing)
            return resolveCase(path);
    }
    return {};
}

std::string withSeparator(std::string_view dir) {
    std::string d(dir);
    if (!d.empty() && d.back() != '/' && d.back() != kPathSeparator)
        d += kPathSeparator;
    return d;
}

}  // namespace

std::string acquisitionFile(std::string_view dir) {
    return statusFirst(dir, kAcquisitionFiles);
}

std::string processingFile(std::string_view dir) {
    return statusFirst(dir, kProcessingFiles);
}

bool isProcessedDataName(std::string_view fileName) {
    const std::string whole = upper(fileName);
    return whole == "1R" || whole == "1I";
}

bool isImaginaryBesideReal(std::string_view dataPath) {
    const PathParts parts = splitPath(dataPath);
    return upper(parts.name + parts.ext) == "1I" && fileExists(parts.dir + "1R");
}

AcquisitionFile acquisitionFileOf(std::string_view dataPath) {
    const PathParts parts = splitPath(dataPath);
    AcquisitionFile found{acquisitionFile(parts.dir), false};
    if (!found.path.empty() || !isProcessedDataName(parts.name + parts.ext))
        return found;
    if (processingFile(parts.dir).empty())
        return found;
    const std::string experiment = parts.dir + ".." + kPathSeparator + ".." + kPathSeparator;
    found.path = acquisitionFile(experiment);
    found.fromExperiment = !found.path.empty();
    return found;
}

UxnmrParamFiles uxnmrParamFiles(std::string_view dataPath) {
    UxnmrParamFiles files;
    files.acquisition = acquisitionFileOf(dataPath);
    const PathParts parts = splitPath(dataPath);
    if (upper(parts.name + parts.ext) != "FID")
        files.processing = processingFile(parts.dir);
    return files;
}

std::string experimentDataFile(std::string_view path) {
    if (!directoryExists(path))
        return std::string(path);
    const std::string dir = withSeparator(path);
    if (acquisitionFile(dir).empty())
        return std::string(path);
    const std::string processed =
        dir + "pdata" + kPathSeparator + "1" + kPathSeparator + std::string(kRealFile);
    if (fileExists(processed))
        return processed;
    // A folder of the UXNMR families holds its processed spectrum beside its parameters.
    const std::string fid = dir + std::string(kFidFile), beside = dir + std::string(kRealFile);
    return !fileExists(fid) && fileExists(beside) ? beside : fid;
}

bool isMultiDimensionalExperiment(std::string_view path) {
    // The parameters of a second dimension, or the serial file of a 2D experiment's decays.
    constexpr std::string_view kSecondDimensionFiles[] = {"acqu2s", "acqu2", "ser"};
    std::vector<std::string> dirs;
    if (directoryExists(path))
        dirs.push_back(withSeparator(path));
    else
        dirs.push_back(splitPath(path).dir);
    // A processed 2D spectrum lies in EXPNO/pdata/PROCNO.
    const std::string parent = splitPath(dirs.back().substr(0, dirs.back().size() - 1)).dir;
    if (!parent.empty())
        dirs.push_back(splitPath(parent.substr(0, parent.size() - 1)).dir);
    for (const std::string& dir : dirs) {
        for (const std::string_view name : kSecondDimensionFiles) {
            if (!dir.empty() && fileExists(dir + std::string(name)))
                return true;
        }
    }
    return false;
}

}  // namespace qolmar
