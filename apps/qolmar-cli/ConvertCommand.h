// "qolmar-cli convert": writes a spectrum file set, or the window FIRST..LAST of its points, as
// the file set of another family, through the same export the viewer's Export command runs.
// The input is loaded as "qolmar-cli info" loads it, with the loading command's parameter
// limits, and its in-memory header is laid over the input's parameters.
//
//   convert INPUT OUTPUT --to FAMILY [--points FIRST:LAST] [--force]
//   convert --to FAMILY --out-dir DIR [--force] INPUT...
//   convert --recursive SRC --out-dir DST --to FAMILY [--jobs N] [--resume] [--shard K/N]
//
// OUTPUT means what it means to the Export dialog (formats/OutputSet.h): a file, a base path or
// a directory, by the family's set form (formats/Family.h; a directory is created when missing,
// its parent must exist). Every refusal comes before anything is written; a failed conversion
// leaves every file as it was.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/SpectrumExport.h"
#include "platform/HeapBudget.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

// For a command that writes something made from each input rather than the input itself (the
// processed spectrum of a decay): the file to load in place of input, or empty with the reason
// in why. What it names must stay on disk until the conversion is done.
using InputSource = std::function<std::string(const std::string& input, std::string& why)>;
// For such a command whose product is held in memory: writes what is made from input to output
// in the family as the export writes a loaded spectrum (replace: existing files are replaced),
// or gives nothing with the reason in why when it cannot be made. Taken before source.
using InputExport =
    std::function<std::optional<ExportResult>(const std::string& input, const std::string& output,
                                              ExportTarget family, bool replace, std::string& why)>;

struct ConvertRequest {
    std::vector<std::string> paths = {};  // INPUT OUTPUT, or the inputs of --out-dir
    std::string family = {};              // --to
    std::string points = {};              // --points FIRST:LAST; empty: the whole spectrum
    std::string outDir = {};              // --out-dir; empty: the single form
    bool force = false;                   // replace existing files
    bool progress = false;                // show progress on err (when it is a terminal)
    InputSource source = {};              // empty: each input is loaded as it is
    InputExport exporter = {};            // empty: source, or the input, is loaded and exported
    std::string recursive = {};           // --recursive SRC: the whole tree (ArchiveJob.h)
    int jobs = 0;                         // --jobs; 0: one per processor
    bool resume = false;                  // --resume
    std::string shard = {};               // --shard K/N
    std::string nucleus = {};             // --nucleus NAME ("13C"); empty: the input's
    bool complex = false;  // --complex: an output of pages writes the imaginary part too
};

// The family a --to text names: a family's command-line name (formats/Family.h) in any letter
// case, or a family code 0 .. 8.
std::optional<ExportTarget> parseFamily(std::string_view text);

// The name an input takes in --out-dir: the name its family derives for it (for the
// experiment layout the folders above the data file); for any other file its name without the
// extension.
std::string derivedName(const std::string& input, FileFormat format);

// The whole command. Returns the process exit code: 0 when every conversion succeeded (the
// written paths on out, one a line), 2 otherwise (one line a failure on err).
int runConvert(std::ostream& out, std::ostream& err, const ConvertRequest& request,
               HeapBudget& heap);

// The text of --help that explains OUTPUT, the families and the --out-dir names.
extern const char* const kConvertHelp;

}  // namespace qolmar
