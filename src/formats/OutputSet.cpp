/*
 * Works out file and folder names for an export from the set form that the target's family
 * declares. outputKind looks the family up and falls back to File for a code without one.
 * outputName turns OUTPUT into the name the writer gets, and outputFiles and outputFolder start
 * from that same name, so lists and messages agree with what is written. proposedOutput goes the
 * other way, from a directory and a spectrum's name to an OUTPUT.
 */
#include "formats/OutputSet.h"

#include "formats/FormatRegistry.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == kPathSeparator;
}

// The result is never empty and ends in exactly the separator it had or gained; code that cuts off
// the last character relies on this.
std::string withSeparator(std::string_view path) {
    std::string p(path);
    if (p.empty() || !isSeparator(p.back()))
        p += kPathSeparator;
    return p;
}

}  // namespace

OutputKind outputKind(ExportTarget target) {
    const Family* family = familyOf(target);
    return family != nullptr ? family->setForm : SetForm::File;
}

std::string_view conventionalExtension(ExportTarget target) {
    const Family* family = familyOf(target);
    return family != nullptr && family->setForm == SetForm::File ? family->fileExtension
                                                                 : std::string_view();
}

std::string outputName(ExportTarget target, std::string_view output) {
    switch (outputKind(target)) {
        case OutputKind::File:
            return std::string(output);
        case OutputKind::Base: {
            const Family* family = familyOf(target);
            return family != nullptr && family->baseOf != nullptr ? family->baseOf(output)
                                                                  : std::string(output);
        }
        case OutputKind::Folder:
            return withSeparator(output);
    }
    return std::string(output);
}

std::vector<std::string> outputFiles(ExportTarget target, std::string_view output, bool processed) {
    const std::string name = outputName(target, output);
    const FormatOperations* ops = formatOperations(target);
    // A File target is answered here without asking its operations, and so is a target that has
    // none.
    if (ops == nullptr || outputKind(target) == OutputKind::File)
        return {name};
    return ops->OutputFiles(name, processed);
}

std::string spectrumName(std::string_view dataFile, FileFormat format) {
    if (const Family* family = familyOf(format);
        family != nullptr && family->derivedName != nullptr) {
        // An empty derived name means the family found none, and the file's own name is used
        // instead.
        if (std::string name = family->derivedName(dataFile); !name.empty())
            return name;
    }
    const PathParts parts = splitPath(dataFile);
    // A file whose name part is empty goes by its extension, so that it still has something to be
    // called.
    return parts.name.empty() ? parts.ext : parts.name;
}

std::string proposedOutput(ExportTarget target, std::string_view dir, std::string_view name) {
    const std::string base = std::string(dir) + std::string(name);
    if (outputKind(target) == OutputKind::Folder)
        return withSeparator(base);
    return base + std::string(conventionalExtension(target));
}

std::string outputFolder(ExportTarget target, std::string_view output) {
    const std::string name = outputName(target, output);
    // The closing separator has to go first, or splitPath would take the folder itself as the
    // directory: "out/ux/" is cut to "out/ux", whose directory is "out/".
    if (outputKind(target) == OutputKind::Folder)
        return splitPath(std::string_view(name).substr(0, name.size() - 1)).dir;
    return splitPath(name).dir;
}

std::string namesBelow(std::string_view folder, const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& f : files) {
        if (!text.empty())
            text += ", ";
        // With folder "out/", "out/ux/1r" becomes "ux/1r"; a file that does not start with folder
        // keeps its whole name.
        text += !folder.empty() && f.rfind(folder, 0) == 0 ? f.substr(folder.size()) : f;
    }
    return text;
}

}  // namespace qolmar
