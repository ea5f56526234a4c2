/*
 * Locates the parameter and data files of a data set from a path, and derives the name an exported
 * set takes. The parameter file lookups end in statusFirst, whose empty result means "none";
 * callers such as acquisitionFileOf and experimentDataFile branch on that emptiness, not on an
 * error. Directories are handed on with their closing separator, because file names are appended
 * to them directly. No state is kept here between calls.
 */
#include "formats/uxnmr/UxnmrFiles.h"

#include <array>
#include <string>
#include <vector>

#include "common/TextCase.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "platform/FileAccess.h"
#include "platform/HostDirectory.h"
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
        if (entryPresent(path))
            return path;
        // Reached when nothing stands under this exact spelling. Any answer but Missing ends the
        // search, so the second name is tried only when the first is absent in both checks.
        if (fileAccess(path) != FileAccess::Missing)
            return resolveCase(path);
    }
    return {};
}

// An empty dir stays empty: it stands for the current directory, and a separator alone would name
// the root.
std::string withSeparator(std::string_view dir) {
    std::string d(dir);
    if (!d.empty() && d.back() != '/' && d.back() != kPathSeparator)
        d += kPathSeparator;
    return d;
}

// The folders of path, absolute, with "." and ".." taken out.
std::vector<std::string> foldersOf(std::string_view path) {
    const bool absolute = !path.empty() && (path[0] == '/' || path[0] == kPathSeparator);
    const std::string whole =
        absolute ? std::string(path) : withSeparator(currentDirectory()) + std::string(path);
    std::vector<std::string> parts;
    std::string part;
    // The loop runs one step past the last character so that the final part is closed as if a
    // separator followed. "/a/b/../c/1r" gives a, c, 1r here, and a, c once the file name is
    // dropped.
    for (std::size_t i = 0; i <= whole.size(); ++i) {
        if (i == whole.size() || whole[i] == '/' || whole[i] == kPathSeparator) {
            if (part == "..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += whole[i];
        }
    }
    if (!parts.empty())
        parts.pop_back();  // the file itself
    return parts;
}

}  // namespace

std::string acquisitionFile(std::string_view dir) {
    return statusFirst(dir, kAcquisitionFiles);
}

std::string processingFile(std::string_view dir) {
    return statusFirst(dir, kProcessingFiles);
}

bool isProcessedDataName(std::string_view fileName) {
    return isRealName(fileName) || isImaginaryName(fileName);
}

bool isImaginaryBesideReal(std::string_view dataPath) {
    const PathParts parts = splitPath(dataPath);
    return isImaginaryName(parts.name + parts.ext) && fileExists(parts.dir + upper(kRealFile));
}

AcquisitionFile acquisitionFileOf(std::string_view dataPath) {
    const PathParts parts = splitPath(dataPath);
    AcquisitionFile found{acquisitionFile(parts.dir), false};
    if (!found.path.empty() || !isProcessedDataName(parts.name + parts.ext))
        return found;
    // The processing file marks the folder as that of a processed set; without this test a lone 1r
    // would take its parameters from whatever lies two levels up.
    if (processingFile(parts.dir).empty())
        return found;
    // "set/10/pdata/1/" becomes "set/10/pdata/1/../../", which is set/10.
    const std::string experiment = parts.dir + ".." + kPathSeparator + ".." + kPathSeparator;
    found.path = acquisitionFile(experiment);
    found.fromExperiment = !found.path.empty();
    return found;
}

UxnmrParamFiles uxnmrParamFiles(std::string_view dataPath) {
    UxnmrParamFiles files;
    files.acquisition = acquisitionFileOf(dataPath);
    const PathParts parts = splitPath(dataPath);
    if (!isFidName(parts.name + parts.ext))
        files.processing = processingFile(parts.dir);
    return files;
}

std::string experimentDataFile(std::string_view path) {
    if (!directoryExists(path))
        return std::string(path);
    const std::string dir = withSeparator(path);
    if (acquisitionFile(dir).empty())
        return std::string(path);
    const std::string processed = dir + std::string(kProcessedFolder) + kPathSeparator +
                                  std::string(kFirstProcessing) + kPathSeparator +
                                  std::string(kRealFile);
    if (fileExists(processed))
        return processed;
    // A folder of the UXNMR families holds its processed spectrum beside its parameters.
    const std::string fid = dir + std::string(kFidFile), beside = dir + std::string(kRealFile);
    // The 1r beside the parameters is taken only when there is no fid. With neither on disk the
    // path of the fid is returned all the same, so the result can name a file that does not exist.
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
    // From "set/10/pdata/1/" this adds "set/10/". The closing separator is cut before each split,
    // so that the split goes up a level. For an empty entry size() - 1 wraps to the largest value,
    // which substr clamps, so it stays empty.
    if (!parent.empty())
        dirs.push_back(splitPath(parent.substr(0, parent.size() - 1)).dir);
    for (const std::string& dir : dirs) {
        for (const std::string_view name : kSecondDimensionFiles) {
            // For "set/10" the second entry comes out empty; without the test its names would be
            // looked up in the current directory.
            if (!dir.empty() && fileExists(dir + std::string(name)))
                return true;
        }
    }
    return false;
}

// The form decides which part may change, so a base set itself called FT keeps its name: "FT.FT"
// becomes "FT.1R".
PathParts namedOnDisk(std::string_view path, SetForm form) {
    PathParts parts = splitPath(path);
    if (form == SetForm::Folder && equalsIgnoreCase(parts.name, kShownRealName))
        parts.name = upper(kRealFile);
    if (form == SetForm::Base && equalsIgnoreCase(parts.ext, kShownRealExtension))
        parts.ext = upper(kRealExtension);
    return parts;
}

std::string experimentDecayFile(std::string_view path) {
    if (directoryExists(path) && !acquisitionFile(std::string(path) + kPathSeparator).empty())
        return std::string(path) + kPathSeparator + std::string(kFidFile);
    return std::string(path);
}

ParameterFiles decayParameterFiles(std::string_view dataPath) {
    const PathParts parts = splitPath(dataPath);
    const std::string firstProcessing = parts.dir + std::string(kProcessedFolder) + kPathSeparator +
                                        std::string(kFirstProcessing) + kPathSeparator;
    return ParameterFiles{acquisitionFileOf(dataPath).path, processingFile(firstProcessing)};
}

std::string experimentSetName(std::string_view dataFile) {
    const PathParts parts = splitPath(dataFile);
    const std::string file = parts.name + parts.ext;
    if (!isUxnmrDataName(file))
        return {};
    const std::vector<std::string> folders = foldersOf(dataFile);
    const std::size_t n = folders.size();
    std::vector<std::string> picked;
    // "/nmr/set/10/pdata/1/1r" has the folders nmr, set, 10, pdata, 1, so n is 5, folders[3] is
    // pdata and the name is "set-10-1". With n at 3 there is no folder above the experiment, and
    // "/10/pdata/1/1r" gives "10-1".
    if (!isFidName(file) && n >= 3 && equalsIgnoreCase(folders[n - 2], kProcessedFolder)) {
        if (n >= 4)
            picked.push_back(folders[n - 4]);
        picked.push_back(folders[n - 3]);
        picked.push_back(folders[n - 1]);
    } else {
        // The last two folders, or the only one: "/nmr/set/10/fid" gives "set-10". The test on n
        // keeps the unsigned n - 2 from wrapping.
        for (std::size_t i = n >= 2 ? n - 2 : 0; i < n; ++i)
            picked.push_back(folders[i]);
    }
    std::string name;
    for (const std::string& f : picked)
        name += (name.empty() ? "" : "-") + f;
    return name.empty() ? "spectrum" : name;
}

}  // namespace qolmar
