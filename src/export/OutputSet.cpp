/*
 * Works out the names of an export's output: the form a target's name takes, the files it will
 * produce, what to propose for a spectrum and how to list the results. outputKind steers most of
 * these choices, and outputName brings the given text into the form the format operations expect
 * before outputFiles asks them for the set. The work is on text alone, apart from asking for the
 * current directory.
 */
#include "export/OutputSet.h"

#include "common/TextCase.h"
#include "export/FormatRegistry.h"
#include "import/uxnmr/UxnmrLayout.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

constexpr std::string_view kProcessedFolder = "pdata";
constexpr std::string_view kNamedWithoutFolders = "spectrum";

bool isSeparator(char c) {
    return c == '/' || c == kPathSeparator;
}

// The result is never empty, which outputFolder relies on when it cuts the last character.
std::string withSeparator(std::string_view path) {
    std::string p(path);
    if (p.empty() || !isSeparator(p.back()))
        p += kPathSeparator;
    return p;
}

// The folders of path, absolute, with "." and ".." taken out; the file itself is not among them.
std::vector<std::string> foldersOf(std::string_view path) {
    const bool absolute = !path.empty() && isSeparator(path[0]);
    const std::string whole =
        absolute ? std::string(path) : withSeparator(currentDirectory()) + std::string(path);
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end so that the last part is closed too: /data/a/../b/1r leaves data
    // and b once the file name is dropped.
    for (std::size_t i = 0; i <= whole.size(); ++i) {
        if (i == whole.size() || isSeparator(whole[i])) {
            if (part == "..") {
                // A ".." at the root has nothing to remove and is dropped.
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
        parts.pop_back();
    return parts;
}

bool isWinnmrExtension(std::string_view ext) {
    for (const std::string_view known : {kAcquisitionExtension, kProcessingExtension, kFidExtension,
                                         kRealExtension, kImaginaryExtension}) {
        if (equalsIgnoreCase(ext, known))
            return true;
    }
    return false;
}

}  // namespace

OutputKind outputKind(ExportTarget target) {
    if (target == ModernTarget::Topspin || target == FileFormat::UxnmrBinary ||
        target == FileFormat::UxnmrAscii)
        return OutputKind::Folder;
    if (target == FileFormat::Winnmr || target == FileFormat::WinnmrAscii)
        return OutputKind::Base;
    return OutputKind::File;
}

std::string_view conventionalExtension(ExportTarget target) {
    if (target == FileFormat::Calm)
        return ".cal";
    if (target == FileFormat::Pcnmr)
        return ".pcn";
    if (target == FileFormat::Disnmr)
        return ".dis";
    if (target == ModernTarget::Jcamp)
        return ".jdx";
    return {};
}

std::string outputName(ExportTarget target, std::string_view output) {
    switch (outputKind(target)) {
        case OutputKind::File:
            return std::string(output);
        case OutputKind::Base: {
            const PathParts parts = splitPath(output);
            // Only a known WIN-NMR extension is cut, in upper or lower case; a base such as
            // sample.v2 keeps its whole name.
            return isWinnmrExtension(parts.ext) ? parts.dir + parts.name : std::string(output);
        }
        case OutputKind::Folder:
            return withSeparator(output);
    }
    return std::string(output);
}

std::vector<std::string> outputFiles(ExportTarget target, std::string_view output, bool processed) {
    const std::string name = outputName(target, output);
    const FormatOperations* ops = formatOperations(target);
    // A target without operations answers with the name alone, as the single-file formats do.
    if (ops == nullptr || outputKind(target) == OutputKind::File)
        return {name};
    return ops->OutputFiles(name, processed);
}

std::string spectrumName(std::string_view dataFile, FileFormat format) {
    const PathParts parts = splitPath(dataFile);
    const std::string file = upper(parts.name + parts.ext);
    const bool uxnmr = format == FileFormat::UxnmrBinary || format == FileFormat::UxnmrAscii;
    // UXNMR data files have the same few names in every data set, so their folders must tell the
    // spectra apart; other files go by their own name.
    if (!uxnmr || (file != "FID" && file != "1R" && file != "1I"))
        return parts.name.empty() ? parts.ext : parts.name;
    const std::vector<std::string> folders = foldersOf(dataFile);
    const std::size_t n = folders.size();
    std::vector<std::string> picked;
    // /data/sample/10/pdata/1/1r has five folders and gives sample-10-1, skipping pdata. With only
    // three folders the first pick is absent.
    if (file != "FID" && n >= 3 && equalsIgnoreCase(folders[n - 2], kProcessedFolder)) {
        if (n >= 4)
            picked.push_back(folders[n - 4]);
        picked.push_back(folders[n - 3]);
        picked.push_back(folders[n - 1]);
    } else {
        // Takes the last two folders, or fewer: /data/sample/10/fid gives sample-10, and a file at
        // the root falls back to "spectrum".
        for (std::size_t i = n >= 2 ? n - 2 : 0; i < n; ++i)
            picked.push_back(folders[i]);
    }
    std::string name;
    for (const std::string& f : picked)
        name += (name.empty() ? "" : "-") + f;
    return name.empty() ? std::string(kNamedWithoutFolders) : name;
}

std::string proposedOutput(ExportTarget target, std::string_view dir, std::string_view name) {
    // dir is joined as it stands, so it must already end in a separator.
    const std::string base = std::string(dir) + std::string(name);
    if (outputKind(target) == OutputKind::Folder)
        return withSeparator(base);
    return base + std::string(conventionalExtension(target));
}

std::string outputFolder(ExportTarget target, std::string_view output) {
    const std::string name = outputName(target, output);
    // The closing separator is cut first so that splitPath returns the parent: /data/run/ gives
    // /data/.
    if (outputKind(target) == OutputKind::Folder)
        return splitPath(std::string_view(name).substr(0, name.size() - 1)).dir;
    return splitPath(name).dir;
}

std::string namesBelow(std::string_view folder, const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& f : files) {
        if (!text.empty())
            text += ", ";
        // Cuts folder only where it starts the path, compared exactly: with /data/, the file
        // /data/run/fid becomes run/fid.
        text += !folder.empty() && f.rfind(folder, 0) == 0 ? f.substr(folder.size()) : f;
    }
    return text;
}

}  // namespace qolmar
