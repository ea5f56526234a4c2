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
#include "export/Converter.h"
#include "export/OutputSet.h"
#include "export/SpectrumExport.h"
#include "import/UxnmrFiles.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "shell/SpectrumLoad.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

const char* const kConvertHelp =
    "  convert INPUT OUTPUT --to FAMILY [--points FIRST:LAST] [--nucleus NAME] [--complex]\n"
    "          [--force]\n"
    "  convert --to FAMILY --out-dir DIR [--nucleus NAME] [--complex] [--force] INPUT...\n"
    "  convert --recursive SRC --out-dir DST --to FAMILY [--jobs N] [--resume] [--shard K/N]\n"
    "FAMILY: calm, pcnmr, disnmr, winnmr, uxnmr-binary, uxnmr-ascii, winnmr-ascii (any letter\n"
    "case) or the code 1, 3 to 8; or, for today's software, topspin and jcamp. INPUT is a\n"
    "spectrum's data file, as info takes it. OUTPUT is a file for calm, pcnmr and disnmr; a\n"
    "base path for winnmr and winnmr-ascii (the set is BASE.aqs, BASE.fqs and BASE.fid or\n"
    "BASE.1r and BASE.1i; an OUTPUT ending in one of these names its base); a directory for\n"
    "uxnmr-binary and\n"
    "uxnmr-ascii (created when missing, its parent must exist; acqu and proc are written, and\n"
    "acqus and procs too where the directory holds them already, since readers take those\n"
    "first). topspin writes an experiment directory (created when missing, its parent must\n"
    "exist): acqus and acqu, and fid for a decay or pdata/1/procs, proc, 1r (and 1i where the\n"
    "input has an imaginary part) for a processed spectrum; a directory holding data of\n"
    "another spectrum that would not be replaced is refused. jcamp writes one JCAMP-DX 5.01\n"
    "file: a processed spectrum's real part (with --complex also its imaginary part, as\n"
    "NTUPLES), a decay as NTUPLES NMR FID of a real and an imaginary page on a time axis.\n"
    "topspin and jcamp keep every parameter of the input (a spectrometer's acqus and procs\n"
    "whole, but what the conversion changes), write 32-bit integer data as they are with\n"
    "their NC_proc, and name the input's nucleus, that of --nucleus NAME, or 1H with a\n"
    "warning when nothing names one. calm is written from the\n"
    "16-bit samples the spectrum is loaded into, as the viewer's Export writes it; the others\n"
    "read INPUT again at full precision. An existing output file is refused unless --force is\n"
    "given, and then replaced only once the whole new set is written, as a whole: a run\n"
    "killed at any moment leaves the old set or the new one, never a mix. Only regular files\n"
    "are replaced: a directory, named pipe, device or socket at an output name is refused,\n"
    "--force or not. The written paths are printed one per line.\n"
    "With --out-dir each INPUT is written into DIR (created when missing) under a name\n"
    "derived from it: a UXNMR\n"
    "data file takes the names of the folders above it joined with '-' (DATASET-EXPNO for\n"
    "DATASET/EXPNO/fid, DATASET-EXPNO-PROCNO for DATASET/EXPNO/pdata/PROCNO/1r; an experiment\n"
    "directory DATASET/EXPNO is named after the file it stands for), any other\n"
    "file its name without the extension (a/exp.1r: exp). The name is DIR/NAME/ for the UXNMR\n"
    "families and topspin, DIR/NAME.cal, .pcn, .dis and .jdx for calm, pcnmr, disnmr and\n"
    "jcamp, and the base DIR/NAME for the winnmr families. When two inputs would write a file\n"
    "of the same name (in any letter case), the batch is refused before anything is written.\n"
    "Each input gives one line: INPUT, a tab and its OUTPUT on standard output, or the reason\n"
    "on standard error; the exit code is 2 when any failed.\n"
    "With --recursive every spectrum the Files List would show anywhere under SRC is written\n"
    "into DST under its folder in SRC and its derived name, by N worker processes (--jobs,\n"
    "default one per processor); DST/manifest.jsonl gets one JSON line per input (input,\n"
    "family, output, points, status done/failed/skipped, message, size, mtime, checksum).\n"
    "--resume skips inputs listed as done whose size, time and output are unchanged; --shard\n"
    "K/N takes the inputs whose FNV-1a hash of their path in SRC is K-1 modulo N, and writes\n"
    "DST/manifest.K-of-N.jsonl. Names two inputs would share are refused for both.";

namespace {

struct FamilyName {
    std::string_view name;
    ExportTarget format;
};
constexpr FamilyName kFamilies[] = {
    {"default", FileFormat::Default},
    {"calm", FileFormat::Calm},
    {"xl100", FileFormat::Xl100},
    {"pcnmr", FileFormat::Pcnmr},
    {"disnmr", FileFormat::Disnmr},
    {"winnmr", FileFormat::Winnmr},
    {"uxnmr-binary", FileFormat::UxnmrBinary},
    {"uxnmr-ascii", FileFormat::UxnmrAscii},
    {"winnmr-ascii", FileFormat::WinnmrAscii},
    {"topspin", ModernTarget::Topspin},
    {"jcamp", ModernTarget::Jcamp},
};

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

// A nucleus as the parameter files name it: a mass number and an element ("1H", "13C", "195Pt").
bool isNucleusName(std::string_view text) {
    constexpr std::size_t kMaxNucleusChars = 8;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits == text.size() || text.size() > kMaxNucleusChars)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
}

class Conversion {
  public:
    Conversion(std::ostream& err, HeapBudget& heap, ExportTarget family, bool force,
               std::string nucleus, bool complex, InputSource source)
        : err_(err),
          heap_(heap),
          family_(family),
          force_(force),
          nucleus_(std::move(nucleus)),
          complex_(complex),
          source_(std::move(source)) {}

    // Converts input into output; false (and one line on err) when it failed.
    bool run(const std::string& input, const std::string& output,
             const std::optional<Points>& points, std::vector<std::string>& written) {
        std::string loadPath = input;
        if (source_) {
            std::string why;
            loadPath = source_(input, why);
            if (loadPath.empty())
                return fail(input, why);
        }
        Spectrum spectrum(heap_);
        const InputLoad load = loadInput(spectrum, loadPath);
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

        if (outputKind(family_) == OutputKind::Base &&
            splitPath(outputName(family_, output)).name.empty()) {
            return fail(input, output + " names no file");
        }

        Converter converter(heap_);
        ExportResult result =
            ExportSpectrum(converter, spectrum, output, family_, force_, nucleus_, complex_);
        if (result.status != ExportStatus::Success) {
            if (result.status == ExportStatus::OutputExists) {
                const std::string& file = result.failedOutput.empty() ? output : result.failedOutput;
                return fail(file, "the output file exists (--force replaces it)");
            }
            if (result.status == ExportStatus::OutputNotFolder)
                return fail(input, output + " is a file, not a directory");
            std::string why(exportStatusText(result.status));
            if (result.status == ExportStatus::OutputNotCreatable &&
                outputKind(family_) == OutputKind::Folder && !directoryExists(output))
                why = "the directory cannot be created";
            if (!result.failedOutput.empty())
                return fail(result.failedOutput, withReason(why, result.reason));
            return fail(input, why);
        }
        // Parameters and data that disagree are converted as loaded, but not without a word.
        if (load.report.problem.kind == ProblemKind::ShortData ||
            load.report.problem.kind == ProblemKind::LongData) {
            err_ << "qolmar-cli: warning: " << describe(load.report.problem) << '\n';
        }
        if (result.nucleusAssumed) {
            err_ << "qolmar-cli: warning: " << input
                 << ": no parameter names the nucleus; 1H written (--nucleus names it)\n";
        }
        written = std::move(result.written);
        return true;
    }

  private:
    // One line naming the file that failed (the input, or the output when writing failed).
    bool fail(const std::string& file, const std::string& why) {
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
};

int refuse(std::ostream& err, const std::string& why) {
    err << "qolmar-cli: convert: " << why << '\n';
    return 2;
}

}  // namespace

std::optional<ExportTarget> parseFamily(std::string_view text) {
    for (const FamilyName& f : kFamilies) {
        if (equalsIgnoreCase(text, f.name))
            return f.format;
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
                          request.source);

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
    std::unordered_map<std::string, std::size_t> owner;  // upper-cased file -> input
    std::vector<std::pair<std::string, std::size_t>> existing;
    for (std::size_t i = 0; i < request.paths.size(); ++i) {
        const std::string& input = request.paths[i];
        // An experiment directory is named after the data file it stands for.
        const std::string file = experimentDataFile(input);
        targets.push_back(proposedOutput(*family, withSeparator(request.outDir),
                                         spectrumName(file, detectFile(file))));
        // Whether the input is a decay is known once it is read: both sets are checked.
        std::vector<std::string> files = outputFiles(*family, targets[i], true);
        for (std::string& f : outputFiles(*family, targets[i], false))
            files.push_back(std::move(f));
        for (const std::string& f : files) {
            const auto [at, added] = owner.emplace(upper(f), i);
            std::optional<std::size_t> other;
            if (!added && at->second != i)
                other = at->second;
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
