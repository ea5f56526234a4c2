/*
 * Finds out whether a path can be read and puts the answer into words. fileAccess rules out empty
 * and overlong paths, asks entryStatus for the kind, and tests read permission only for a regular
 * file. If the exact spelling yields no entry, it tries the one from resolveCase. entryPresent
 * stops at the exact spelling, and fileAccessText turns a result into message text.
 */
#include "platform/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/EntryStatus.h"
#include "platform/HostFile.h"

namespace qolmar {
namespace fs = std::filesystem;

FileAccess fileAccess(std::string_view path) {
    if (path.empty())
        return FileAccess::Missing;
    if (path.size() > kMaxPathLength)
        return FileAccess::PathTooLong;
    // The name as given first; a name that is not there is looked up ignoring case.
    std::string resolved(path);
    EntryStatus status = entryStatus(resolved, true);
    // exists() is false for Failed as well as Missing, so both lead to a second look.
    if (!status.exists()) {
        std::string spelled = resolveCase(path);
        // An unchanged spelling would get the same answer, so the first status stands.
        if (spelled != resolved) {
            resolved = std::move(spelled);
            status = entryStatus(resolved, true);
        }
    }
    switch (status.kind) {
        case EntryKind::Failed:
            return status.error == EACCES ? FileAccess::NoPermission : FileAccess::Unreadable;
        case EntryKind::Missing:
            return FileAccess::Missing;
        case EntryKind::Directory:
            return FileAccess::Directory;
        case EntryKind::Other:
            return FileAccess::NotRegular;
        case EntryKind::Regular:
            break;
    }
    // Cleared so that the value examined below comes from the access test and not from an earlier
    // call.
    errno = 0;
#ifdef _WIN32
    // Reached for regular files alone, so this open cannot wait on a pipe.
    std::FILE* file = std::fopen(resolved.c_str(), "rb");
    const bool readable = file != nullptr;
    if (file != nullptr)
        std::fclose(file);
#else
    // Asked of the effective user, as an open would be, without opening the file.
    const bool readable = ::faccessat(AT_FDCWD, resolved.c_str(), R_OK, AT_EACCESS) == 0;
#endif
    if (!readable)
        return errno == EACCES || errno == EPERM ? FileAccess::NoPermission
                                                 : FileAccess::Unreadable;
    return FileAccess::Readable;
}

bool entryPresent(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength)
        return false;
    // A status of Failed counts as not present too.
    return entryStatus(std::string(path), true).exists();
}

std::string_view fileAccessText(FileAccess access) {
    switch (access) {
        case FileAccess::Readable:
            return "the file can be read";
        case FileAccess::Missing:
            return "the file does not exist";
        case FileAccess::PathTooLong:
            return "the path is longer than 255 characters";
        case FileAccess::Directory:
            return "it is a directory, not a file";
        case FileAccess::NotRegular:
            return "it is not a regular file";
        case FileAccess::NoPermission:
            return "permission denied";
        case FileAccess::Unreadable:
            return "the file cannot be opened";
    }
    // Reached only by a value outside the enumeration.
    return "the file cannot be opened";
}

}  // namespace qolmar
