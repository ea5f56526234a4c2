// The process's directories: the current directory (read and changed, as the file browser does
// when it walks the disk), making a directory (the settings file's folder), the file-system root
// test, and the directory of the program itself, where the help file lives.
#pragma once

#include <string>
#include <string_view>

namespace qolmar {

// The absolute current directory, as the host spells it and in full (it may be longer than the
// path limit, and then every file service refuses paths built on it); empty when the host cannot
// tell it (the directory was removed).
std::string currentDirectory();

// Makes path the current directory. The path goes through the letter-case rule; one over the path
// limit is refused. False, and the current directory unchanged, when it cannot be entered.
bool changeDirectory(std::string_view path);

// Creates the directory and every missing directory above it. True when it exists as a directory
// afterwards; false for a path over the path limit or one that cannot be made (a file in the way,
// no permission).
bool createDirectories(std::string_view path);

// True for the root of a file system: "/" on POSIX, a drive root such as "C:\" on Windows. This is
// the test where the program asks whether it is at the top of a drive.
bool isRootDirectory(std::string_view path);

// Creates the directory path, whose parent must exist (through the letter-case rule); the new
// directory keeps the spelling it was given. False when it exists already, the path is over the
// limit, or it cannot be created.
bool createDirectory(std::string_view path);

// Removes the directory path if it is empty; false otherwise.
bool removeEmptyDirectory(std::string_view path);

// Creates a new, empty directory of the program's own for scratch files, that no other run
// shares: under TMPDIR when it is set, else in memory where the host offers it (the user's
// runtime folder, /dev/shm), else under the system's folder for temporary files. Its path ends
// in the separator; empty when none can be made. The caller removes it when done.
std::string createTemporaryDirectory();

// True when the process's standard error stream is a terminal (progress is shown there only).
bool standardErrorIsTerminal();

// The directory of the running executable, absolute and ending in the separator; empty when the
// host cannot tell it (the program then looks for its files in the current directory).
std::string programDirectory();

}  // namespace qolmar
