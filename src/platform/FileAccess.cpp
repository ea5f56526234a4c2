#include "platform/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/HostFile.h"

namespace qolmar {
namespace fs = std::filesystem;

FileAccess fileAccess(std::string_view path) {
    if (path.empty())
        return FileAccess::Missing;
    if (path.size() > kMaxPathLength)
        return FileAccess::PathTooLong;
    const std::string resolved = resolveCase(path);
    std::error_code ec;
    const fs::file_status status = fs::status(resolved, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        return ec == std::errc::permission_denied ? FileAccess::NoPermission
                                                  : FileAccess::Unreadable;
    }
    if (!fs::exists(status))
        return FileAccess::Missing;
    if (fs::is_directory(status))
        return FileAccess::Directory;
    if (!fs::is_regular_file(status))
        return FileAccess::NotRegular;
    errno = 0;
    std::FILE* file = std::fopen(resolved.c_str(), "rb");
    if (file == nullptr)
        return errno == EACCES || errno == EPERM ? FileAccess::NoPermission
                                                 : FileAccess::Unreadable;
    std::fclose(file);
    return FileAccess::Readable;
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
    return "the file cannot be opened";
}

}  // namespace qolmar
