/*
 * Turns each decay a request names into a processed spectrum by giving runConvert a ConvertRequest
 * with one hook set. runProcess checks options, target and paths, replaces each input by its decay
 * file and chooses the hook by the target family: exporter transforms in memory and writes the
 * result itself, source makes a processed set on disk and returns the file to convert. Both hooks
 * load through loadDecay and explain a failure in their reason string. They hold choices, heap and
 * sets by reference, so these must outlive the runConvert call.
 */
#include "ProcessCommand.h"

#include <charconv>
#include <cmath>
#include <list>
#include <optional>
#include <ostream>

#include "ConvertCommand.h"
#include "InputLoad.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "platform/DirectoryListing.h"
#include "platform/HostFile.h"
#include "processing/DecayProcessing.h"

namespace qolmar {

constexpr const char* kProcessHelpHead =
    "Each option left out takes the decay's own processing parameters (procs of pdata/1 beside\n"
    "a fid, acqus for the acquisition), and without them the default named here:\n";
constexpr const char* kProcessHelpTail =
    "  --window     WDW (0 none, 1 em, 2 gm, 3 sine, 4 qsine); default none\n"
    "  --lb         LB, Hz (em: broadening; gm: negative, the narrowing); default 0\n"
    "  --gb         GB, the gm window's top as a fraction of the acquisition time, 0 < GB < 1;\n"
    "               default 0, which gm refuses\n"
    "  --ssb        SSB, the sine windows' shift (pi / SSB; below 2 a pure sine); default 0\n"
    "  --size       spectrum points, a power of two up to 1048576; SI, default the next power\n"
    "               of two of the complex points (zero filling or truncation)\n"
    "  --phase      P0,P1 in degrees (P1 pivots on the left edge) or auto; PHC0 and PHC1,\n"
    "               default auto (least negative intensity over the lines); a negative P0\n"
    "               goes after an equals sign: --phase=-88.9,-65.5\n"
    "The digital filter (GRPDLY, or DECIM and DSPFVS) and the acquisition mode (AQ_mod) are\n"
    "always those of the decay. INPUT is a fid or an experiment directory (its fid). The\n"
    "spectrum's axis is the spectrometer's (SF, SW_p, OFFSET from SFO1, O1, SW_h, BF1, SR).\n"
    "With --out-dir each INPUT is written into DIR under the name convert derives.";

// The targets are the registry's to name.
const std::string kProcessHelp =
    std::string(kProcessHelpHead) + kProcessTargetsHelp + kProcessHelpTail;

namespace {

// Returns the exit code so that a check can report and leave in one statement. Every call comes
// before runConvert, so a refused request has converted nothing.
int refuse(std::ostream& err, const std::string& why) {
    err << "qolmar-cli: process: " << why << '\n';
    return 2;
}

// A number as typed; nothing when it is none (a NaN or an infinity is a number here and is
// refused by the settings with its name).
std::optional<double> parseNumber(const std::string& text) {
    double v = 0.0;
    // from_chars ignores the locale and accepts neither leading blanks nor a plus sign, so "+5" is
    // refused; so is "1e999", which is out of range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// Checks how the options are written and fills c. An option left empty leaves its choice unset,
// which is how the stored parameter gets its turn. After a false return c may be partly filled and
// must not be used.
bool parseChoices(const ProcessRequest& r, ProcessingChoices& c, std::string& why) {
    if (!r.window.empty()) {
        c.window = windowFromName(r.window);
        if (!c.window) {
            why = "--window takes em, gm, sine, qsine or none, not " + r.window;
            return false;
        }
    }
    // The entries refer to the fields of r and c, so one loop and one message serve all three
    // options, and the parsed value lands directly in c.
    const struct {
        const std::string& text;
        std::optional<double>& target;
        const char* name;
    } numbers[] = {{r.lb, c.lb, "--lb"}, {r.gb, c.gb, "--gb"}, {r.ssb, c.ssb, "--ssb"}};
    for (const auto& n : numbers) {
        if (n.text.empty())
            continue;
        n.target = parseNumber(n.text);
        if (!n.target) {
            why = std::string(n.name) + " takes a number, not " + n.text;
            return false;
        }
    }
    if (!r.size.empty()) {
        std::int64_t v = 0;
        // The whole text must be one integer that fits 64 bits: "1k" and "1024.0" are refused. The
        // value itself is not judged here, so "1000" goes on into c.size.
        const auto [end, ec] = std::from_chars(r.size.data(), r.size.data() + r.size.size(), v);
        if (ec != std::errc() || end != r.size.data() + r.size.size()) {
            why = "--size takes a power of two, not " + r.size;
            return false;
        }
        c.size = v;
    }
    if (r.phase == "auto") {
        c.autoPhase = true;
    } else if (!r.phase.empty()) {
        // Without a comma substr(0, npos) takes the whole text, so "30" means P0 = 30 and P1 = 0.
        // "30," is refused because its second number is empty, and "30,40,50" because "40,50" is
        // no number.
        const std::size_t comma = r.phase.find(',');
        const auto p0 = parseNumber(r.phase.substr(0, comma));
        const auto p1 = comma == std::string::npos ? std::optional<double>(0.0)
                                                   : parseNumber(r.phase.substr(comma + 1));
        if (!p0 || !p1) {
            why = "--phase takes P0,P1 in degrees or auto, not " + r.phase;
            return false;
        }
        // Both are set together, so a typed P0 is not combined with a stored P1.
        c.phc0 = p0;
        c.phc1 = p1;
    }
    return true;
}

// Loads the decay input into fid; false with the reason in why.
bool loadDecay(Spectrum& fid, const std::string& input, std::string& why) {
    const InputLoad load = loadInput(fid, input);
    if (load.status == ReadStatus::Success)
        return true;
    why = "cannot be loaded: " + loadFailureText(load.file, load.status, load.report);
    return false;
}

}  // namespace

int runProcess(std::ostream& out, std::ostream& err, const ProcessRequest& request,
               HeapBudget& heap) {
    ProcessingChoices choices;
    std::string why;
    if (!parseChoices(request, choices, why))
        return refuse(err, why);
    const auto family = parseFamily(request.family);
    if (!family)
        return refuse(err, "unknown target " + request.family);
    if (!canExport(*family))
        return refuse(err, "the family " + request.family + " has no writer");
    // Without --out-dir the two paths are one input and one output; with it every path is an
    // input.
    if (request.outDir.empty() && request.paths.size() != 2)
        return refuse(err, "give INPUT and OUTPUT, or --out-dir DIR and the inputs");
    if (!request.outDir.empty() && request.paths.empty())
        return refuse(err, "--out-dir needs at least one input");
    if (!request.outDir.empty() && !directoryExists(request.outDir))
        return refuse(err, request.outDir + " is not a directory");

    ConvertRequest convert;
    convert.family = request.family;
    convert.outDir = request.outDir;
    convert.force = request.force;
    convert.progress = request.progress;
    convert.paths = request.paths;
    // The second path is the output when there is no --out-dir and must stay as typed, so only the
    // first is replaced then; with --out-dir and three paths all three are.
    const std::size_t inputs = request.outDir.empty() ? 1 : convert.paths.size();
    // loadInput would take an experiment directory for its processed spectrum where it has one;
    // naming the decay file here makes the fid the input.
    for (std::size_t i = 0; i < inputs; ++i)
        convert.paths[i] = decayFileOf(convert.paths[i]);

    if (exportsFromMemory(*family)) {
        // Transformed in memory and written from there.
        convert.exporter = [&](const std::string& input, const std::string& output,
                               ExportTarget target, bool replace,
                               std::string& reason) -> std::optional<ExportResult> {
            // Declared outside the block so that the transformed data outlive the loaded decay and
            // the listing scope, which both end before anything is written.
            std::optional<TransformedDecay> decay;
            {
                // The loaded decay's memory is given back before the export. Loading and
                // transforming only read: each folder of the input is listed once for all the
                // names looked up in it, as info does.
                const ListingScope reading;
                Spectrum fid(heap);
                if (!loadDecay(fid, input, reason))
                    return std::nullopt;
                decay = transformLoadedDecay(fid, choices, heap, reason);
            }
            if (!decay) {
                reason = "cannot be processed: " + reason;
                return std::nullopt;
            }
            ExportResult result =
                exportTransformedDecay(*decay, output, target, replace, heap, reason);
            // The text decides: a reason that is not empty counts as a failure whatever the result
            // holds, so nothing before this point may leave a note in it on success.
            if (!reason.empty())
                return std::nullopt;
            return result;
        };
        return runConvert(out, err, convert, heap);
    }
    // A family written from loaded samples takes the set on disk, loaded as any processed
    // spectrum; each set lives until every conversion is done (its destructor removes it).
    std::list<ProcessedSet> sets;
    // An empty file name tells of a failure, with the cause in reason. The loaded decay is
    // released on return, so only the set on disk remains.
    convert.source = [&](const std::string& input, std::string& reason) -> std::string {
        Spectrum fid(heap);
        if (!loadDecay(fid, input, reason))
            return {};
        auto result = processLoadedDecay(fid, choices, heap, reason);
        if (!result) {
            reason = "cannot be processed: " + reason;
            return {};
        }
        // The set must move into the list before its file is named: left in result it would be
        // destroyed on return, and the file removed with it.
        sets.push_back(std::move(result->set));
        return sets.back().realFile();
    };
    return runConvert(out, err, convert, heap);
}

}  // namespace qolmar
