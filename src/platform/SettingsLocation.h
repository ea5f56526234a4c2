// Where the settings file lives on the host. Settings belong to the user, and the program's own
// directory is often not writable (an installed program), so the file is the user's:
//
//   $QOLMAR_SETTINGS                          when that variable is set (and not empty);
//   $XDG_CONFIG_HOME/qolmar/qolmar.sta        else, when XDG_CONFIG_HOME is an absolute path;
//   %APPDATA%\qolmar\qolmar.sta               else, on Windows;
//   $HOME/.config/qolmar/qolmar.sta           else.
//
// While nothing stands at the user's path, "qolmar.sta" in the program directory is read in its
// place, as the site's default settings; it is never written.
#pragma once

#include <string>
#include <string_view>

namespace qolmar {

inline constexpr char kSettingsFileName[] = "qolmar.sta";

struct SettingsLocation {
    // The file Save To File writes and start-up reads first; empty when the host names no place
    // for it (no variable of the rule is set).
    std::string userFile;
    // programDirectory + "qolmar.sta".
    std::string siteDefault;

    // The file to read: the user's when anything stands at that path (a file that turns out
    // unreadable is then reported, not passed over), else the site default.
    std::string fileToRead() const;
};

// The rule above, read from the environment now. programDirectory ends in the separator (or is
// empty for the current directory). A relative $QOLMAR_SETTINGS is taken against the current
// directory at the time of the call.
SettingsLocation settingsLocation(std::string_view programDirectory);

}  // namespace qolmar
