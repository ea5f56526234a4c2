#include "shell/Application.h"

#include <utility>

#include "import/DetectFormat.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "shell/SpectrumLoad.h"
#include "ui/InputManager.h"

namespace qolmar {

namespace {

constexpr char kHelpFileName[] = "qolmar.hlp";
// Where an installed viewer finds its help file, relative to the directory of the executable.
constexpr char kInstalledDataDirectory[] = "../share/qolmar/";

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
    : sortOrderText(qolmar::sortOrderName(SortOrder::Name)),
      platform_(platform),
      options_(std::move(options)),
      programDirectory_(chosenProgramDirectory(options_)),
      startedWithArgument_(options_.arguments.size() == 1),
      toolkit_(platform),
      dialogs_(toolkit_),
      help_(toolkit_),
      spectrum_(platform.heap()),
      status_(toolkit_),
      messages_(toolkit_, help_),
      configurationTable_(configurationTable()),
      configuration_(toolkit_, configurationTable_),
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
            const bool tooLong = directory_.fullName(target).size() > kMaxPathLength;
            messages_.IoError(tooLong ? kPathTooLongItem : kCannotReadItem);
        },
        SortOrder::Name);
    directory_.memoryShort = [this] { messages_.Warning(kListIncompleteItem); };
    view_.markState = MarkState::AwaitingFirstMark;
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

std::vector<ValueRef> Application::configurationTable() {
    std::vector<ValueRef> t;
    t.push_back({ValueType::Color, &spectrum_.spectrumColor});
    t.push_back({ValueType::Color, &settings_.cursorColor});
    t.push_back({ValueType::Color, &settings_.scaleColor});
    t.push_back({ValueType::Color, &settings_.markColor});
    t.push_back({ValueType::Word, &settings_.mouseDelay});
    t.push_back({ValueType::Word, &settings_.beepDelay});
    t.push_back({ValueType::String, &sortOrderText});
    t.push_back({ValueType::ExportStandard, &settings_.exportStandard});
    t.push_back({ValueType::Byte, &sortOrderCode});
    return t;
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

    readSettingsFile();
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

void Application::readSettingsFile() {
    // The settings file is not read yet: the built-in settings stay.
}

bool Application::LoadSpectrum(const std::string& path, FileFormat format) {
    ReadStatus status = ReadStatus::NoFormat;
    int failureItem = 0;
    if (path.size() > kMaxPathLength) {
        // Refused before any reader runs: a path cut to fit would name another file.
        status = ReadStatus::IoError;
        failureItem = kPathTooLongItem;
    } else {
        // Read beside the current spectrum, which stays loaded and shown unless this succeeds;
        // both count against the heap budget meanwhile.
        Spectrum fresh(spectrum_.heap());
        status = readWithinLimits(fresh, path, format);
        if (status == ReadStatus::Success) {
            view_.DropMark();
            spectrum_.takeLoadedData(fresh);
        }
    }  // the data that is not kept (the old or the failed) goes with fresh
    lastLoadStatus_ = status;
    if (status != ReadStatus::Success) {
        messages_.Warning(failureItem != 0 ? failureItem : messageItemFor(status));
        return false;
    }
    view_.UpdateStatusValues();
    RefreshFileNameLine();
    view_.markState = MarkState::AwaitingFirstMark;
    view_.markerColumn = 0;
    return true;
}

void Application::drawLoaded() {
    view_.ClearPlot();
    view_.RedrawView(true);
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
    const std::string path = directory_.fullName(name);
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
    fileList_.HandleScrollBar(e);
    fileList_.Dispatch(e);
    if (e.right)
        view_.CancelMark();
    fileList_.FollowScrollBar();
    fileList_.HandleRows(e);
    if (e.left && e.x < kRepeatPaceColumn)
        toolkit_.Delay(settings_.mouseDelay);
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
    view_.RequireSpectrum();
}

void Application::ExportCommand() {
    view_.RequireSpectrum();
}

void Application::ConfigCommand() {
    view_.RequireSpectrum();
}

void Application::ParameterBoxCommand(int) {
    view_.RequireSpectrum();
}

}  // namespace qolmar
