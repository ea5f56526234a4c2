#include "shell/Application.h"

#include <algorithm>
#include <array>
#include <utility>

#include "formats/DetectFormat.h"
#include "formats/FormatRegistry.h"
#include "formats/OutputSet.h"
#include "formats/Readers.h"
#include "formats/SpectrumExport.h"
#include "formats/SpectrumLoad.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "ui/InputManager.h"

namespace qolmar {

namespace {

constexpr char kHelpFileName[] = "qolmar.hlp";
// Where an installed viewer finds its help file, relative to the directory of the executable.
constexpr char kInstalledDataDirectory[] = "../share/qolmar/";

// The parameter boxes' dialogs, by position, and where they open.
constexpr std::array<const char*, ButtonBar::kParameterBoxes> kParameterBoxTitles = {
    "SpSize", "SFreq", "SpWidth", "SPOffset", "Hz/point"};
constexpr int kParameterDialogX = 150;
constexpr int kParameterDialogY = 100;

constexpr char kExportTitle[] = "Enter Export File Name";
constexpr int kExportDialogX = 150;
constexpr int kExportDialogY = 100;

// The message item a reader status is shown with; 0 for success.
int messageItemFor(ReadStatus status) {
    switch (status) {
        case ReadStatus::Success:
            return 0;
        case ReadStatus::IoError:
            return kCannotReadItem;
        case ReadStatus::NoMemory:
            return kNoMemoryItem;
        case ReadStatus::InvalidFile:
            return kInvalidFileItem;
        case ReadStatus::NoFormat:
            return kNoFormatItem;
    }
    return kUnknownLoadFailureItem;  // status 4, which no reader gives
}

std::string chosenProgramDirectory(const StartOptions& options) {
    return options.programDirectory.empty() ? programDirectory() : options.programDirectory;
}

}  // namespace

std::string helpFilePath(const std::string& programDir) {
    const std::string beside = programDir + kHelpFileName;
    if (fileExists(beside))
        return beside;
    const std::string installed = programDir + kInstalledDataDirectory + kHelpFileName;
    return fileExists(installed) ? installed : beside;
}

Application::Application(Platform& platform, StartOptions options)
    : platform_(platform),
      options_(std::move(options)),
      programDirectory_(chosenProgramDirectory(options_)),
      startedWithArgument_(options_.arguments.size() == 1),
      settingsLocation_(qolmar::settingsLocation(programDirectory_)),
      toolkit_(platform),
      dialogs_(toolkit_),
      help_(toolkit_),
      spectrum_(platform.heap()),
      converter_(platform.heap(), registeredFormats()),
      status_(toolkit_),
      messages_(toolkit_, help_, options_.report),
      settingsFile_(spectrum_, settings_),
      configuration_(toolkit_, settingsFile_.configuration()),
      quit_(toolkit_, "Quit Program", kQuitCancelKeys),
      confirm_(toolkit_, "Warning", kWarningCancelKeys),
      buttonBar_(toolkit_, spectrum_, commands()),
      parameters_(toolkit_),
      directory_(platform.drives(), platform.heap()),
      fileList_(toolkit_, directory_),
      view_(toolkit_, platform.screen(), spectrum_, settings_, status_, messages_, dialogs_,
            buttonBar_),
      helpWindow_(toolkit_, help_),
      wholeScreen_(toolkit_, {0, 0, Graphics::getMaxX(), Graphics::getMaxY()}, nullptr) {
    toolkit_.BindDelays(&settings_.mouseDelay, &settings_.beepDelay);
    help_.Open(helpFilePath(programDirectory_));
    startDirectory_ = currentDirectory();
    spectrum_.init(kPlotLeft, kInitialBaselineY, kPlotWidth, kPlotTop, kPlotBottom,
                   kInitialVerticalScale, 1, 2, kDefaultSpectrumColor);

    // The pointer regions, in the order they are looked up: the plot with its vertical cursor
    // line, the whole screen with the driver's arrow, the plot again with the horizontal line.
    InputManager& input = toolkit_.input();
    View& plot = view_.plotArea();
    input.AddRegion(
        plot, 0, [this](int x, int y) { view_.VerticalCursor(x, y); },
        [this](int x, int y) { view_.VerticalCursor(x, y); },
        [this](int x, int y) { view_.FollowCursor(x, y); });
    input.AddDriverRegion(wholeScreen_, 0);
    input.AddRegion(
        plot, 0, [this](int x, int y) { view_.ShowHorizontalCursor(x, y); },
        [this](int x, int y) { view_.HideHorizontalCursor(x, y); }, NoPointerProc);

    directory_.Create(
        startDirectory_, "*.*", [this](const std::string& path) { FileChosen(path); },
        [this](const std::string& target) {
            const std::string path = directory_.fullName(target);
            messages_.IoError(path.size() > kMaxPathLength ? kPathTooLongItem : kCannotReadItem,
                              path);
        },
        SortOrder::Name);
    directory_.memoryShort = [this] { messages_.Warning(kListIncompleteItem, directory_.path()); };
    view_.markState = MarkState::AwaitingFirstMark;

    configuration_.list().itemAction = [this](int row) { configurationRow(row); };
    configuration_.save().action = [this](int) { configurationSaved_ = true; };
    configuration_.saveToFile().action = [this](int) { saveSettingsToFile(); };
    configuration_.restore().action = [this](int) {
        if (restoreSettings(false))
            configurationSaved_ = true;
    };
    configuration_.cancel().action = [this](int) {
        settingsFile_.RestoreSnapshot(configurationSnapshot_);
        directory_.SetSortOrder(settingsFile_.sortOrder());
        toolkit_.EndModal();
    };
}

ButtonBarCommands Application::commands() {
    ButtonBarCommands c;
    c.help = [this](int) { HelpCommand(); };
    c.param = [this](int) { ParamCommand(); };
    c.exportFile = [this](int) { ExportCommand(); };
    c.mode = [this](int) { view_.Mode(); };
    c.quit = [this](int) { QuitCommand(); };
    c.hzPpm = [this](int) { view_.HzPpm(); };
    c.offset = [this](int) { view_.Offset(); };
    c.fullSpectrum = [this](int) { view_.FullSpectrum(); };
    c.verticalZoomIn = [this](int) { view_.VerticalZoomIn(); };
    c.verticalZoomOut = [this](int) { view_.VerticalZoomOut(); };
    c.zoomIn = [this](int) { view_.ZoomIn(); };
    c.zoomOut = [this](int) { view_.ZoomOut(); };
    c.config = [this](int) { ConfigCommand(); };
    c.baseLine = [this](int) { view_.BaseLine(); };
    c.parameterBox = [this](int position) { ParameterBoxCommand(position); };
    c.plotClick = [this](int) { view_.PlotClick(); };
    return c;
}

void Application::StartUp() {
    Graphics& g = toolkit_.graphics();
    g.initGraph();

    g.setColor(15);
    g.line(Graphics::getMaxX(), 0, Graphics::getMaxX(), Graphics::getMaxY());

    toolkit_.SetSaveMode(SaveMode::Memory);
    buttonBar_.group().Draw();
    status_.group().Draw();
    fileList_.Draw();
    toolkit_.SetSaveMode(SaveMode::None);

    fileList_.DrawPathLines();

    fileList_.ShowFileName(spectrum_.statusText());
    directory_.Rescan();
    fileList_.Refresh();
    status_.ShowValues();

    restoreSettings(true);
    startedWithArgument_ = false;

    InputManager& input = toolkit_.input();
    input.SetLiveRegions(toolkit_.mainRegions);
    input.SetPosition(kStartPointerX, kStartPointerY);
    input.Show();

    if (options_.arguments.size() == 1) {
        loadFromCommandLine(options_.arguments.front());
        buttonBar_.ShowParameterBoxes();
    }
}

bool Application::LoadSpectrum(const std::string& path, FileFormat format) {
    ReadStatus status = ReadStatus::NoFormat;
    int failureItem = 0;
    LoadReport report;
    if (path.size() > kMaxPathLength) {
        // Refused before any reader runs: a path cut to fit would name another file.
        status = ReadStatus::IoError;
        failureItem = kPathTooLongItem;
    } else {
        // Read beside the current spectrum, which stays loaded and shown unless this succeeds;
        // both count against the heap budget meanwhile.
        Spectrum fresh(spectrum_.heap());
        status = readWithinLimits(fresh, path, format, &report);
        if (status == ReadStatus::Success) {
            view_.DropMark();
            spectrum_.takeLoadedData(fresh);
        } else if (report.problem.kind == ProblemKind::FileMissing &&
                   report.problem.file == report.dataFile) {
            failureItem = kFileMissingItem;
        }
    }  // the data that is not kept (the old or the failed) goes with fresh
    lastLoadStatus_ = status;
    loadNotice_ = 0;
    if (status != ReadStatus::Success) {
        // The message names the file the reader stopped at (a companion file of the set, say),
        // else the one that was to be loaded.
        messages_.Warning(failureItem != 0 ? failureItem : messageItemFor(status),
                          report.problem.file.empty() ? path : report.problem.file);
        return false;
    }
    if (report.problem.kind == ProblemKind::ShortData)
        loadNotice_ = kShortDataItem;
    view_.UpdateStatusValues();
    RefreshFileNameLine();
    view_.markState = MarkState::AwaitingFirstMark;
    view_.markerColumn = 0;
    return true;
}

void Application::drawLoaded() {
    view_.ClearPlot();
    view_.RedrawView(true);
    if (loadNotice_ != 0)
        messages_.Warning(std::exchange(loadNotice_, 0), spectrum_.fileName);
}

void Application::FileChosen(const std::string& path) {
    fileList_.rebuildAfterActivation = false;
    const DirEntry& entry = directory_.entry(fileList_.list().CurrentItem());
    if (LoadSpectrum(path, static_cast<FileFormat>(entry.formatCode)))
        drawLoaded();
    buttonBar_.ShowParameterBoxes();
}

void Application::RefreshFileNameLine() {
    fileList_.ShowFileName(spectrum_.statusText());
}

void Application::loadFromCommandLine(const std::string& name) {
    // The file is looked up as named (relative to the directory the program started in), its
    // size taken from the file itself; a name the list's directory does not hold yields no format.
    // An experiment directory stands for its spectrum, and the list moves to where that lies.
    const std::string named = directory_.fullName(name);
    const std::string path = dataFileOf(named);
    if (path != named && directory_.ChangeDirectory(splitPath(path).dir))
        fileList_.Refresh();
    FileFormat format = FileFormat::Default;
    HostFile file;
    if (file.open(path)) {
        const std::int64_t size = file.size();
        file.close();
        if (size >= 0)
            format = detectFormat(path, size);
    }
    if (LoadSpectrum(path, format))
        drawLoaded();
}

void Application::MainLoopPass() {
    const Event e = toolkit_.input().PollEvent();
    buttonBar_.group().Dispatch(e);
    if (quitConfirmed_)
        return;
    if (e.character == 't' || e.character == 'T')
        TransformCommand();
    fileList_.HandleScrollBar(e);
    fileList_.Dispatch(e);
    if (e.right)
        view_.CancelMark();
    fileList_.FollowScrollBar();
    fileList_.HandleRows(e);
    fileList_.FollowHighlight();
    if (e.left && e.x < kRepeatPaceColumn)
        toolkit_.Delay(settings_.mouseDelay);
    // After whatever the pass did (a dialog may have changed the spectrum or moved the pointer).
    view_.TrackReadout(toolkit_.input().X(), toolkit_.input().Y());
    toolkit_.IdleIfQuiet(e);
}

int Application::Run() {
    StartUp();
    while (!quitConfirmed_)
        MainLoopPass();
    return ShutDown();
}

int Application::ShutDown() {
    // Saved screen images live in memory only, so there are no image files to remove.
    changeDirectory(startDirectory_);
    toolkit_.graphics().closeGraph();
    return 0;
}

void Application::HelpCommand() {
    helpWindow_.Run();
}

void Application::QuitCommand() {
    if (quit_.Ask(help_, kQuitQuestionItem))
        quitConfirmed_ = true;
}

void Application::ParamCommand() {
    if (!view_.RequireSpectrum())
        return;
    // Read afresh from the file, so the window shows what the file holds, not the boxes' edits.
    ParamList parameters;
    const auto names = namePair(spectrum_.sourceFormat, spectrum_.fileName);
    const ExportStatus status =
        names ? converter_.LoadParameterList(names->parameter, spectrum_.sourceFormat, parameters)
              : ExportStatus::NoOperations;
    switch (status) {
        case ExportStatus::Success:
        // A format whose parameters cannot be listed yet shows an empty list.
        case ExportStatus::NoOperations:
            break;
        case ExportStatus::NoMemory:
            messages_.Warning(kNoMemoryItem, spectrum_.fileName);
            return;
        case ExportStatus::PathTooLong:
            messages_.IoError(kPathTooLongItem, names->parameter);
            return;
        default:
            // A file deleted or made unreadable since it was loaded: the load would give the
            // dictionary's defaults, which the window must not show as if they had been read.
            messages_.IoError(kCannotReadItem, names ? names->parameter : spectrum_.fileName);
            return;
    }
    parameters_.Fill(parameters);
    parameters_.Run();
}

void Application::ExportCommand() {
    if (!view_.RequireSpectrum())
        return;
    const auto standard = static_cast<FileFormat>(settings_.exportStandard);
    if (!canExport(standard)) {
        // "default" and "XL100" have no writer; nothing is asked and nothing written.
        messages_.Warning(kNoExportWriterItem);
        return;
    }
    // The proposal is the loaded spectrum's own name in the standard's naming, in the browsed
    // directory: never ".." or a directory of the list, whatever row is highlighted.
    const bool processed = spectrum_.header.ftDone != 0;
    std::string name = proposedOutput(standard, directory_.fullName(""),
                                      spectrumName(spectrum_.fileName, spectrum_.sourceFormat));
    if (name.size() > kMaxPathLength)
        name.clear();
    {
        // The title names the family the export writes.
        const std::string title =
            std::string(kExportTitle) + ": " + std::string(exportTargetName(standard));
        const PointerHidden hidden(toolkit_.input());
        if (dialogs_.TextEntry({ValueType::String, &name}, title, 3, kExportDialogX, kExportDialogY,
                               static_cast<int>(kMaxPathLength)) != kKeyEnter)
            return;
    }
    const std::string target = directory_.fullName(name);
    if (target.size() > kMaxPathLength) {
        // Cut to fit, it would name another file.
        messages_.Warning(kPathTooLongItem);
        return;
    }

    // The files the export writes, as the writer names them: none may be hidden, and those that
    // exist are named in the question.
    const std::vector<std::string> files = outputFiles(standard, target, processed);
    const auto input = namePair(spectrum_.sourceFormat, spectrum_.fileName);
    std::vector<std::string> own{spectrum_.fileName};
    if (input) {
        for (std::string& f : outputFiles(spectrum_.sourceFormat, input->parameter, processed))
            own.push_back(std::move(f));
    }
    std::vector<std::string> existing;
    std::size_t owned = 0;
    for (const std::string& f : files) {
        const PathParts parts = splitPath(f);
        if (!parts.name.empty() && parts.name[0] == '.') {
            messages_.Warning(kHiddenOutputItem, f);
            return;
        }
        if (fileExists(f)) {
            existing.push_back(f);
            owned += std::any_of(own.begin(), own.end(),
                                 [&](const std::string& o) { return sameFile(o, f); })
                         ? 1
                         : 0;
        }
    }
    const std::string shownFrom = outputFolder(standard, target);
    bool replace = false;
    if (!existing.empty()) {
        std::string question = existing.size() == 1 ? "Replace this file?" : "Replace these files?";
        if (owned == existing.size())
            question = existing.size() == 1 ? "Replace the loaded spectrum's own file?"
                                            : "Replace the loaded spectrum's own files?";
        else if (owned > 0)
            question = "Replace these files, some of the loaded spectrum's own?";
        if (!confirm_.Ask(question, namesBelow(shownFrom, existing)))
            return;
        replace = true;
    }
    ExportResult result = ExportSpectrum(converter_, spectrum_, target, standard, replace);
    if (result.status == ExportStatus::OutputExists) {
        // A file of the set appeared since the question: it is replaced only after asking.
        if (!confirm_.Ask(help_, kReplaceQuestionItem))
            return;
        result = ExportSpectrum(converter_, spectrum_, target, standard, true);
    }
    // The file that failed (the whole set's name where the writer named none) and why.
    const std::string& failed = result.failedOutput.empty() ? target : result.failedOutput;
    switch (result.status) {
        case ExportStatus::Success:
            messages_.Done(kExportWrittenItem, namesBelow(shownFrom, result.written));
            break;
        case ExportStatus::OutputNotRegular:
            messages_.Warning(kOutputNotRegularItem, failed);
            break;
        case ExportStatus::OutputNotFolder:
            messages_.Warning(kOutputNotFolderItem, failed);
            break;
        default:
            messages_.Warning(
                kExportFailedItem,
                failed + ": " +
                    (result.reason.empty() ? std::string(exportStatusText(result.status))
                                           : result.reason));
            break;
    }
    directory_.Rescan();
    fileList_.Refresh();
}

void Application::ParameterBoxCommand(int position) {
    if (!view_.RequireSpectrum() || position < 0 || position >= ButtonBar::kParameterBoxes)
        return;
    const auto box = static_cast<ParameterBox>(position);
    const PointerHidden hidden(toolkit_.input());
    SpectrumHeader& h = spectrum_.header;
    std::uint8_t key = kKeyEsc;
    bool windowReset = false;
    switch (box) {
        case ParameterBox::SpSize: {
            std::int32_t size = h.size;
            key = dialogs_.TextEntry({ValueType::LongInt, &size}, kParameterBoxTitles[0], 3,
                                     kParameterDialogX, kParameterDialogY);
            if (key != kKeyEnter || size == h.size)
                break;
            if (size < h.size) {
                // Cutting the data is not offered: say so rather than pass over the entry.
                messages_.Done(kSizeNotReducedItem, "SPSIZE stays " + std::to_string(h.size) +
                                                        ", " + std::to_string(size) + " was asked");
                return;
            }
            // Zero filling either takes the whole new size or leaves the spectrum as it was.
            if (!spectrum_.extendTo(size)) {
                messages_.Warning(kNoMemoryItem, "SPSIZE " + std::to_string(size));
                return;
            }
            windowReset = true;
            break;
        }
        case ParameterBox::SFreq:
            key = dialogs_.TextEntry({ValueType::Double, &h.specFreq}, kParameterBoxTitles[1], 3,
                                     kParameterDialogX, kParameterDialogY);
            break;
        case ParameterBox::SpWidth:
        case ParameterBox::Offset:
        case ParameterBox::HzPerPoint: {
            double* field = box == ParameterBox::SpWidth  ? &h.widthHz
                            : box == ParameterBox::Offset ? &h.offsetHz
                                                          : &h.hzPerPoint;
            key = dialogs_.NumberEntry({ValueType::Double, field},
                                       kParameterBoxTitles[static_cast<std::size_t>(position)],
                                       kParameterDialogX, kParameterDialogY, h.specFreq,
                                       FrequencyUnit::Hz, FrequencyUnit::Hz, FrequencyUnit::Hz);
            break;
        }
    }
    if (key != kKeyEnter)
        return;
    if (box == ParameterBox::SpWidth && h.size > 1)
        spectrum_.setHzPerPoint(h.widthHz / (static_cast<double>(h.size) - 1.0));
    if (box == ParameterBox::HzPerPoint) {
        // An interleaved spectrum shows two words a point: the box's step is twice the
        // stored one.
        if (spectrum_.layout != 2)
            h.hzPerPoint /= 2;
        spectrum_.setHzPerPoint(h.hzPerPoint);
    }
    applyLoadingLimits(spectrum_);
    if (windowReset) {
        view_.DropMark();
        spectrum_.resetWindow();
    }
    view_.UpdateStatusValues();
    view_.ClearPlot();
    view_.RedrawView(box == ParameterBox::SpSize);
    view_.RedrawPendingMark();
    buttonBar_.ShowParameterBoxes();
}

}  // namespace qolmar
