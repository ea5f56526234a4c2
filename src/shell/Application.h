// The application object: owns every window, the spectrum, the settings, the help file, the
// directory list and the view, builds them once, draws the main screen, runs the main loop until
// "Quit Program" is confirmed, and shuts down. Nothing of the program's state is global, so a
// test builds a fresh application on a headless platform in a temporary directory and runs a
// whole session through the real loops:
//
//   HeadlessPlatform platform;
//   platform.headless().pushText("q");                      // opens "Quit Program"
//   platform.headless().pushChar(kKeyEnter);                // confirms it
//   Application app(platform, {.arguments = {}, .programDirectory = binDir});
//   EXPECT_EQ(app.Run(), 0);
//
// Commands are bound to the buttons in Application.cpp (BindCommands): each button of the bar
// calls a member of the application or of the view. Commands that need a spectrum test for one
// first and otherwise show the no-spectrum message.
//
// Start-up (StartUp), in this order: the graphics mode opens; the white line down the right edge;
// the button bar, the status line and the Files List drawn (the list's scroll thumb keeping the
// trough under it); the two path lines; "no spectrum in RAM" in the file-name line, the start
// directory scanned into the list, the status values shown; the settings file read (see
// SettingsLocation.h for where it is) and put in force, the list rescanned; the pointer regions
// over the plot and the screen live and the pointer shown at (150, 150); a file named as the one
// argument loaded. Then the main loop (MainLoopPass, over and over) until "Quit Program" is
// confirmed, and shutdown: back to the start directory, the graphics mode closed, exit code 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "browser/DirectoryList.h"
#include "browser/FileListWindow.h"
#include "convert/Converter.h"
#include "platform/Platform.h"
#include "platform/SettingsLocation.h"
#include "processing/ProcessedSet.h"
#include "shell/ButtonBar.h"
#include "shell/ConfigurationWindow.h"
#include "shell/ConfirmWindow.h"
#include "shell/EntryDialogs.h"
#include "shell/Messages.h"
#include "shell/ParametersWindow.h"
#include "shell/PlotView.h"
#include "shell/Settings.h"
#include "shell/SettingsFile.h"
#include "shell/StatusLine.h"
#include "spectrum/Spectrum.h"
#include "ui/HelpFile.h"
#include "ui/HelpWindow.h"
#include "ui/Toolkit.h"

namespace qolmar {

struct StartOptions {
    // The command-line arguments after the program's name. Exactly one names a spectrum file to
    // load once the main screen is up; any other number is ignored (the viewer's command line
    // refuses more than one before it gets here).
    std::vector<std::string> arguments;
    // Where "qolmar.hlp" and the site's default settings file are found, ending in the
    // separator; empty for the directory of the running program.
    std::string programDirectory;
    // Where start-up reports a problem no window shows (a settings file it refuses), one line a
    // call; null for nowhere.
    std::function<void(const std::string& line)> notice;
    // Where every message that reports a failure goes as well, one line each (see Messages.h);
    // null for nowhere.
    std::function<void(const std::string& line)> report;
};

// Where the program finds its help file "qolmar.hlp": in programDirectory (the build places it
// beside the executables), else in programDirectory + "../share/qolmar/" (an installed program:
// bin/qolmar beside share/qolmar/qolmar.hlp); the first when neither holds one.
std::string helpFilePath(const std::string& programDirectory);

// Where the pointer is put when the main screen is up.
inline constexpr int kStartPointerX = 150;
inline constexpr int kStartPointerY = 150;
// Holding the left button left of this column (the file rows, the left end of the button bar)
// repeats at the "Mouse Delay" pace.
inline constexpr int kRepeatPaceColumn = 115;

class Application {
  public:
    // Builds every window and object of the program (nothing is drawn yet): the help file is
    // opened, the start directory read, the spectrum set to the plot geometry, the pointer
    // regions added and the directory list created on the start directory.
    Application(Platform& platform, StartOptions options);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // StartUp, the main loop until quitting is confirmed, ShutDown; the exit code.
    int Run();
    // The start-up steps after building (see above): the main screen drawn and ready.
    void StartUp();
    // One pass of the main loop: poll, one extended key and one character, the event to the
    // button bar and then to the Files List (scroll bar, buttons, rows), the right button drops a
    // pending mark, and the "Mouse Delay" pace while the left button is held left of column 115.
    void MainLoopPass();
    // True once "Quit Program" was confirmed; the main loop ends then.
    bool quitConfirmed() const { return quitConfirmed_; }
    // Back to the start directory and the graphics mode closed; the exit code, 0.
    int ShutDown();

    // Loading. LoadSpectrum reads the file with the reader of its format into a fresh spectrum,
    // beside the current one. A failure shows the "Warning" message of its status (1: item 2,
    // 2: 5, 3: 6, 4: 11, 5: 7; a file that does not exist: 195; a path over the host's limit:
    // 197) and costs nothing: the current spectrum, its view, the mark and the screen stay as
    // they were (with none loaded, the empty screen stays). On success the new data replace the
    // current (a pending mark is dropped), the frequency, width and offset are brought within
    // their limits, the read-out and the file-name line updated and the plot click set to take a
    // first mark. The caller redraws; a data file shorter than its parameters announce is then
    // told with item 196.
    bool LoadSpectrum(const std::string& path, FileFormat format);
    // The status of the last LoadSpectrum (NoFormat before any).
    ReadStatus lastLoadStatus() const { return lastLoadStatus_; }
    // The directory list's file-chosen handler: loads the chosen entry, redraws on success and
    // shows the parameter boxes in every case, leaving the list as it is.
    void FileChosen(const std::string& path);
    // The file-name line from the spectrum: its file name, or "no spectrum in RAM".
    void RefreshFileNameLine();

    // The commands of the button bar that belong to the application (the view's are PlotView's).
    void HelpCommand();
    void QuitCommand();
    // "Spectrum Parameters": every parameter of the loaded file, read afresh from it (so not the
    // edits of the parameter boxes), one row each, scrolled by the bar, Up and Down (a row),
    // PgUp and PgDn (14 rows); "Exit" (Enter) puts the screen back as it was. A file that can
    // no longer be read shows the "Input/Output Error" message instead, and no window.
    void ParamCommand();
    void ExportCommand();
    // "System Configuration": the eight rows step their values while the left button is held on
    // them (colours 0..15, delays 0..500 by 10, the sort order, the export standard 1..10; past
    // either end to the other end); "Save" applies the values, "Save To File" writes all twelve
    // settings to the user's settings file and closes without applying (a file that cannot be
    // written shows the "Input/Output Error" message), "Restore" reads the settings file and
    // applies it (a file that exists but is refused shows the same message and the window
    // stays), "Cancel" puts the eight rows' values back as they were when the window opened.
    // Applying redraws a loaded spectrum with its display data rebuilt, rescans the Files List
    // in the sort order and shows it again.
    void ConfigCommand();
    // The parameter box at position p (ParameterBox) edits its value of the spectrum in a
    // dialog at (150, 100): SPSIZE and SFREQ as text, SPWIDTH, OFFSET and HZ/PNT as a number in
    // Hz or ppm. A larger SPSIZE fills the data with zeros up to it and shows it all (a size the
    // memory cannot hold shows the "not enough memory" message and changes nothing); a smaller
    // one changes nothing and says so; an equal one changes nothing. SPWIDTH sets the step to width / (size - 1); HZ/PNT the step,
    // halved for an interleaved spectrum whose box shows two words a point. The edited values
    // are held to the limits a loaded spectrum is held to. Esc, or text that is not a number,
    // changes nothing; an accepted edit redraws the plot and the boxes.
    void ParameterBoxCommand(int position);
    // Key T: a loaded decay becomes its processed spectrum on the ppm axis; T again goes back.
    void TransformCommand();

    Platform& platform() { return platform_; }
    Toolkit& toolkit() { return toolkit_; }
    EntryDialogs& dialogs() { return dialogs_; }
    Settings& settings() { return settings_; }
    Spectrum& spectrum() { return spectrum_; }
    HelpFile& helpFile() { return help_; }
    Messages& messages() { return messages_; }
    StatusLine& statusLine() { return status_; }
    ButtonBar& buttonBar() { return buttonBar_; }
    PlotView& view() { return view_; }
    DirectoryList& directory() { return directory_; }
    FileListWindow& fileList() { return fileList_; }
    ConfirmWindow& quitWindow() { return quit_; }
    ConfirmWindow& confirmWindow() { return confirm_; }
    ConfigurationWindow& configurationWindow() { return configuration_; }
    ParametersWindow& parametersWindow() { return parameters_; }
    HelpWindow& helpWindow() { return helpWindow_; }
    const std::string& startDirectory() const { return startDirectory_; }
    const std::string& programDirectory() const { return programDirectory_; }
    // True from building until the settings have been read at start-up, when the program was
    // given exactly one argument (the settings then keep the file list where it started).
    bool startedWithArgument() const { return startedWithArgument_; }
    SettingsFile& settingsFile() { return settingsFile_; }
    // The conversion object of every export run and parameter load of the program.
    Converter& converter() { return converter_; }
    // Where the settings file is read from and written to, as the host's rule found it when the
    // application was built.
    const SettingsLocation& settingsLocation() const { return settingsLocation_; }

  private:
    ButtonBarCommands commands();
    // Reads the settings file (the user's, else the site's default) and puts its values in
    // force: the sort order, and the Files List back in the directory saved there, except at
    // start-up with a command-line file, where the list stays in the current directory. True
    // when the file was taken; a file that exists but is refused changes nothing and is
    // reported (at start-up through the notice, else with the "Input/Output Error" message).
    bool restoreSettings(bool atStartUp);
    // After "Save" or "Restore": a loaded spectrum redrawn with its display data rebuilt (new
    // colours and axis), the Files List rescanned in the sort order and shown again.
    void applySettings();
    void configurationRow(int row);
    void saveSettingsToFile();
    void loadFromCommandLine(const std::string& name);
    void drawLoaded();

    Platform& platform_;
    StartOptions options_;
    std::string programDirectory_;
    bool startedWithArgument_;
    Settings settings_;
    SettingsLocation settingsLocation_;
    Toolkit toolkit_;
    EntryDialogs dialogs_;
    HelpFile help_;
    Spectrum spectrum_;
    Converter converter_;
    StatusLine status_;
    Messages messages_;
    SettingsFile settingsFile_;
    ConfigurationWindow configuration_;
    // While the System Configuration window is open: its values as they were when it opened,
    // and whether it ends by applying them.
    std::vector<std::uint8_t> configurationSnapshot_;
    bool configurationSaved_ = false;
    ConfirmWindow quit_;
    ConfirmWindow confirm_;
    ButtonBar buttonBar_;
    ParametersWindow parameters_;
    DirectoryList directory_;
    FileListWindow fileList_;
    PlotView view_;
    HelpWindow helpWindow_;
    View wholeScreen_;  // pointer region 1: the driver's arrow anywhere on the screen
    std::string startDirectory_;
    bool quitConfirmed_ = false;
    int loadNotice_ = 0;  // the message the next redraw of a loaded spectrum shows, 0 for none
    ReadStatus lastLoadStatus_ = ReadStatus::NoFormat;
    // The spectrum TransformCommand made and the decay it came from.
    struct Transform {
        ProcessedSet set;
        std::string decayFile;
        FileFormat decayFormat = FileFormat::Default;
        bool shown = false;
    } transform_;
};

}  // namespace qolmar
