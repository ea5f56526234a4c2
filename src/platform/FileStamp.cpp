/*
 * Reads the metadata of a file into a FileStamp and keeps a log file open for whole-line appends.
 * The two parts share no state. A LineLog owns its descriptor from open until the next open or its
 * destructor, and append refuses to work without one.
 */
#include "platform/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qolmar {

std::optional<FileStamp> fileStamp(std::string_view path) {
    struct stat st {};
    // The copy supplies the terminating zero that a string_view need not have.
    if (::stat(std::string(path).c_str(), &st) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.directory = S_ISDIR(st.st_mode);
    stamp.regular = S_ISREG(st.st_mode);
    stamp.size = static_cast<std::int64_t>(st.st_size);
#if defined(__APPLE__)
    stamp.modifiedNs =
        static_cast<std::int64_t>(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#elif defined(_WIN32)
    // Whole seconds here, so the last nine digits are zero.
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtime) * 1000000000;
#else
    stamp.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    return stamp;
}

LineLog::~LineLog() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool LineLog::open(std::string_view path, bool fresh) {
    if (fd_ >= 0)
        ::close(fd_);
    int flags = O_WRONLY | O_CREAT | O_APPEND;
    if (fresh)
        flags |= O_TRUNC;
#ifdef O_CLOEXEC
    flags |= O_CLOEXEC;
#endif
    // A failure leaves -1, so isOpen turns false even if a log was open before.
    fd_ = ::open(std::string(path).c_str(), flags, 0666);
    return fd_ >= 0;
}

bool LineLog::append(std::string_view line) {
    if (fd_ < 0)
        return false;
    std::string whole(line);
    whole += '\n';
    ssize_t n;
    // Only an interrupted call that wrote nothing is repeated. A short write returns false, since
    // sending the rest would take a second write.
    do {
        n = ::write(fd_, whole.data(), whole.size());
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(whole.size());
}

}  // namespace qolmar
