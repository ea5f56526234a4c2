#include "ConvertCommand.h"

#include <cassert>
#include <charconv>
#include <cstdint>
#include <ostream>

#include "DetectCommand.h"
#include "InputLoad.h"
#include "common/TextCase.h"
#include "convert/Converter.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// The families and what OUTPUT is for each are the registry's to tell.
const char* const kConvertHelp = kConversionHelp;

namespace {

// The family of a target; every target the command takes has one (parseFamily).
const Family& familyFor(ExportTarget target) {
    const Family* family = familyOf(target);
    assert(family != nullptr);
    return *family;
}

// The targets whose OUTPUT is a directory.
bool isFolder(ExportTarget f) {
    return familyFor(f).setForm == SetForm::Folder;
}

bool endsInSeparator(std::string_view path) {
    return !path.empty() && (path.back() == '/' || path.back() == kPathSeparator);
}

std::string withSeparator(std::string path) {
    if (!endsInSeparator(path))
        path += kPathSeparator;
    return path;
}

struct Points {
    std::int32_t first = 0, last = 0;
};

std::optional<Points> parsePoints(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view s, std::int32_t& v) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && ec == std::errc() && end == s.data() + s.size() && v >= 0;
    };
    Points p;
    if (!number(text.substr(0, colon), p.first) || !number(text.substr(colon + 1), p.last) ||
        p.first > p.last) {
        return std::nullopt;
    }
    return p;
}

// The file that stands for an output set when telling whether two sets are one: the directory,
// the file the family names for a base path, the single file.
std::string setProbe(const std::string& target, ExportTarget code) {
    const Family& family = familyFor(code);
    if (family.setForm == SetForm::Folder)
        return target.substr(0, target.size() - 1);
    return family.setProbe != nullptr ? family.setProbe(target) : target;
}

// The OUTPUT argument of the single form for an input converted into --out-dir.
std::string outDirTarget(const std::string& dir, const std::string& name, ExportTarget family) {
    const std::string base = withSeparator(dir) + name;
    if (isFolder(family))
        return withSeparator(base);
    return base + std::string(familyFor(family).fileExtension);
}

class Conversion {
  public:
    Conversion(std::ostream& err, HeapBudget& heap, ExportTarget family, bool force)
        : err_(err), heap_(heap), family_(family), force_(force) {}

    // Converts input into output; false (and one line on err) when it failed.
    bool run(const std::string& input, const std::string& output,
             const std::optional<Points>& points, std::vector<std::string>& written) {
        Spectrum spectrum(heap_);
        const InputLoad load = loadInput(spectrum, input);
        if (load.status != ReadStatus::Success) {
            std::string why = loadFailureText(load.file, load.status, load.report);
            const std::string named = load.file + ": ";
            if (why.rfind(named, 0) == 0)
                why.erase(0, named.size());
            return fail(load.file, "cannot be loaded: " + why);
        }
        if (points) {
            const std::int64_t size = spectrum.header.size;
            if (points->last >= size) {
                return fail(input, "points " + std::to_string(points->first) + ":" +
                                       std::to_string(points->last) + " outside the spectrum (0:" +
                                       std::to_string(size - 1) + ")");
            }
            // As a zoom leaves the window.
            spectrum.firstShown = points->first;
            spectrum.lastShown = points->last;
        }

        std::string target = output;
        bool created = false;
        if (isFolder(family_)) {
            target = withSeparator(output);
            if (fileExists(output))
                return fail(input, output + " is a file, not a directory");
            if (!directoryExists(target)) {
                if (!createDirectory(target))
                    return fail(input, output + ": the directory cannot be created");
                created = true;
            }
        } else if (familyFor(family_).setForm == SetForm::BasePath &&
                   splitPath(output).name.empty()) {
            return fail(input, output + " names no file");
        }

        Converter converter(heap_, registeredFormats());
        ExportResult result = ExportSpectrum(converter, spectrum, target, family_, force_);
        if (result.status != ExportStatus::Success) {
            if (created)
                removeEmptyDirectory(target);
            std::string why(exportStatusText(result.status));
            if (result.status == ExportStatus::OutputExists)
                why = "an output file exists (--force replaces it)";
            return fail(input, why);
        }
        written = std::move(result.written);
        return true;
    }

  private:
    bool fail(const std::string& input, const std::string& why) {
        err_ << "qolmar-cli: " << input << ": " << why << '\n';
        return false;
    }

    std::ostream& err_;
    HeapBudget& heap_;
    ExportTarget family_;
    bool force_;
};

int refuse(std::ostream& err, const std::string& why) {
    err << "qolmar-cli: convert: " << why << '\n';
    return 2;
}

}  // namespace

std::optional<ExportTarget> parseFamily(std::string_view text) {
    for (const Family* f : families()) {
        if (equalsIgnoreCase(text, f->cliName))
            return f->code;
    }
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + kFileFormatCount)
        return ExportTarget(static_cast<FileFormat>(text[0] - '0'));
    return std::nullopt;
}

std::string derivedName(const std::string& input, FileFormat format) {
    const Family* family = familyOf(format);
    if (family != nullptr && family->derivedName != nullptr) {
        if (std::string name = family->derivedName(input); !name.empty())
            return name;
    }
    const PathParts parts = splitPath(input);
    return parts.name.empty() ? parts.ext : parts.name;
}

int runConvert(std::ostream& out, std::ostream& err, const ConvertRequest& request,
               HeapBudget& heap) {
    const auto family = parseFamily(request.family);
    if (!family)
        return refuse(err, "unknown family " + request.family);
    if (!canExport(*family))
        return refuse(err,
                      "the family " + std::string(exportTargetName(*family)) + " has no writer");

    std::optional<Points> points;
    if (!request.points.empty()) {
        points = parsePoints(request.points);
        if (!points)
            return refuse(err, "--points takes FIRST:LAST, 0 <= FIRST <= LAST");
    }
    Conversion conversion(err, heap, *family, request.force);

    if (request.outDir.empty()) {
        if (request.paths.size() != 2)
            return refuse(err, "give INPUT and OUTPUT, or --out-dir DIR and the inputs");
        std::vector<std::string> written;
        if (!conversion.run(request.paths[0], request.paths[1], points, written))
            return 2;
        for (const std::string& path : written)
            out << path << '\n';
        return 0;
    }

    if (points)
        return refuse(err, "--points takes one input, not --out-dir");
    if (request.paths.empty())
        return refuse(err, "--out-dir needs at least one input");
    if (!directoryExists(request.outDir))
        return refuse(err, request.outDir + " is not a directory");
    // Two names that differ only in letter case find one file; two names of one existing file
    // (a link) are one output too.
    std::vector<std::string> names, targets;
    for (std::size_t i = 0; i < request.paths.size(); ++i) {
        const std::string& input = request.paths[i];
        // An experiment directory is named after the data file it stands for.
        const std::string file = dataFileOf(input);
        names.push_back(derivedName(file, detectFile(file)));
        targets.push_back(outDirTarget(request.outDir, names[i], *family));
        for (std::size_t j = 0; j < i; ++j) {
            if (equalsIgnoreCase(names[j], names[i]) ||
                sameFile(setProbe(targets[j], *family), setProbe(targets[i], *family))) {
                return refuse(err, request.paths[j] + " and " + input +
                                       " would both be written to " + targets[i]);
            }
        }
    }

    int failed = 0;
    for (std::size_t i = 0; i < request.paths.size(); ++i) {
        if (request.progress) {
            err << "[" << i + 1 << "/" << request.paths.size() << "] " << request.paths[i] << '\n';
        }
        std::vector<std::string> written;
        if (conversion.run(request.paths[i], targets[i], std::nullopt, written)) {
            out << request.paths[i] << '\t' << targets[i] << '\n';
        } else {
            ++failed;
        }
    }
    return failed == 0 ? 0 : 2;
}

}  // namespace qolmar
