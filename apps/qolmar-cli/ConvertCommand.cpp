/*
 * Turns a convert request into written file sets. The request is checked first, and a recursive
 * one goes whole to the archive job. Otherwise one Conversion object, holding the settings common
 * to all inputs, takes each input through load, optional window and export, or hands it to the
 * caller's exporter. With an output directory, all target names are worked out and compared before
 * the first conversion, so a clash is refused while nothing has been written. Failures become one
 * line on err and a false return, which runConvert turns into exit code 2.
 */
#include "ConvertCommand.h"

#include <charconv>
#include <cstdint>
#include <ostream>
#include <unordered_map>
#include <utility>

#include "ArchiveJob.h"
#include "DetectCommand.h"
#include "InputLoad.h"
#include "common/TextCase.h"
#include "convert/Converter.h"
#include "formats/FormatRegistry.h"
#include "formats/OutputSet.h"
#include "formats/SpectrumExport.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// The families and what OUTPUT is for each are the registry's to tell.
const char* const kConvertHelp = kConversionHelp;

namespace {

// Both '/' and the host's own separator count, as a path may be typed with either. An empty path
// counts as having none, so withSeparator would make a bare separator of it; runConvert gets there
// only with a non-empty outDir.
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

// Both ends are required and inclusive: "5:10" gives 5 and 10, and "4:4" is a single point. "5:",
// ":10", "7:3" and "1:2:3" give nothing. The upper limit depends on the spectrum and is tested in
// Conversion::run after loading.
std::optional<Points> parsePoints(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view s, std::int32_t& v) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops quietly at the first character that is no digit, so the end must be
        // compared to reject "12x". A number too large for 32 bits comes back as an error in ec.
        return !s.empty() && ec == std::errc() && end == s.data() + s.size() && v >= 0;
    };
    Points p;
    if (!number(text.substr(0, colon), p.first) || !number(text.substr(colon + 1), p.last) ||
        p.first > p.last) {
        return std::nullopt;
    }
    return p;
}

// A nucleus as the parameter files name it: a mass number and an element ("1H", "13C", "195Pt").
bool isNucleusName(std::string_view text) {
    constexpr std::size_t kMaxNucleusChars = 8;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // "13C" has two digits and a letter left over, so it passes. "C" has no digits, "13" has
    // nothing after them, and both are refused here; "13C2" fails below, where the rest must be
    // letters.
    if (digits == 0 || digits == text.size() || text.size() > kMaxNucleusChars)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
}

// Runs one conversion at a time with settings fixed at construction. It keeps references to err
// and heap, so both must outlive it. Nothing of one input is carried to the next, which lets a
// batch go on after a failure.
class Conversion {
  public:
    Conversion(std::ostream& err, HeapBudget& heap, ExportTarget family, bool force,
               std::string nucleus, bool complex, InputSource source, InputExport exporter)
        : err_(err),
          heap_(heap),
          family_(family),
          force_(force),
          nucleus_(std::move(nucleus)),
          complex_(complex),
          source_(std::move(source)),
          exporter_(std::move(exporter)) {}

    // Converts input into output; false (and one line on err) when it failed.
    bool run(const std::string& input, const std::string& output,
             const std::optional<Points>& points, std::vector<std::string>& written) {
        if (exporter_) {
            // Tested before the exporter is called, so that an output without a name is refused
            // before the product is made.
            if (!writesName(input, output))
                return false;
            std::string why;
            auto result = exporter_(input, output, family_, force_, why);
            if (!result)
                return fail(input, why);
            return reported(input, output, std::move(*result), written);
        }
        std::string loadPath = input;
        if (source_) {
            std::string why;
            loadPath = source_(input, why);
            // An empty path is the source's sign of failure; why then holds the reason.
            if (loadPath.empty())
                return fail(input, why);
        }
        Spectrum spectrum(heap_);
        const InputLoad load = loadInput(spectrum, loadPath);
        if (load.status != ReadStatus::Success) {
            std::string why = loadFailureText(load.file, load.status, load.report);
            const std::string named = load.file + ": ";
            // fail puts the file name in front of its text, so a name already at the start of the
            // load failure is cut off to keep it from appearing twice. rfind from position 0 tests
            // the start only.
            if (why.rfind(named, 0) == 0)
                why.erase(0, named.size());
            return fail(load.file, "cannot be loaded: " + why);
        }

        if (points) {
            const std::int64_t size = spectrum.header.size;
            // parsePoints has ensured 0 <= first <= last, so testing last covers both ends. With a
            // size of 1024, 1023 is the highest index accepted.
            if (points->last >= size) {
                return fail(input, "points " + std::to_string(points->first) + ":" +
                                       std::to_string(points->last) + " outside the spectrum (0:" +
                                       std::to_string(size - 1) + ")");
            }
            // As a zoom leaves the window.
            spectrum.firstShown = points->first;
            spectrum.lastShown = points->last;
        }

        if (!writesName(input, output))
            return false;

        Converter converter(heap_, registeredFormats());
        ExportResult result =
            ExportSpectrum(converter, spectrum, output, family_, force_, nucleus_, complex_);
        // Warned of only after a successful export, so that a failed conversion keeps to its
        // single line on err.
        if (result.status == ExportStatus::Success) {
            // Parameters and data that disagree are converted as loaded, but not without a word.
            if (load.report.problem.kind == ProblemKind::ShortData ||
                load.report.problem.kind == ProblemKind::LongData) {
                err_ << "qolmar-cli: warning: " << describe(load.report.problem) << '\n';
            }
        }
        return reported(input, output, std::move(result), written);
    }

  private:
    // False, with the line on err, when output names no file of the family.
    bool writesName(const std::string& input, const std::string& output) {
        // Only a base path needs a last component to build file names from. For the other kinds
        // this returns true and leaves any complaint about the output to the export.
        if (outputKind(family_) == OutputKind::Base &&
            splitPath(outputName(family_, output)).name.empty()) {
            return fail(input, output + " names no file");
        }
        return true;
    }

    // The written files of a successful export into written (with a warning for a nucleus
    // assumed); for a failed one false and its line on err.
    bool reported(const std::string& input, const std::string& output, ExportResult result,
                  std::vector<std::string>& written) {
        if (result.status != ExportStatus::Success) {
            if (result.status == ExportStatus::OutputExists) {
                // The export may name the one file of the set that stood in the way; without that
                // the output as given is reported.
                const std::string& file =
                    result.failedOutput.empty() ? output : result.failedOutput;
                return fail(file, "the output file exists (--force replaces it)");
            }
            if (result.status == ExportStatus::OutputNotFolder)
                return fail(input, output + " is a file, not a directory");
            std::string why(exportStatusText(result.status));
            // For a family that writes a folder, a folder still absent after the failure means the
            // directory itself was the obstacle, so the text says so instead of blaming a file.
            if (result.status == ExportStatus::OutputNotCreatable &&
                outputKind(family_) == OutputKind::Folder && !directoryExists(output))
                why = "the directory cannot be created";
            if (!result.failedOutput.empty())
                return fail(result.failedOutput, withReason(why, result.reason));
            return fail(input, why);
        }
        // An assumed nucleus is a warning only: the conversion still counts as a success.
        if (result.nucleusAssumed) {
            err_ << "qolmar-cli: warning: " << input
                 << ": no parameter names the nucleus; 1H written (--nucleus names it)\n";
        }
        // Reached only on success; after a failure the caller's list is left as it was.
        written = std::move(result.written);
        return true;
    }

    // One line naming the file that failed (the input, or the output when writing failed).
    bool fail(const std::string& file, const std::string& why) {
        // Returns false so that a caller can report and leave in one statement.
        err_ << "qolmar-cli: " << file << ": " << why << '\n';
        return false;
    }
    static std::string withReason(std::string_view what, const std::string& reason) {
        return reason.empty() ? std::string(what) : std::string(what) + ": " + reason;
    }

    std::ostream& err_;
    HeapBudget& heap_;
    ExportTarget family_;
    bool force_;
    std::string nucleus_;
    bool complex_;
    InputSource source_;
    InputExport exporter_;
};

// For a request refused as a whole: the line names the command rather than a file, and the result
// is the exit code to return.
int refuse(std::ostream& err, const std::string& why) {
    err << "qolmar-cli: convert: " << why << '\n';
    return 2;
}

}  // namespace

std::optional<ExportTarget> parseFamily(std::string_view text) {
    // Names are tried before codes, so a family whose name were a single digit would win over the
    // code. A code is one character: "7" gives format 7, while "12" gives nothing.
    for (const Family* f : families()) {
        if (equalsIgnoreCase(text, f->cliName))
            return f->code;
    }
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + kStandardFormatCount)
        return ExportTarget(static_cast<FileFormat>(text[0] - '0'));
    return std::nullopt;
}

std::string derivedName(const std::string& input, FileFormat format) {
    return spectrumName(input, format);
}

int runConvert(std::ostream& out, std::ostream& err, const ConvertRequest& request,
               HeapBudget& heap) {
    if (!request.recursive.empty()) {
        if (!request.paths.empty() || !request.points.empty())
            return refuse(err, "--recursive takes no other inputs and no --points");
        // The family goes on as the text given, since this branch returns before parseFamily is
        // called here.
        return runArchive(out, err,
                          {request.recursive, request.outDir, request.family, request.jobs,
                           request.resume, request.force, request.shard, request.progress});
    }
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
    if (!request.nucleus.empty() && !isNucleusName(request.nucleus))
        return refuse(err, "--nucleus takes a nucleus such as 1H or 13C, not " + request.nucleus);
    Conversion conversion(err, heap, *family, request.force, request.nucleus, request.complex,
                          request.source, request.exporter);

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
    // Every file of every set, as the writer names it, before anything is written: two names
    // that differ only in letter case find one file, and two names of one existing file (a
    // link) are one output too.
    std::vector<std::string> targets;
    // Holds the first input to claim each name. If inputs 0 and 1 lead to "out/Exp" and "out/EXP",
    // both have one upper-cased key; the second emplace adds nothing and finds owner 0, so the
    // request is refused. The same input given twice is refused likewise.
    std::unordered_map<std::string, std::size_t> owner;  // upper-cased file -> input
    // Targets already on disk, each with its input. Links have different names and so different
    // keys in owner, and have to be compared by sameFile.
    std::vector<std::pair<std::string, std::size_t>> existing;
    for (std::size_t i = 0; i < request.paths.size(); ++i) {
        const std::string& input = request.paths[i];
        // An experiment directory is named after the data file it stands for.
        const std::string file = dataFileOf(input);
        targets.push_back(proposedOutput(*family, withSeparator(request.outDir),
                                         spectrumName(file, detectFile(file))));
        // Whether the input is a decay is known once it is read: both sets are checked.
        std::vector<std::string> files = outputFiles(*family, targets[i], true);
        for (std::string& f : outputFiles(*family, targets[i], false))
            files.push_back(std::move(f));
        for (const std::string& f : files) {
            const auto [at, added] = owner.emplace(upper(f), i);
            std::optional<std::size_t> other;
            // The two sets of one input may share names, so a key this input claimed itself is no
            // clash.
            if (!added && at->second != i)
                other = at->second;
            // Only a file that exists can be another name of an existing one, so new names skip
            // the comparison with the earlier ones.
            if (!other && fileExists(f)) {
                for (const auto& [name, j] : existing) {
                    if (j != i && sameFile(name, f))
                        other = j;
                }
                existing.emplace_back(f, i);
            }
            if (other) {
                return refuse(err, request.paths[*other] + " and " + input +
                                       " would both be written to " + f);
            }
        }
    }

    // Made only once the names are known not to collide.
    if (!directoryExists(request.outDir) && !createDirectories(request.outDir))
        return refuse(err, request.outDir + " is not a directory and cannot be created");
    int failed = 0;
    // A failed input is counted and the rest still run; a single failure is enough for exit code
    // 2.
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
