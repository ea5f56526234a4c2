/*
 * Builds the user's settings path from the first usable environment variable and a default path
 * from the program directory. Neither step looks for the files. fileToRead checks the disk at each
 * call, so one object notices a user file created later.
 */
#include "platform/SettingsLocation.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/HostFile.h"

namespace qolmar {
namespace fs = std::filesystem;

namespace {

constexpr char kSettingsFolder[] = "qolmar";

// The variable's value; nothing when it is unset or empty.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

std::string inFolder(const fs::path& configHome) {
    return (configHome / kSettingsFolder / kSettingsFileName).string();
}

std::string userSettingsFile() {
    std::error_code ec;
    if (const auto file = variable("QOLMAR_SETTINGS")) {
        const fs::path absolute = fs::absolute(*file, ec);
        // Without a current directory to resolve against, the path is kept as given.
        return ec ? *file : absolute.string();
    }
    // A relative XDG_CONFIG_HOME is not valid and is passed over, as the XDG rules ask.
    if (const auto xdg = variable("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute())
        return inFolder(*xdg);
#ifdef _WIN32
    if (const auto appData = variable("APPDATA"))
        return inFolder(*appData);
#endif
    if (const auto home = variable("HOME"))
        return inFolder(fs::path(*home) / ".config");
    return {};
}

}  // namespace

std::string SettingsLocation::fileToRead() const {
    if (!userFile.empty()) {
        std::error_code ec;
        // symlink_status does not follow the link, so a dangling one still counts as the user's
        // file and hides the site default.
        if (fs::exists(fs::symlink_status(resolveCase(userFile), ec)))
            return userFile;
    }
    return siteDefault;
}

SettingsLocation settingsLocation(std::string_view programDirectory) {
    SettingsLocation location;
    location.userFile = userSettingsFile();
    // Plain concatenation: "/opt/q" without its separator would give "/opt/qqolmar.sta".
    location.siteDefault = std::string(programDirectory) + kSettingsFileName;
    return location;
}

}  // namespace qolmar
