/*
 * Asks the system for the status of one path and sorts the answer into an EntryKind. Both platform
 * branches settle errors first and look at the kind of entry afterwards. An error that means the
 * name is not there becomes Missing, while another error becomes Failed and carries its number to
 * the caller.
 */
#include "platform/EntryStatus.h"

#include <cerrno>
#ifdef _WIN32
#include <filesystem>
#include <system_error>
#else
#include <sys/stat.h>
#endif

namespace qolmar {

EntryStatus entryStatus(const std::string& path, bool followLinks) {
#ifdef _WIN32
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = followLinks ? fs::status(path, ec) : fs::symlink_status(path, ec);
    // The two not-there errors pass this test and end as Missing below.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return {EntryKind::Failed, ec.value()};
    if (!fs::exists(status))
        return {EntryKind::Missing, 0};
    if (fs::is_regular_file(status))
        return {EntryKind::Regular, 0};
    if (fs::is_directory(status))
        return {EntryKind::Directory, 0};
    return {EntryKind::Other, 0};
#else
    struct stat st {};
    const int result = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (result != 0) {
        // Saved at once, since a later library call may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {EntryKind::Missing, 0};
        return {EntryKind::Failed, error};
    }
    if (S_ISREG(st.st_mode))
        return {EntryKind::Regular, 0};
    if (S_ISDIR(st.st_mode))
        return {EntryKind::Directory, 0};
    // With followLinks false a symbolic link ends here, because lstat describes the link itself.
    return {EntryKind::Other, 0};
#endif
}

}  // namespace qolmar
