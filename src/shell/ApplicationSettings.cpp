// The application's settings commands: the System Configuration window with its rows and
// buttons, and the settings file read at start-up and by "Restore" and written by "Save To File".
#include <array>

#include "common/Numeric.h"
#include "shell/Application.h"
#include "ui/InputManager.h"

namespace qolmar {

namespace {

// How each row of the System Configuration window steps: the configuration table entry it
// changes, the range and the step. The "Sort Order" row shows the name (entry 6) and steps the
// code (entry 8), which the name then follows.
struct RowStep {
    std::size_t entry;
    int minimum;
    int maximum;
    int step;
};
constexpr int kSortOrderRow = 6;
constexpr std::array<RowStep, ConfigurationWindow::kRows> kRowSteps = {{
    {0, 0, kMaxColor, 1},
    {1, 0, kMaxColor, 1},
    {2, 0, kMaxColor, 1},
    {3, 0, kMaxColor, 1},
    {4, 0, kMaxDelayMs, kDelayStepMs},
    {5, 0, kMaxDelayMs, kDelayStepMs},
    {8, 0, static_cast<int>(SortOrder::Extension), 1},
    {7, static_cast<int>(kFirstExportStandard), static_cast<int>(kLastExportStandard), 1},
}};

}  // namespace

void Application::ConfigCommand() {
    InputManager& input = toolkit_.input();
    ListBox& window = configuration_.list();
    const ModalScope scope(toolkit_);
    configurationSaved_ = false;
    input.SetLiveRegions(toolkit_.modalRegions);
    toolkit_.SetSaveMode(SaveMode::Memory);
    window.Draw();
    window.ShowItems();
    configurationSnapshot_ = settingsFile_.Snapshot();
    while (!toolkit_.ModalDone() && !configurationSaved_) {
        const Event event = input.PollEvent();
        window.HandlePointer(event);
        window.Dispatch(event);
        if (!toolkit_.ModalDone() && !configurationSaved_)
            toolkit_.IdleIfQuiet(event);
    }
    toolkit_.SetSaveMode(SaveMode::RestoreAndDiscard);
    window.Hide();
    if (configurationSaved_)
        applySettings();
    input.SetLiveRegions(toolkit_.mainRegions);
    // The closing click or key does not reach the screen below.
    toolkit_.Delay(settings_.mouseDelay);
}

void Application::configurationRow(int row) {
    // The left button steps forward, the right one back.
    const InputManager& input = toolkit_.input();
    const int direction = input.Left() ? 1 : input.Right() ? -1 : 0;
    if (direction == 0 || row < 0 || row >= ConfigurationWindow::kRows)
        return;
    const RowStep& s = kRowSteps[static_cast<std::size_t>(row)];
    const ValueRef& value = settingsFile_.configuration()[s.entry];
    const int now = static_cast<int>(IntegerValue(value).value_or(s.minimum));
    SetIntegerValue(value, cyclicStep(now, direction * s.step, s.minimum, s.maximum));
    if (row == kSortOrderRow) {
        settingsFile_.SetSortOrder(settingsFile_.sortOrder());
        directory_.SetSortOrder(settingsFile_.sortOrder());
    }
    configuration_.list().ShowItems();
    // Holding the button steps again at this pace.
    toolkit_.Delay(settings_.mouseDelay);
}

void Application::saveSettingsToFile() {
    settingsFile_.directory = directory_.path();
    const std::string& path = settingsLocation_.userFile;
    // Said over the window, which closes once the message is read.
    if (settingsFile_.Write(path))
        messages_.Done(kSettingsWrittenItem, path);
    else
        messages_.IoError(kCannotReadItem, path.empty() ? "no place for a settings file" : path);
    // The values stay in force as they are, but are not applied until the next redraw.
    toolkit_.EndModal();
}

bool Application::restoreSettings(bool atStartUp) {
    const std::string path = settingsLocation_.fileToRead();
    std::string why;
    switch (settingsFile_.Read(path, &why)) {
        case SettingsFile::ReadResult::NoFile:
            return false;
        case SettingsFile::ReadResult::Unreadable:
        case SettingsFile::ReadResult::Rejected:
            if (!atStartUp)
                messages_.IoError(kCannotReadItem, path);
            else if (options_.notice)
                options_.notice("the settings file " + path + " is not taken (" + why +
                                "); the built-in settings stay");
            return false;
        case SettingsFile::ReadResult::Taken:
            break;
    }
    // The name follows the code, whatever name the file held.
    settingsFile_.SetSortOrder(settingsFile_.sortOrder());
    directory_.SetSortOrder(settingsFile_.sortOrder());
    // A file named on the command line is looked up in the current directory, so the list stays
    // there; a saved directory that cannot be entered shows the error and the list stays too.
    const bool stay = atStartUp && startedWithArgument_;
    // A saved directory that cannot be entered is reported by the list (window and report).
    if (stay || !directory_.ChangeDirectory(settingsFile_.directory))
        directory_.Rescan();
    fileList_.Refresh();
    // A click on the plot sets a first mark again; a pending mark's line goes when the plot is
    // cleared to apply the settings.
    view_.markState = MarkState::AwaitingFirstMark;
    view_.markerColumn = 0;
    if (!atStartUp)
        toolkit_.EndModal();
    return true;
}

void Application::applySettings() {
    if (spectrum_.loaded) {
        view_.ClearPlot();
        view_.RedrawView(true);
        view_.RedrawPendingMark();
    }
    directory_.Rescan();
    fileList_.Refresh();
}

}  // namespace qolmar
