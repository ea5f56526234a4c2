// Why a file cannot be read, in the terms the host gives: the answer the program shows when a
// file named by the user, or a companion file it needs, cannot be opened.
#pragma once

#include <cstdint>
#include <string_view>

namespace qolmar {

enum class FileAccess : std::uint8_t {
    Readable,      // a regular file that opens for reading
    Missing,       // nothing of that name (after letter-case resolution)
    PathTooLong,   // beyond the 255-character path limit
    Directory,     // a directory, not a file
    NotRegular,    // a named pipe, device or socket
    NoPermission,  // the user may not read it (or reach it)
    Unreadable,    // it exists but does not open, for another reason
};

// Checks path without reading from it, and never opens what is not a regular file, so a named
// pipe does not block the check.
FileAccess fileAccess(std::string_view path);
// True when an entry stands under path spelled exactly so (links followed): one question to the
// system, asked before the letter-case rule is needed.
bool entryPresent(std::string_view path);

// The answer in words, for a message: "the file does not exist", "permission denied", ...
std::string_view fileAccessText(FileAccess access);

}  // namespace qolmar
