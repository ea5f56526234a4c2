// POSIX and C library implementation of the host file services.
#include "platform/HostFile.h"

#include "platform/DirectoryListing.h"
#include "platform/EntryStatus.h"

#include <filesystem>
#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace qolmar {
namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
    return c == '/' || c == kPathSeparator;
}

bool tooLong(std::string_view path) {
    return path.empty() || path.size() > kMaxPathLength;
}

bool entryExists(const std::string& path) {
    const EntryStatus status = entryStatus(path, false);
    if (status.exists())
        return true;
    // A name that is not there as a link is not there followed either; only another failure
    // (a folder on the way that may not be searched, say) is asked again through the links.
    if (status.kind == EntryKind::Missing)
        return false;
    return entryStatus(path, true).exists();
}

// Opens path only when it is a regular file, and never waits: a named pipe would block an open
// for reading until a writer comes, and a device may do anything when opened. The kind is checked
// before opening and again on what was opened (the entry may be swapped in between).
std::FILE* openRegularFile(const std::string& path, bool writable) {
#ifdef _WIN32
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return nullptr;
    return std::fopen(path.c_str(), writable ? "r+b" : "rb");
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    const int fd =
        ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Setting the status flags to none clears O_NONBLOCK again (the access mode is not one of
    // them), so that no file system's reads or writes of the file come back unfinished.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, writable ? "r+b" : "rb");
    if (file == nullptr)
        ::close(fd);
    return file;
#endif
}

}  // namespace

PathParts splitPath(std::string_view path) {
    PathParts parts;
    std::size_t nameStart = 0;
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isSeparator(path[i - 1])) {
            nameStart = i;
            break;
        }
    }
    parts.dir = std::string(path.substr(0, nameStart));
    std::string_view file = path.substr(nameStart);
    if (file == "." || file == "..") {
        parts.name = std::string(file);
        return parts;
    }
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = std::string(file);
    } else {
        parts.name = std::string(file.substr(0, dot));
        parts.ext = std::string(file.substr(dot));
    }
    return parts;
}

namespace {

// dir + name, with name spelled as dir's listing has it where it differs only in letter case.
std::string spelledIn(const std::string& dir, const std::string& name) {
    if (const auto listing = ListingScope::listingOf(dir.empty() ? std::string(".") : dir)) {
        if (const auto found = listing->findIgnoringCase(name))
            return dir + *found;
    }
    return dir + name;
}

}  // namespace

std::string resolveCase(std::string_view path) {
    std::string whole(path);
    if (whole.empty() || entryExists(whole))
        return whole;

    // Most names asked for that are not there stand in a folder that is, spelled as given: only
    // the last component is then looked up, in the folder's listing.
    const auto last = std::find_if(whole.rbegin(), whole.rend(), isSeparator).base();
    if (last != whole.begin() && last != whole.end()) {
        const std::string dir(whole.begin(), last);
        const std::string name(last, whole.end());
        if (name != "." && name != "..") {
            // A folder whose listing the open scope keeps is there: no need to ask again.
            if (ListingScope::keeps(dir) || entryExists(dir))
                return spelledIn(dir, name);
        }
    }

    // Walk the components, keeping the exact spelling where it exists.
    std::string resolved;
    std::size_t pos = 0;
    while (pos < whole.size() && isSeparator(whole[pos]))
        resolved += whole[pos++];
    while (pos < whole.size()) {
        std::size_t end = pos;
        while (end < whole.size() && !isSeparator(whole[end]))
            ++end;
        const std::string component = whole.substr(pos, end - pos);
        std::string candidate = resolved + component;
        if (component != "." && component != ".." && !entryExists(candidate))
            candidate = spelledIn(resolved, component);
        resolved = candidate;
        pos = end;
        while (pos < whole.size() && isSeparator(whole[pos]))
            resolved += whole[pos++];
    }
    return resolved;
}

namespace {

// The status of what path names under the letter-case rule, following links: the name as given
// first (one question when it is there), then its other spelling, if it has one.
EntryStatus statusUnderCaseRule(std::string_view path) {
    const std::string whole(path);
    const EntryStatus given = entryStatus(whole, true);
    if (given.kind != EntryKind::Missing)
        return given;
    const std::string spelled = resolveCase(whole);
    return spelled == whole ? given : entryStatus(spelled, true);
}

}  // namespace

bool fileExists(std::string_view path) {
    if (tooLong(path))
        return false;
    return statusUnderCaseRule(path).kind == EntryKind::Regular;
}

bool directoryExists(std::string_view path) {
    if (tooLong(path))
        return false;
    return statusUnderCaseRule(path).kind == EntryKind::Directory;
}

bool entryExists(std::string_view path) {
    if (tooLong(path))
        return false;
    return entryStatus(resolveCase(path), false).exists();
}

bool eraseFile(std::string_view path) {
    if (tooLong(path))
        return false;
    std::error_code ec;
    const std::string resolved = resolveCase(path);
    return fs::is_regular_file(resolved, ec) && fs::remove(resolved, ec);
}

bool renameFile(std::string_view from, std::string_view to) {
    if (tooLong(from) || tooLong(to))
        return false;
    const std::string source = resolveCase(from);
    const PathParts target = splitPath(to);
    std::string dest = resolveCase(to);
    if (!entryExists(dest))
        dest = resolveCase(target.dir) + target.name + target.ext;
    std::error_code ec;
    fs::rename(source, dest, ec);
    return !ec;
}

bool sameFile(std::string_view a, std::string_view b) {
    if (tooLong(a) || tooLong(b))
        return false;
    std::error_code ec;
    const bool same = fs::equivalent(resolveCase(a), resolveCase(b), ec);
    return !ec && same;
}

HostFile::HostFile(HostFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      buffer_(std::move(other.buffer_)),
      writing_(std::exchange(other.writing_, false)),
      path_(std::move(other.path_)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
    if (this != &other) {
        close();
        file_ = std::exchange(other.file_, nullptr);
        buffer_ = std::move(other.buffer_);
        writing_ = std::exchange(other.writing_, false);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool HostFile::adopt(std::FILE* file, bool writing) {
    if (file == nullptr)
        return false;
    // The buffer lives as long as the stream: close() closes the stream first.
    constexpr std::size_t kBufferBytes = 8192;
    buffer_ = std::make_unique<char[]>(kBufferBytes);
    std::setvbuf(file, buffer_.get(), _IOFBF, kBufferBytes);
    file_ = file;
    writing_ = writing;
    return true;
}

bool HostFile::open(std::string_view path, bool writable) {
    close();
    if (tooLong(path))
        return false;
    // The name as given is tried first; only a name that is not there is looked up ignoring
    // case (a load opens several files, and each lookup costs system calls).
    std::string resolved(path);
    std::FILE* file = openRegularFile(resolved, writable);
    if (file == nullptr && (errno == ENOENT || errno == ENOTDIR)) {
        std::string spelled = resolveCase(path);
        if (spelled != resolved) {
            resolved = std::move(spelled);
            file = openRegularFile(resolved, writable);
        }
    }
    if (!adopt(file, writable))
        return false;
    path_ = resolved;
    return true;
}

std::string lastSystemError() {
    const int code = errno;
    return code == 0 ? std::string() : std::generic_category().message(code);
}

void clearSystemError() {
    errno = 0;
}

PreservedSystemError::PreservedSystemError() : code_(errno) {}

PreservedSystemError::~PreservedSystemError() {
    errno = code_;
}

bool HostFile::create(std::string_view path) {
    close();
    if (tooLong(path))
        return false;
    std::string target = resolveCase(path);
    if (!entryExists(target)) {
        const PathParts parts = splitPath(path);
        target = resolveCase(parts.dir) + parts.name + parts.ext;
    }
    if (!adopt(std::fopen(target.c_str(), "wb"), true))
        return false;
    path_ = target;
    return true;
}

bool HostFile::createNew(std::string_view path) {
    close();
    if (path.empty())
        return false;
    const std::string target(path);
    if (!adopt(std::fopen(target.c_str(), "wbx"), true))
        return false;
    path_ = target;
    return true;
}

void HostFile::close() {
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    buffer_.reset();
    writing_ = false;
    path_.clear();
}

std::int64_t HostFile::read(void* buffer, std::size_t count) {
    if (file_ == nullptr)
        return -1;
    const std::size_t got = std::fread(buffer, 1, count, file_);
    if (got < count && std::ferror(file_)) {
        std::clearerr(file_);
        return -1;
    }
    return static_cast<std::int64_t>(got);
}

bool HostFile::write(const void* buffer, std::size_t count) {
    if (file_ == nullptr)
        return false;
    return std::fwrite(buffer, 1, count, file_) == count;
}

bool HostFile::flush() {
    return file_ != nullptr && std::fflush(file_) == 0;
}

bool HostFile::sync() {
    if (file_ == nullptr || std::fflush(file_) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file_)) == 0;
#else
    return fsync(fileno(file_)) == 0;
#endif
}

bool HostFile::startSync() {
    if (file_ == nullptr || std::fflush(file_) != 0)
        return false;
#if defined(__linux__)
    // Errors show again at the sync that follows.
    sync_file_range(fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return true;
}

bool HostFile::tryLock() {
    if (file_ == nullptr)
        return false;
#ifdef _WIN32
    return true;  // an open file there cannot be removed by another run anyway
#else
    const int fd = fileno(file_);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    // Locked, but still under its name? Another run may have removed it meanwhile.
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && stat(path_.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
#endif
}

bool HostFile::seek(std::int64_t offset) {
    if (file_ == nullptr || offset < 0)
        return false;
#ifdef _WIN32
    return _fseeki64(file_, offset, SEEK_SET) == 0;
#else
    return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

std::int64_t HostFile::size() {
    if (file_ == nullptr)
        return -1;
#ifdef _WIN32
    const std::int64_t here = _ftelli64(file_);
    if (here < 0 || _fseeki64(file_, 0, SEEK_END) != 0)
        return -1;
    const std::int64_t end = _ftelli64(file_);
    return _fseeki64(file_, here, SEEK_SET) == 0 ? end : -1;
#else
    // A file only read has the size the system knows; one being written may still hold bytes
    // in its buffer, which the end position counts.
    struct stat st {};
    if (!writing_ && ::fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode))
        return static_cast<std::int64_t>(st.st_size);
    const off_t here = ftello(file_);
    if (here < 0 || fseeko(file_, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ftello(file_);
    return fseeko(file_, here, SEEK_SET) == 0 ? static_cast<std::int64_t>(end) : -1;
#endif
}

}  // namespace qolmar
