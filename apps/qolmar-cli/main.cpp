// qolmar-cli: the viewer's engine from the command line.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ConvertCommand.h"
#include "DetectCommand.h"
#include "ExitCode.h"
#include "InfoCommand.h"
#include "PlotCommand.h"
#include "ProcessCommand.h"
#include "RenderCommand.h"
#include "platform/HeapBudget.h"
#include "platform/HostDirectory.h"
#include "platform/ProcessMemory.h"

namespace {

constexpr const char* kExitCodes =
    "Exit codes: 0 success; 2 a usage error, or an input or output that failed (the reason is "
    "on standard error); 1 a failure of the program itself.";

// Runs one command with the program's heap; an exception that escapes it is the program's own
// failure.
template <typename Command>
int guarded(Command command) {
    // The heap is made inside the try block, so a failure to set it up is reported like one in the
    // command. It lives for one command, and the command's own return value becomes the exit code.
    try {
        qolmar::HeapBudget heap;
        return command(heap);
    } catch (const std::exception& e) {
        std::cerr << "qolmar-cli: internal error: " << e.what() << '\n';
        return qolmar::kExitProgramFailure;
    }
}

// The FILE of "qolmar-cli info FILE" when that is the whole command line and FILE cannot be
// read as an option: scripts run info once per file, and building the parser of every command
// and option takes a fifth of such a run. Any other command line goes to the parser, which reads
// this one the same way.
std::optional<std::string> plainInfoFile(int argc, char** argv) {
    // Three arguments are the program, "info" and FILE. "info a.dx" takes the short way; "info
    // --help" begins with a dash and goes to the parser, as does an empty FILE, so the parser
    // words those answers.
    if (argc != 3 || std::string_view(argv[1]) != "info" || argv[2][0] == '\0' || argv[2][0] == '-')
        return std::nullopt;
    return std::string(argv[2]);
}

}  // namespace

int main(int argc, char** argv) {
    // Every command is a short run whose arrays follow one another (a text file's lines and
    // decoded values before its samples; a decay's words, its points and the values written):
    // each is served from the memory the one before gave back instead of being faulted in anew.
    // info of a 131072-point JCAMP-DX file moves the heap's end in 6 system calls instead of 17.
    qolmar::keepFreedMemoryForReuse();
    // Tested before the parser is built, since skipping that work is the gain. The parsed info
    // command below makes the same runInfo call, so a new option or a change in how info is called
    // has to be carried into both.
    if (const std::optional<std::string> file = plainInfoFile(argc, argv)) {
        return guarded([&](qolmar::HeapBudget& heap) {
            return qolmar::runInfo(std::cout, std::cerr, *file, heap);
        });
    }
    CLI::App app{
        "qolmar-cli: read one-dimensional NMR spectrum files, describe them, convert them, and "
        "draw the viewer's screen"};
    app.set_version_flag("--version", std::string("qolmar-cli ") + QOLMAR_VERSION);
    // Exactly one command must be given: the bare program name is a parse error and ends with the
    // usage code.
    app.require_subcommand(1);
    app.footer(kExitCodes);

    // The parser keeps references to these variables and writes into them during parse. They are
    // locals of main, declared outside any inner block, so they are still there when the chosen
    // command reads them below.
    std::string infoPath;
    CLI::App* info = app.add_subcommand("info", "Load a spectrum file and print what it holds");
    info->add_option("FILE", infoPath, "the spectrum's data file")->required();

    std::vector<std::string> detectPaths;
    CLI::App* detect = app.add_subcommand(
        "detect",
        "Print the format code and name of each spectrum file; the exit code is 2 when a path is "
        "missing, unreadable or of no known family");
    detect->add_option("PATH", detectPaths, "the files to recognise")->required();

    // FILE is optional but stands before OUT.png, so both are taken as one list of one or two
    // paths and told apart by their count after parsing.
    std::vector<std::string> renderPaths;
    qolmar::RenderRequest renderRequest;
    CLI::App* render = app.add_subcommand(
        "render",
        "Draw the viewer's screen right after start-up in the current directory as a PNG, without "
        "a display, with the viewer's settings file. FILE is loaded as the viewer's one "
        "command-line argument, so the picture shows its spectrum; when FILE does not load, the "
        "picture shows the screen without a spectrum, the reason goes to standard error and the "
        "exit code is 2. OUT.png must end in .png");
    render->add_option("PATHS", renderPaths, "[FILE] OUT.png")->required()->expected(1, 2);
    // The parser only asks for an integer; runRender refuses a scale outside its range.
    render->add_option("--scale", renderRequest.scale, "pixels per screen pixel, 1 to 8")
        ->default_val(1);

    qolmar::ConvertRequest convertRequest;
    CLI::App* convert = app.add_subcommand(
        "convert",
        "Write a spectrum, or a window of its points, as the file set of another family");
    convert->footer(qolmar::kConvertHelp);
    // Not marked required, unlike the paths of the other commands, because --recursive names a
    // directory tree of inputs by itself. Whether the paths fit the other options is left to
    // runConvert.
    convert->add_option("PATHS", convertRequest.paths, "INPUT OUTPUT, or the inputs of --out-dir");
    convert->add_option("--to", convertRequest.family, "the family to write")->required();
    convert->add_option("--points", convertRequest.points,
                        "FIRST:LAST, the shown points to write (0-based, inclusive)");
    convert->add_option("--out-dir", convertRequest.outDir,
                        "write each input into this directory under its derived name");
    convert->add_option("--nucleus", convertRequest.nucleus, qolmar::kNucleusOptionHelp);
    convert->add_flag("--complex", convertRequest.complex, qolmar::kComplexOptionHelp);
    convert->add_flag("--force", convertRequest.force, "replace existing output files");
    convert->add_option("--recursive", convertRequest.recursive,
                        "convert every spectrum of this directory tree into --out-dir");
    convert->add_option("--jobs", convertRequest.jobs,
                        "worker processes of --recursive (default: one per processor)");
    convert->add_flag("--resume", convertRequest.resume,
                      "with --recursive: skip inputs the manifest lists as done and unchanged");
    convert->add_option("--shard", convertRequest.shard,
                        "with --recursive: K/N, convert only the K-th of N shares");

    // The ranges and the size are taken as plain text and parsed by runPlot, which also refuses
    // --ppm with --hz and --overlay with --stack. A new rule between these options belongs there.
    qolmar::PlotRequest plotRequest;
    CLI::App* plot = app.add_subcommand(
        "plot", "Draw one or more spectra as a figure for a paper or a notebook (SVG, PDF, PNG)");
    plot->footer(qolmar::kPlotHelp);
    plot->add_option("INPUT", plotRequest.inputs, "the spectra to draw")->required();
    // The output is an option and not the last path, because INPUT takes any number of files and
    // would swallow it.
    plot->add_option("-o,--output", plotRequest.output, "OUT.svg, OUT.pdf or OUT.png")->required();
    plot->add_option("--ppm", plotRequest.ppm, "HIGH:LOW, the axis range in ppm");
    plot->add_option("--hz", plotRequest.hz, "HIGH:LOW, the axis range in Hz (a Hz axis)");
    plot->add_option("--size", plotRequest.size, "WIDTHxHEIGHT (mm for SVG and PDF, px for PNG)");
    plot->add_option("--title", plotRequest.title, "the title (default: the input's name)");
    plot->add_flag("--no-title", plotRequest.noTitle, "draw no title");
    plot->add_flag("--overlay", plotRequest.overlay, "overlay several inputs (the default)");
    plot->add_flag("--stack", plotRequest.stack, "stack several inputs with a vertical offset");

    qolmar::ProcessRequest processRequest;
    CLI::App* process = app.add_subcommand(
        "process", "Turn a free induction decay into a processed spectrum and write it");
    process->footer(qolmar::kProcessHelp);
    process->add_option("PATHS", processRequest.paths, "INPUT OUTPUT, or the inputs of --out-dir")
        ->required();
    // Without --to the field keeps the default that ProcessRequest gives it, so this option is not
    // required as it is for convert.
    process->add_option(
        "--to", processRequest.family,
        "the target to write (default " + std::string(qolmar::kDefaultProcessTarget) + ")");
    // The processing options stay text so that an empty one can mean "not given": "--lb 0" asks
    // for zero, while leaving --lb out takes the value stored with the decay.
    process->add_option("--window", processRequest.window, "em, gm, sine, qsine or none");
    process->add_option("--lb", processRequest.lb, "line broadening, Hz");
    process->add_option("--gb", processRequest.gb, "Gaussian top, fraction of the acquisition");
    process->add_option("--ssb", processRequest.ssb, "sine shift");
    process->add_option("--size", processRequest.size, "spectrum points, a power of two");
    process->add_option("--phase", processRequest.phase, "P0,P1 in degrees, or auto");
    process->add_option("--out-dir", processRequest.outDir,
                        "write each input into this directory under its derived name");
    process->add_flag("--force", processRequest.force, "replace existing output files");

    try {
        // Nothing has run yet at this point: parsing only fills the requests, and the command is
        // called further down, so a usage error cannot leave half a result.
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Success is itself a kind of ParseError in CLI11, so it must be caught first; the other
        // way round --help and --version would end with the usage code.
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints. The number it returns is CLI11's own code for the kind
        // of error and is dropped in favour of the one documented exit code.
        app.exit(e);
        return qolmar::kExitUsage;
    }

    // One command was parsed, as require_subcommand(1) demands, so the order of these tests does
    // not matter. A new command needs its branch here as well as its options above; without one it
    // would fall through to the last line and report success without doing anything.
    return guarded([&](qolmar::HeapBudget& heap) {
        if (info->parsed())
            return qolmar::runInfo(std::cout, std::cerr, infoPath, heap);
        if (convert->parsed()) {
            // Progress is not an option: it follows whether standard error is a terminal, so
            // output sent to a file or a pipe does not ask for it. process does the same below.
            convertRequest.progress = qolmar::standardErrorIsTerminal();
            return qolmar::runConvert(std::cout, std::cerr, convertRequest, heap);
        }
        if (process->parsed()) {
            processRequest.progress = qolmar::standardErrorIsTerminal();
            return qolmar::runProcess(std::cout, std::cerr, processRequest, heap);
        }
        if (plot->parsed())
            return qolmar::runPlot(std::cerr, plotRequest, heap);
        if (detect->parsed())
            return qolmar::runDetect(std::cout, std::cerr, detectPaths);
        if (render->parsed()) {
            // The last path is the picture in both forms. With "a.dx out.png" the first is the
            // spectrum; with "out.png" alone front and back are the same path, so without the
            // count the output would also be loaded as the input.
            renderRequest.output = renderPaths.back();
            if (renderPaths.size() == 2)
                renderRequest.file = renderPaths.front();
            return qolmar::runRender(std::cerr, renderRequest);
        }
        return qolmar::kExitSuccess;
    });
}
